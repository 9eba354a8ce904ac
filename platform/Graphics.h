// Pictures and drawing: fonts, brushes, pens, bitmaps, pictures and the canvas that owner-drawn
// controls hand to their handlers.
#pragma once

#include "Types.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <optional>
#include <tuple>

class QPainter;

// Reads a picture in the format its name's suffix gives, PNG, BMP and XPM through Qt's own
// readers. Left to guess, Qt first asks every image plugin whether it reads the format, loading
// each of them.
QImage ReadPicture(const String& path);

// Draws the picture scaled to the target rectangle without smoothing, as pixels are drawn on a
// screen of any density.
void DrawCrisp(QPainter& painter, const QRect& target, const QImage& picture);

// The face that supplies Chinese characters to every font; the application maps it to an
// installed Song-style face.
extern const String SystemChineseFace;

enum TFontStyle : unsigned {
    fsBold = 1U << 0,
    fsItalic = 1U << 1,
    fsUnderline = 1U << 2,
    fsStrikeOut = 1U << 3
};

// A font as the class library describes it. Height is in pixels (negative: the character
// height without internal leading, as window definitions give it); Size is in points and is
// derived from Height through the screen's pixels per inch.
class TFont {
public:
    String Name = QStringLiteral("MS Sans Serif");
    TColor Color = clWindowText;
    int Charset = 1;     // DEFAULT_CHARSET: Qt chooses faces per script, so this is only carried
    unsigned Style = 0;  // TFontStyle flags

    int Height() const { return height_; }
    void SetHeight(int pixels) { height_ = pixels; }
    int Size() const;
    void SetSize(int points);

    QFont toQFont() const;
    static TFont fromQFont(const QFont& font, TColor color);

    static int ScreenPixelsPerInch();

private:
    int height_ = -11;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
};

// An in-memory picture. A new bitmap is empty (0 x 0).
class TBitmap : public TObject {
public:
    TBitmap() = default;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);

private:
    QImage image_;
};

// What an image box shows; always holds its own copy.
class TPicture {
public:
    void Assign(const TBitmap* source);

    const TBitmap& Bitmap() const { return bitmap_; }
    void setImage(const QImage& image);

    std::function<void()> OnChange;

private:
    TBitmap bitmap_;
};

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

    // How well one colour reads on another as this canvas shows them: WCAG 2's contrast ratio,
    // from 1 (none) to 21 (black on white).
    double Contrast(TColor foreground, TColor background) const;
    // The colour mixed with white or with black, whichever way reads better on the background,
    // just enough to reach the contrast asked for; the colour itself if it already does.
    TColor ReadableOn(TColor colour, TColor background, double contrast) const;

    // Bound by the owning control for the length of one paint request.
    void bind(QPainter* painter, const QPalette& palette);
    void unbind();
    bool isBound() const { return painter_ != nullptr; }

private:
    QPainter& painter() const;
    QColor resolve(TColor color) const { return color.resolve(palette_); }
    const QFont& textFont();

    QPainter* painter_ = nullptr;
    QPalette palette_;
    // The Qt font last made from Font, and the face, height and style it was made from: making
    // one anew for every text costs a font lookup each time.
    QFont textFont_;
    std::optional<std::tuple<String, int, unsigned>> textFontSource_;
};
