// Colours as Windows draws them: fixed ones as they are, the scheme's looked up when drawing.
#pragma once

#include "shared/ColorValue.h"

#include <cstdint>

// The COLORREF (0x00bbggrr) a colour is drawn in now; clNone gives CLR_NONE.
std::uint32_t ColorRef(TColor color);

// The colour as red, green and blue (0x00rrggbb), as pictures hold their pixels.
std::uint32_t ColorRgb(TColor color);
