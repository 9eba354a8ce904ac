// The drop-down list, which can leave the painting and measuring of its entries to its owner.
#pragma once

#include "Components.h"
#include "core/Loadable.h"
#include "graphics/Canvas.h"
#include "widgets/Control.h"
#include "widgets/OwnerDrawDelegate.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <memory>

class DropDownList;

// The drop-down list control behind a TComboBox: Qt's combo box, with the owner-draw requests
// turned into the library control's OnMeasureItem and OnDrawItem.
class ComboBoxWidget : public QComboBox, public TLoadable, public TRefusingSettings {
    Q_OBJECT
    // The row height scales with the window's other lengths on a screen of another resolution.
    Q_CLASSINFO("DesignLengths", "ItemHeight")
    Q_PROPERTY(DrawingStyle Style READ drawingStyle WRITE setDrawingStyle)
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE loadItemHeight)
    Q_PROPERTY(QStringList Items READ itemTexts WRITE setItemTexts)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QString Text READ currentText WRITE setItemText)
    Q_PROPERTY(TDrawItemEvent OnDrawItem READ drawItemHandler WRITE setDrawItemHandler)
    Q_PROPERTY(TMeasureItemEvent OnMeasureItem READ measureItemHandler WRITE setMeasureItemHandler)

public:
    // The library's drawing styles by the names window definitions give them.
    enum DrawingStyle {
        csDropDownList = TComboBox::csDropDownList,
        csOwnerDrawVariable = TComboBox::csOwnerDrawVariable
    };
    Q_ENUM(DrawingStyle)

    ComboBoxWidget(TComboBox& control, QWidget* parent);
    ~ComboBoxWidget() override;

    TComboBox& control() const { return control_; }

    // The class library's drawing style of the list; QWidget::style() is the widget style.
    DrawingStyle drawingStyle() const { return drawingStyle_; }
    void setDrawingStyle(DrawingStyle style);
    bool ownerDraws() const { return drawingStyle_ == csOwnerDrawVariable; }
    int itemHeight() const { return itemHeight_; }
    // Raises an error for a height below 1.
    void setItemHeight(int height);
    void loadItemHeight(int height) {
        refusable([&] { setItemHeight(height); });
    }
    TStrings& items() const { return *items_; }
    QStringList itemTexts() const;
    void setItemTexts(const QStringList& texts);
    // Selects the entry of that text, or none.
    void setItemText(const QString& text);

    TDrawItemEvent drawItemHandler() const { return control_.OnDrawItem; }
    void setDrawItemHandler(const TDrawItemEvent& handler) { control_.OnDrawItem = handler; }
    TMeasureItemEvent measureItemHandler() const { return control_.OnMeasureItem; }
    void setMeasureItemHandler(const TMeasureItemEvent& handler) {
        control_.OnMeasureItem = handler;
    }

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

    TComboBox& control_;
    std::unique_ptr<TStrings> items_;
    DropDownList* list_;  // a child of the control
    DrawingStyle drawingStyle_ = csDropDownList;
    int itemHeight_ = 16;
    int fieldHeight_ = 16;
    // What has been typed in quick succession, and when typing last went on.
    QString searchText_;
    QElapsedTimer searchTyping_;
};

class TComboBox::Impl final : public TControl::Impl {
public:
    Impl(TComboBox& control, QWidget* parent);

    ComboBoxWidget& widget() const {
        return static_cast<ComboBoxWidget&>(TControl::Impl::widget());
    }
};
