// Controls that are windows of their own, and the window that holds them and answers for them.
#pragma once

#include "Colors.h"
#include "Components.h"
#include "Geometry.h"

#include <cstdint>
#include <map>

struct HWND__;
struct HFONT__;
class TFont;

// A control's window, once it has been made. A parent hands its children an identifier each, by
// which the requests Windows sends to the parent about a child (measuring, painting,
// notifications) reach that child.
class TControl::Impl {
public:
    explicit Impl(TWinControl* parent);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    HWND__* Handle() const { return handle_; }
    // The parent's window, which holds this one; null for a top-level window.
    Impl* parent() const { return parent_; }

    const TRect& bounds() const { return bounds_; }
    virtual void setBounds(int left, int top, int width, int height);

    // The font and colour the control shows its text in and on: its parent's unless it has its own.
    virtual const TFont& controlFont() const;
    virtual HFONT__* fontHandle() const;
    virtual TColor backgroundColor() const;

    // A message the parent received about this control. Returns whether the control answered
    // it, and then its result.
    virtual bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t& result);

    // The screen's resolution has changed and the window has been laid out again for it.
    virtual void resolutionChanged() {}

    // The child a parent's message names by its identifier; null if there is none.
    Impl* childWithId(int id) const;
    int controlId() const { return id_; }

protected:
    void setHandle(HWND__* handle) { handle_ = handle; }
    const std::map<int, Impl*>& children() const { return children_; }
    TRect bounds_;

private:
    int adoptChild(Impl* child);
    void releaseChild(int id);

    Impl* parent_;
    HWND__* handle_ = nullptr;
    int id_ = 0;
    std::map<int, Impl*> children_;
    int nextChildId_ = 1;
};
