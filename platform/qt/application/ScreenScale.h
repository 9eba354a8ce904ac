// How much larger than its design the window is shown: the scale settings a user gives Qt,
// bounded before Qt starts.
#pragma once

namespace ScreenScale {

// The most device pixels per pixel the window is shown at: at five times its design it still fits
// a common large screen, and the pictures Qt draws for it stay within what its raster engine can
// address.
constexpr double Largest = 5;

// Qt takes its scale from QT_FONT_DPI (with its own scaling on), QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS, multiplied, and from the text resolution when scaling is off. Where
// together they would show the window larger than Largest, QT_SCALE_FACTOR is set to bring it back
// to Largest, and a warning says so. Called before Qt starts.
void bound();

}  // namespace ScreenScale
