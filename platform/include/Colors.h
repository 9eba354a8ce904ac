// Colours: fixed ones and the user's scheme colours, and the names definitions give them. Each
// layer resolves a scheme colour when it draws, so that a change of theme is honoured.
#pragma once

#include <cstdint>
#include <string_view>

// The scheme colours the class library names.
enum class TSystemColor : std::uint8_t { Window, WindowText, BtnFace, Highlight, HighlightText };

// Either no colour, a fixed one (red, green, blue) or one of the user's scheme colours.
class TColor {
public:
    enum class Kind : std::uint8_t { None, Rgb, System };

    static constexpr TColor Rgb(int red, int green, int blue) {
        return TColor(Kind::Rgb, static_cast<std::uint32_t>((red << 16) | (green << 8) | blue));
    }
    static constexpr TColor System(TSystemColor color) {
        return TColor(Kind::System, static_cast<std::uint32_t>(color));
    }
    static constexpr TColor None() { return {}; }
    constexpr TColor() = default;

    constexpr Kind kind() const { return kind_; }
    constexpr bool isNone() const { return kind_ == Kind::None; }
    // 0x00rrggbb, for a fixed colour.
    constexpr std::uint32_t rgb() const { return value_; }
    constexpr TSystemColor systemColor() const { return static_cast<TSystemColor>(value_); }
    constexpr bool operator==(const TColor&) const = default;

private:
    constexpr TColor(Kind kind, std::uint32_t value) : kind_(kind), value_(value) {}

    Kind kind_ = Kind::None;
    std::uint32_t value_ = 0;
};

inline constexpr TColor clNone = TColor::None();
inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clBlue = TColor::Rgb(0, 0, 255);
inline constexpr TColor clWindow = TColor::System(TSystemColor::Window);
inline constexpr TColor clWindowText = TColor::System(TSystemColor::WindowText);
inline constexpr TColor clBtnFace = TColor::System(TSystemColor::BtnFace);
inline constexpr TColor clHighlight = TColor::System(TSystemColor::Highlight);
inline constexpr TColor clHighlightText = TColor::System(TSystemColor::HighlightText);

// The colours a window definition may name, by the names it gives them.
struct TColorName {
    std::string_view name;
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
