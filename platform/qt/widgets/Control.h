// The widget behind each control of the class library.
#pragma once

#include "Components.h"

#include <QRect>
#include <QWidget>

#include <memory>

// A control's widget, which the control owns. A component's widget is a child of its window's
// widget; the window ends its components before its own widget, so each widget is deleted once,
// by its control, and leaves its parent as it goes.
class TControl::Impl {
public:
    explicit Impl(std::unique_ptr<QWidget> widget);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    QWidget& widget() const { return *widget_; }

    // The control's place and size in its parent's client area; a window's are its frame's.
    virtual QRect bounds() const { return widget_->geometry(); }
    virtual void setBounds(const QRect& bounds) { widget_->setGeometry(bounds); }

private:
    std::unique_ptr<QWidget> widget_;
};

// The widget a new control's widget is made a child of: its parent control's, or none.
QWidget* ParentWidget(TWinControl* parent);
