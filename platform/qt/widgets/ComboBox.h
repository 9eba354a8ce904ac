// The drop-down list, which can leave the painting and measuring of its entries to its owner.
#pragma once

#include "Components.h"
#include "graphics/Canvas.h"
#include "widgets/Control.h"
#include "widgets/OwnerDrawDelegate.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <memory>

class DropDownList;

// The drop-down list control behind a TComboBox: Qt's combo box, with the owner-draw requests
// turned into the library control's OnMeasureItem and OnDrawItem.
class ComboBoxWidget : public QComboBox {
    Q_OBJECT

public:
    using DrawingStyle = TComboBox::TComboBoxStyle;

    ComboBoxWidget(TComboBox& control, QWidget* parent);
    ~ComboBoxWidget() override;

    TComboBox& control() const { return control_; }

    // The class library's drawing style of the list; QWidget::style() is the widget style.
    DrawingStyle drawingStyle() const { return drawingStyle_; }
    void setDrawingStyle(DrawingStyle style);
    bool ownerDraws() const { return drawingStyle_ == TComboBox::csOwnerDrawVariable; }
    int itemHeight() const { return itemHeight_; }
    // Raises an error for a height below 1.
    void setItemHeight(int height);
    TStrings& items() const { return *items_; }
    QStringList itemTexts() const;
    // Selects the entry of that text, or none.
    void setItemText(const QString& text);

    // Once the definition's settings and handlers are in place, the control asks its owner for
    // the height of the selection field.
    void loaded();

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
    DrawingStyle drawingStyle_ = TComboBox::csDropDownList;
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
