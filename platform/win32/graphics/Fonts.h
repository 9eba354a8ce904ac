// Fonts as the class library describes them, and the faces and GDI fonts they resolve to.
#pragma once

#include "Colors.h"
#include "Text.h"
#include "shared/DrawingTools.h"

struct HFONT__;
struct HWND__;

// A font as the class library describes it. Height is in pixels (negative: the character
// height without internal leading, as window definitions give it); Size is in points and is
// derived from Height through the pixels per inch of the screen the font is shown on.
class TFont {
public:
    String Name = "MS Sans Serif";
    TColor Color = clWindowText;
    int Charset = 1;     // DEFAULT_CHARSET
    unsigned Style = 0;  // TFontStyle flags

    int Height() const { return height_; }
    void SetHeight(int pixels) { height_ = pixels; }
    int Size() const;
    void SetSize(int points);
    // The pixels per inch of the screen the font's text is shown on; Size follows it.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

    bool sameFaceAs(const TFont& other) const {
        return Name == other.Name && height_ == other.height_ && Style == other.Style &&
               Charset == other.Charset;
    }

    // The screen's pixels per inch, as text is laid out at.
    static int ScreenPixelsPerInch();
    // The pixels per inch of the monitor a window is on, where Windows tells each monitor's
    // (Windows 10 on); otherwise the screen's.
    static int PixelsPerInchOf(HWND__* window);

private:
    int height_ = -11;
    int pixelsPerInch_ = ScreenPixelsPerInch();
};

// A GDI font made from a TFont, owned. A crisp one draws its glyphs without smoothing, in
// exactly the colour asked for.
class FontHandle {
public:
    enum class Edges { Smooth, Crisp };
    explicit FontHandle(const TFont& font, Edges edges = Edges::Smooth);
    ~FontHandle();
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    HFONT__* get() const { return handle_; }

private:
    HFONT__* handle_;
};
