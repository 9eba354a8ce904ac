/*
 * Builds a form from its JSON definition: LoadForm parses the text, applies the form's own
 * settings, creates the listed components one after another, then checks the form's fields and
 * links the tab order. Names in the definition are looked up in Qt's meta-objects, so the
 * properties a class declares decide what may be set or bound. The form's font is settled first,
 * because the Scale measured from it is used to place every component. A Location is handed down
 * through the calls, and a mismatch throws EFormDefinitionError with the path to the faulty entry.
 * What was applied before an error stays applied.
 */
#include "FormLoader.h"

#include "ComboBox.h"
#include "Controls.h"
#include "Forms.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

// Where an error was found, for the message that reports it.
class Location {
public:
    explicit Location(String formClass)
        : text_(QStringLiteral("window definition of %1").arg(formClass)) {}
    // Returns an extended copy, so one Location can serve as the start for many entries. A failure
    // deep down then reads like "window definition of TSample, component 'Title', 'Left': expected
    // a whole number, found true".
    Location component(const String& name) const {
        return with(QStringLiteral("component '%1'").arg(name));
    }
    Location entry(const String& name) const { return with(QStringLiteral("'%1'").arg(name)); }
    // Never returns, so callers go on after a failed check without an else branch, and
    // toPropertyValue can end with this call instead of a return.
    [[noreturn]] void fail(const String& problem) const {
        throw EFormDefinitionError(QStringLiteral("%1: %2").arg(text_, problem));
    }

private:
    Location with(const String& part) const {
        Location result = *this;
        result.text_ += QStringLiteral(", ") + part;
        return result;
    }
    String text_;
};

// Words a value for an error message. Texts are cut to 40 characters to keep the message short,
// and an absent key, which Qt hands over as Undefined, reads as "nothing".
String describe(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return QStringLiteral("the number %1").arg(value.toDouble());
        case QJsonValue::String:
            return QStringLiteral("the text \"%1\"").arg(value.toString().left(40));
        case QJsonValue::Array:
            return QStringLiteral("a list");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        case QJsonValue::Undefined:
            break;
    }
    return QStringLiteral("nothing");
}

int toInt(const QJsonValue& value, const Location& where) {
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || number < -1e9 || number > 1e9) {
        where.fail(QStringLiteral("expected a whole number, found %1").arg(describe(value)));
    }
    return static_cast<int>(number);
}

// Nothing is converted: the number 5 is not taken for the text "5". An absent entry fails here as
// well, which makes an entry read this way without a prior contains() a required one.
String toText(const QJsonValue& value, const Location& where) {
    if (!value.isString()) {
        where.fail(QStringLiteral("expected a text, found %1").arg(describe(value)));
    }
    return value.toString();
}

// An absent entry fails too, so callers test optional objects with contains() first.
QJsonObject toObject(const QJsonValue& value, const Location& where) {
    if (!value.isObject()) {
        where.fail(QStringLiteral("expected an object, found %1").arg(describe(value)));
    }
    return value.toObject();
}

// Makes a misspelt key an error instead of a setting that silently has no effect.
void allowOnly(const QJsonObject& object, std::initializer_list<const char*> keys,
               const Location& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const char* key) { return it.key() == QLatin1String(key); })) {
            where.fail(QStringLiteral("unknown entry '%1'").arg(it.key()));
        }
    }
}

// Colours are given by name only, and the match is case-sensitive; a number fails in toText.
TColor toColor(const QJsonValue& value, const Location& where) {
    static const std::map<String, TColor> named = {
        {QStringLiteral("clNone"), clNone},
        {QStringLiteral("clBlack"), clBlack},
        {QStringLiteral("clWhite"), clWhite},
        {QStringLiteral("clRed"), clRed},
        {QStringLiteral("clBlue"), clBlue},
        {QStringLiteral("clWindow"), clWindow},
        {QStringLiteral("clWindowText"), clWindowText},
        {QStringLiteral("clBtnFace"), clBtnFace},
        {QStringLiteral("clHighlight"), clHighlight},
        {QStringLiteral("clHighlightText"), clHighlightText},
    };
    const auto found = named.find(toText(value, where));
    if (found == named.end()) {
        where.fail(QStringLiteral("unknown colour %1").arg(describe(value)));
    }
    return found->second;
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
    // Starts from TFont's defaults; a part the definition leaves out keeps its default.
    TFont font;
    if (object.contains(QLatin1String("Name"))) {
        font.Name =
            toText(object.value(QLatin1String("Name")), where.entry(QStringLiteral("Name")));
    }
    if (object.contains(QLatin1String("Height"))) {
        const Location at = where.entry(QStringLiteral("Height"));
        const int height = toInt(object.value(QLatin1String("Height")), at);
        // Either sign is accepted, -13 as well as 13. toInt has already bounded the number, so
        // std::abs cannot overflow.
        if (height == 0 || std::abs(height) > 1000) {
            at.fail(QStringLiteral("a font height must be between -1000 and 1000 and not 0"));
        }
        font.SetHeight(height);
    }
    if (object.contains(QLatin1String("Color"))) {
        font.Color =
            toColor(object.value(QLatin1String("Color")), where.entry(QStringLiteral("Color")));
    }
    if (object.contains(QLatin1String("Charset"))) {
        const Location at = where.entry(QStringLiteral("Charset"));
        const auto found = charsets.find(toText(object.value(QLatin1String("Charset")), at));
        if (found == charsets.end()) {
            at.fail(QStringLiteral("unknown character set"));
        }
        font.Charset = found->second;
    }
    if (object.contains(QLatin1String("Style"))) {
        const Location at = where.entry(QStringLiteral("Style"));
        const QJsonValue list = object.value(QLatin1String("Style"));
        if (!list.isArray()) {
            at.fail(QStringLiteral("expected a list of styles, found %1").arg(describe(list)));
        }
        // Each style is added to those before it: a list of fsBold and fsItalic gives both, an
        // empty list adds none.
        for (const QJsonValue item : list.toArray()) {
            const auto found = styles.find(toText(item, at));
            if (found == styles.end()) {
                at.fail(QStringLiteral("unknown font style %1").arg(describe(item)));
            }
            font.Style |= found->second;
        }
    }
    return font;
}

// Pictures come from the program's own resources, never from a file.
QImage toPicture(const QJsonValue& value, const Location& where) {
    const String name = toText(value, where);
    // One or more parts joined by single slashes, then one dot and a lower-case extension:
    // "icons/open-1.png" matches, while "../a.png", "/a.png" and "a.PNG" do not. Since dots are
    // not allowed in the parts, a name cannot climb out of the folder it is looked up in.
    static const QRegularExpression safeName(
        QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*\\.[a-z]+$"));
    if (!safeName.match(name).hasMatch()) {
        where.fail(QStringLiteral("'%1' is not the name of a picture").arg(name));
    }
    QImage image = ReadPicture(QStringLiteral(":/") + name);
    if (image.isNull()) {
        where.fail(QStringLiteral("the picture '%1' is missing or unreadable").arg(name));
    }
    return image;
}

// The property's declared type picks the conversion. The result must hold that very type, because
// writeProperty passes on the bare address of the value; a new type needs its own branch here.
QVariant toPropertyValue(const QMetaProperty& property, const QJsonValue& value,
                         const Location& where) {
    // Tested before the plain types because an enumeration has a meta-type of its own, not that of
    // int. The definition gives the enumerator's name: "csOwnerDrawVariable" for the Style of a
    // TComboBox becomes 1.
    if (property.isEnumType()) {
        const QMetaEnum enumeration = property.enumerator();
        bool known = false;
        // The flag is needed because keyToValue answers -1 for an unknown name, and -1 can also be
        // the value of a real enumerator.
        const int number =
            enumeration.keyToValue(toText(value, where).toLatin1().constData(), &known);
        if (!known) {
            where.fail(QStringLiteral("%1 is not a %2")
                           .arg(describe(value), QLatin1String(enumeration.name())));
        }
        return number;
    }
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

// Writes through the object's own meta-call, so that an error raised by a setter of ours reaches
// the loader without unwinding through Qt. The value holds exactly the property's type (an int
// for an enumeration).
void writeProperty(QObject& target, int index, QVariant& value) {
    int status = -1;
    int flags = 0;
    // This is the argument layout Qt's own property write uses. The generated code casts the first
    // pointer to the property's type without checking it, so a value of another type would be read
    // as the wrong kind of memory.
    void* argv[] = {value.data(), nullptr, &status, &flags};
    // The index counts inherited properties too, as indexOfProperty and property() do; each class
    // on the way takes off its own share.
    target.qt_metacall(QMetaObject::WriteProperty, index, argv);
}

// Calls a handler of the form through the form's own meta-call, so that nothing of Qt's lies
// between the caller and the handler and an exception from it reaches the caller intact.
template <class... Args>
QVariant handlerCall(QObject* form, int methodIndex) {
    // The function type must equal the event property's type, since writeProperty stores it
    // unchecked. The form is held by a bare pointer, so the call must not be used once the form is
    // gone.
    std::function<void(Args...)> call = [form, methodIndex](Args... args) {
        // The first slot is for a return value and stays null, which is why bindEvents accepts
        // only void handlers. The arguments follow by address. For an int& parameter that is the
        // address of the caller's own variable, so a height set by an OnMeasureItem handler gets
        // back to the control.
        void* argv[] = {nullptr,
                        const_cast<void*>(static_cast<const void*>(std::addressof(args)))...};
        form->qt_metacall(QMetaObject::InvokeMetaMethod, methodIndex, argv);
    };
    return QVariant::fromValue(call);
}

// Ties an event type to its parameter list and to the function that builds a matching call. All
// three must agree: the list is used to find the handler, and bind decides how its arguments are
// passed.
struct EventKind {
    QMetaType type;
    const char* parameters;
    QVariant (*bind)(QObject* form, int methodIndex);
};

// Null means the type is not an event. Besides bindEvents, applyProperties relies on this to keep
// events out of the ordinary settings.
const EventKind* findEventKind(QMetaType type) {
    static const EventKind kinds[] = {
        {QMetaType::fromType<TNotifyEvent>(), "TObject*", &handlerCall<TObject*>},
        {QMetaType::fromType<TDrawItemEvent>(), "TWinControl*,int,TRect,TOwnerDrawState",
         &handlerCall<TWinControl*, int, TRect, TOwnerDrawState>},
        {QMetaType::fromType<TMeasureItemEvent>(), "TWinControl*,int,int&",
         &handlerCall<TWinControl*, int, int&>},
    };
    const auto* found = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&](const EventKind& kind) { return kind.type == type; });
    return found != std::end(kinds) ? found : nullptr;
}

// Each key names an event property of the target, each value a method of the form. The target may
// be the form itself.
void bindEvents(QObject& target, TForm& form, const QJsonValue& events, const Location& where) {
    const QJsonObject bindings = toObject(events, where.entry(QStringLiteral("events")));
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        const Location at = where.entry(it.key());
        const QMetaObject* meta = target.metaObject();
        const int propertyIndex = meta->indexOfProperty(it.key().toLatin1().constData());
        // A name that is no property and a property that is no event both end as null and give the
        // same error.
        const EventKind* kind =
            propertyIndex >= 0 ? findEventKind(meta->property(propertyIndex).metaType()) : nullptr;
        if (kind == nullptr) {
            at.fail(QStringLiteral("%1 has no such event").arg(QLatin1String(meta->className())));
        }
        const String handler = toText(it.value(), at);
        // The lookup compares signatures as text, so the spelling has to be normalised as in the
        // meta-object. For OnMeasureItem and a handler named Measure it looks for
        // "Measure(TWinControl*,int,int&)"; a method of that name with other parameters is not
        // found.
        const QByteArray signature = QMetaObject::normalizedSignature(
            (handler + QLatin1Char('(') + QLatin1String(kind->parameters) + QLatin1Char(')'))
                .toLatin1()
                .constData());
        const int methodIndex = form.metaObject()->indexOfMethod(signature.constData());
        if (methodIndex < 0 || form.metaObject()->method(methodIndex).returnMetaType() !=
                                   QMetaType::fromType<void>()) {
            at.fail(QStringLiteral("%1 has no handler void %2")
                        .arg(QLatin1String(form.metaObject()->className()),
                             QString::fromLatin1(signature)));
        }
        QVariant call = kind->bind(&form, methodIndex);
        writeProperty(target, propertyIndex, call);
    }
}

// Positions and sizes are given for the definition's design resolution; on a screen of another
// resolution the font grows with the resolution, and positions and sizes with the font's text
// height there.
class Scale {
public:
    Scale(int designPpi, int screenPpi, int designTextHeight)
        : designPpi_(designPpi), screenPpi_(screenPpi), designTextHeight_(designTextHeight) {}

    // With a design at 96 ppi and a screen at 144, a height of -13 becomes -19.5 and is rounded to
    // -20.
    int font(int height) const { return rescale(height, screenPpi_, designPpi_); }
    // On a screen of the design's own resolution the factor stays exactly 1, even if the font
    // measures, say, 15 instead of the 13 it was designed with; the layout then keeps its numbers
    // unchanged.
    Scale withTextHeight(int textHeight) const {
        Scale result = *this;
        result.textHeight_ = screenPpi_ != designPpi_ ? textHeight : designTextHeight_;
        return result;
    }
    // With a text height of 20 against 13 in the design, a width of 100 becomes 153.8 and is
    // rounded to 154.
    int operator()(int value) const { return rescale(value, textHeight_, designTextHeight_); }

private:
    // Calculating in double keeps the product from overflowing int before the division. Halves are
    // rounded away from zero. The denominators come from scaleFor, whose limits rule out 0.
    static int rescale(int value, int numerator, int denominator) {
        return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
    }

    int designPpi_;
    int screenPpi_;
    int designTextHeight_;
    // Gives a factor of 1 until withTextHeight is called. It must stay declared after
    // designTextHeight_, because members are initialised in order of declaration.
    int textHeight_ = designTextHeight_;
};

using TabOrder = std::vector<std::pair<int, QWidget*>>;

// An empty member means the definition does not give that value, which is different from giving 0.
struct Geometry {
    std::optional<int> left, top, width, height;
};

// A window keeps its place on the screen; only its size follows the scale.
void applyGeometry(QWidget& widget, const Geometry& geometry, const Scale& scale) {
    const QRect current = widget.geometry();
    // A size the definition leaves out falls back to the widget's current one, and that is scaled
    // as well, as if it were a design size.
    const int width = scale(geometry.width.value_or(current.width()));
    const int height = scale(geometry.height.value_or(current.height()));
    if (auto* form = qobject_cast<TForm*>(&widget)) {
        form->SetBounds(geometry.left.value_or(current.left()),
                        geometry.top.value_or(current.top()), width, height);
    } else {
        widget.setGeometry(scale(geometry.left.value_or(current.left())),
                           scale(geometry.top.value_or(current.top())), width, height);
    }
}

// Applies the settings of one object in the order its class declares them, so that, say, a
// list's entries are in place before one of them is selected.
// Position and size come before the other settings, so that a label sizing itself to its caption
// keeps the size it chose.
void applyProperties(QObject& target, const QJsonObject& settings, const Location& where,
                     const Scale& scale, std::optional<int>* tabOrder) {
    // Stays null for an object that is not a widget; Left, Top, Width, Height and TabOrder are
    // then treated like any other name and must be declared properties.
    auto* widget = qobject_cast<QWidget*>(&target);
    Geometry geometry;
    const QMetaObject* meta = target.metaObject();
    // The first pass only checks names and collects the geometry. An unknown setting is thus
    // reported before anything of this object has been changed.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const String& key = it.key();
        const Location at = where.entry(key);
        if (widget != nullptr &&
            (key == QLatin1String("Left") || key == QLatin1String("Top") ||
             key == QLatin1String("Width") || key == QLatin1String("Height"))) {
            const int value = toInt(it.value(), at);
            // Positions may be negative; only sizes are held to this range.
            if (key != QLatin1String("Left") && key != QLatin1String("Top") &&
                (value < 0 || value > 100000)) {
                at.fail(QStringLiteral("a size must be between 0 and 100000"));
            }
            (key == QLatin1String("Left")    ? geometry.left
             : key == QLatin1String("Top")   ? geometry.top
             : key == QLatin1String("Width") ? geometry.width
                                             : geometry.height) = value;
            continue;
        }
        // Without a place to store it, as for the form itself, TabOrder gets no special treatment.
        if (widget != nullptr && tabOrder != nullptr && key == QLatin1String("TabOrder")) {
            *tabOrder = toInt(it.value(), at);
            continue;
        }
        const int index = meta->indexOfProperty(key.toLatin1().constData());
        // Events belong in the "events" entry and are refused here. The capital letter tells the
        // settings meant for definitions from Qt's own properties, such as "enabled". That test
        // must come last: an empty key has already failed on its index, so front() is not called
        // on an empty text.
        if (index < 0 || !meta->property(index).isWritable() ||
            findEventKind(meta->property(index).metaType()) != nullptr || !key.front().isUpper()) {
            at.fail(QStringLiteral("%1 has no such setting").arg(QLatin1String(meta->className())));
        }
    }
    // Runs even if no geometry was given, so that default sizes follow the scale too.
    if (widget != nullptr) {
        applyGeometry(*widget, geometry, scale);
    }
    // Walks the properties, inherited ones first, and not the JSON object, which is sorted by key
    // and would bring ItemIndex before Items. Moving a Q_PROPERTY line in a class therefore
    // changes the order in which its settings take effect.
    for (int index = 0; index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        const QJsonValue value = settings.value(QLatin1String(property.name()));
        if (value.isUndefined() || findEventKind(property.metaType()) != nullptr) {
            continue;
        }
        const Location at = where.entry(QLatin1String(property.name()));
        QVariant converted = toPropertyValue(property, value, at);
        // A setter knows only what is wrong; the error is raised again with the place in the
        // definition added. Exceptions of other types pass through unchanged.
        try {
            writeProperty(target, index, converted);
        } catch (const Exception& error) {
            at.fail(error.Message());
        }
    }
}

using Factory = QObject* (*)(TForm& owner);

// Components belong to the form they are created for.
template <class Component>
QObject* create(TForm& owner) {
    // Being the parent, the form deletes the component along with itself, also when loading fails
    // later. This is also what lets loadComponent find earlier components among the form's direct
    // children.
    return new Component(&owner);
}

// A class can be used in definitions only if it is entered here. For an unknown name the result is
// null, and the caller reports it.
Factory findFactory(const String& className) {
    static const std::map<String, Factory> factories = {
        {QStringLiteral("TImage"), &create<TImage>},
        {QStringLiteral("TLabel"), &create<TLabel>},
        {QStringLiteral("TComboBox"), &create<TComboBox>},
        {QStringLiteral("TImageList"), &create<TImageList>},
    };
    const auto found = factories.find(className);
    return found != factories.end() ? found->second : nullptr;
}

// Gives the form's field of the component's name, if it declares one, the new component.
void setField(TForm& form, QObject& component, const Location& where) {
    const QMetaObject* meta = form.metaObject();
    const int index = meta->indexOfProperty(component.objectName().toLatin1().constData());
    // The form class's own properties are numbered after those of TForm. A smaller index is either
    // -1, for no such property, or a property of TForm or its bases, so a component that shares
    // its name with one of those does not overwrite it.
    if (index < TForm::staticMetaObject.propertyCount()) {
        return;
    }
    const QMetaProperty field = meta->property(index);
    const QMetaObject* fieldClass = field.metaType().metaObject();
    // The field may be of the component's class or of one of its base classes. A property that is
    // not a pointer to a QObject is refused.
    if (!field.metaType().flags().testFlag(QMetaType::PointerToQObject) || fieldClass == nullptr ||
        !component.metaObject()->inherits(fieldClass)) {
        where.fail(QStringLiteral("is a %1, but the form's field of that name is a %2")
                       .arg(QLatin1String(component.metaObject()->className()),
                            QLatin1String(field.typeName())));
    }
    // The variant holds a QObject* at first. It has to be converted to the field's exact pointer
    // type, because writeProperty has the setter read it as that type.
    QVariant value = QVariant::fromValue(&component);
    if (!value.convert(field.metaType())) {
        where.fail(QStringLiteral("cannot be given to the form's field"));
    }
    writeProperty(form, index, value);
}

void checkFields(const TForm& form, const Location& where) {
    const QMetaObject* meta = form.metaObject();
    // Starting behind TForm's properties leaves just those declared by classes derived from it.
    for (int index = TForm::staticMetaObject.propertyCount(); index < meta->propertyCount();
         ++index) {
        const QMetaProperty field = meta->property(index);
        // Only object pointers count as fields. One that is still null would otherwise show up
        // only when a handler uses it.
        if (field.metaType().flags().testFlag(QMetaType::PointerToQObject) &&
            field.read(&form).value<QObject*>() == nullptr) {
            where.fail(QStringLiteral("no component for the form's field '%1'")
                           .arg(QLatin1String(field.name())));
        }
    }
}

// The design resolution of the definition against the screen's.
Scale scaleFor(const QJsonObject& settings, const Location& where) {
    const auto setting = [&](const char* key, int fallback) {
        return settings.contains(QLatin1String(key))
                   ? toInt(settings.value(QLatin1String(key)), where.entry(QLatin1String(key)))
                   : fallback;
    };
    const int designPpi = setting("PixelsPerInch", 96);
    const int designTextHeight = setting("TextHeight", 13);
    // Both numbers serve as divisors in Scale, so the lower limits also keep out a division by
    // zero.
    if (designPpi < 24 || designPpi > 1200 || designTextHeight < 1 || designTextHeight > 1000) {
        where.fail(QStringLiteral("design resolution %1 ppi with text height %2 is out of range")
                       .arg(designPpi)
                       .arg(designTextHeight));
    }
    return {designPpi, TFont::ScreenPixelsPerInch(), designTextHeight};
}

// The form's own settings. The font comes first: on a screen of another resolution it grows
// with the resolution, and every position and size then follows its text height.
Scale loadFormSettings(TForm& form, const QJsonObject& root, const Location& where) {
    const Location at = where.entry(QStringLiteral("properties"));
    // Unlike a component, the form must have this entry. The object is a copy, so the removals
    // below leave the root untouched.
    QJsonObject settings = toObject(root.value(QLatin1String("properties")), at);
    const Scale scale = scaleFor(settings, at);
    if (settings.contains(QLatin1String("Font"))) {
        TFont font =
            toFont(settings.value(QLatin1String("Font")), at.entry(QStringLiteral("Font")));
        font.SetHeight(scale.font(font.Height()));
        form.SetFont(font);
    }
    // Must follow SetFont, since the measured height is that of the form's font at this moment. If
    // the definition gives no font, the one the form already has is measured.
    const Scale layoutScale = scale.withTextHeight(QFontMetrics(form.font()).height());
    // Whatever remains is looked up as a property of the form. These three have done their work; a
    // font left in would be converted again without the scale.
    for (const char* designOnly : {"Font", "PixelsPerInch", "TextHeight"}) {
        settings.remove(QLatin1String(designOnly));
    }
    // Bound before the settings are applied, so a handler is in place if a setter triggers it.
    if (root.contains(QLatin1String("events"))) {
        bindEvents(form, form, root.value(QLatin1String("events")), where);
    }
    applyProperties(form, settings, at, layoutScale, nullptr);
    return layoutScale;
}

// One component: created, given to the form's field of its name, its handlers bound, its
// settings applied; then it comes into being.
void loadComponent(TForm& form, const QJsonValue& entry, const Location& where, const Scale& scale,
                   TabOrder& tabOrder) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    const Location list = where.entry(QStringLiteral("components"));
    const QJsonObject description = toObject(entry, list);
    // The name is read before the other entries so that later errors can point to the component;
    // until then they can only point to the list.
    const String name =
        toText(description.value(QLatin1String("name")), list.entry(QStringLiteral("name")));
    const Location at = where.component(name);
    if (!identifier.match(name).hasMatch()) {
        at.fail(QStringLiteral("a component's name must be an identifier"));
    }
    // Compares with all direct children of the form, including any that existed before loading
    // began.
    if (form.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        at.fail(QStringLiteral("a second component of that name"));
    }
    allowOnly(description, {"class", "name", "properties", "events"}, at);
    const String componentClass =
        toText(description.value(QLatin1String("class")), at.entry(QStringLiteral("class")));
    const Factory factory = findFactory(componentClass);
    if (factory == nullptr) {
        at.fail(QStringLiteral("unknown class %1").arg(componentClass));
    }
    QObject* component = factory(form);
    // setField looks for the form's property by this name, so it has to be set before that call.
    component->setObjectName(name);
    // The field is set first, so that handlers called while the component takes its settings
    // can already reach it.
    setField(form, *component, at);
    // Handlers come before settings because some settings call them: an owner-drawn TComboBox asks
    // for the height of each entry as it is added.
    if (description.contains(QLatin1String("events"))) {
        bindEvents(*component, form, description.value(QLatin1String("events")), at);
    }
    const QJsonObject properties = description.contains(QLatin1String("properties"))
                                       ? toObject(description.value(QLatin1String("properties")),
                                                  at.entry(QStringLiteral("properties")))
                                       : QJsonObject();
    std::optional<int> order;
    applyProperties(*component, properties, at, scale, &order);
    auto* widget = qobject_cast<QWidget*>(component);
    // Only widgets that can take the focus join the tab order; a TabOrder given for another widget
    // is read and dropped. One without the setting gets the number of widgets collected so far, so
    // the third gets 2.
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
        tabOrder.emplace_back(order.value_or(static_cast<int>(tabOrder.size())), widget);
    }
    // Looked up by name, so a class takes part only if its meta-object lists the method. The
    // direct call returns before the next component is created.
    if (component->metaObject()->indexOfMethod("Loaded()") >= 0) {
        QMetaObject::invokeMethod(component, "Loaded", Qt::DirectConnection);
    }
}

void applyTabOrder(TabOrder& tabOrder) {
    // The stable sort keeps widgets with equal numbers in the order of the definition.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links neighbours from front to back: A, B and C with the numbers 2, 0 and 1 give the calls
    // (B, C) and (C, A). With fewer than two widgets there is nothing to do.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }
}

}  // namespace

// The class name is taken from the object's actual class, so a derived form has to be described
// under its own name.
void LoadForm(TForm& form, const QByteArray& definition) {
    const String className = QLatin1String(form.metaObject()->className());
    const Location where(className);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(definition, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        where.fail(QStringLiteral("not valid JSON at offset %1: %2")
                       .arg(parseError.offset)
                       .arg(parseError.errorString()));
    }
    if (!document.isObject()) {
        where.fail(QStringLiteral("expected an object at the top"));
    }
    const QJsonObject root = document.object();
    allowOnly(root, {"class", "name", "properties", "events", "components"}, where);
    // toString gives an empty text for anything that is not one, so a missing class entry fails
    // here too and is reported as "nothing".
    if (root.value(QLatin1String("class")).toString() != className) {
        where.fail(QStringLiteral("it describes %1, not %2")
                       .arg(describe(root.value(QLatin1String("class"))), className));
    }
    form.setObjectName(
        toText(root.value(QLatin1String("name")), where.entry(QStringLiteral("name"))));
    const Scale scale = loadFormSettings(form, root, where);

    const QJsonValue components = root.value(QLatin1String("components"));
    // The list may be left out: an undefined value passes, and toArray then gives an empty list
    // for the loop below.
    if (!components.isUndefined() && !components.isArray()) {
        where.entry(QStringLiteral("components"))
            .fail(QStringLiteral("expected a list, found %1").arg(describe(components)));
    }
    TabOrder tabOrder;
    for (const QJsonValue entry : components.toArray()) {
        loadComponent(form, entry, where, scale, tabOrder);
    }
    // Can run only now, since any component in the list may be the one that fills a field.
    checkFields(form, where);
    applyTabOrder(tabOrder);
}

void LoadForm(TForm& form) {
    const String className = QLatin1String(form.metaObject()->className());
    // The definition is found by class name among the resources built into the program: a form of
    // class TSample reads :/forms/TSample.json.
    QFile file(QStringLiteral(":/forms/%1.json").arg(className));
    if (!file.open(QIODevice::ReadOnly)) {
        Location(className).fail(
            QStringLiteral("the program carries no definition for this window"));
    }
    LoadForm(form, file.readAll());
}
