/*
 * Measures the contrast of two colours from their luminances, and moves a colour towards white or
 * black until it reaches a wanted contrast.
 */
#include "shared/ContrastRatio.h"

#include <algorithm>
#include <cmath>

namespace shared {

namespace {

// The shift picks the byte, 16 for red, 8 for green and 0 for blue, and the result runs from 0 to
// 1.
double channel(std::uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFFU) / 255.0;
}

// WCAG 2's relative luminance of an sRGB colour.
double luminance(std::uint32_t rgb) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(channel(rgb, 16)) + 0.7152 * linear(channel(rgb, 8)) +
           0.0722 * linear(channel(rgb, 0));
}

// Moves each channel separately, rounding to the nearest step: from 0 towards 255 by 0.5 is 127.5,
// which becomes 128. Shares from 0 to 1 keep each channel within its byte.
std::uint32_t mixed(std::uint32_t from, std::uint32_t towards, double share) {
    std::uint32_t result = 0;
    for (const int shift : {16, 8, 0}) {
        const int a = static_cast<int>((from >> shift) & 0xFFU);
        const int b = static_cast<int>((towards >> shift) & 0xFFU);
        const int c = a + static_cast<int>(std::lround((b - a) * share));
        result |= static_cast<std::uint32_t>(c) << shift;
    }
    return result;
}

constexpr std::uint32_t White = 0xFFFFFFU;
constexpr std::uint32_t Black = 0x000000U;

}  // namespace

double ContrastRatio(std::uint32_t rgb, std::uint32_t groundRgb) {
    const double first = luminance(rgb);
    const double second = luminance(groundRgb);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

std::uint32_t ReadableColor(std::uint32_t rgb, std::uint32_t groundRgb, double contrast) {
    rgb &= White;
    if (ContrastRatio(rgb, groundRgb) >= contrast) {
        return rgb;
    }
    const std::uint32_t towards =
        ContrastRatio(White, groundRgb) >= ContrastRatio(Black, groundRgb) ? White : Black;
    // The least share that reads, found by halving: contrast grows with the share.
    int low = 0;
    // 256 stands for white or black itself and is never tested, so a contrast out of reach, such
    // as 22, ends there. Where the mix first nears the ground's luminance, the contrast only drops
    // further below the target, so halving still holds.
    int high = 256;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ContrastRatio(mixed(rgb, towards, middle / 256.0), groundRgb) >= contrast) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return mixed(rgb, towards, low / 256.0);
}

}  // namespace shared
