// Colours: fixed ones and the user's scheme colours, and the names definitions give them.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour is either fixed (red, green, blue) or one of the user's scheme colours, which is
// looked up in the palette only when something is drawn so that a theme change is honoured.
class TColor {
public:
    enum class Kind : std::uint8_t { None, Rgb, System };

    static constexpr TColor Rgb(int red, int green, int blue) {
        return TColor(Kind::Rgb, static_cast<std::uint32_t>((red << 16) | (green << 8) | blue));
    }
    static constexpr TColor System(QPalette::ColorRole role) {
        return TColor(Kind::System, static_cast<std::uint32_t>(role));
    }
    static constexpr TColor None() { return TColor(Kind::None, 0); }
    constexpr TColor() : TColor(Kind::None, 0) {}

    constexpr bool isNone() const { return kind_ == Kind::None; }
    constexpr QPalette::ColorRole role() const { return static_cast<QPalette::ColorRole>(value_); }
    constexpr bool operator==(const TColor&) const = default;

    // clNone resolves to a transparent colour.
    QColor resolve(const QPalette& palette) const;

private:
    constexpr TColor(Kind kind, std::uint32_t value) : kind_(kind), value_(value) {}

    Kind kind_;
    std::uint32_t value_;
};

inline constexpr TColor clNone = TColor::None();
inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clBlue = TColor::Rgb(0, 0, 255);
inline constexpr TColor clWindow = TColor::System(QPalette::Base);
inline constexpr TColor clWindowText = TColor::System(QPalette::WindowText);
inline constexpr TColor clBtnFace = TColor::System(QPalette::Window);
inline constexpr TColor clHighlight = TColor::System(QPalette::Highlight);
inline constexpr TColor clHighlightText = TColor::System(QPalette::HighlightedText);

// The colours a window definition may name, by the names it gives them.
struct TColorName {
    const char* name;
    TColor color;
};
inline constexpr TColorName ColorNames[] = {
    {"clNone", clNone},
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clBlue", clBlue},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
};
