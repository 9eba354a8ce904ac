// How a definition made at one screen resolution is laid out on the screen the program runs on.
#pragma once

#include "Geometry.h"

#include <cstdlib>

namespace shared {

// A definition that does not say what it was made at was made on a common screen of its day;
// beyond the bounds a scale factor would be absurd.
inline constexpr int DefaultDesignPpi = 96;
inline constexpr int LowestDesignPpi = 24;
inline constexpr int HighestDesignPpi = 1200;

// Lengths follow the form's font rather than the resolution alone, so the components keep their
// room around its text. Pictures are not lengths: scaled, they would lose or double pixels.
class Scale {
public:
    Scale(int designPpi, int screenPpi) : designPpi_(designPpi), screenPpi_(screenPpi) {}

    // Text keeps its physical size: heights go from the design's pixels per inch to the screen's.
    int font(int height) const { return MulDiv(height, screenPpi_, designPpi_); }

    // The lengths' factor: the font's height here over its design height, never below 1, lest the
    // window crop its pictures. Not its line height: the stand-in faces grow lines less than text.
    Scale followingFont(int designHeight) const {
        Scale result = *this;
        const int design = std::abs(designHeight);
        const int here = std::abs(font(designHeight));
        if (design > 0 && here > design) {
            result.numerator_ = here;
            result.denominator_ = design;
        }
        return result;
    }

    // The lengths' factor as a screen gives the form's text: its height there over its height in
    // the design, never below 1.
    Scale followingText(int designTextHeight, int textHeightHere) const {
        Scale result = *this;
        if (designTextHeight > 0 && textHeightHere > designTextHeight) {
            result.numerator_ = textHeightHere;
            result.denominator_ = designTextHeight;
        }
        return result;
    }

    // For positions, sizes and the settings a class declares as lengths (a list's row height).
    int operator()(int value) const { return MulDiv(value, numerator_, denominator_); }

private:
    int designPpi_;
    int screenPpi_;
    int numerator_ = 1;
    int denominator_ = 1;
};

}  // namespace shared
