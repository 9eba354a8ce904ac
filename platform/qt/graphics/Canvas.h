// The canvas that owner-drawn controls hand to their handlers, and its brush and pen.
#pragma once

#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/Fonts.h"
#include "graphics/Pictures.h"
#include "shared/DrawingTools.h"

#include <QFont>
#include <QPalette>

#include <optional>
#include <tuple>

class QPainter;

// Drawing on a control's surface during a paint request. The canvas draws only while its control
// has bound it to a painter; any other use is an error.
class TCanvas {
public:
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
    // The dotted focus frame round the rectangle, drawn by inverting every other pixel: it shows
    // on any colour, and a second frame in the same place takes it away again.
    void DrawFocusRect(const TRect& rect);

    // How well one colour reads on another as this canvas shows them (Contrast.h).
    double Contrast(TColor foreground, TColor background) const;
    // The colour made just readable enough on the background, as this canvas shows them
    // (Contrast.h); the colour itself if it already reads.
    TColor ReadableOn(TColor color, TColor background, double contrast) const;

    // Bound by the owning control for the length of one paint request.
    void bind(QPainter* painter, const QPalette& palette);
    void unbind();

private:
    QPainter& painter() const;
    QColor resolve(TColor color) const { return ResolveColor(color, palette_); }
    const QFont& textFont();

    QPainter* painter_ = nullptr;
    QPalette palette_;
    // The Qt font last made from Font, and the face, height and style it was made from: making
    // one anew for every text costs a font lookup each time.
    QFont textFont_;
    std::optional<std::tuple<String, int, unsigned>> textFontSource_;
};
