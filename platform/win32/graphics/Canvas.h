// The canvas that owner-drawn controls hand to their handlers, over a GDI device context.
#pragma once

#include "Canvases.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"

#include <memory>

struct HDC__;

// How many screen pixels a picture's pixel takes on a screen of that resolution: a whole multiple
// of the design's 96 pixels per inch, so that pictures stay crisp, as the Linux build draws them.
int PixelScale(int pixelsPerInch);

// What a canvas draws on: the device context of one drawing request.
class TCanvas::Impl {
public:
    // Bound by the owner for the length of one drawing request.
    void bind(HDC__* dc);
    void unbind();
    HDC__* dc() const;
    // The GDI font to draw text of the font in.
    const FontHandle& textFont(const TFont& font);

private:
    HDC__* dc_ = nullptr;
    // The GDI font last made, and the font it was made from: making one for every text costs a
    // font lookup each time.
    std::unique_ptr<FontHandle> fontHandle_;
    TFont fontSource_;
};
