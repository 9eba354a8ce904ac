// The pictures a window definition names: Windows bitmaps (.bmp), which each platform reads
// itself. A bitmap has no transparent pixels of its own, so an image list's strip paints the
// transparent pixels of its pictures in one colour that none of them uses, and the list makes its
// mask from that colour.
#pragma once

#include "Colors.h"

namespace shared {

inline constexpr TColor StripMaskColor = TColor::Rgb(255, 0, 255);

}  // namespace shared
