// The canvas that owner-drawn controls hand to their handlers, over a GDI device context.
#pragma once

#include "Colors.h"
#include "Geometry.h"
#include "Text.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"
#include "shared/DrawingTools.h"

#include <memory>

struct HDC__;

// How many screen pixels a picture's pixel takes on a screen of that resolution: a whole multiple
// of the design's 96 pixels per inch, so that pictures stay crisp, as the Linux build draws them.
int PixelScale(int pixelsPerInch);

// Drawing on a device context. The canvas draws only while its owner has bound it to one; any
// other use is an error.
class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont Font;
    TBrush Brush;
    TPen Pen;

    void FillRect(const TRect& rect);
    // Copies the source part of the bitmap onto the destination, scaled to it, except that every
    // pixel of the key colour shows the current brush colour instead.
    void BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor key);
    // Outline in the pen colour, fill in the brush colour; the right column and bottom row
    // are not painted.
    void Rectangle(int left, int top, int right, int bottom);
    // Draws the text with its first character cell's top-left at (x, y), on an opaque
    // background of the brush colour.
    void TextOut(int x, int y, const String& text);
    // The dotted focus frame round the rectangle, drawn by inverting: a second one takes it away.
    void DrawFocusRect(const TRect& rect);

    // How well one colour reads on another as this canvas shows them (WCAG 2's ratio).
    double Contrast(TColor foreground, TColor background) const;
    // The colour made just readable enough on the background; the colour itself if it reads.
    TColor ReadableOn(TColor color, TColor background, double contrast) const;

    // Bound by the owner for the length of one drawing request.
    void bind(HDC__* dc);
    void unbind();
    HDC__* dc() const;

private:
    HDC__* dc_ = nullptr;
    // The GDI font last made from Font: making one for every text costs a font lookup each time.
    std::unique_ptr<FontHandle> fontHandle_;
    TFont fontSource_;
};
