// Scaling a definition made at one screen resolution to the screen the program runs on.
#pragma once

#include "DefinitionJson.h"
#include "MulDiv.h"

namespace definition {

// Positions and sizes are given for the definition's design resolution; on a screen of another
// resolution the font grows with the resolution, and positions and sizes with the font's text
// height there.
class Scale {
public:
    Scale(int designPpi, int screenPpi, int designTextHeight)
        : designPpi_(designPpi), screenPpi_(screenPpi), designTextHeight_(designTextHeight) {}

    int font(int height) const { return MulDiv(height, screenPpi_, designPpi_); }
    Scale withTextHeight(int textHeight) const {
        Scale result = *this;
        result.textHeight_ = screenPpi_ != designPpi_ ? textHeight : designTextHeight_;
        return result;
    }
    int operator()(int value) const { return MulDiv(value, textHeight_, designTextHeight_); }

private:
    int designPpi_;
    int screenPpi_;
    int designTextHeight_;
    int textHeight_ = designTextHeight_;
};

// The design resolution of the definition against the screen's.
Scale scaleFor(const QJsonObject& settings, const Location& where);

}  // namespace definition
