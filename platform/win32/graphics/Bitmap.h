// Bitmaps: in-memory pictures that GDI draws from and into, and what image boxes show.
#pragma once

#include "Objects.h"
#include "Text.h"

#include <cstdint>
#include <functional>
#include <memory>

struct HBITMAP__;

// An in-memory picture of 32-bit pixels (0x00rrggbb), a DIB section that the layer selects into
// memory device contexts to draw on. A new bitmap is empty (0 x 0).
class TBitmap : public TObject {
public:
    TBitmap();
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Resizes the bitmap; its pixels start black.
    void SetSize(int width, int height);
    // Reads the bitmap resource of that name that the program carries, in whatever form it is
    // stored. False, and the bitmap left empty, where the program carries no bitmap of that name
    // or Windows cannot read it.
    bool LoadFromResourceName(const String& name);
    // Rows from the top, each Width() pixels.
    std::uint32_t* pixels() { return pixels_; }
    const std::uint32_t* pixels() const { return pixels_; }
    std::uint32_t pixel(int x, int y) const { return pixels_[y * width_ + x] & 0xFFFFFFU; }
    // Null while the bitmap is empty.
    HBITMAP__* handle() const { return handle_; }

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    HBITMAP__* handle_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// What an image box shows; always holds its own copy.
class TPicture {
public:
    void Assign(const TBitmap* source);

    const TBitmap& Bitmap() const { return bitmap_; }
    TBitmap& Bitmap() { return bitmap_; }

    std::function<void()> OnChange;

private:
    TBitmap bitmap_;
};
