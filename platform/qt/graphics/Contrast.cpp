/*
 * Adapts Qt colours to the shared contrast functions, which take them as bare RGB numbers.
 */
#include "graphics/Contrast.h"

#include "shared/ContrastRatio.h"

double ContrastRatio(const QColor& a, const QColor& b) {
    // rgb() always sets the top byte to opaque alpha; the mask clears it.
    return shared::ContrastRatio(a.rgb() & RGB_MASK, b.rgb() & RGB_MASK);
}

QColor ReadableColor(const QColor& color, const QColor& ground, double contrast) {
    return QColor::fromRgb(
        shared::ReadableColor(color.rgb() & RGB_MASK, ground.rgb() & RGB_MASK, contrast));
}
