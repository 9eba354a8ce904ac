// The simple components: image boxes, labels and image lists.
#pragma once

#include "Text.h"
#include "graphics/Bitmap.h"
#include "widgets/WinControl.h"

#include <cstdint>

struct _IMAGELIST;
struct HDC__;

// Shows its picture unscaled at its top-left corner, clipped to the box; the rest of the box
// shows the window colour behind it.
class TImage : public TWinControl {
public:
    explicit TImage(TWinControl* parent);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // A short text saying what the picture shows: never shown, but read by screen readers as the
    // picture's name.
    String Hint() const { return hint_; }
    void SetHint(const String& hint);

    // Paints the whole box on a device context for its client area.
    void paint(HDC__* dc) const;

private:
    TPicture picture_;
    String hint_;
};

// A caption that sizes itself to its text and paints on the window colour.
class TLabel : public TWinControl {
public:
    explicit TLabel(TWinControl* parent);

    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    void SetBounds(int left, int top, int width, int height) override;

    bool parentMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override;

private:
    void fitToText();

    String caption_;
};

// A row of equally sized pictures, each with a one-bit mask, held by a Windows image list.
class TImageList : public TObject {
public:
    TImageList();
    ~TImageList() override;
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    // The pictures' size; it can change only while the list holds no pictures.
    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);
    bool Masked() const { return masked_; }
    void SetMasked(bool masked);
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor color) { bkColor_ = color; }
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int allocBy);
    // Cuts the strip into pictures of the list's size, left to right, and adds them. Their
    // pixels of the mask colour are transparent.
    void setStrip(const TBitmap& strip, TColor maskColor);

    int Count() const;
    // Sizes the bitmap to the pictures' size, starting from white, and draws the picture through
    // its mask. An index the list does not hold leaves the bitmap as it was.
    void GetBitmap(int index, TBitmap* bitmap) const;

private:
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
