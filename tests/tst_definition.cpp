// A faulty window definition stops the window from being built, with one clear message that
// names the entry at fault.
#include "DefinitionFaults.h"
#include "FormFixture.h"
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
    // Captures by copy on purpose: the closure runs after this function has returned, and
    // withSetting and withEvent pass in a lambda that lives only for the call.
    return [=](QJsonObject& root) {
        QJsonArray components = root[QLatin1String("components")].toArray();
        for (qsizetype i = 0; i < components.size(); ++i) {
            QJsonObject component = components[i].toObject();
            // Every component of this name is changed. If none matches, the definition stays as it
            // was, loads without an error, and the row ends at the QFAIL in faultyDefinition.
            if (component[QLatin1String("name")].toString() == name) {
                change(component);
                // The Qt JSON getters return copies, so a change counts only once the component is
                // put back into the array and the array back into the root.
                components[i] = component;
            }
        }
        root[QLatin1String("components")] = components;
    };
}

Mutation withSetting(const QString& component, const QString& key, const QJsonValue& value) {
    return onComponent(component, [=](QJsonObject& object) {
        QJsonObject properties = object[QLatin1String("properties")].toObject();
        // Replaces the setting, or adds it if the component has none of that key; its other
        // settings stay.
        properties[key] = value;
        object[QLatin1String("properties")] = properties;
    });
}

Mutation withEvent(const QString& component, const QString& key, const QJsonValue& value) {
    // Same way as withSetting, but on the "events" object, which maps an event's name to the name
    // of its handler.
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
    // A fault whose text no longer occurs in the definition would test nothing, so the run is
    // aborted here.
    if (at < 0) {
        qFatal("the definition has no '%s'", fault.from);
    }
    // Works on the raw bytes and replaces the first match only, so the text in fault.from must be
    // long enough to hit the intended place first.
    return definition.replace(at, from.size(), QByteArray(fault.to));
}

QByteArray mutated(const Mutation& mutation) {
    // Goes through a parsed object, so the result is always well-formed JSON; the rows on broken
    // syntax give their bytes directly.
    QJsonObject root = realDefinition();
    mutation(root);
    return QJsonDocument(root).toJson();
}

}  // namespace

// Each faulty definition is one data row: faultyDefinition_data lists the bytes with the expected
// message, and Qt Test runs faultyDefinition once for each row.
class DefinitionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void realDefinitionBuilds();
    void settingsReachTheComponents();
    void faultyDefinition_data();
    void faultyDefinition();
};

void DefinitionTest::realDefinitionBuilds() {
    TForm1 form;
    // The change does nothing, but the definition takes the same route through mutated() as the
    // faulty rows. This shows that parsing and writing it again is not what makes those rows fail.
    LoadForm(form, mutated([](QJsonObject&) {}));
    QCOMPARE(QtWidgetOf(&form)->objectName(), QStringLiteral("Form1"));
    QVERIFY(form.ComboBox1 != nullptr && form.ImageList1 != nullptr && form.Label1 != nullptr);
    // The strip is 32 x 16 and a picture 16 wide, which makes 32 / 16 = 2 pictures.
    QCOMPARE(form.ImageList1->Count(), 2);
    // The design entries, with the first selected, until the window is shown.
    QCOMPARE(QtWidgetOf(form.ComboBox1)->itemTexts(), QStringList({"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(form.ComboBox1->ItemIndex(), 0);
}

// Every setting of the definition reaches the component through the class library's own
// accessors, before the window is first shown.
void DefinitionTest::settingsReachTheComponents() {
    // The form is created but not shown, so its show handler has not yet replaced the six design
    // entries counted below.
    const auto form = createForm();
    QCOMPARE(ToQString(form->Caption()), QStringLiteral("Form1"));
    QCOMPARE(form->Color(), clBtnFace);
    QCOMPARE(ToQString(form->Font().Name), QStringLiteral("MS Sans Serif"));
    // By the class library's convention a negative height is the character height in pixels: 8
    // points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11.
    QCOMPARE(form->Font().Height(), -11);
    QCOMPARE(form->ComboBox1->Style(), TComboBox::csOwnerDrawVariable);
    QCOMPARE(form->ComboBox1->ItemHeight(), 16);
    QCOMPARE(form->ComboBox1->Items().Count(), 6);
    QCOMPARE(form->ComboBox1->ItemIndex(), 0);
    // The text follows the selection: index 0 of the design entries is "1".
    QCOMPARE(ToQString(form->ComboBox1->Text()), QStringLiteral("1"));
    QCOMPARE(form->ComboBox1->TabOrder(), 0);
    // Checks only that the handlers named in the definition were found and bound; none is called
    // here.
    QVERIFY(form->ComboBox1->OnDrawItem && form->ComboBox1->OnMeasureItem);
    QVERIFY(form->OnShow);
    QCOMPARE(form->ImageList1->Width(), 16);
    QCOMPARE(form->ImageList1->Height(), 16);
    QVERIFY(form->ImageList1->Masked());
    QVERIFY(form->ImageList1->BkColor().isNone());
    QCOMPARE(form->ImageList1->AllocBy(), 4);
    QCOMPARE(form->ImageList1->Count(), 2);
    QCOMPARE(ToQString(form->Image1->Hint()),
             QStringLiteral("The entries' picture: a closed folder"));
    QVERIFY(!form->Image3->Picture().Bitmap().Empty());
    QCOMPARE(ToQString(form->Label1->Caption()), QStringLiteral("偶本意要做这样：——————》"));
}

void DefinitionTest::faultyDefinition_data() {
    QTest::addColumn<QByteArray>("definition");
    // Holds just a part of the expected message, since faultyDefinition searches for it inside the
    // full text.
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
    // JSON has a single number type, so 0.5 passes as a number and has to be refused for its
    // fraction.
    QTest::newRow("fraction for a number")
        << mutated(withSetting("ComboBox1", "ItemIndex", 0.5))
        << "'ItemIndex': expected a whole number, found the number 0.5";
    QTest::newRow("number for a text") << mutated(withSetting("Label1", "Caption", 7))
                                       << "'Caption': expected a text, found the number 7";
    QTest::newRow("negative size") << mutated(withSetting("Image1", "Width", -5))
                                   << "'Width': a size must be between 0 and 100000";
    // The window's own settings sit at the root, where withSetting does not reach, so this row
    // edits them itself.
    QTest::newRow("unknown colour") << mutated([](QJsonObject& root) {
        QJsonObject properties = root[QLatin1String("properties")].toObject();
        properties[QLatin1String("Color")] = "clPurple";
        root[QLatin1String("properties")] = properties;
    }) << "'properties', 'Color': unknown colour the text \"clPurple\"";
    // The name is well formed and only the picture is absent, hence another message than in the
    // rows below, where the name itself is refused.
    QTest::newRow("missing picture")
        << mutated(withSetting("Image3", "Picture", "pictures/missing.bmp"))
        << "'Picture': the picture 'pictures/missing.bmp' is missing or unreadable";
    QTest::newRow("picture from a file") << mutated(withSetting("Image3", "Picture", "/etc/passwd"))
                                         << "'Picture': '/etc/passwd' is not the name of a picture";
    QTest::newRow("picture outside the resources")
        << mutated(withSetting("Image3", "Picture", "../x.bmp"))
        << "'../x.bmp' is not the name of a picture";
    // In order: an empty folder name, an upper-case extension, an empty extension, an empty base
    // name, a second dot, a letter outside ASCII, and no file name at all.
    for (const char* name :
         {"pictures//reference.bmp", "pictures/reference.BMP", "pictures/reference.", ".bmp",
          "pictures/a.b.bmp", "pictures/r\u00e9f.bmp", "pictures/"}) {
        QTest::addRow("picture name %s", name)
            << mutated(withSetting("Image3", "Picture", QString::fromUtf8(name)))
            << QStringLiteral("'%1' is not the name of a picture").arg(QString::fromUtf8(name));
    }
    // 15 is a valid width by itself; the clash shows only when the strip is cut (32 = 2 * 15 + 2),
    // so the message names 'Bitmap' and not 'Width'.
    QTest::newRow("strip of the wrong size")
        << mutated(withSetting("ImageList1", "Width", 15))
        << "'Bitmap': A 32 x 16 strip is not a row of 15 x 16 pictures";
    // The message spells out the parameter types as well, so it tells the maintainer which
    // signature the event needs.
    QTest::newRow("unknown handler")
        << mutated(withEvent("ComboBox1", "OnDrawItem", "ComboBox1Paint"))
        << "TForm1 has no handler void ComboBox1Paint(TWinControl*,int,TRect,TOwnerDrawState)";
    // Appends a copy of the first component, which is Image1.
    QTest::newRow("two components of one name") << mutated([](QJsonObject& root) {
        QJsonArray components = root[QLatin1String("components")].toArray();
        components.append(components.at(0));
        root[QLatin1String("components")] = components;
    }) << "component 'Image1': a second component of that name";
    QTest::newRow("name that is no identifier")
        << mutated(
               onComponent("Image1", [](QJsonObject& c) { c[QLatin1String("name")] = "Image 1"; }))
        << "component 'Image 1': a component's name must be an identifier";
    // A leading digit, a hyphen, a letter outside ASCII, 65 letters, and no name. The 65 letters
    // can only be refused for their length.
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
    // Declared outside the try block, so the form can still be examined after the failed load.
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
