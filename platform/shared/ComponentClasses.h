// The classes a window definition may name, with the settings and events each one takes and the
// kind of value each setting holds: what both layers build, read from one table.
#pragma once

#include <span>
#include <string_view>

namespace shared {

enum class SettingKind {
    Integer,   // a whole number
    Position,  // a whole number of design pixels within LargestComponentSize of 0, scaled
    Size,      // a whole number of design pixels from 0 to LargestComponentSize, scaled
    Length,    // as a size, for what is neither place nor size (a row height)
    Boolean,
    Text,
    Texts,    // a list of texts
    Color,    // a colour's name (ColorNames)
    Font,     // an object of Name, Height, Color, Charset, Style
    Picture,  // the name of a picture the program carries, "folder/name.suffix"
    Choice,   // one of the names in choices
};

enum class EventKind { Notify, DrawItem, MeasureItem };

struct SettingInfo {
    std::string_view name;
    SettingKind kind;
    // For a choice: the type's name for messages, and its values in order (their index is the
    // value a layer gets).
    std::string_view choiceType = {};
    std::span<const std::string_view> choices = {};
};

struct EventInfo {
    std::string_view name;
    EventKind kind;
};

struct ClassInfo {
    std::string_view name;
    // In the order a layer applies them: position and size first, then, say, a list's entries
    // before the one selected among them.
    std::span<const SettingInfo> settings;
    std::span<const EventInfo> events;

    const SettingInfo* setting(std::string_view name) const;
    const EventInfo* event(std::string_view name) const;
};

// The bound of a component's place (either side of 0), its width and height and its lengths; far
// beyond any screen, and small enough for either platform's geometry arithmetic never to
// overflow once scaled.
inline constexpr int LargestComponentSize = 100000;

// The form's own class: the settings and events every window takes.
const ClassInfo& FormClass();
// The component class of that name, or nothing for a class the library lacks.
const ClassInfo* FindComponentClass(std::string_view name);

// The parameter list of a handler for the kind of event, as messages spell it:
// "TWinControl*,int,TRect,TOwnerDrawState".
std::string_view HandlerParameters(EventKind kind);

}  // namespace shared
