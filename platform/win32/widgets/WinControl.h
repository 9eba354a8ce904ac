// Controls that are windows of their own, and the window that holds them and answers for them.
#pragma once

#include "Colors.h"
#include "Geometry.h"
#include "Objects.h"

#include <cstdint>
#include <map>

struct HWND__;
struct HFONT__;
class TFont;

// A control with a window of its own, once it has been created. A parent hands its children an
// identifier each, by which the requests Windows sends to the parent about a child (measuring,
// painting, notifications) reach that child.
class TWinControl : public TObject {
public:
    explicit TWinControl(TWinControl* parent);
    ~TWinControl() override;
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    HWND__* Handle() const { return handle_; }
    TWinControl* Parent() const { return parent_; }

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    virtual void SetBounds(int left, int top, int width, int height);
    // The control's place when the keyboard moves the focus through its window's controls.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    // The font and colour the control shows its text in and on: its parent's unless it has its own.
    virtual const TFont& controlFont() const;
    virtual HFONT__* fontHandle() const;
    virtual TColor backgroundColor() const;

    // A message the parent received about this control. Returns whether the control answered
    // it, and then its result.
    virtual bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::intptr_t& result);

    // The child a parent's message names by its identifier; null if there is none.
    TWinControl* childWithId(int id) const;
    int controlId() const { return id_; }

protected:
    void setHandle(HWND__* handle) { handle_ = handle; }
    TRect bounds_;

private:
    int adoptChild(TWinControl* child);
    void releaseChild(int id);

    TWinControl* parent_;
    HWND__* handle_ = nullptr;
    int id_ = 0;
    std::map<int, TWinControl*> children_;
    int nextChildId_ = 1;
    int tabOrder_ = -1;
};
