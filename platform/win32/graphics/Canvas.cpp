/*
 * Draws for owner-drawn controls on a device context lent for one request: the drawing methods
 * fetch it through dc(), which throws outside bind and unbind. They read Brush, Pen and Font at
 * each call, and put back the objects they select and the text and stretch settings they change.
 * Contrast and ReadableOn need no device context, as they only compare colour values.
 */
#include "graphics/Canvas.h"

#include "Objects.h"
#include "WinApi.h"
#include "graphics/GdiHandles.h"
#include "graphics/SystemColors.h"
#include "shared/ContrastRatio.h"

#include <algorithm>
#include <vector>

int PixelScale(int pixelsPerInch) {
    constexpr int DesignPixelsPerInch = 96;
    // The division rounds down and the result is at least 1: 144 pixels per inch gives 1, 192
    // gives 2, and 72 gives 1, so callers can divide by it.
    return std::max(1, pixelsPerInch / DesignPixelsPerInch);
}

TCanvas::TCanvas() : impl_(std::make_unique<Impl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::Impl::bind(HDC__* dc) {
    dc_ = dc;
}

void TCanvas::Impl::unbind() {
    dc_ = nullptr;
}

HDC__* TCanvas::Impl::dc() const {
    if (dc_ == nullptr) {
        throw Exception("Canvas does not allow drawing");
    }
    return dc_;
}

const FontHandle& TCanvas::Impl::textFont(const TFont& font) {
    if (!fontHandle_ || !fontSource_.sameFaceAs(font)) {
        // Small owner-drawn text is drawn crisp, in exactly the colour asked for.
        fontHandle_ = std::make_unique<FontHandle>(font, FontHandle::Edges::Crisp);
        // Noted only once the new font exists, so that an exception while making it leaves the old
        // pair matching. The returned reference holds until a call with another face replaces the
        // font.
        fontSource_ = font;
    }
    return *fontHandle_;
}

void TCanvas::FillRect(const TRect& rect) {
    HDC target = impl_->dc();
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::FillRect(target, &area, ColorBrush(target, Brush.Color));
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key) {
    HDC target = impl_->dc();
    if (bitmap == nullptr || bitmap->Empty() || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    // The part of the source inside the bitmap, with the key colour replaced.
    const int left = std::clamp(source.Left, 0, bitmap->Width());
    const int top = std::clamp(source.Top, 0, bitmap->Height());
    // The far edges are clamped from the near ones, so the size is never negative: on a bitmap 8
    // wide, a source from -2 to 10 becomes 0 to 8, and one from 12 to 20 becomes 8 to 8, which
    // draws nothing.
    const int right = std::clamp(source.Right, left, bitmap->Width());
    const int bottom = std::clamp(source.Bottom, top, bitmap->Height());
    const int width = right - left;
    const int height = bottom - top;
    if (width == 0 || height == 0) {
        return;
    }
    // GDI may hold drawing back in a batch; it must reach the bitmap's memory before the pixels
    // are read directly.
    GdiFlush();
    const std::uint32_t keyRgb = ColorRgb(key);
    const std::uint32_t brushRgb = ColorRgb(Brush.Color);
    std::vector<std::uint32_t> part(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = bitmap->impl().pixel(left + x, top + y);
            // Only an exact match with the key is replaced, and in a copy, so the bitmap itself
            // stays as it was.
            part[static_cast<std::size_t>(y) * width + x] = pixel == keyRgb ? brushRgb : pixel;
        }
    }
    const BITMAPINFO info = PixelFormat(width, height);
    // Pixels are copied as they are, never blended, at any scale.
    const int previousMode = SetStretchBltMode(target, COLORONCOLOR);
    StretchDIBits(target, dest.Left, dest.Top, dest.Width(), dest.Height(), 0, 0, width, height,
                  part.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(target, previousMode);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    HDC target = impl_->dc();
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorRef(Pen.Color)));
    // Declared after the pen, so destroyed before it: the old pen is back in the device context
    // when this one is deleted.
    const SelectedObject penSelected(target, pen.get());
    const SelectedObject brushSelected(target, ColorBrush(target, Brush.Color));
    ::Rectangle(target, left, top, right, bottom);
}

void TCanvas::TextOut(int x, int y, const String& text) {
    HDC target = impl_->dc();
    const SelectedObject fontSelected(target, impl_->textFont(Font).get());
    // With TA_NOUPDATECP the text goes at x and y, not at the device context's current position.
    const UINT previousAlign = SetTextAlign(target, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const int previousMode = SetBkMode(target, OPAQUE);
    const COLORREF previousBk = SetBkColor(target, ColorRef(Brush.Color));
    const COLORREF previousText = SetTextColor(target, ColorRef(Font.Color));
    ::TextOutW(target, x, y, text.c_str(), text.Length());
    SetTextColor(target, previousText);
    SetBkColor(target, previousBk);
    SetBkMode(target, previousMode);
    SetTextAlign(target, previousAlign);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    // Windows draws this frame by XOR, so a second call with the same rectangle removes it.
    const RECT frame{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::DrawFocusRect(impl_->dc(), &frame);
}

double TCanvas::Contrast(TColor foreground, TColor background) const {
    return shared::ContrastRatio(ColorRgb(foreground), ColorRgb(background));
}

TColor TCanvas::ReadableOn(TColor color, TColor background, double contrast) const {
    const std::uint32_t from = ColorRgb(color);
    const std::uint32_t ground = ColorRgb(background);
    if (shared::ContrastRatio(from, ground) >= contrast) {
        // Returned as it came, so a scheme colour goes on following the scheme; a replacement is a
        // fixed colour.
        return color;
    }
    const std::uint32_t readable = shared::ReadableColor(from, ground, contrast);
    return TColor::Rgb(static_cast<int>((readable >> 16) & 0xFF),
                       static_cast<int>((readable >> 8) & 0xFF), static_cast<int>(readable & 0xFF));
}
