/*
 * Keeps each control's widget behind its Impl and passes position and size to the virtual bounds
 * and setBounds there, so a kind of control can answer for them differently. Nothing is cached
 * here: each getter asks afresh.
 */
#include "widgets/Control.h"

#include <utility>

TControl::Impl::Impl(std::unique_ptr<QWidget> widget) : widget_(std::move(widget)) {}

TControl::Impl::~Impl() = default;

QWidget* ParentWidget(TWinControl* parent) {
    return parent != nullptr ? &parent->impl().widget() : nullptr;
}

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

int TControl::Left() const {
    return impl_->bounds().left();
}

int TControl::Top() const {
    return impl_->bounds().top();
}

int TControl::Width() const {
    return impl_->bounds().width();
}

int TControl::Height() const {
    return impl_->bounds().height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    impl_->setBounds(QRect(left, top, width, height));
}
