// The small value types every part of the class library shares: strings, rectangles,
// colours and their names, owner-draw states, event types, the exception type handlers raise
// and the hook a component is told through that it has been loaded.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <stdexcept>

using String = QString;
using TObject = QObject;
using TWinControl = QWidget;

inline String IntToStr(int value) {
    return String::number(value);
}

// The error type of the class library. An exception that escapes an event handler is reported
// in the standard error box and the message loop carries on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message) : std::runtime_error(message.toStdString()) {}
    String Message() const { return String::fromStdString(what()); }
};

// Right and Bottom lie just outside the rectangle.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect&) const = default;

    QRect toQRect() const { return {Left, Top, Width(), Height()}; }
    static TRect fromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
};

constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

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

    constexpr Kind kind() const { return kind_; }
    constexpr bool isNone() const { return kind_ == Kind::None; }
    constexpr bool isSystem() const { return kind_ == Kind::System; }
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

// The flags that come with each owner-draw painting request.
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

// A component that finishes coming into being once it holds everything its definition gives it.
class TLoadable {
public:
    // Called by the loader right after the component's settings and handlers are in place, before
    // the next component is created.
    virtual void Loaded() = 0;

protected:
    ~TLoadable() = default;
};

// Event types. Handlers are methods of the form, bound to these by name when the form is built.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
