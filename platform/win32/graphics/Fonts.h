// Fonts as the class library describes them, and the faces and GDI fonts they resolve to.
#pragma once

#include "DrawingTools.h"

struct HFONT__;
struct HWND__;

// The pixels per inch of the monitor a window is on, where Windows tells each monitor's (Windows
// 10 on); otherwise the screen's.
int PixelsPerInchOf(HWND__* window);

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
