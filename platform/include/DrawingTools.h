// What a canvas draws with: the font, the brush that fills and the pen that outlines.
#pragma once

#include "Colors.h"
#include "Geometry.h"
#include "Text.h"

// The styles a font may combine, as flags.
enum TFontStyle : unsigned {
    fsBold = 1U << 0,
    fsItalic = 1U << 1,
    fsUnderline = 1U << 2,
    fsStrikeOut = 1U << 3
};

// A font as the class library describes it. Height is in pixels (negative: the character
// height without internal leading, as window definitions give it); Size is in points and is
// derived from Height through the pixels per inch of the screen the font is shown on.
class TFont {
public:
    String Name = "MS Sans Serif";
    TColor Color = clWindowText;
    int Charset = 1;  // DEFAULT_CHARSET; where the platform chooses faces per script, only carried
    unsigned Style = 0;  // TFontStyle flags

    int Height() const { return height_; }
    void SetHeight(int pixels) { height_ = pixels; }
    int Size() const { return -MulDiv(height_, PointsPerInch, PixelsPerInch()); }
    void SetSize(int points) { height_ = -MulDiv(points, PixelsPerInch(), PointsPerInch); }
    // The pixels per inch of the screen the font's text is shown on, the screen's own until one
    // is set; Size follows it.
    int PixelsPerInch() const {
        return pixelsPerInch_ > 0 ? pixelsPerInch_ : ScreenPixelsPerInch();
    }
    void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

    // The same face, height, style and character set: the same glyphs.
    bool sameFaceAs(const TFont& other) const {
        return Name == other.Name && height_ == other.height_ && Style == other.Style &&
               Charset == other.Charset;
    }

    // The screen's pixels per inch, as text is laid out at; each layer asks its platform.
    static int ScreenPixelsPerInch();

private:
    static constexpr int PointsPerInch = 72;

    int height_ = -11;
    int pixelsPerInch_ = 0;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
};
