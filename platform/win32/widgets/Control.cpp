/*
 * Keeps a control's bounds, window handle and tie to its parent. The public methods forward to the
 * Impl, whose constructor registers with the parent and whose destructor withdraws, so the parent
 * must outlive its children. Font and background requests climb the parents until an override or
 * the top answers.
 */
#include "widgets/Control.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/Fonts.h"

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

int TControl::Left() const {
    return impl_->bounds().Left;
}

int TControl::Top() const {
    return impl_->bounds().Top;
}

int TControl::Width() const {
    return impl_->bounds().Width();
}

int TControl::Height() const {
    return impl_->bounds().Height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    impl_->setBounds(left, top, width, height);
}

TControl::Impl::Impl(TWinControl* parent) : parent_(parent != nullptr ? &parent->impl() : nullptr) {
    if (parent_ != nullptr) {
        // Registered before a derived constructor makes its window, which is created with this
        // identifier.
        id_ = parent_->adoptChild(this);
    }
}

TControl::Impl::~Impl() {
    // Destroying a parent's window destroys its child windows too, so this handle may already be
    // dead.
    if (handle_ != nullptr && IsWindow(handle_)) {
        DestroyWindow(handle_);
    }
    if (parent_ != nullptr) {
        parent_->releaseChild(id_);
    }
}

int TControl::Impl::adoptChild(Impl* child) {
    // Identifiers are not reused: after 1 and 2, releasing 1 still makes the next one 3.
    const int id = nextChildId_++;
    children_.emplace(id, child);
    return id;
}

void TControl::Impl::releaseChild(int id) {
    children_.erase(id);
}

TControl::Impl* TControl::Impl::childWithId(int id) const {
    const auto found = children_.find(id);
    return found == children_.end() ? nullptr : found->second;
}

void TControl::Impl::setBounds(int left, int top, int width, int height) {
    bounds_ = Bounds(left, top, width, height);
    if (handle_ != nullptr) {
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

const TFont& TControl::Impl::controlFont() const {
    if (parent_ == nullptr) {
        throw Exception("Control has no parent");
    }
    return parent_->controlFont();
}

HFONT__* TControl::Impl::fontHandle() const {
    return parent_ == nullptr ? nullptr : parent_->fontHandle();
}

TColor TControl::Impl::backgroundColor() const {
    return parent_ == nullptr ? clBtnFace : parent_->backgroundColor();
}

bool TControl::Impl::parentMessage(unsigned /*message*/, std::uintptr_t /*wParam*/,
                                   std::intptr_t /*lParam*/, std::intptr_t& /*result*/) {
    // Unanswered, so the form passes the message on to DefWindowProcW.
    return false;
}
