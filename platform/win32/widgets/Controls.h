// The simple components over Windows: image boxes, labels and image lists.
#pragma once

#include "Components.h"
#include "Text.h"
#include "widgets/Control.h"

#include <cstdint>

struct _IMAGELIST;
struct HDC__;

// An image box's window, which paints the box's picture.
class TImage::Impl : public TControl::Impl {
public:
    Impl(const TImage& owner, TWinControl* parent);

    String hint() const { return hint_; }
    void setHint(const String& hint);
    // Paints the whole box on a device context for its client area.
    void paint(HDC__* dc) const;

private:
    const TImage& owner_;
    String hint_;
};

// A label's window: a STATIC, as high and wide as its text.
class TLabel::Impl : public TControl::Impl {
public:
    explicit Impl(TWinControl* parent);

    String caption() const { return caption_; }
    void setCaption(const String& caption);
    void setBounds(int left, int top, int width, int height) override;

    bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override;

private:
    void fitToText();

    String caption_;
};

// The pictures of an image list, held by a Windows image list.
class TImageList::Impl {
public:
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void keepSizeOfPicturesHeld() const;
    // Makes the list anew with these settings, which it keeps once it is made.
    void recreate(int width, int height, bool masked, int allocBy);

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    int allocBy_ = 4;
    _IMAGELIST* list_ = nullptr;
};
