// What a canvas draws with besides its font: the brush that fills and the pen that outlines.
#pragma once

#include "Colors.h"

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
};

// The styles a font may combine, as flags.
enum TFontStyle : unsigned {
    fsBold = 1U << 0,
    fsItalic = 1U << 1,
    fsUnderline = 1U << 2,
    fsStrikeOut = 1U << 3
};
