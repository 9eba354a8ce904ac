// A window definition read and checked: the form's settings, its components in order with their
// class, name and settings, and the handlers bound to their events by name. Every value has the
// type its setting's kind gives and every fault is reported with its place (DefinitionFaults.h);
// a layer builds the window from the description without reading JSON itself.
#pragma once

#include "Colors.h"
#include "DrawingTools.h"
#include "shared/ComponentClasses.h"
#include "shared/DefinitionFaults.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shared {

// A font as a definition gives it: only what it names. Height in design pixels (negative: the
// character height without internal leading), checked to be non-zero and at most
// LargestFontHeight either way.
struct FontSetting {
    std::optional<std::string> name;
    std::optional<int> height;
    std::optional<TColor> color;
    std::optional<int> charset;  // ANSI_CHARSET 0, DEFAULT_CHARSET 1, GB2312_CHARSET 134
    unsigned style = 0;          // TFontStyle flags

    bool operator==(const FontSetting&) const = default;
};

// The font a definition's font setting gives, over the font it starts from; its height as the
// design gives it.
inline TFont FontFrom(const FontSetting& setting, TFont font = {}) {
    if (setting.name) {
        font.Name = String::fromUtf8(*setting.name);
    }
    if (setting.height) {
        font.SetHeight(*setting.height);
    }
    if (setting.color) {
        font.Color = *setting.color;
    }
    if (setting.charset) {
        font.Charset = *setting.charset;
    }
    font.Style = setting.style;
    return font;
}

inline constexpr int LargestFontHeight = 1000;

// Integer, Position, Size and Length: int (in design pixels; DesignScale.h scales them);
// Choice: the index in info->choices; Boolean: bool; Text and Picture: std::string (UTF-8);
// Texts: a list of them; Color: TColor; Font: FontSetting.
using SettingValue =
    std::variant<int, bool, std::string, std::vector<std::string>, TColor, FontSetting>;

struct Setting {
    const SettingInfo* info;
    SettingValue value;
    Location where;  // for a fault the layer finds in applying it (a picture it cannot read)

    std::string_view name() const { return info->name; }
    int integer() const { return std::get<int>(value); }
    const std::string& text() const { return std::get<std::string>(value); }
};

struct EventBinding {
    const EventInfo* info;
    std::string handler;
    Location where;
};

struct ComponentDescription {
    const ClassInfo* info;          // info->name is the class name
    std::string name;               // an identifier in ASCII, unique in the form
    std::vector<Setting> settings;  // in the class's order
    std::vector<EventBinding> events;
    Location where;

    // The setting of that name, or nothing where the definition does not give it.
    const Setting* find(std::string_view setting) const;
};

struct FormDescription {
    std::string className;
    std::string name;
    // The resolution the definition was made at (PixelsPerInch, 96 where it is not given).
    int designPpi = 96;
    // The form's settings but PixelsPerInch and TextHeight, which describe the design only.
    std::vector<Setting> settings;
    std::vector<EventBinding> events;
    std::vector<ComponentDescription> components;
    Location where;
    // The height of the form's text at that resolution (TextHeight, 13 where it is not given).
    int designTextHeight = 13;

    const Setting* find(std::string_view setting) const;
};

// Reads the definition of the form class of that name. Raises DefinitionError for a text that is
// not JSON, a definition of another class, an unknown class, setting or event, a value of the
// wrong kind, or a component name that is not an identifier or is given twice.
FormDescription ReadFormDescription(std::string_view json, std::string_view formClass);

// The class a definition names, or nothing for a text that is not a JSON object naming one: for
// finding one form's definition among several.
std::optional<std::string> DescribedClass(std::string_view json);

}  // namespace shared
