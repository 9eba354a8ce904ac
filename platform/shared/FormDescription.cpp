/*
 * Turns the JSON text of a window definition into a FormDescription and throws a DefinitionError
 * at the first fault. ReadFormDescription parses the text and reads the form's own members, then
 * each component, whose ClassInfo decides which settings and events it may have. A Location
 * travels down beside each JSON value and grows with each level, so a message can name the place.
 * The parsed document is local to the read, so texts that are kept are copied out of it.
 * DescribedClass only looks up the class name and returns nothing where the full read would throw.
 */
#include "shared/FormDescription.h"

#include "shared/DesignScale.h"

#include "shared/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <set>

namespace shared {

namespace {

// Members in the order they were written: events are bound, and faults found, in the author's
// order.
using Json = rapidjson::Value;
using JsonDocument = rapidjson::Document;

// No setting comes near this, and any two of them can be added without overflow.
constexpr double LargestWholeNumber = 1e9;

// Long enough for any name a designer gives; a longer one is a faulty definition.
constexpr std::size_t LongestComponentName = 64;

// The first characters of a long text are enough to recognise it.
constexpr std::size_t DescribedTextLength = 40;

// Plain range tests depend on no locale and take any char, while std::isalpha is undefined for
// negative ones, such as UTF-8 bytes where char is signed.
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
    // The test for an empty name must come first, since front() and begin() + 1 need at least one
    // character.
    return !name.empty() && name.size() <= LongestComponentName && letter(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), letterOrDigit);
}

// "folder/name.suffix": plain names in ASCII, no empty part, no "..", a lower-case suffix.
bool isPictureName(std::string_view name) {
    // The last dot splits off the suffix. The parts before it may hold no dot, so "icons/a.b.bmp"
    // is refused, and so is any "..".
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
    // Checks one part between slashes at a time: "icons/new.bmp" tests "icons", then "new". A
    // leading, trailing or doubled slash gives an empty part and fails. A name without a folder,
    // such as "new.bmp", passes.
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

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character. An accented
// letter stored as C3 A9 therefore counts once, at C3.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The value in words, for a message about it: "the number 0.5", "the text \"16\"", "a list".
// A number with a fraction, to nine decimals. Written here rather than by the C library or the JSON
// library's serializer, each of which would carry a conversion engine of its own into every
// executable for this one message.
std::string describeFraction(double value) {
    constexpr double Largest = 1e15;
    // Written as a negation so that NaN, which fails every comparison, is caught as well. The
    // bound also keeps the casts to long long in range.
    if (!(std::fabs(value) < Largest)) {
        return "a number of more than 15 digits";
    }
    constexpr long long Billionths = 1000000000;
    long long whole = static_cast<long long>(std::fabs(value));
    long long fraction = std::llround((std::fabs(value) - static_cast<double>(whole)) * Billionths);
    // Rounding can fill the fraction: 0.9999999999 gives whole 0 and 1000000000 billionths, which
    // must be carried to read as 1.
    if (fraction == Billionths) {
        ++whole;
        fraction = 0;
    }
    // The sign is taken from the value, because whole is 0 for -0.5 and could not carry it.
    std::string text =
        std::string(value < 0 ? "the number -" : "the number ") + std::to_string(whole);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Puts back the leading zeros the integer lost: 0.05 leaves 50000000, eight digits, which
        // is padded to 050000000 and then trimmed to 05. As the fraction is not 0 here, a digit
        // always remains after trimming.
        digits.insert(0, 9 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

// Uses the stored length, so a zero byte inside the text does not end it. The view points into the
// JSON value and must not outlive it.
std::string_view textOf(const Json& value) {
    return {value.GetString(), value.GetStringLength()};
}

std::string describe(const Json& value) {
    if (value.IsNull()) {
        return "null";
    }
    if (value.IsBool()) {
        return value.GetBool() ? "true" : "false";
    }
    // The integer tests come before IsNumber, which is true for integers too, so large ones are
    // written exactly instead of through a double. The unsigned test catches those above the
    // signed range.
    if (value.IsInt64()) {
        return "the number " + std::to_string(value.GetInt64());
    }
    if (value.IsUint64()) {
        return "the number " + std::to_string(value.GetUint64());
    }
    if (value.IsNumber()) {
        return describeFraction(value.GetDouble());
    }
    if (value.IsString()) {
        // Cut at a character's start, never inside one.
        const std::string_view text = textOf(value);
        // Each pass takes one character's first byte and its continuation bytes, so end stops
        // between characters. Forty characters of three bytes each give an end of 120.
        std::size_t end = 0;
        std::size_t characters = 0;
        while (end < text.size() && characters < DescribedTextLength) {
            ++end;
            while (end < text.size() && !startsCharacter(text[end])) {
                ++end;
            }
            ++characters;
        }
        return "the text \"" + std::string(text.substr(0, end)) + "\"";
    }
    return value.IsArray() ? "a list" : "an object";
}

// Where a byte of the text lies, as an editor shows it: line and column (in characters), from 1.
std::string positionOf(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t newline = before.rfind('\n');
    const std::string_view line =
        newline == std::string_view::npos ? before : before.substr(newline + 1);
    return "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
           ", column " +
           std::to_string(1 + std::count_if(line.begin(), line.end(), startsCharacter));
}

// The document's one value; a text that is not JSON is the definition's fault.
void parse(std::string_view text, JsonDocument& document, const Location& where) {
    if (const std::optional<JsonFault> fault = ReadJson(text, document)) {
        where.fail("not valid JSON at offset " + std::to_string(fault->offset) + " (" +
                   positionOf(text, fault->offset) + "): " + std::string(fault->reason));
    }
}

// The members of an object the reader reads, each given once. JSON leaves a name given twice to
// the reader: the first counts (find), and the second is a fault at its place.
Json::ConstObject membersOf(const Json& object, const Location& where) {
    // All names are checked before the members are returned, so a caller's loop meets each name
    // once. The set holds views into the document rather than copies.
    std::set<std::string_view> names;
    for (const auto& named : object.GetObject()) {
        if (!names.insert(textOf(named.name)).second) {
            where.entry(textOf(named.name)).fail("given a second time");
        }
    }
    return object.GetObject();
}

int toInt(const Json& value, const Location& where) {
    // Goes through a double, so 16.0 and 1.6e1 both read as 16 while 16.5 fails. The 0.0 stands in
    // where GetDouble may not be called; the IsNumber test below still reports that value. The
    // range must be checked before the cast, which is undefined for a double that does not fit an
    // int.
    const double number = value.IsNumber() ? value.GetDouble() : 0.0;
    if (!value.IsNumber() || number != std::floor(number) || number < -LargestWholeNumber ||
        number > LargestWholeNumber) {
        where.fail("expected a whole number, found " + describe(value));
    }
    return static_cast<int>(number);
}

std::string toText(const Json& value, const Location& where) {
    if (!value.IsString()) {
        where.fail("expected a text, found " + describe(value));
    }
    return std::string(textOf(value));
}

const Json& toObject(const Json& value, const Location& where) {
    if (!value.IsObject()) {
        where.fail("expected an object, found " + describe(value));
    }
    return value;
}

// Fails on the first member of the object that is not one of the names given.
void allowOnly(const Json& object, std::initializer_list<std::string_view> names,
               const Location& where) {
    // Going through membersOf makes this the check for repeated names as well, so a later find on
    // the same object has only one candidate.
    for (const auto& named : membersOf(object, where)) {
        const std::string_view name = textOf(named.name);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            where.fail("unknown entry '" + std::string(name) + "'");
        }
    }
}

// The member of that name, or nothing.
const Json* find(const Json& object, std::string_view name) {
    for (const auto& named : object.GetObject()) {
        if (textOf(named.name) == name) {
            return &named.value;
        }
    }
    return nullptr;
}

// A member that must be there: what is missing reads as "null" in the message.
const Json& member(const Json& object, std::string_view name) {
    // Static because a reference to it is returned. A member written as null and one left out are
    // treated alike, and the caller's check of the kind refuses both.
    static const Json nothing;
    const Json* found = find(object, name);
    return found != nullptr ? *found : nothing;
}

TColor toColor(const Json& value, const Location& where) {
    const std::string name = toText(value, where);
    // Names must match exactly, case included; a colour given as a number has already failed in
    // toText.
    const auto* found = std::find_if(std::begin(ColorNames), std::end(ColorNames),
                                     [&](const TColorName& entry) { return entry.name == name; });
    if (found == std::end(ColorNames)) {
        where.fail("unknown colour " + describe(value));
    }
    return found->color;
}

FontSetting toFont(const Json& value, const Location& where) {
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

    const Json& object = toObject(value, where);
    allowOnly(object, {"Name", "Height", "Color", "Charset", "Style"}, where);
    // Each member is optional, and one left out keeps the value FontSetting starts with.
    FontSetting font;
    if (const Json* name = find(object, "Name")) {
        font.name = toText(*name, where.entry("Name"));
    }
    if (const Json* height = find(object, "Height")) {
        const Location at = where.entry("Height");
        const int pixels = toInt(*height, at);
        // Either sign is accepted and kept. std::abs cannot overflow here, since toInt has already
        // limited the number to 1e9 either side of 0.
        if (pixels == 0 || std::abs(pixels) > LargestFontHeight) {
            at.fail("a font height must be between -" + std::to_string(LargestFontHeight) +
                    " and " + std::to_string(LargestFontHeight) + " and not 0");
        }
        font.height = pixels;
    }
    if (const Json* color = find(object, "Color")) {
        font.color = toColor(*color, where.entry("Color"));
    }
    if (const Json* charset = find(object, "Charset")) {
        const Location at = where.entry("Charset");
        const Named* found = lookUp(Charsets, toText(*charset, at));
        if (found == nullptr) {
            at.fail("unknown character set");
        }
        font.charset = found->value;
    }
    if (const Json* styles = find(object, "Style")) {
        const Location at = where.entry("Style");
        if (!styles->IsArray()) {
            at.fail("expected a list of styles, found " + describe(*styles));
        }
        for (const Json& item : styles->GetArray()) {
            const Named* found = lookUp(Styles, toText(item, at));
            if (found == nullptr) {
                at.fail("unknown font style " + describe(item));
            }
            // Styles are joined as bits, so fsBold with fsItalic adds 1 and 2, a style listed
            // twice counts once, and an empty list adds nothing.
            font.style |= static_cast<unsigned>(found->value);
        }
    }
    return font;
}

SettingValue toSettingValue(const SettingInfo& info, const Json& value, const Location& where) {
    // Whole numbers, places, sizes, lengths and choices are all returned as int, and texts and
    // picture names both as std::string, so whoever reads the value needs info.kind to tell them
    // apart. Pixels are still the design's here; nothing is scaled.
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
            if (!value.IsBool()) {
                where.fail("expected true or false, found " + describe(value));
            }
            return value.GetBool();
        case SettingKind::Text:
            return toText(value, where);
        case SettingKind::Texts: {
            if (!value.IsArray()) {
                where.fail("expected a list of texts, found " + describe(value));
            }
            std::vector<std::string> texts;
            for (const Json& item : value.GetArray()) {
                // Each item must be a text, and one that is not is reported at the setting's
                // place, without its index. An empty list is accepted.
                texts.push_back(toText(item, where));
            }
            return texts;
        }
        case SettingKind::Color:
            return toColor(value, where);
        case SettingKind::Font:
            return toFont(value, where);
        case SettingKind::Picture: {
            // Only the form of the name is checked here, not whether the program carries such a
            // picture.
            const std::string name = toText(value, where);
            if (!isPictureName(name)) {
                where.fail("'" + name + "' is not the name of a picture");
            }
            return name;
        }
        case SettingKind::Choice:
            break;
    }
    // A choice is stored as its index in the class's list, which is why the list's order matters;
    // "csOwnerDrawVariable" gives 1 for a TComboBox.
    const std::string name = toText(value, where);
    const auto found = std::find(info.choices.begin(), info.choices.end(), name);
    if (found == info.choices.end()) {
        where.fail(describe(value) + " is not a " + std::string(info.choiceType));
    }
    return static_cast<int>(found - info.choices.begin());
}

// The settings in the class's order; a name the class lacks, or one of its events, is a fault,
// but for the names left to the caller.
std::vector<Setting> readSettings(const ClassInfo& info, const std::string& className,
                                  const Json& settings, const Location& where,
                                  std::initializer_list<std::string_view> readByCaller = {}) {
    // This first pass follows the definition and only refuses unknown names. Without it, the pass
    // below would silently skip them, as it asks only for names the class has.
    for (const auto& named : membersOf(settings, where)) {
        const std::string_view name = textOf(named.name);
        if (info.setting(name) == nullptr &&
            std::find(readByCaller.begin(), readByCaller.end(), name) == readByCaller.end()) {
            where.entry(name).fail(className + " has no such setting");
        }
    }
    std::vector<Setting> result;
    // Follows the class's order whatever the order in the definition: an ItemIndex written before
    // Items still comes out after it. The stored pointer leads into the class's constant table and
    // so outlives the JSON.
    for (const SettingInfo& setting : info.settings) {
        if (const Json* value = find(settings, setting.name)) {
            const Location at = where.entry(setting.name);
            result.push_back({&setting, toSettingValue(setting, *value, at), at});
        }
    }
    return result;
}

std::vector<EventBinding> readEvents(const ClassInfo& info, const std::string& className,
                                     const Json& events, const Location& where) {
    const Location eventsAt = where.entry("events");
    const Json& bindings = toObject(events, eventsAt);
    std::vector<EventBinding> result;
    // Bindings keep the order of the definition, unlike settings. The handler's name is only
    // required to be a text; whether such a handler exists is not decided here.
    for (const auto& named : membersOf(bindings, where)) {
        const std::string_view name = textOf(named.name);
        const Location at = where.entry(name);
        const EventInfo* event = info.event(name);
        if (event == nullptr) {
            at.fail(className + " has no such event");
        }
        result.push_back({event, toText(named.value, at), at});
    }
    return result;
}

ComponentDescription readComponent(const Json& entry, const Location& where,
                                   const std::vector<ComponentDescription>& before) {
    const Location list = where.entry("components");
    const Json& description = toObject(entry, list);
    // Until the name is known, faults are placed in the component list; from then on they are
    // placed under the component itself. The name is therefore read before anything else.
    const Location nameAt = list.entry("name");
    const std::string name = toText(member(description, "name"), nameAt);
    const Location at = where.component(name);
    if (!isIdentifier(name)) {
        at.fail("a component's name must be an identifier");
    }
    // The list holds the components read so far, so of two with one name the later is reported.
    // Case counts: Image1 and image1 are different names.
    if (std::any_of(before.begin(), before.end(),
                    [&](const ComponentDescription& other) { return other.name == name; })) {
        at.fail("a second component of that name");
    }
    allowOnly(description, {"class", "name", "properties", "events"}, at);
    const Location classAt = at.entry("class");
    const std::string className = toText(member(description, "class"), classAt);
    const ClassInfo* info = FindComponentClass(className);
    if (info == nullptr) {
        at.fail("unknown class " + className);
    }
    // Starts with no settings and no events, so a component that gives neither is complete as it
    // stands.
    ComponentDescription result{info, name, {}, {}, at};
    if (const Json* events = find(description, "events")) {
        result.events = readEvents(*info, className, *events, at);
    }
    if (const Json* properties = find(description, "properties")) {
        result.settings =
            readSettings(*info, className, toObject(*properties, at.entry("properties")), at);
    }
    return result;
}

// Serves the lookups of both the form and its components. Null means that the definition does not
// give the setting; otherwise the pointer leads into the description's own list and holds only
// while that list is unchanged.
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

std::optional<std::string> DescribedClass(std::string_view json) {
    JsonDocument root;
    // ReadJson returns a fault on failure, so a filled result means bad text, and root is looked
    // at only after a successful parse. Nothing but the class name is checked, so
    // ReadFormDescription may still refuse the same text.
    if (ReadJson(json, root) || !root.IsObject()) {
        return std::nullopt;
    }
    const Json* named = find(root, "class");
    if (named == nullptr || !named->IsString()) {
        return std::nullopt;
    }
    return std::string(textOf(*named));
}

FormDescription ReadFormDescription(std::string_view text, std::string_view formClass) {
    const Location where(formClass);
    JsonDocument root;
    parse(text, root, where);
    if (!root.IsObject()) {
        where.fail("expected an object at the top");
    }
    allowOnly(root, {"class", "name", "properties", "events", "components"}, where);
    const Json& classValue = member(root, "class");
    // The kind is tested first because textOf needs a string. A missing class reads as null and
    // fails here too.
    if (!classValue.IsString() || textOf(classValue) != formClass) {
        where.fail("it describes " + describe(classValue) + ", not " + std::string(formClass));
    }
    // The name and, below, the properties are required, since a missing one reads as null and
    // fails its check. Resolution, events and components may be left out and keep the values set
    // here.
    FormDescription form{std::string(formClass),
                         toText(member(root, "name"), where.entry("name")),
                         DefaultDesignPpi,
                         {},
                         {},
                         {},
                         where};

    const Location at = where.entry("properties");
    const Json& properties = toObject(member(root, "properties"), at);
    // The resolution and line height the design was made at describe the design, not the form.
    for (const auto& named : membersOf(properties, at)) {
        const std::string_view name = textOf(named.name);
        if (name == "PixelsPerInch") {
            form.designPpi = toInt(named.value, at.entry(name));
            // Both bounds are allowed. Scale divides by the design resolution, so this range also
            // keeps 0 away from that division.
            if (form.designPpi < LowestDesignPpi || form.designPpi > HighestDesignPpi) {
                at.fail("design resolution " + std::to_string(form.designPpi) +
                        " ppi is out of range");
            }
        } else if (name == "TextHeight") {
            form.designTextHeight = toInt(named.value, at.entry(name));
        }
    }
    // The two names read above are passed along so that they are not refused as unknown. As
    // FormSettings lacks them, they do not appear among the form's settings.
    form.settings =
        readSettings(FormClass(), form.className, properties, at, {"PixelsPerInch", "TextHeight"});
    if (const Json* events = find(root, "events")) {
        form.events = readEvents(FormClass(), form.className, *events, where);
    }

    if (const Json* components = find(root, "components")) {
        if (!components->IsArray()) {
            where.entry("components").fail("expected a list, found " + describe(*components));
        }
        for (const Json& entry : components->GetArray()) {
            // The list is passed for the check on names and then grows by the result. The call
            // finishes before push_back can move the elements, so the reference it reads through
            // stays valid.
            form.components.push_back(readComponent(entry, where, form.components));
        }
    }
    return form;
}

}  // namespace shared
