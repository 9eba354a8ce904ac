// The main window as it opens: its settings, its components and the filled picture list.
#include "FormFixture.h"

#include <QTextLayout>

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowSettings();
    void startsWithoutImagePlugins();
    void componentGeometry_data();
    void componentGeometry();
    void captionText();
    void captionGlyphsAreRendered();
    void listAfterShow();
    void listReadyOnlyAfterFilling();
    void secondShowRefillsTheList();
    void folderPictures_data();
    void folderPictures();
    void referencePictureIsCutToItsBox();
};

namespace {

// A digest of a picture's colours, row by row from the top (FNV-1a, a pixel at a time): the
// figures below are those of the pictures as first committed, whatever form their files take.
std::uint32_t pixelDigest(const QImage& image) {
    std::uint32_t digest = 2166136261U;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            digest = (digest ^ (image.pixel(x, y) & 0xFFFFFFU)) * 16777619U;
        }
    }
    return digest;
}

}  // namespace

void WindowTest::windowSettings() {
    const auto form = showForm();
    QCOMPARE(QtWidgetOf(form)->windowTitle(), QStringLiteral("Form1"));
    QTRY_COMPARE(QtWidgetOf(form)->frameGeometry(), QRect(192, 107, 544, 375));
    // The library gives a window's place and size as its frame's, as the definition does.
    QCOMPARE(QRect(form->Left(), form->Top(), form->Width(), form->Height()),
             QRect(192, 107, 544, 375));
    QCOMPARE(QtWidgetOf(form)->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));
    QCOMPARE(ToQString(QtWidgetOf(form)->formFont().Name), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QtWidgetOf(form)->font().pixelSize(), 11);
    // The window asks Qt for the installed face Qt itself would take for the definition's.
    QCOMPARE(QFontInfo(QtWidgetOf(form)->font()).family(),
             QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family());
    // The icon may come after the first frame, but comes.
    QTRY_COMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // The name of the desktop entry that installs with the program.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("picturelist"));
}

// Every picture the window shows is in a format Qt reads itself; loading image plugins would cost
// the start-up several libraries.
void WindowTest::startsWithoutImagePlugins() {
    const auto form = showForm();
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Gui"));
    QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
}

void WindowTest::componentGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << "Image1"
                            << "TImage" << QRect(262, 14, 111, 75);
    QTest::newRow("Image2") << "Image2"
                            << "TImage" << QRect(266, 107, 106, 47);
    QTest::newRow("Image3") << "Image3"
                            << "TImage" << QRect(267, 177, 242, 151);
    QTest::newRow("ComboBox1") << "ComboBox1"
                               << "TComboBox" << QRect(117, 132, 135, 22);
}

void WindowTest::componentGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    const auto form = showForm();
    const auto* component = QtWidgetOf(form)->findChild<QWidget*>(name);
    QVERIFY(component != nullptr);
    const TControl* control = ControlOf(component);
    QVERIFY(control != nullptr);
    const QString made = dynamic_cast<const TComboBox*>(control) != nullptr ? "TComboBox"
                         : dynamic_cast<const TImage*>(control) != nullptr  ? "TImage"
                         : dynamic_cast<const TLabel*>(control) != nullptr  ? "TLabel"
                                                                            : "another class";
    QCOMPARE(made, className);
    QCOMPARE(component->geometry(), geometry);
    QCOMPARE(QRect(control->Left(), control->Top(), control->Width(), control->Height()), geometry);
    // Resizing the window moves and scales nothing.
    QtWidgetOf(form)->resize(700, 500);
    QCOMPARE(component->geometry(), geometry);
}

void WindowTest::captionText() {
    const auto form = showForm();
    const QString caption = ToQString(form->Label1->Caption());
    QCOMPARE(caption, QStringLiteral("偶本意要做这样：——————》"));
    QCOMPARE(caption.size(), 15);
    QCOMPARE(caption.at(7), QChar(0xFF1A));
    QCOMPARE(caption.count(QChar(0x2014)), 6);
    QCOMPARE(caption.back(), QChar(0x300B));
    // The label sizes itself to its text.
    QCOMPARE(QtWidgetOf(form->Label1)->pos(), QPoint(105, 213));
    QCOMPARE(QtWidgetOf(form->Label1)->size(), QtWidgetOf(form->Label1)->sizeHint());
}

// Every character of the caption must come out as a real glyph of some installed face, not as
// the empty box a face shows for a character it lacks.
void WindowTest::captionGlyphsAreRendered() {
    const auto form = showForm();
    QTextLayout layout(ToQString(form->Label1->Caption()), QtWidgetOf(form->Label1)->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
            ++glyphs;
        }
    }
    QCOMPARE(glyphs, 15);
}

void WindowTest::listAfterShow() {
    const auto form = showForm();
    TComboBox* combo = form->ComboBox1;
    QCOMPARE(combo->Items().Count(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(ToQString(combo->Items().Strings(i)), QString::number(i));
        QCOMPARE(combo->Items().Objects(i), ItemBitmap.get());
        QCOMPARE(QtWidgetOf(combo)->itemHeightAt(i), 16);
    }
    QCOMPARE(combo->ItemIndex(), -1);
    QCOMPARE(ToQString(combo->Text()), QString());
    QCOMPARE(ItemBitmap->Width(), 16);
    QCOMPARE(SelectedBitmap->Height(), 16);
}

void WindowTest::listReadyOnlyAfterFilling() {
    auto form = createForm();
    QList<bool> readyWhileMeasuring;
    const TMeasureItemEvent handler = form->ComboBox1->OnMeasureItem;
    form->ComboBox1->OnMeasureItem = [&](TWinControl* control, int index, int& height) {
        readyWhileMeasuring.append(ListReady);
        handler(control, index, height);
    };
    form->Show();
    QCOMPARE(readyWhileMeasuring, QList<bool>(10, false));
    QVERIFY(ListReady);
}

void WindowTest::secondShowRefillsTheList() {
    const auto form = showForm();
    const TBitmap* firstItemBitmap = ItemBitmap.get();
    QtWidgetOf(form)->hide();
    form->Show();
    QCOMPARE(form->ComboBox1->Items().Count(), 10);
    QVERIFY(ItemBitmap.get() != firstItemBitmap);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(form->ComboBox1->Items().Objects(i), ItemBitmap.get());
    }
    QVERIFY(ListReady);
}

void WindowTest::folderPictures_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("picture");
    QTest::addColumn<std::uint32_t>("digest");
    QTest::newRow("Image1 shows the closed folder") << "Image1" << 0 << 0x6DFDF393U;
    QTest::newRow("Image2 shows the open folder") << "Image2" << 1 << 0xB5AE4C15U;
}

void WindowTest::folderPictures() {
    QFETCH(QString, box);
    QFETCH(int, picture);
    QFETCH(std::uint32_t, digest);
    const auto form = showForm();
    TImage* image = &QtWidgetOf(form)->findChild<ImageWidget*>(box)->control();
    const QImage shown = grabImage(QtWidgetOf(image));
    const QImage folder = expectedPicture(*form->ImageList1, picture);
    QCOMPARE(shown.copy(0, 0, 16, 16), folder);
    QCOMPARE(pixelDigest(folder), digest);
    // The picture is a folder, not a white square: most of it is opaque.
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            opaque += folder.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    QVERIFY(opaque > 60);
    for (const QPoint outside : {QPoint(16, 0), QPoint(0, 16), QPoint(16, 16),
                                 QPoint(shown.width() - 1, shown.height() - 1)}) {
        QCOMPARE(shown.pixel(outside), windowColor(QtWidgetOf(image)));
    }
}

void WindowTest::referencePictureIsCutToItsBox() {
    const auto form = showForm();
    const QImage reference(QStringLiteral(":/pictures/reference.bmp"));
    QCOMPARE(reference.size(), QSize(227, 210));
    QVERIFY(!reference.hasAlphaChannel());
    QCOMPARE(pixelDigest(reference), 0xA45C7A49U);
    // A bigger window shows no more of the picture.
    QtWidgetOf(form)->resize(900, 700);
    const QImage shown = grabImage(QtWidgetOf(form->Image3));
    QCOMPARE(shown.size(), QSize(242, 151));
    QCOMPARE(shown.copy(0, 0, 227, 151),
             reference.copy(0, 0, 227, 151).convertToFormat(QImage::Format_RGB32));
    for (int y = 0; y < 151; y += 10) {
        for (int x = 227; x < 242; ++x) {
            QCOMPARE(shown.pixel(x, y), windowColor(QtWidgetOf(form->Image3)));
        }
    }
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
