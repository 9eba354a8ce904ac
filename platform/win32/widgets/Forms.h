// A top-level window of the class library.
#pragma once

#include "Events.h"
#include "Publications.h"
#include "Text.h"
#include "graphics/Fonts.h"
#include "widgets/WinControl.h"

#include <functional>
#include <memory>
#include <vector>

// A top-level, sizeable window with the standard caption buttons. Its position and size are
// those of its outer frame, as the window definition gives them; the client area is what is left
// inside the frame. It owns the components made for it.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The window's font, which every component shows its text in.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    void SetBounds(int left, int top, int width, int height) override;

    // Fires OnShow, then makes the window visible.
    void Show();
    void Close();

    // Fired before the window becomes visible, each time it is shown.
    TNotifyEvent OnShow;
    // The window has been closed and destroyed; not fired when it goes with the form object.
    std::function<void()> OnClosed;

    // Takes ownership of a component made for this window.
    template <class Component>
    Component* adopt(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    // Lays the window's contents out again for a screen of that many pixels per inch, when
    // Windows moves the window to a monitor of another resolution.
    void setLayout(std::function<void(int pixelsPerInch)> layout) { layout_ = std::move(layout); }

    const TFont& controlFont() const override { return font_; }
    HFONT__* fontHandle() const override;
    TColor backgroundColor() const override { return color_; }

    std::intptr_t handleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    String caption_ = "Form1";
    TColor color_ = clBtnFace;
    TFont font_;
    std::unique_ptr<FontHandle> fontHandle_;
    HWND__* focusedControl_ = nullptr;
    std::function<void(int)> layout_;
    // Destroyed before the window, so that each component's window goes with its object.
    std::vector<std::unique_ptr<TObject>> components_;
};
