// An error raised by a handler is reported in the error box, and the program goes on working.
#include "FormFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QTimer>

namespace {

// The program's own window but for its handlers, which fail each in a way of its own: what is
// tested is how the layer reports a handler's error and goes on, in the window the program shows.
class TFaultyForm : public TForm1 {
public:
    int shows = 0;

    void FailingShow(TObject* /*Sender*/) {
        ++shows;
        throw Exception("the list could not be filled");
    }
    void FailingDraw(TWinControl* /*Control*/, int /*Index*/, TRect /*Rect*/,
                     TOwnerDrawState /*State*/) {
        throw std::runtime_error("an entry could not be painted");
    }
    void FailingMeasure(TWinControl* /*Control*/, int /*Index*/, int& /*Height*/) { throw 42; }

    // TForm1's components and handlers, and these three beside them.
    static const TPublication& Published() {
        static const TPublication published =
            TPublication(TForm1::Published())
                .Handler("FailingShow", &TFaultyForm::FailingShow)
                .Handler("FailingDraw", &TFaultyForm::FailingDraw)
                .Handler("FailingMeasure", &TFaultyForm::FailingMeasure);
        return published;
    }
};

// The program's definition with the window's and the list's events bound to the failing handlers.
QByteArray faultyDefinition() {
    QJsonObject root = realDefinition();
    root[QLatin1String("events")] = QJsonObject{{"OnShow", "FailingShow"}};
    QJsonArray components = root[QLatin1String("components")].toArray();
    for (QJsonValueRef entry : components) {
        QJsonObject component = entry.toObject();
        if (component[QLatin1String("class")] == QLatin1String("TComboBox")) {
            component[QLatin1String("events")] =
                QJsonObject{{"OnDrawItem", "FailingDraw"}, {"OnMeasureItem", "FailingMeasure"}};
            entry = component;
        }
    }
    root[QLatin1String("components")] = components;
    return QJsonDocument(root).toJson();
}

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
    ListReady = false;
    TFaultyForm form;
    LoadForm(form, faultyDefinition());
    // Measuring the selection field, then each entry of the design: one box for them all.
    QCOMPARE(takeErrorBox(), QStringLiteral("Unknown error"));

    // An error in the show handler is reported, and the window is shown all the same.
    form.Show();
    QVERIFY(QtWidgetOf(&form)->isVisible());
    QCOMPARE(form.shows, 1);
    QCOMPARE(takeErrorBox(), QStringLiteral("the list could not be filled"));

    // Measuring fails: the entry keeps the preset height.
    const int added = form.ComboBox1->Items().Add("a");
    QCOMPARE(QtWidgetOf(form.ComboBox1)->itemHeightAt(added), 16);
    QCOMPARE(takeErrorBox(), QStringLiteral("Unknown error"));

    // Painting fails while an error box is open: one box at a time, and painting goes on.
    form.ComboBox1->SetItemIndex(0);
    QVERIFY(!QtWidgetOf(form.ComboBox1)->grab().isNull());
    QVERIFY(!QtWidgetOf(form.ComboBox1)->grab().isNull());
    QCOMPARE(takeErrorBox(), QStringLiteral("an entry could not be painted"));
    QTest::qWait(20);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(!(qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()));
    }

    // The window still answers.
    QtWidgetOf(form.ComboBox1)->setFocus();
    form.ComboBox1->Items().Add("b");
    takeErrorBox();
    QTest::keyClick(QtWidgetOf(form.ComboBox1), Qt::Key_Down);
    QCOMPARE(form.ComboBox1->ItemIndex(), 1);
    QtWidgetOf(&form)->hide();
    QTest::qWait(0);
}

QTEST_MAIN(HandlerErrorsTest)
#include "tst_handlererrors.moc"
