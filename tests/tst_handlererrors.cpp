// An error raised by a handler is reported in the error box, and the program goes on working.
#include "FormFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// A window whose handlers all fail.
class TFaultyForm : public TForm {
public:
    TComboBox* ComboBox1 = nullptr;
    int shows = 0;

    void FormShow(TObject* /*Sender*/) {
        ++shows;
        throw Exception(QStringLiteral("the list could not be filled"));
    }
    void ComboBox1DrawItem(TWinControl* /*Control*/, int /*Index*/, TRect /*Rect*/,
                           TOwnerDrawState /*State*/) {
        throw std::runtime_error("an entry could not be painted");
    }
    void ComboBox1MeasureItem(TWinControl* /*Control*/, int /*Index*/, int& /*Height*/) {
        throw 42;
    }

    static const TPublication& Published() {
        static const TPublication published =
            TPublication("TFaultyForm")
                .Component("ComboBox1", &TFaultyForm::ComboBox1)
                .Handler("FormShow", &TFaultyForm::FormShow)
                .Handler("ComboBox1DrawItem", &TFaultyForm::ComboBox1DrawItem)
                .Handler("ComboBox1MeasureItem", &TFaultyForm::ComboBox1MeasureItem);
        return published;
    }
};

const char* const FaultyDefinition = R"({
  "class": "TFaultyForm", "name": "FaultyForm",
  "properties": { "Left": 10, "Top": 10, "Width": 300, "Height": 200, "Caption": "Faulty" },
  "events": { "OnShow": "FormShow" },
  "components": [ {
    "class": "TComboBox", "name": "ComboBox1",
    "properties": { "Left": 8, "Top": 8, "Width": 135, "Height": 22, "Style": "csOwnerDrawVariable" },
    "events": { "OnDrawItem": "ComboBox1DrawItem", "OnMeasureItem": "ComboBox1MeasureItem" }
  } ]
})";

// Waits for the error box and closes it; returns its text. The box runs its own message loop,
// so it is looked for from a timer, which that loop serves too.
QString takeErrorBox() {
    QString text;
    QTimer finder;
    QObject::connect(&finder, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box != nullptr && box->isVisible()) {
                text = box->text();
                box->accept();
            }
        }
    });
    finder.start(10);
    if (!QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000)) {
        return QStringLiteral("no error box");
    }
    return text;
}

}  // namespace

class HandlerErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void handlerErrorsAreReportedAndTheLoopGoesOn();
};

void HandlerErrorsTest::handlerErrorsAreReportedAndTheLoopGoesOn() {
    TFaultyForm form;
    LoadForm(form, FaultyDefinition);
    QCOMPARE(takeErrorBox(), QStringLiteral("Unknown error"));  // measuring the selection field

    // An error in the show handler is reported, and the window is shown all the same.
    form.Show();
    QVERIFY(form.isVisible());
    QCOMPARE(form.shows, 1);
    QCOMPARE(takeErrorBox(), QStringLiteral("the list could not be filled"));

    // Measuring fails: the entry keeps the preset height.
    form.ComboBox1->Items().Add(QStringLiteral("a"));
    QCOMPARE(form.ComboBox1->itemHeightAt(0), 16);
    QCOMPARE(takeErrorBox(), QStringLiteral("Unknown error"));

    // Painting fails while an error box is open: one box at a time, and painting goes on.
    form.ComboBox1->SetItemIndex(0);
    QVERIFY(!form.ComboBox1->grab().isNull());
    QVERIFY(!form.ComboBox1->grab().isNull());
    QCOMPARE(takeErrorBox(), QStringLiteral("an entry could not be painted"));
    QTest::qWait(20);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(!(qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()));
    }

    // The window still answers.
    form.ComboBox1->setFocus();
    form.ComboBox1->Items().Add(QStringLiteral("b"));
    takeErrorBox();
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QCOMPARE(form.ComboBox1->ItemIndex(), 1);
    form.hide();
    QTest::qWait(0);
}

QTEST_MAIN(HandlerErrorsTest)
#include "tst_handlererrors.moc"
