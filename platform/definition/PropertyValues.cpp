/*
 * Converts JSON values from a window definition into values of exactly the type a property
 * declares, and writes them. toPropertyValue chooses the conversion by the property's type and
 * hands colours, fonts and pictures to their own functions, which in turn read their texts through
 * toText. Anything that does not fit is reported through the Location passed along, and the code
 * after each such report relies on fail not returning. writeProperty does no conversion of its
 * own, so the type has to be right before it is called.
 */
#include "definition/PropertyValues.h"

#include "graphics/Pictures.h"

#include <QJsonArray>
#include <QStringTokenizer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace definition {

namespace {

// Far above any text a window shows; a larger font would only cost time and memory to draw.
constexpr int LargestFontHeight = 1000;

bool isPlainNameCharacter(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'-';
}

// "folder/name.suffix": plain names in ASCII, no empty part, no "..", a lower-case suffix.
// Checked by hand: a regular expression would be compiled, and its library's code read in, on
// every start for one short name.
bool isPictureName(const String& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // Refuses a name with no dot, with its only dot in front, or with nothing after the last dot.
    // The last case matters because all_of accepts an empty suffix.
    if (dot <= 0 || dot == name.size() - 1) {
        return false;
    }
    const QStringView suffix = QStringView(name).sliced(dot + 1);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](QChar c) { return c >= u'a' && c <= u'z'; })) {
        return false;
    }
    // The split keeps empty parts, so "/a.png" and "a//b.png" fail. A dot is not a plain
    // character, so "../a.png" fails on its first part and "a.b.png" on "a.b"; "icons/open.png"
    // passes.
    for (const QStringView part : QStringView(name).first(dot).tokenize(u'/')) {
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), isPlainNameCharacter)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TColor toColor(const QJsonValue& value, const Location& where) {
    const String name = toText(value, where);
    // The name must match an entry exactly, upper and lower case included.
    const auto* found = std::find_if(std::begin(ColorNames), std::end(ColorNames),
                                     [&](const TColorName& entry) { return name == entry.name; });
    if (found == std::end(ColorNames)) {
        where.fail(QStringLiteral("unknown colour %1").arg(describe(value)));
    }
    return found->color;
}

TFont toFont(const QJsonValue& value, const Location& where) {
    static const std::map<String, int> charsets = {{QStringLiteral("ANSI_CHARSET"), 0},
                                                   {QStringLiteral("DEFAULT_CHARSET"), 1},
                                                   {QStringLiteral("GB2312_CHARSET"), 134}};
    static const std::map<String, TFontStyle> styles = {
        {QStringLiteral("fsBold"), fsBold},
        {QStringLiteral("fsItalic"), fsItalic},
        {QStringLiteral("fsUnderline"), fsUnderline},
        {QStringLiteral("fsStrikeOut"), fsStrikeOut}};

    const QJsonObject object = toObject(value, where);
    allowOnly(object, {"Name", "Height", "Color", "Charset", "Style"}, where);
    // Each setting the definition leaves out keeps the value a new TFont has, so the blocks below
    // touch only what is present.
    TFont font;
    if (object.contains(QLatin1String("Name"))) {
        font.Name =
            toText(object.value(QLatin1String("Name")), where.entry(QStringLiteral("Name")));
    }
    if (object.contains(QLatin1String("Height"))) {
        const Location at = where.entry(QStringLiteral("Height"));
        const int height = toInt(object.value(QLatin1String("Height")), at);
        // Either sign is accepted and kept in the font; TFont::toQFont takes the absolute value as
        // the pixel size, so -13 and 13 give the same size there.
        if (height == 0 || std::abs(height) > LargestFontHeight) {
            at.fail(QStringLiteral("a font height must be between -%1 and %1 and not 0")
                        .arg(LargestFontHeight));
        }
        font.SetHeight(height);
    }
    if (object.contains(QLatin1String("Color"))) {
        font.Color =
            toColor(object.value(QLatin1String("Color")), where.entry(QStringLiteral("Color")));
    }
    if (object.contains(QLatin1String("Charset"))) {
        const Location at = where.entry(QStringLiteral("Charset"));
        // Looked up by name only: a number such as 134 is not a key of the table.
        const auto found = charsets.find(toText(object.value(QLatin1String("Charset")), at));
        if (found == charsets.end()) {
            at.fail(QStringLiteral("unknown character set"));
        }
        font.Charset = found->second;
    }
    if (object.contains(QLatin1String("Style"))) {
        // The list's entries share this location, so an error names Style as a whole, with the
        // faulty entry described in the message where the style is unknown.
        const Location at = where.entry(QStringLiteral("Style"));
        const QJsonValue list = object.value(QLatin1String("Style"));
        if (!list.isArray()) {
            at.fail(QStringLiteral("expected a list of styles, found %1").arg(describe(list)));
        }
        for (const QJsonValue item : list.toArray()) {
            const auto found = styles.find(toText(item, at));
            if (found == styles.end()) {
                at.fail(QStringLiteral("unknown font style %1").arg(describe(item)));
            }
            // Styles are combined as bits: fsBold with fsItalic sets both, a repeated style
            // changes nothing, and an empty list leaves the font's initial style.
            font.Style |= found->second;
        }
    }
    return font;
}

QImage toPicture(const QJsonValue& value, const Location& where) {
    const String name = toText(value, where);
    if (!isPictureName(name)) {
        where.fail(QStringLiteral("'%1' is not the name of a picture").arg(name));
    }
    // The ":/" prefix makes the name a Qt resource path: "icons/open.png" becomes
    // ":/icons/open.png". The name has to be checked before this, since it is joined on unchanged.
    QImage image = ReadPicture(QStringLiteral(":/") + name);
    if (image.isNull()) {
        where.fail(QStringLiteral("the picture '%1' is missing or unreadable").arg(name));
    }
    return image;
}

QVariant toPropertyValue(const QMetaProperty& property, const QJsonValue& value,
                         const Location& where) {
    // Enumerations are handled first because each has a meta-type of its own, which none of the
    // comparisons below would match.
    if (property.isEnumType()) {
        const QMetaEnum enumeration = property.enumerator();
        bool known = false;
        const int number =
            enumeration.keyToValue(toText(value, where).toLatin1().constData(), &known);
        // keyToValue returns -1 for an unknown key, which may also be a genuine value of an
        // enumeration, so the flag decides and not the number.
        if (!known) {
            where.fail(QStringLiteral("%1 is not a %2")
                           .arg(describe(value), QLatin1String(enumeration.name())));
        }
        return number;
    }
    // Types are compared for identity, without conversion between related ones. A property of a
    // type not listed here falls through to the failure at the end, so supporting a new type means
    // adding a branch.
    const QMetaType type = property.metaType();
    if (type == QMetaType::fromType<int>()) {
        return toInt(value, where);
    }
    if (type == QMetaType::fromType<bool>()) {
        if (!value.isBool()) {
            where.fail(QStringLiteral("expected true or false, found %1").arg(describe(value)));
        }
        return value.toBool();
    }
    if (type == QMetaType::fromType<QString>()) {
        return toText(value, where);
    }
    if (type == QMetaType::fromType<QStringList>()) {
        if (!value.isArray()) {
            where.fail(QStringLiteral("expected a list of texts, found %1").arg(describe(value)));
        }
        QStringList texts;
        // The texts keep their order and duplicates, and an empty array gives an empty list. One
        // entry that is not a text fails the whole value.
        for (const QJsonValue item : value.toArray()) {
            texts.append(toText(item, where));
        }
        return texts;
    }
    if (type == QMetaType::fromType<TColor>()) {
        return QVariant::fromValue(toColor(value, where));
    }
    if (type == QMetaType::fromType<TFont>()) {
        return QVariant::fromValue(toFont(value, where));
    }
    if (type == QMetaType::fromType<QImage>()) {
        return toPicture(value, where);
    }
    where.fail(QStringLiteral("cannot be set from a window definition"));
}

bool isDefinitionSetting(const QMetaProperty& property) {
    // Both conditions are needed: a read-only property is refused even when its name begins with a
    // capital.
    return property.isWritable() && QChar::fromLatin1(property.name()[0]).isUpper();
}

// The index counts inherited properties too, as QMetaObject::indexOfProperty returns it.
void writeProperty(QObject& target, int index, QVariant& value) {
    int status = -1;
    int flags = 0;
    // The order of these slots is the one Qt's WriteProperty call expects: the value first, then
    // the status and the flags. The setter reads the first address as the property's own type with
    // no check, so a QVariant holding another type would be misread. data() needs a value that can
    // be modified, hence the non-const reference.
    void* argv[] = {value.data(), nullptr, &status, &flags};
    target.qt_metacall(QMetaObject::WriteProperty, index, argv);
}

}  // namespace definition
