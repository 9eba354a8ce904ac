// A faulty window definition stops the window from being built, with one clear message that
// names the entry at fault.
#include "DefinitionFaults.h"
#include "FormFixture.h"
#include "definition/ComponentFactory.h"
#include "shared/ComponentClasses.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

using Mutation = std::function<void(QJsonObject&)>;

// Changes one component of the definition, found by name.
Mutation onComponent(const QString& name, const std::function<void(QJsonObject&)>& change) {
    return [=](QJsonObject& root) {
        QJsonArray components = root[QLatin1String("components")].toArray();
        for (qsizetype i = 0; i < components.size(); ++i) {
            QJsonObject component = components[i].toObject();
            if (component[QLatin1String("name")].toString() == name) {
                change(component);
                components[i] = component;
            }
        }
        root[QLatin1String("components")] = components;
    };
}

Mutation withSetting(const QString& component, const QString& key, const QJsonValue& value) {
    return onComponent(component, [=](QJsonObject& object) {
        QJsonObject properties = object[QLatin1String("properties")].toObject();
        properties[key] = value;
        object[QLatin1String("properties")] = properties;
    });
}

Mutation withEvent(const QString& component, const QString& key, const QJsonValue& value) {
    return onComponent(component, [=](QJsonObject& object) {
        QJsonObject events = object[QLatin1String("events")].toObject();
        events[key] = value;
        object[QLatin1String("events")] = events;
    });
}

// The program's own definition with the fault's one change.
QByteArray edited(const DefinitionFault& fault) {
    QFile file(QStringLiteral(":/forms/TForm1.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("the program carries no window definition");
    }
    QByteArray definition = file.readAll();
    const QByteArray from(fault.from);
    const qsizetype at = definition.indexOf(from);
    if (at < 0) {
        qFatal("the definition has no '%s'", fault.from);
    }
    return definition.replace(at, from.size(), QByteArray(fault.to));
}

QByteArray mutated(const Mutation& mutation) {
    QJsonObject root = realDefinition();
    mutation(root);
    return QJsonDocument(root).toJson();
}

}  // namespace

class DefinitionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void realDefinitionBuilds();
    void everySettingAndEventIsAProperty();
    void faultyDefinition_data();
    void faultyDefinition();
};

void DefinitionTest::realDefinitionBuilds() {
    TForm1 form;
    LoadForm(form, mutated([](QJsonObject&) {}));
    QCOMPARE(QtWidgetOf(&form)->objectName(), QStringLiteral("Form1"));
    QVERIFY(form.ComboBox1 != nullptr && form.ImageList1 != nullptr && form.Label1 != nullptr);
    QCOMPARE(form.ImageList1->Count(), 2);
    // The design entries, with the first selected, until the window is shown.
    QCOMPARE(QtWidgetOf(form.ComboBox1)->itemTexts(), QStringList({"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(form.ComboBox1->ItemIndex(), 0);
}

// The classes' settings and events, which both layers read from one table, each have a writable
// property of that name in this layer, but those the loader applies itself.
void DefinitionTest::everySettingAndEventIsAProperty() {
    TForm1 form;
    std::vector<std::pair<const shared::ClassInfo*, QObject*>> classes = {
        {&shared::FormClass(), QtWidgetOf(&form)}};
    for (const char* name : {"TImage", "TLabel", "TComboBox", "TImageList"}) {
        const shared::ClassInfo* info = shared::FindComponentClass(name);
        QVERIFY2(info != nullptr, name);
        const definition::Factory factory = definition::findFactory(name);
        QVERIFY2(factory != nullptr, name);
        classes.emplace_back(info, &factory(form).settings);
    }
    for (const auto& [info, object] : classes) {
        const QMetaObject* meta = object->metaObject();
        const auto writable = [&](std::string_view name) {
            const int index = meta->indexOfProperty(std::string(name).c_str());
            return index >= 0 && meta->property(index).isWritable();
        };
        const bool widget = object->isWidgetType();
        for (const shared::SettingInfo& setting : info->settings) {
            const bool applied = (widget && (setting.kind == shared::SettingKind::Position ||
                                             setting.kind == shared::SettingKind::Size)) ||
                                 setting.name == "TabOrder";
            QVERIFY2(applied || writable(setting.name),
                     qPrintable(QLatin1String(meta->className()) + QLatin1Char('.') +
                                QString::fromUtf8(setting.name)));
        }
        for (const shared::EventInfo& event : info->events) {
            QVERIFY2(writable(event.name), qPrintable(QString::fromUtf8(event.name)));
        }
    }
}

void DefinitionTest::faultyDefinition_data() {
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("message");

    // The faults both platforms refuse alike, then those of this layer's own reading.
    for (const DefinitionFault& fault : DefinitionFaults) {
        QTest::newRow(fault.what) << edited(fault) << QString::fromUtf8(fault.message);
    }

    QTest::newRow("not JSON") << QByteArray("{\"class\": ") << "not valid JSON at offset";
    QTest::newRow("not an object") << QByteArray("[]") << "expected an object at the top";
    QTest::newRow("another window")
        << mutated([](QJsonObject& root) { root[QLatin1String("class")] = "TForm2"; })
        << "it describes the text \"TForm2\", not TForm1";
    QTest::newRow("unknown entry")
        << mutated([](QJsonObject& root) { root[QLatin1String("menu")] = 1; })
        << "unknown entry 'menu'";
    QTest::newRow("fraction for a number")
        << mutated(withSetting("ComboBox1", "ItemIndex", 0.5))
        << "'ItemIndex': expected a whole number, found the number 0.5";
    QTest::newRow("number for a text") << mutated(withSetting("Label1", "Caption", 7))
                                       << "'Caption': expected a text, found the number 7";
    QTest::newRow("negative size") << mutated(withSetting("Image1", "Width", -5))
                                   << "'Width': a size must be between 0 and 100000";
    QTest::newRow("unknown colour") << mutated([](QJsonObject& root) {
        QJsonObject properties = root[QLatin1String("properties")].toObject();
        properties[QLatin1String("Color")] = "clPurple";
        root[QLatin1String("properties")] = properties;
    }) << "'properties', 'Color': unknown colour the text \"clPurple\"";
    QTest::newRow("missing picture")
        << mutated(withSetting("Image3", "Picture", "pictures/missing.bmp"))
        << "'Picture': the picture 'pictures/missing.bmp' is missing or unreadable";
    QTest::newRow("picture from a file") << mutated(withSetting("Image3", "Picture", "/etc/passwd"))
                                         << "'Picture': '/etc/passwd' is not the name of a picture";
    QTest::newRow("picture outside the resources")
        << mutated(withSetting("Image3", "Picture", "../x.bmp"))
        << "'../x.bmp' is not the name of a picture";
    for (const char* name :
         {"pictures//reference.bmp", "pictures/reference.BMP", "pictures/reference.", ".bmp",
          "pictures/a.b.bmp", "pictures/r\u00e9f.bmp", "pictures/"}) {
        QTest::addRow("picture name %s", name)
            << mutated(withSetting("Image3", "Picture", QString::fromUtf8(name)))
            << QStringLiteral("'%1' is not the name of a picture").arg(QString::fromUtf8(name));
    }
    QTest::newRow("strip of the wrong size")
        << mutated(withSetting("ImageList1", "Width", 15))
        << "'Bitmap': A 32 x 16 strip is not a row of 15 x 16 pictures";
    QTest::newRow("unknown handler")
        << mutated(withEvent("ComboBox1", "OnDrawItem", "ComboBox1Paint"))
        << "TForm1 has no handler void ComboBox1Paint(TWinControl*,int,TRect,TOwnerDrawState)";
    QTest::newRow("two components of one name") << mutated([](QJsonObject& root) {
        QJsonArray components = root[QLatin1String("components")].toArray();
        components.append(components.at(0));
        root[QLatin1String("components")] = components;
    }) << "component 'Image1': a second component of that name";
    QTest::newRow("name that is no identifier")
        << mutated(
               onComponent("Image1", [](QJsonObject& c) { c[QLatin1String("name")] = "Image 1"; }))
        << "component 'Image 1': a component's name must be an identifier";
    for (const QString& name : {QStringLiteral("1Image"), QStringLiteral("Image-1"),
                                QStringLiteral("Bild\u00e4"), QString(65, u'a'), QString()}) {
        QTest::addRow("component name \"%s\"", qPrintable(name))
            << mutated(
                   onComponent("Image1", [&](QJsonObject& c) { c[QLatin1String("name")] = name; }))
            << QStringLiteral("a component's name must be an identifier");
    }
}

void DefinitionTest::faultyDefinition() {
    QFETCH(QByteArray, definition);
    QFETCH(QString, message);
    TForm1 form;
    try {
        LoadForm(form, definition);
        QFAIL("the definition was accepted");
    } catch (const EFormDefinitionError& error) {
        const QString text = ToQString(error.Message());
        QVERIFY2(text.startsWith(QStringLiteral("window definition of TForm1")), qPrintable(text));
        QVERIFY2(text.contains(message), qPrintable(text));
    }
    QVERIFY(!QtWidgetOf(&form)->isVisible());
}

QTEST_MAIN(DefinitionTest)
#include "tst_definition.moc"
