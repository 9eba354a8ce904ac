// How a definition made at one screen resolution is laid out on the screen the program runs on.
#pragma once

#include "DefinitionJson.h"
#include "MulDiv.h"

#include <cstdlib>

namespace definition {

// The form's font grows with the screen's text resolution: its height times the screen's pixels
// per inch over the design's. Every length the definition gives then follows that font by one
// factor, its height here over its height in the design (14 / 11 at 120 ppi). The lengths are
// the positions and sizes of the window and its components, and the settings a class declares
// as lengths (a list's row height).
//
// The factor is the font's height, not the height of its lines: the faces that stand in for the
// design's do not grow their line height in step with their glyphs (16-pixel lines for 14-pixel
// glyphs, 20 for 17), while text set beside other components, such as a caption before a
// picture, grows with its glyphs.
//
// Pictures are not lengths: they are drawn pixel for pixel, as in the design, because a picture
// scaled by 1.27 would lose some of its pixels or double others.
//
// The factor is never less than 1. Laid out smaller than its design, the window would crop its
// pictures and let them run over the rows and text beside them; at a lower resolution it keeps
// its design size and only its text is smaller.
class Scale {
public:
    Scale(int designPpi, int screenPpi) : designPpi_(designPpi), screenPpi_(screenPpi) {}

    int font(int height) const { return MulDiv(height, screenPpi_, designPpi_); }

    // The lengths' factor, from the form's font height in the design.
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

    int operator()(int value) const { return MulDiv(value, numerator_, denominator_); }

private:
    int designPpi_;
    int screenPpi_;
    int numerator_ = 1;
    int denominator_ = 1;
};

// The design resolution of the definition against the screen's.
Scale scaleFor(const QJsonObject& settings, const Location& where);

}  // namespace definition
