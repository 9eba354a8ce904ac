// A top-level window of the class library.
#pragma once

#include "Forms.h"
#include "graphics/Fonts.h"
#include "widgets/Control.h"

#include <QWidget>

class QAccessibleInterface;

// What screen readers learn of a form; installed with QAccessible::installFactory.
QAccessibleInterface* FormAccessibility(const QString& className, QObject* object);

// The widget behind a TForm: a top-level window. Its position and size are those of its outer
// frame, as the window definition gives them; the client area is what is left inside the frame.
class FormWidget : public QWidget {
    Q_OBJECT

public:
    explicit FormWidget(TForm& form);

    TForm& form() const { return form_; }
    TColor color() const { return color_; }
    void setColor(TColor color);
    // The class library's font of the window; QWidget::font() is the Qt font made from it.
    const TFont& formFont() const { return font_; }
    void setFormFont(const TFont& font);
    QRect outerBounds() const { return outerBounds_; }
    void setOuterBounds(const QRect& bounds);

signals:
    // The window has closed: nothing refused the close.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyColors();
    void fitOuterSize();
    QPoint placeOnScreen() const;

    TForm& form_;
    TColor color_ = clBtnFace;
    TFont font_;
    QRect outerBounds_;
    QMargins appliedMargins_;
    bool framed_ = false;
};

class TForm::Impl final : public TControl::Impl {
public:
    explicit Impl(TForm& form);

    FormWidget& widget() const { return static_cast<FormWidget&>(TControl::Impl::widget()); }
    QRect bounds() const override { return widget().outerBounds(); }
    void setBounds(const QRect& bounds) override { widget().setOuterBounds(bounds); }
};
