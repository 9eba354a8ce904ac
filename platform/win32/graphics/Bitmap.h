// Bitmaps: the in-memory pictures that GDI draws from and into.
#pragma once

#include "Bitmaps.h"
#include "Text.h"

#include <cstdint>

struct HBITMAP__;

// A bitmap's pixels: 32-bit (0x00rrggbb), a DIB section that the layer selects into memory device
// contexts to draw on.
class TBitmap::Impl {
public:
    Impl() = default;
    Impl(const Impl& other);
    Impl& operator=(const Impl& other);
    ~Impl();

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes the bitmap; its pixels start black.
    void setSize(int width, int height);
    // Reads the bitmap resource of that name that the program carries, in whatever form it is
    // stored. False, and the bitmap left empty, where the program carries no bitmap of that name
    // or Windows cannot read it.
    bool LoadFromResourceName(const String& name);
    // Rows from the top, each width() pixels.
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
