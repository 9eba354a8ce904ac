/*
 * Measures how well one colour reads on another and moves a colour towards white or black until it
 * reads well enough. ReadableColor uses ContrastRatio for its early exit, its direction and each
 * step of its search, so the colour is judged after rounding to whole channel values.
 */
#include "graphics/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2's relative luminance of an sRGB colour.
double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// Share 0 gives the first colour and 1 the second; a channel going from 100 to 255 at 0.5 becomes
// 178.
QColor mixed(const QColor& from, const QColor& towards, double share) {
    const auto channel = [share](int a, int b) {
        return a + qRound((b - a) * share);
    };
    return QColor(channel(from.red(), towards.red()), channel(from.green(), towards.green()),
                  channel(from.blue(), towards.blue()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. White and
    // black give 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableColor(const QColor& color, const QColor& ground, double contrast) {
    if (ContrastRatio(color, ground) >= contrast) {
        return color;
    }
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor& towards =
        ContrastRatio(white, ground) >= ContrastRatio(black, ground) ? white : black;
    // The least share of white or black that reads, to a 1/256 step: contrast grows with it.
    int low = 0;
    // The loop tests shares up to 255 only. If none reaches the contrast, low ends at 256 and the
    // result is pure white or black, the closest there is, even though it may fall short.
    int high = 256;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (ContrastRatio(mixed(color, towards, middle / 256.0), ground) >= contrast) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return mixed(color, towards, low / 256.0);
}
