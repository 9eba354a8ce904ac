// The canvas that owner-drawn controls hand to their handlers.
#pragma once

#include "Bitmaps.h"
#include "Colors.h"
#include "DrawingTools.h"
#include "Geometry.h"
#include "Text.h"

#include <memory>

// Drawing on a control's surface during a paint request. The canvas draws only while its control
// has bound it to the platform's surface; any other use is an error.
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
    // The dotted focus frame round the rectangle, drawn by inverting: a second one in the same
    // place takes it away again.
    void DrawFocusRect(const TRect& rect);

    // How well one colour reads on another as this canvas shows them (WCAG 2's ratio).
    double Contrast(TColor foreground, TColor background) const;
    // The colour made just readable enough on the background, as this canvas shows them; the
    // colour itself if it already reads.
    TColor ReadableOn(TColor color, TColor background, double contrast) const;

    // The platform's surface the canvas is bound to, which only the layer knows.
    class Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
