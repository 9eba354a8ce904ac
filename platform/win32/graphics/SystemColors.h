// Colours as Windows draws them: fixed ones as they are, the scheme's looked up when drawing.
#pragma once

#include "Colors.h"

#include <cstdint>

// The COLORREF (0x00bbggrr) a colour is drawn in now; clNone gives CLR_NONE.
std::uint32_t ColorRef(TColor color);

struct HBRUSH__;
struct HDC__;

// A brush of the colour for filling on that device context, owned by Windows: a scheme colour's
// own brush, or the device context's brush set to the colour. Valid until the next call for the
// same device context.
HBRUSH__* ColorBrush(HDC__* dc, TColor color);

// The colour as red, green and blue (0x00rrggbb), as pictures hold their pixels.
std::uint32_t ColorRgb(TColor color);
