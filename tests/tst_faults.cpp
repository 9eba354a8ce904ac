// Faults that must leave the program working: errors raised by handlers, a short image list,
// and other locales.
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A window whose handlers all fail.
class TFaultyForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(TComboBox* ComboBox1 MEMBER ComboBox1)

public:
    TComboBox* ComboBox1 = nullptr;
    int shows = 0;

    Q_INVOKABLE void FormShow(TObject* /*Sender*/) {
        ++shows;
        throw Exception(QStringLiteral("the list could not be filled"));
    }
    Q_INVOKABLE void ComboBox1DrawItem(TWinControl* /*Control*/, int /*Index*/, TRect /*Rect*/,
                                       TOwnerDrawState /*State*/) {
        throw std::runtime_error("an entry could not be painted");
    }
    Q_INVOKABLE void ComboBox1MeasureItem(TWinControl* /*Control*/, int /*Index*/,
                                          int& /*Height*/) {
        throw 42;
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

const char* const RenderArgument = "--render-to";

// The window with entry 3 selected and focused, and its drop-down with the pointer on entry 5.
void render(const QString& folder) {
    const auto form = showForm();
    form->ComboBox1->setFocus();
    form->ComboBox1->SetItemIndex(3);
    if (!QTest::qWaitFor([&] { return form->ComboBox1->hasFocus(); })) {
        qFatal("the list never took the focus");
    }
    grabImage(form.get()).save(folder + QStringLiteral("/window.png"));
    form->ComboBox1->showPopup();
    QAbstractItemView* view = form->ComboBox1->view();
    QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(5, 0)).center());
    if (!QTest::qWaitFor([&] { return view->currentIndex().row() == 5; })) {
        qFatal("the pointer never reached entry 5");
    }
    grabImage(view->viewport()).save(folder + QStringLiteral("/dropdown.png"));
}

const char* const PaintUnshownArgument = "--paint-unshown";

// As the program starts, before any window was shown and so before the list's pictures were ever
// fetched: the real window is painted without being shown, then a window built from the same
// definition less its show handler is shown. Both lists hold the definition's entries with the
// first selected. Saves that entry as the second window paints it.
void paintUnshown(const QString& folder) {
    Application->Initialize();
    TForm1 unshown;
    LoadForm(unshown);
    static_cast<void>(unshown.grab());

    QJsonObject root = realDefinition();
    root.remove(QStringLiteral("events"));
    TForm1 withoutShowHandler;
    LoadForm(withoutShowHandler, QJsonDocument(root).toJson());
    withoutShowHandler.Show();
    if (!QTest::qWaitForWindowExposed(&withoutShowHandler)) {
        qFatal("the window was never exposed");
    }
    static_cast<void>(withoutShowHandler.grab());
    paintEntry(withoutShowHandler.ComboBox1, 0, 16, odSelected)
        .save(folder + QStringLiteral("/entry.png"));
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void handlerErrorsAreReportedAndTheLoopGoesOn();
    void imageListWithFewerThanTwoPictures_data();
    void imageListWithFewerThanTwoPictures();
    void imageListKeepsItsSizeWhileHoldingPictures_data();
    void imageListKeepsItsSizeWhileHoldingPictures();
    void paintingBeforeTheFirstShow();
    void sameLookInEveryLocale();
};

void FaultsTest::handlerErrorsAreReportedAndTheLoopGoesOn() {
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

void FaultsTest::imageListWithFewerThanTwoPictures_data() {
    QTest::addColumn<int>("pictures");
    QTest::newRow("one picture") << 1;
    QTest::newRow("none") << 0;
}

// The missing picture's bitmap stays empty: its pass draws no picture, the text area starts at
// L+5 and the text at L+6.
void FaultsTest::imageListWithFewerThanTwoPictures() {
    QFETCH(int, pictures);
    auto form = createForm();
    const QImage closedFolder = form->ImageList1->strip().copy(0, 0, 16, 16);
    if (pictures == 0) {
        form->ImageList1->setStrip(QImage());
    } else {
        form->ImageList1->setStrip(closedFolder);
    }
    form->Show();
    QCOMPARE(form->ComboBox1->Items().Count(), 10);
    QCOMPARE(SelectedBitmap->Width(), 0);
    QCOMPARE(ItemBitmap->Width(), pictures == 0 ? 0 : 16);

    const QImage row = paintEntry(form->ComboBox1, 3, 16, odSelected);
    const QRgb window = clWindow.resolve(form->ComboBox1->palette()).rgb();
    const QRgb highlight = clHighlight.resolve(form->ComboBox1->palette()).rgb();
    const auto fault = checkEntryLayout(row, *ItemBitmap, highlight, window, qRgb(0, 0, 255), 0);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

void FaultsTest::imageListKeepsItsSizeWhileHoldingPictures_data() {
    QTest::addColumn<bool>("width");
    QTest::newRow("a wider picture size") << true;
    QTest::newRow("a taller picture size") << false;
}

// The pictures are cut from the strip at the size set before it; a new size would make every
// later copy read past the pictures held. The change is turned down and the pictures stay whole.
void FaultsTest::imageListKeepsItsSizeWhileHoldingPictures() {
    QFETCH(bool, width);
    TImageList list;
    // Two pictures: green, then navy.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(qRgb(0, 128, 0));
    QPainter(&strip).fillRect(16, 0, 16, 16, QColor(0, 0, 128));
    list.setStrip(strip);
    list.SetWidth(16);  // the size it has: nothing changes
    bool refused = false;
    try {
        width ? list.SetWidth(32) : list.SetHeight(32);
    } catch (const Exception&) {
        refused = true;
    }
    // Copied before the checks: under the sanitizers a list that took the new size fails here.
    TBitmap bitmap;
    list.GetBitmap(1, &bitmap);
    QVERIFY(refused);
    QCOMPARE(QSize(list.Width(), list.Height()), QSize(16, 16));
    QCOMPARE(bitmap.image(), strip.copy(16, 0, 16, 16).convertToFormat(QImage::Format_RGB32));

    // Emptied, the list takes a new size and pictures of it.
    list.setStrip(QImage());
    width ? list.SetWidth(32) : list.SetHeight(32);
    QImage larger(width ? QSize(64, 16) : QSize(32, 32), QImage::Format_ARGB32);
    larger.fill(Qt::white);
    list.setStrip(larger);
    QCOMPARE(list.Count(), 2);
}

// Painting before the first show finds no pictures fetched: the entries look as with empty
// pictures, and nothing crashes. Run in a process of its own, which has never shown the window.
void FaultsTest::paintingBeforeTheFirstShow() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(PaintUnshownArgument), folder.path()});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
    const QImage row =
        QImage(folder.filePath(QStringLiteral("entry.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!row.isNull());
    const QPalette palette = QApplication::palette();
    const auto fault = checkEntryLayout(row, TBitmap(), clHighlight.resolve(palette).rgb(),
                                        clWindow.resolve(palette).rgb(), qRgb(0, 0, 255), 0);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

// The program draws the same pixels whatever the user's language.
void FaultsTest::sameLookInEveryLocale() {
    const QStringList locales = {QStringLiteral("zh_CN.UTF-8"), QStringLiteral("C"),
                                 QStringLiteral("en_US.UTF-8")};
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& locale : locales) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), locale);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANGUAGE"), locale);
        child.setProcessEnvironment(environment);
        QDir().mkpath(folder.filePath(locale));
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(RenderArgument), folder.filePath(locale)});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    }
    for (const QString& picture : {QStringLiteral("window.png"), QStringLiteral("dropdown.png")}) {
        const QImage chinese(folder.filePath(locales[0] + QLatin1Char('/') + picture));
        QVERIFY(!chinese.isNull());
        for (const QString& locale : locales.mid(1)) {
            QVERIFY2(QImage(folder.filePath(locale + QLatin1Char('/') + picture)) == chinese,
                     qPrintable(locale + QLatin1Char(' ') + picture));
        }
    }
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], RenderArgument) == 0) {
        render(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], PaintUnshownArgument) == 0) {
        paintUnshown(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    FaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
