// The class library's small value types. Stand-ins until the layers share one definition.
#pragma once

#include <cmath>
#include <cstdint>

// Right and Bottom lie just past the area: Left 10 and Right 30 give Width 20. Nothing orders the
// edges, so a reversed rectangle has a negative size.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// Multiplies in double, so the product cannot overflow int, and rounds halves away from zero:
// MulDiv(5, 1, 2) is 3, MulDiv(-5, 1, 2) is -3. The denominator must not be zero.
inline int MulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// One bit each, so flags combine with |: odSelected | odFocused is 3, an unsigned that converts to
// TOwnerDrawState.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1U << 0,
    odFocused = 1U << 1,
    odComboBoxEdit = 1U << 2,
};

class TOwnerDrawState {
public:
    constexpr TOwnerDrawState() = default;
    constexpr TOwnerDrawState(unsigned flags) : flags_(flags) {}  // NOLINT: a set from its flags
    constexpr bool Contains(TOwnerDrawStateFlag flag) const { return (flags_ & flag) != 0; }
    constexpr unsigned flags() const { return flags_; }
    constexpr bool operator==(const TOwnerDrawState&) const = default;

private:
    unsigned flags_ = 0;
};

enum class TSystemColor : std::uint8_t { Window, WindowText, BtnFace, Highlight, HighlightText };

// kind_ decides how value_ is read. Equality compares both, so clNone, clBlack and clWindow differ
// although each holds the value 0.
class TColor {
public:
    enum class Kind : std::uint8_t { None, Rgb, System };

    static constexpr TColor Rgb(int red, int green, int blue) {
        // Packs as 0xRRGGBB, red highest, the reverse of a Windows COLORREF. Channels must be 0 to
        // 255, as nothing masks them: a green of 256 would set red's lowest bit.
        return TColor(Kind::Rgb, static_cast<std::uint32_t>((red << 16) | (green << 8) | blue));
    }
    static constexpr TColor System(TSystemColor color) {
        return TColor(Kind::System, static_cast<std::uint32_t>(color));
    }
    constexpr TColor() = default;

    constexpr Kind kind() const { return kind_; }
    constexpr bool isNone() const { return kind_ == Kind::None; }
    // Meaningful only for Kind::Rgb; a system colour gives its enum position here, 3 for
    // clHighlight.
    constexpr std::uint32_t rgb() const { return value_; }
    constexpr TSystemColor systemColor() const { return static_cast<TSystemColor>(value_); }
    constexpr bool operator==(const TColor&) const = default;

private:
    constexpr TColor(Kind kind, std::uint32_t value) : kind_(kind), value_(value) {}

    Kind kind_ = Kind::None;
    std::uint32_t value_ = 0;
};

inline constexpr TColor clNone{};
inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clBlue = TColor::Rgb(0, 0, 255);
inline constexpr TColor clWindow = TColor::System(TSystemColor::Window);
inline constexpr TColor clWindowText = TColor::System(TSystemColor::WindowText);
inline constexpr TColor clBtnFace = TColor::System(TSystemColor::BtnFace);
inline constexpr TColor clHighlight = TColor::System(TSystemColor::Highlight);
inline constexpr TColor clHighlightText = TColor::System(TSystemColor::HighlightText);
