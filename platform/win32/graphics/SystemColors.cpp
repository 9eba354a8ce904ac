/*
 * Turns the library's colours into the forms that drawing needs: a COLORREF, a brush or a
 * red-green-blue value. Scheme colours are looked up through systemIndex at each call, and nothing
 * is cached here.
 */
#include "graphics/SystemColors.h"

#include "WinApi.h"

namespace {

int systemIndex(TSystemColor color) {
    switch (color) {
        case TSystemColor::Window:
            return COLOR_WINDOW;
        case TSystemColor::WindowText:
            return COLOR_WINDOWTEXT;
        case TSystemColor::BtnFace:
            return COLOR_BTNFACE;
        case TSystemColor::Highlight:
            return COLOR_HIGHLIGHT;
        case TSystemColor::HighlightText:
            return COLOR_HIGHLIGHTTEXT;
    }
    return COLOR_WINDOW;
}

}  // namespace

std::uint32_t ColorRef(TColor color) {
    switch (color.kind()) {
        case TColor::Kind::Rgb: {
            const std::uint32_t rgb = color.rgb();
            // The byte order is reversed: 0x00112233 becomes 0x00332211.
            return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        case TColor::Kind::System:
            // Asked each time, so that a change of the colour scheme shows at the next paint.
            return GetSysColor(systemIndex(color.systemColor()));
        case TColor::Kind::None:
            break;
    }
    return CLR_NONE;
}

HBRUSH__* ColorBrush(HDC__* dc, TColor color) {
    if (color.kind() == TColor::Kind::System) {
        return GetSysColorBrush(systemIndex(color.systemColor()));
    }
    // The stock brush paints in the colour set on its device context, so there is no brush to make
    // or delete for each colour.
    SetDCBrushColor(dc, ColorRef(color));
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

std::uint32_t ColorRgb(TColor color) {
    const COLORREF ref = ColorRef(color);
    // Reverses the bytes again; CLR_NONE loses its top byte here and comes out as white,
    // 0x00FFFFFF.
    return (static_cast<std::uint32_t>(GetRValue(ref)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(ref)) << 8) | GetBValue(ref);
}
