// A top-level window over Windows.
#pragma once

#include "Forms.h"
#include "graphics/Fonts.h"
#include "widgets/Control.h"

#include <functional>
#include <memory>

// The form's window: its caption, colour and font, and the parent of its controls' windows.
class TForm::Impl : public TControl::Impl {
public:
    explicit Impl(TForm& owner);
    ~Impl() override;

    void setBounds(int left, int top, int width, int height) override;

    // Lays the window's contents out again for a screen of that many pixels per inch, when
    // Windows moves the window to a monitor of another resolution.
    void setLayout(std::function<void(int pixelsPerInch)> layout) { layout_ = std::move(layout); }

    const TFont& controlFont() const override { return font_; }
    HFONT__* fontHandle() const override;
    TColor backgroundColor() const override { return color_; }

    std::intptr_t handleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Lets the window go with nothing left to tell, before the form's members go.
    void destroyWindow();

    // The window has been closed and destroyed; not fired when it goes with the form object.
    std::function<void()> OnClosed;

    String caption_ = "Form1";
    TColor color_ = clBtnFace;
    TFont font_;
    std::unique_ptr<FontHandle> fontHandle_;

private:
    TForm& owner_;
    HWND__* focusedControl_ = nullptr;
    std::function<void(int)> layout_;
};
