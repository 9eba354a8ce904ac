#include "shared/FormDescription.h"

#include "shared/DesignScale.h"
#include "shared/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace shared {

namespace {

using json::describe;
using json::Value;

// No setting comes near this, and any two of them can be added without overflow.
constexpr double LargestWholeNumber = 1e9;

// Long enough for any name a designer gives; a longer one is a faulty definition.
constexpr std::size_t LongestComponentName = 64;

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter or '_', then letters, digits and '_', all in ASCII.
bool isIdentifier(std::string_view name) {
    const auto letter = [](char c) {
        return isAsciiLetter(c) || c == '_';
    };
    const auto letterOrDigit = [&](char c) {
        return letter(c) || isAsciiDigit(c);
    };
    return !name.empty() && name.size() <= LongestComponentName && letter(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), letterOrDigit);
}

// "folder/name.suffix": plain names in ASCII, no empty part, no "..", a lower-case suffix.
bool isPictureName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot == name.size() - 1) {
        return false;
    }
    const std::string_view suffix = name.substr(dot + 1);
    if (!std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        return false;
    }
    const auto plain = [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-';
    };
    std::string_view rest = name.substr(0, dot);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || !std::all_of(part.begin(), part.end(), plain)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest = rest.substr(slash + 1);
    }
}

int toInt(const Value& value, const Location& where) {
    const double number = value.toNumber();
    if (!value.isNumber() || number != std::floor(number) || number < -LargestWholeNumber ||
        number > LargestWholeNumber) {
        where.fail("expected a whole number, found " + describe(value));
    }
    return static_cast<int>(number);
}

const std::string& toText(const Value& value, const Location& where) {
    if (!value.isText()) {
        where.fail("expected a text, found " + describe(value));
    }
    return value.toText();
}

const Value& toObject(const Value& value, const Location& where) {
    if (!value.isObject()) {
        where.fail("expected an object, found " + describe(value));
    }
    return value;
}

// Fails on the first member of the object that is not one of the names given.
void allowOnly(const Value& object, std::initializer_list<std::string_view> names,
               const Location& where) {
    for (const auto& [name, value] : object.members()) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            where.fail("unknown entry '" + name + "'");
        }
    }
}

// A member that must be there: what is missing reads as "nothing" in the message.
const Value& member(const Value& object, std::string_view name) {
    static const Value nothing;
    const Value* found = object.find(name);
    return found != nullptr ? *found : nothing;
}

TColor toColor(const Value& value, const Location& where) {
    const std::string& name = toText(value, where);
    const auto* found = std::find_if(std::begin(ColorNames), std::end(ColorNames),
                                     [&](const TColorName& entry) { return entry.name == name; });
    if (found == std::end(ColorNames)) {
        where.fail("unknown colour " + describe(value));
    }
    return found->color;
}

FontSetting toFont(const Value& value, const Location& where) {
    struct Named {
        std::string_view name;
        int value;
    };
    static constexpr Named Charsets[] = {
        {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"GB2312_CHARSET", 134}};
    static constexpr Named Styles[] = {{"fsBold", fsBold},
                                       {"fsItalic", fsItalic},
                                       {"fsUnderline", fsUnderline},
                                       {"fsStrikeOut", fsStrikeOut}};
    const auto lookUp = [](std::span<const Named> table, std::string_view name) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const Named& entry) { return entry.name == name; });
        return found != table.end() ? &*found : nullptr;
    };

    const Value& object = toObject(value, where);
    allowOnly(object, {"Name", "Height", "Color", "Charset", "Style"}, where);
    FontSetting font;
    if (const Value* name = object.find("Name")) {
        font.name = toText(*name, where.entry("Name"));
    }
    if (const Value* height = object.find("Height")) {
        const Location at = where.entry("Height");
        const int pixels = toInt(*height, at);
        if (pixels == 0 || std::abs(pixels) > LargestFontHeight) {
            at.fail("a font height must be between -" + std::to_string(LargestFontHeight) +
                    " and " + std::to_string(LargestFontHeight) + " and not 0");
        }
        font.height = pixels;
    }
    if (const Value* color = object.find("Color")) {
        font.color = toColor(*color, where.entry("Color"));
    }
    if (const Value* charset = object.find("Charset")) {
        const Location at = where.entry("Charset");
        const Named* found = lookUp(Charsets, toText(*charset, at));
        if (found == nullptr) {
            at.fail("unknown character set");
        }
        font.charset = found->value;
    }
    if (const Value* styles = object.find("Style")) {
        const Location at = where.entry("Style");
        if (!styles->isList()) {
            at.fail("expected a list of styles, found " + describe(*styles));
        }
        for (const Value& item : styles->items()) {
            const Named* found = lookUp(Styles, toText(item, at));
            if (found == nullptr) {
                at.fail("unknown font style " + describe(item));
            }
            font.style |= static_cast<unsigned>(found->value);
        }
    }
    return font;
}

SettingValue toSettingValue(const SettingInfo& info, const Value& value, const Location& where) {
    switch (info.kind) {
        case SettingKind::Integer:
            return toInt(value, where);
        case SettingKind::Position: {
            const int position = toInt(value, where);
            if (position < -LargestComponentSize || position > LargestComponentSize) {
                where.fail("a position must be between -" + std::to_string(LargestComponentSize) +
                           " and " + std::to_string(LargestComponentSize));
            }
            return position;
        }
        case SettingKind::Size:
        case SettingKind::Length: {
            const int size = toInt(value, where);
            if (size < 0 || size > LargestComponentSize) {
                where.fail(std::string(info.kind == SettingKind::Size ? "a size" : "a length") +
                           " must be between 0 and " + std::to_string(LargestComponentSize));
            }
            return size;
        }
        case SettingKind::Boolean:
            if (!value.isBool()) {
                where.fail("expected true or false, found " + describe(value));
            }
            return value.toBool();
        case SettingKind::Text:
            return toText(value, where);
        case SettingKind::Texts: {
            if (!value.isList()) {
                where.fail("expected a list of texts, found " + describe(value));
            }
            std::vector<std::string> texts;
            for (const Value& item : value.items()) {
                texts.push_back(toText(item, where));
            }
            return texts;
        }
        case SettingKind::Color:
            return toColor(value, where);
        case SettingKind::Font:
            return toFont(value, where);
        case SettingKind::Picture: {
            const std::string& name = toText(value, where);
            if (!isPictureName(name)) {
                where.fail("'" + name + "' is not the name of a picture");
            }
            return name;
        }
        case SettingKind::Choice:
            break;
    }
    const std::string& name = toText(value, where);
    const auto found = std::find(info.choices.begin(), info.choices.end(), name);
    if (found == info.choices.end()) {
        where.fail(describe(value) + " is not a " + std::string(info.choiceType));
    }
    return static_cast<int>(found - info.choices.begin());
}

// The settings in the class's order; a name the class lacks, or one of its events, is a fault.
std::vector<Setting> readSettings(const ClassInfo& info, const std::string& className,
                                  const Value& settings, const Location& where) {
    for (const auto& [name, value] : settings.members()) {
        if (info.setting(name) == nullptr) {
            where.entry(name).fail(className + " has no such setting");
        }
    }
    std::vector<Setting> result;
    for (const SettingInfo& setting : info.settings) {
        if (const Value* value = settings.find(setting.name)) {
            const Location at = where.entry(setting.name);
            result.push_back({&setting, toSettingValue(setting, *value, at), at});
        }
    }
    return result;
}

std::vector<EventBinding> readEvents(const ClassInfo& info, const std::string& className,
                                     const Value& events, const Location& where) {
    const Location eventsAt = where.entry("events");
    const Value& bindings = toObject(events, eventsAt);
    std::vector<EventBinding> result;
    for (const auto& [name, value] : bindings.members()) {
        const Location at = where.entry(name);
        const EventInfo* event = info.event(name);
        if (event == nullptr) {
            at.fail(className + " has no such event");
        }
        result.push_back({event, toText(value, at), at});
    }
    return result;
}

ComponentDescription readComponent(const Value& entry, const Location& where,
                                   const std::vector<ComponentDescription>& before) {
    const Location list = where.entry("components");
    const Value& description = toObject(entry, list);
    const Location nameAt = list.entry("name");
    const std::string& name = toText(member(description, "name"), nameAt);
    const Location at = where.component(name);
    if (!isIdentifier(name)) {
        at.fail("a component's name must be an identifier");
    }
    if (std::any_of(before.begin(), before.end(),
                    [&](const ComponentDescription& other) { return other.name == name; })) {
        at.fail("a second component of that name");
    }
    allowOnly(description, {"class", "name", "properties", "events"}, at);
    const Location classAt = at.entry("class");
    const std::string& className = toText(member(description, "class"), classAt);
    const ClassInfo* info = FindComponentClass(className);
    if (info == nullptr) {
        at.fail("unknown class " + className);
    }
    ComponentDescription result{info, name, {}, {}, at};
    if (const Value* events = description.find("events")) {
        result.events = readEvents(*info, className, *events, at);
    }
    if (const Value* properties = description.find("properties")) {
        result.settings =
            readSettings(*info, className, toObject(*properties, at.entry("properties")), at);
    }
    return result;
}

template <class Settings>
const Setting* findSetting(const Settings& settings, std::string_view name) {
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [&](const Setting& setting) { return setting.name() == name; });
    return found != settings.end() ? &*found : nullptr;
}

}  // namespace

const Setting* ComponentDescription::find(std::string_view setting) const {
    return findSetting(settings, setting);
}

const Setting* FormDescription::find(std::string_view setting) const {
    return findSetting(settings, setting);
}

FormDescription ReadFormDescription(std::string_view text, std::string_view formClass) {
    const Location where(formClass);
    Value root;
    try {
        root = json::parse(text);
    } catch (const json::ParseError& error) {
        where.fail("not valid JSON at offset " + std::to_string(error.offset()) + ": " +
                   error.what());
    }
    if (!root.isObject()) {
        where.fail("expected an object at the top");
    }
    allowOnly(root, {"class", "name", "properties", "events", "components"}, where);
    const Value& classValue = member(root, "class");
    if (!classValue.isText() || classValue.toText() != formClass) {
        where.fail("it describes " + describe(classValue) + ", not " + std::string(formClass));
    }
    FormDescription form{std::string(formClass),
                         toText(member(root, "name"), where.entry("name")),
                         DefaultDesignPpi,
                         {},
                         {},
                         {},
                         where};

    const Location at = where.entry("properties");
    const Value& properties = toObject(member(root, "properties"), at);
    // The resolution and line height the design was made at describe the design, not the form.
    std::vector<Value::Member> formSettings;
    for (const auto& [name, value] : properties.members()) {
        if (name == "PixelsPerInch") {
            form.designPpi = toInt(value, at.entry(name));
            if (form.designPpi < LowestDesignPpi || form.designPpi > HighestDesignPpi) {
                at.fail("design resolution " + std::to_string(form.designPpi) +
                        " ppi is out of range");
            }
        } else if (name == "TextHeight") {
            form.designTextHeight = toInt(value, at.entry(name));
        } else {
            formSettings.emplace_back(name, value);
        }
    }
    form.settings =
        readSettings(FormClass(), form.className, Value::object(std::move(formSettings)), at);
    if (const Value* events = root.find("events")) {
        form.events = readEvents(FormClass(), form.className, *events, where);
    }

    if (const Value* components = root.find("components")) {
        if (!components->isList()) {
            where.entry("components").fail("expected a list, found " + describe(*components));
        }
        for (const Value& entry : components->items()) {
            form.components.push_back(readComponent(entry, where, form.components));
        }
    }
    return form;
}

}  // namespace shared
