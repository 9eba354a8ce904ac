/*
 * Ties controls into a tree: a control registers with its parent on construction, gets the
 * identifier that childWithId looks up, and unregisters on destruction, so the parent has to
 * outlive it. Questions about font and colour climb the tree until a control overrides the answer.
 */
#include "widgets/WinControl.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/Fonts.h"

TWinControl::TWinControl(TWinControl* parent) : parent_(parent) {
    if (parent_ != nullptr) {
        id_ = parent_->adoptChild(this);
    }
}

TWinControl::~TWinControl() {
    // Windows destroys child windows along with their parent's, so the stored handle may no longer
    // name a window.
    if (handle_ != nullptr && IsWindow(handle_)) {
        DestroyWindow(handle_);
    }
    if (parent_ != nullptr) {
        parent_->releaseChild(id_);
    }
}

int TWinControl::adoptChild(TWinControl* child) {
    const int id = nextChildId_++;
    children_.emplace(id, child);
    return id;
}

void TWinControl::releaseChild(int id) {
    children_.erase(id);
}

TWinControl* TWinControl::childWithId(int id) const {
    const auto found = children_.find(id);
    return found == children_.end() ? nullptr : found->second;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    bounds_ = Bounds(left, top, width, height);
    if (handle_ != nullptr) {
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

const TFont& TWinControl::controlFont() const {
    if (parent_ == nullptr) {
        // A reference cannot stand for "none", so a control without a parent must override this;
        // the two queries below fall back to a default instead.
        throw Exception("Control has no parent");
    }
    return parent_->controlFont();
}

HFONT__* TWinControl::fontHandle() const {
    return parent_ == nullptr ? nullptr : parent_->fontHandle();
}

TColor TWinControl::backgroundColor() const {
    return parent_ == nullptr ? clBtnFace : parent_->backgroundColor();
}

bool TWinControl::parentMessage(unsigned /*message*/, std::uintptr_t /*wParam*/,
                                std::intptr_t /*lParam*/, std::intptr_t& /*result*/) {
    return false;
}
