// How well one colour reads on another, by WCAG 2's contrast ratio, on 0x00rrggbb colours.
#pragma once

#include <cstdint>

namespace shared {

// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(std::uint32_t rgb, std::uint32_t groundRgb);

// The colour itself where it reaches the contrast on the ground; otherwise the least mix of it
// with white or black (whichever reads better on the ground) that does, to a 1/256 step.
std::uint32_t ReadableColor(std::uint32_t rgb, std::uint32_t groundRgb, double contrast);

}  // namespace shared
