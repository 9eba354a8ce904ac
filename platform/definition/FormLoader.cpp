#include "definition/FormLoader.h"

#include "core/Loadable.h"

#include "definition/ComponentFactory.h"
#include "definition/DefinitionJson.h"
#include "definition/DesignScale.h"
#include "definition/HandlerBinding.h"
#include "definition/PropertyValues.h"
#include "widgets/Forms.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

#include <algorithm>
#include <optional>

using namespace definition;

namespace {

// A component's width and height; far beyond any screen, and small enough for Qt's geometry
// arithmetic never to overflow.
constexpr int LargestComponentSize = 100000;

// Long enough for any name a designer gives; a longer one is a faulty definition.
constexpr qsizetype LongestComponentName = 64;

using TabOrder = std::vector<std::pair<int, QWidget*>>;

// A letter or '_', then letters, digits and '_', all in ASCII.
bool isIdentifier(const String& name) {
    const auto letter = [](QChar c) {
        return isAsciiLetter(c) || c == u'_';
    };
    const auto letterOrDigit = [&](QChar c) {
        return letter(c) || isAsciiDigit(c);
    };
    return !name.isEmpty() && name.size() <= LongestComponentName && letter(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), letterOrDigit);
}

struct Geometry {
    std::optional<int> left, top, width, height;
};

// A window keeps its place on the screen; only its size follows the scale.
void applyGeometry(QWidget& widget, const Geometry& geometry, const Scale& scale) {
    const QRect current = widget.geometry();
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

// The settings besides position and size that a class declares as lengths of the design, to be
// scaled with them: Q_CLASSINFO("DesignLengths", "ItemHeight,...").
bool isDesignLength(const QMetaObject& meta, const char* property) {
    const int index = meta.indexOfClassInfo("DesignLengths");
    return index >= 0 &&
           QByteArray(meta.classInfo(index).value()).split(',').contains(QByteArray(property));
}

// Applies the settings of one object in the order its class declares them, so that, say, a
// list's entries are in place before one of them is selected.
// Position and size come before the other settings, so that a label sizing itself to its caption
// keeps the size it chose.
void applyProperties(QObject& target, const QJsonObject& settings, const Location& where,
                     const Scale& scale, std::optional<int>* tabOrder) {
    auto* widget = qobject_cast<QWidget*>(&target);
    Geometry geometry;
    const QMetaObject* meta = target.metaObject();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const String& key = it.key();
        const Location at = where.entry(key);
        if (widget != nullptr &&
            (key == QLatin1String("Left") || key == QLatin1String("Top") ||
             key == QLatin1String("Width") || key == QLatin1String("Height"))) {
            const int value = toInt(it.value(), at);
            if (key != QLatin1String("Left") && key != QLatin1String("Top") &&
                (value < 0 || value > LargestComponentSize)) {
                at.fail(
                    QStringLiteral("a size must be between 0 and %1").arg(LargestComponentSize));
            }
            (key == QLatin1String("Left")    ? geometry.left
             : key == QLatin1String("Top")   ? geometry.top
             : key == QLatin1String("Width") ? geometry.width
                                             : geometry.height) = value;
            continue;
        }
        if (widget != nullptr && tabOrder != nullptr && key == QLatin1String("TabOrder")) {
            *tabOrder = toInt(it.value(), at);
            continue;
        }
        const int index = meta->indexOfProperty(key.toLatin1().constData());
        if (index < 0 || !isDefinitionSetting(meta->property(index)) ||
            findEventKind(meta->property(index).metaType()) != nullptr) {
            at.fail(QStringLiteral("%1 has no such setting").arg(QLatin1String(meta->className())));
        }
    }
    if (widget != nullptr) {
        applyGeometry(*widget, geometry, scale);
    }
    for (int index = 0; index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        const QJsonValue value = settings.value(QLatin1String(property.name()));
        if (value.isUndefined() || findEventKind(property.metaType()) != nullptr) {
            continue;
        }
        const Location at = where.entry(QLatin1String(property.name()));
        QVariant converted = toPropertyValue(property, value, at);
        if (isDesignLength(*meta, property.name())) {
            converted = scale(converted.toInt());
        }
        try {
            writeProperty(target, index, converted);
        } catch (const Exception& error) {
            at.fail(error.Message());
        }
    }
}

// Gives the form's field of the component's name, if it declares one, the new component.
void setField(TForm& form, QObject& component, const Location& where) {
    const QMetaObject* meta = form.metaObject();
    const int index = meta->indexOfProperty(component.objectName().toLatin1().constData());
    if (index < TForm::staticMetaObject.propertyCount()) {
        return;
    }
    const QMetaProperty field = meta->property(index);
    const QMetaObject* fieldClass = field.metaType().metaObject();
    if (!field.metaType().flags().testFlag(QMetaType::PointerToQObject) || fieldClass == nullptr ||
        !component.metaObject()->inherits(fieldClass)) {
        where.fail(QStringLiteral("is a %1, but the form's field of that name is a %2")
                       .arg(QLatin1String(component.metaObject()->className()),
                            QLatin1String(field.typeName())));
    }
    QVariant value = QVariant::fromValue(&component);
    if (!value.convert(field.metaType())) {
        where.fail(QStringLiteral("cannot be given to the form's field"));
    }
    writeProperty(form, index, value);
}

void checkFields(const TForm& form, const Location& where) {
    const QMetaObject* meta = form.metaObject();
    for (int index = TForm::staticMetaObject.propertyCount(); index < meta->propertyCount();
         ++index) {
        const QMetaProperty field = meta->property(index);
        if (field.metaType().flags().testFlag(QMetaType::PointerToQObject) &&
            field.read(&form).value<QObject*>() == nullptr) {
            where.fail(QStringLiteral("no component for the form's field '%1'")
                           .arg(QLatin1String(field.name())));
        }
    }
}

// The form's own settings. The font comes first: on a screen of another resolution it grows
// with the resolution, and every length then follows it (DesignScale.h).
Scale loadFormSettings(TForm& form, const QJsonObject& root, const Location& where) {
    const Location at = where.entry(QStringLiteral("properties"));
    QJsonObject settings = toObject(root.value(QLatin1String("properties")), at);
    Scale layoutScale = scaleFor(settings, at);
    if (settings.contains(QLatin1String("Font"))) {
        TFont font =
            toFont(settings.value(QLatin1String("Font")), at.entry(QStringLiteral("Font")));
        layoutScale = layoutScale.followingFont(font.Height());
        font.SetHeight(layoutScale.font(font.Height()));
        form.setFormFont(font);
    }
    // TextHeight records the line height the design's own face had; the lengths follow the
    // font's height instead, which the faces standing in for it here keep (DesignScale.h).
    for (const char* designOnly : {"Font", "PixelsPerInch", "TextHeight"}) {
        settings.remove(QLatin1String(designOnly));
    }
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
    const Location list = where.entry(QStringLiteral("components"));
    const QJsonObject description = toObject(entry, list);
    const String name =
        toText(description.value(QLatin1String("name")), list.entry(QStringLiteral("name")));
    const Location at = where.component(name);
    if (!isIdentifier(name)) {
        at.fail(QStringLiteral("a component's name must be an identifier"));
    }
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
    component->setObjectName(name);
    // The field is set first, so that handlers called while the component takes its settings
    // can already reach it.
    setField(form, *component, at);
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
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
        tabOrder.emplace_back(order.value_or(static_cast<int>(tabOrder.size())), widget);
    }
    if (auto* loadable = dynamic_cast<TLoadable*>(component)) {
        loadable->Loaded();
    }
}

void applyTabOrder(TabOrder& tabOrder) {
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }
}

}  // namespace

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
    if (root.value(QLatin1String("class")).toString() != className) {
        where.fail(QStringLiteral("it describes %1, not %2")
                       .arg(describe(root.value(QLatin1String("class"))), className));
    }
    form.setObjectName(
        toText(root.value(QLatin1String("name")), where.entry(QStringLiteral("name"))));
    const Scale scale = loadFormSettings(form, root, where);

    const QJsonValue components = root.value(QLatin1String("components"));
    if (!components.isUndefined() && !components.isArray()) {
        where.entry(QStringLiteral("components"))
            .fail(QStringLiteral("expected a list, found %1").arg(describe(components)));
    }
    TabOrder tabOrder;
    for (const QJsonValue entry : components.toArray()) {
        loadComponent(form, entry, where, scale, tabOrder);
    }
    checkFields(form, where);
    applyTabOrder(tabOrder);
}

void LoadForm(TForm& form) {
    const String className = QLatin1String(form.metaObject()->className());
    QFile file(QStringLiteral(":/forms/%1.json").arg(className));
    if (!file.open(QIODevice::ReadOnly)) {
        Location(className).fail(
            QStringLiteral("the program carries no definition for this window"));
    }
    LoadForm(form, file.readAll());
}
