/*
 * Resolves a colour for drawing; scheme colours use the palette's Active group even in windows
 * without focus.
 */
#include "core/Color.h"

QColor TColor::resolve(const QPalette& palette) const {
    switch (kind_) {
        case Kind::Rgb:
            return QColor::fromRgb(static_cast<QRgb>(value_));
        case Kind::System:
            return palette.color(QPalette::Active, role());
        case Kind::None:
            break;
    }
    return Qt::transparent;
}
