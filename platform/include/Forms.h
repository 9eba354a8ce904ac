// A top-level window of the class library.
#pragma once

#include "Components.h"
#include "DrawingTools.h"
#include "Events.h"
#include "Publications.h"
#include "Text.h"

#include <memory>
#include <utility>
#include <vector>

// A top-level, sizeable window with the standard caption buttons. Its position and size are
// those of its outer frame, as the window definition gives them; the client area is what is left
// inside the frame. It owns the components made for it.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    String Caption() const;
    void SetCaption(const String& caption);
    TColor Color() const;
    void SetColor(TColor color);
    // The window's font, which every component shows its text in.
    const TFont& Font() const;
    void SetFont(const TFont& font);

    // Fires OnShow, then makes the window visible.
    void Show();
    void Close();

    // Fired before the window becomes visible, each time it is shown.
    TNotifyEvent OnShow;

    // Takes ownership of a component made for this window; components go before the window.
    template <class Component>
    Component* adopt(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    class Impl;
    Impl& impl() const;

private:
    std::vector<std::unique_ptr<TObject>> components_;
};
