/*
 * Turns the library's colour values into QColor: a fixed RGB value is converted directly, while a
 * system colour goes through PaletteRole to the palette the caller passes in.
 */
#include "core/Color.h"

QPalette::ColorRole PaletteRole(TSystemColor color) {
    switch (color) {
        case TSystemColor::Window:
            return QPalette::Base;
        case TSystemColor::WindowText:
            return QPalette::WindowText;
        case TSystemColor::BtnFace:
            return QPalette::Window;
        case TSystemColor::Highlight:
            return QPalette::Highlight;
        case TSystemColor::HighlightText:
            break;
    }
    return QPalette::HighlightedText;
}

QColor ResolveColor(TColor color, const QPalette& palette) {
    switch (color.kind()) {
        case TColor::Kind::Rgb:
            return QColor::fromRgb(static_cast<QRgb>(color.rgb()));
        case TColor::Kind::System:
            // The Active group is read whatever the window's state, so colours do not shift when
            // it loses the focus.
            return palette.color(QPalette::Active, PaletteRole(color.systemColor()));
        case TColor::Kind::None:
            break;
    }
    return Qt::transparent;
}
