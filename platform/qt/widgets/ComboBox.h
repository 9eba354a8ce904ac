// The drop-down list, which can leave the painting and measuring of its entries to its owner.
#pragma once

#include "Events.h"
#include "StringLists.h"
#include "core/Loadable.h"
#include "graphics/Canvas.h"
#include "widgets/OwnerDrawDelegate.h"
#include "widgets/WinControl.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <memory>

class DropDownList;

class TComboBox : public QComboBox, public TWinControl, public TLoadable, public TRefusingSettings {
    Q_OBJECT
    // The row height scales with the window's other lengths on a screen of another resolution.
    Q_CLASSINFO("DesignLengths", "ItemHeight")
    Q_PROPERTY(TComboBoxStyle Style READ drawingStyle WRITE setDrawingStyle)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE loadItemHeight)
    Q_PROPERTY(QStringList Items READ itemTexts WRITE setItemTexts)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ currentText WRITE setItemText)
    Q_PROPERTY(TDrawItemEvent OnDrawItem READ drawItemHandler WRITE setDrawItemHandler)
    Q_PROPERTY(TMeasureItemEvent OnMeasureItem READ measureItemHandler WRITE setMeasureItemHandler)

public:
    // csDropDownList: Qt paints the entries. csOwnerDrawVariable: the owner measures each entry
    // as it is added and paints every entry and the selection field.
    enum TComboBoxStyle { csDropDownList, csOwnerDrawVariable };
    Q_ENUM(TComboBoxStyle)

    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override;

    // The class library's drawing style of the list; QWidget::style() is the widget style.
    TComboBoxStyle drawingStyle() const { return drawingStyle_; }
    void setDrawingStyle(TComboBoxStyle style);
    bool ownerDraws() const { return drawingStyle_ == csOwnerDrawVariable; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    void loadItemHeight(int height) {
        refusable([&] { SetItemHeight(height); });
    }
    TStrings& Items() { return *items_; }
    const TStrings& Items() const { return *items_; }
    QStringList itemTexts() const;
    void setItemTexts(const QStringList& texts);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    String Text() const { return ToString(currentText()); }
    void SetText(const String& text);
    // Selects the entry of that text, or none.
    void setItemText(const QString& text);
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
    // The rectangle the selection field is painted in.
    QRect fieldRect() const;
    // One owner-draw request: prepares the canvas, lets the owner paint the entry (or fills the
    // rectangle when there is no entry) and draws the focus frame when the state asks for it.
    void drawItem(QPainter& painter, int index, const QRect& rect, TOwnerDrawState state);

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class EntryList;

    int measureItem(int index);
    void defaultDrawItem(int index, const TRect& rect);
    bool fieldPageKeyPress(const QKeyEvent& event);
    bool fieldSearchKeyPress(const QKeyEvent& event);

    std::unique_ptr<TStrings> items_;
    DropDownList* list_;  // a child of the control
    TCanvas canvas_;
    TComboBoxStyle drawingStyle_ = csDropDownList;
    int itemHeight_ = 16;
    int fieldHeight_ = 16;
    // What has been typed in quick succession, and when typing last went on.
    QString searchText_;
    QElapsedTimer searchTyping_;
};
