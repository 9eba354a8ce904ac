// The drop-down list, which can leave the painting and measuring of its entries to its owner.
#pragma once

#include "Graphics.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <memory>
#include <optional>

// An ordered list of strings, each with an attached object that the list does not own.
class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual void Clear() = 0;
    // Appends the text, then attaches the object; returns the new entry's index.
    virtual int AddObject(const String& text, TObject* object) = 0;
    int Add(const String& text) { return AddObject(text, nullptr); }
    // Both raise an error for an index the list does not hold.
    virtual String Strings(int index) const = 0;
    virtual TObject* Objects(int index) const = 0;
};

class TComboBox : public QComboBox, public TLoadable {
    Q_OBJECT
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(QStringList Items READ itemTexts WRITE setItemTexts)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TDrawItemEvent OnDrawItem READ drawItemHandler WRITE setDrawItemHandler)
    Q_PROPERTY(TMeasureItemEvent OnMeasureItem READ measureItemHandler WRITE setMeasureItemHandler)

public:
    // csDropDownList: Qt paints the entries. csOwnerDrawVariable: the owner measures each entry
    // as it is added and paints every entry and the selection field.
    enum TComboBoxStyle { csDropDownList, csOwnerDrawVariable };
    Q_ENUM(TComboBoxStyle)

    // The number of entries the drop-down shows before it scrolls.
    static constexpr int DropDownCount = 8;

    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    TStrings& Items() { return *items_; }
    const TStrings& Items() const { return *items_; }
    QStringList itemTexts() const;
    void setItemTexts(const QStringList& texts);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    String Text() const { return currentText(); }
    void SetText(const String& text);
    TCanvas& Canvas() { return canvas_; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TDrawItemEvent drawItemHandler() const { return OnDrawItem; }
    void setDrawItemHandler(const TDrawItemEvent& handler) { OnDrawItem = handler; }
    TMeasureItemEvent measureItemHandler() const { return OnMeasureItem; }
    void setMeasureItemHandler(const TMeasureItemEvent& handler) { OnMeasureItem = handler; }

    // Once the definition's settings and handlers are in place, the control asks its owner for
    // the height of the selection field.
    void Loaded() override;

    int itemHeightAt(int index) const;
    int fieldHeight() const { return fieldHeight_; }
    // The rectangle the selection field is painted in.
    QRect fieldRect() const;
    // One owner-draw request: prepares the canvas, lets the owner paint the entry (or fills the
    // rectangle when there is no entry) and draws the focus frame when the state asks for it.
    void drawItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class EntryList;
    friend class EntryList;

    void prepareList();
    void useDelegateOfStyle();
    int measureItem(int index);
    void defaultDrawItem(int index, const TRect& rect);
    bool openListKeyPress(const QKeyEvent& event);
    bool fieldPageKeyPress(const QKeyEvent& event);
    bool fieldSearchKeyPress(const QKeyEvent& event);
    bool listShown() const;
    void highlightRowAt(const QPoint& viewportPosition);

    std::unique_ptr<TStrings> items_;
    QAbstractItemDelegate* standardDelegate_ = nullptr;  // Qt's own, kept while ours paints
    bool listPrepared_ = false;
    TCanvas canvas_;
    TComboBoxStyle style_ = csDropDownList;
    int itemHeight_ = 16;
    int fieldHeight_ = 16;
    // When the Enter that picked in the open list was pressed.
    std::optional<quint64> pickingEnterTimestamp_;
    // What has been typed in quick succession, and when typing last went on.
    QString searchText_;
    QElapsedTimer searchTyping_;
};
