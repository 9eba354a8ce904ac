// Integer scaling by a ratio.
#pragma once

#include <cmath>

// value * numerator / denominator, rounded half away from zero, as integer scaling of positions,
// sizes and font heights has always done.
inline int MulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}
