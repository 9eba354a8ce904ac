// Bitmaps: in-memory pictures, and what image boxes show.
#pragma once

#include "Objects.h"
#include "ValueImpl.h"

#include <functional>
#include <memory>

// An in-memory picture. A new bitmap is empty (0 x 0).
class TBitmap : public TObject {
public:
    TBitmap();
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // Resizes the bitmap; its pixels start black.
    void SetSize(int width, int height);

    // The platform's picture behind the bitmap, which only the layer knows.
    class Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    ValueImpl<Impl> impl_;
};

// What an image box shows; always holds its own copy.
class TPicture {
public:
    void Assign(const TBitmap* source) {
        bitmap_ = source != nullptr ? *source : TBitmap();
        Changed();
    }

    const TBitmap& Bitmap() const { return bitmap_; }
    TBitmap& Bitmap() { return bitmap_; }
    // Tells the owner that the bitmap has changed.
    void Changed() const {
        if (OnChange) {
            OnChange();
        }
    }

    std::function<void()> OnChange;

private:
    TBitmap bitmap_;
};
