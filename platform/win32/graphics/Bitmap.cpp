#include "graphics/Bitmap.h"

#include "WinApi.h"
#include "core/Exception.h"

#include <algorithm>
#include <new>

TBitmap::TBitmap() = default;

TBitmap::TBitmap(const TBitmap& other) : TObject(other) {
    *this = other;
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        SetSize(other.width_, other.height_);
        std::copy_n(other.pixels_, static_cast<std::size_t>(width_) * height_, pixels_);
    }
    return *this;
}

TBitmap::~TBitmap() {
    release();
}

void TBitmap::release() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
    }
    handle_ = nullptr;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0) {
        throw Exception("Invalid bitmap size");
    }
    if (width == width_ && height == height_) {
        return;
    }
    release();
    if (width == 0 || height == 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (handle == nullptr) {
        throw std::bad_alloc();
    }
    handle_ = handle;
    pixels_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

void TPicture::Assign(const TBitmap* source) {
    if (source == nullptr) {
        bitmap_.SetSize(0, 0);
    } else {
        bitmap_ = *source;
    }
    if (OnChange) {
        OnChange();
    }
}
