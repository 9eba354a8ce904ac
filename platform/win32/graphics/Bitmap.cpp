/*
 * Keeps a picture's pixels in a DIB section, memory that GDI reaches by its handle and plain code
 * by a pointer. Copying and loading both size the bitmap through setSize and then fill it. An
 * empty bitmap has null handle and pixels and zero sizes, and a failed allocation or load leaves
 * it so.
 */
#include "graphics/Bitmap.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/GdiHandles.h"

#include <algorithm>
#include <new>

TBitmap::TBitmap() = default;
TBitmap::TBitmap(const TBitmap&) = default;
TBitmap& TBitmap::operator=(const TBitmap&) = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return impl_->width();
}

int TBitmap::Height() const {
    return impl_->height();
}

void TBitmap::SetSize(int width, int height) {
    impl_->setSize(width, height);
}

TBitmap::Impl::Impl(const Impl& other) {
    *this = other;
}

TBitmap::Impl& TBitmap::Impl::operator=(const Impl& other) {
    if (this != &other) {
        // Sized first: this makes width_, height_ and pixels_ match the source, and copying an
        // empty bitmap copies nothing.
        setSize(other.width_, other.height_);
        std::copy_n(other.pixels_, static_cast<std::size_t>(width_) * height_, pixels_);
    }
    return *this;
}

TBitmap::Impl::~Impl() {
    release();
}

void TBitmap::Impl::release() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
    }
    // Cleared at once, so that a CreateDIBSection that fails after this leaves an empty bitmap,
    // not a deleted handle to be deleted again.
    handle_ = nullptr;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void TBitmap::Impl::setSize(int width, int height) {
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
    const BITMAPINFO info = PixelFormat(width, height);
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

bool TBitmap::Impl::LoadFromResourceName(const String& name) {
    // Emptied first, so that no early return leaves the previous picture in place.
    setSize(0, 0);
    // Windows unpacks the resource (run-length encoded or not) into a DIB section of its own
    // depth, unmapped to the screen's colours; GDI then converts it to this bitmap's 32 bits.
    const UniqueBitmap loaded(static_cast<HBITMAP>(LoadImageW(
        GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP stored{};
    if (loaded == nullptr || GetObjectW(loaded.get(), sizeof(stored), &stored) == 0) {
        return false;
    }
    setSize(stored.bmWidth, stored.bmHeight);
    BITMAPINFO wanted = PixelFormat(width_, height_);
    const MemoryDC dc;
    // GetDIBits returns the number of rows it copied; anything but the full height counts as
    // failure. The loaded bitmap must not be selected into a device context during the call.
    if (GetDIBits(dc.get(), loaded.get(), 0, static_cast<UINT>(height_), pixels_, &wanted,
                  DIB_RGB_COLORS) != height_) {
        setSize(0, 0);
        return false;
    }
    return true;
}
