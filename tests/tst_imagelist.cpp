// The image list: fewer pictures than the program asks for, and a size that holds while it holds
// pictures.
#include "FormFixture.h"

#include <QPainter>

class ImageListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }
    void imageListWithFewerThanTwoPictures_data();
    void imageListWithFewerThanTwoPictures();
    void imageListKeepsItsSizeWhileHoldingPictures_data();
    void imageListKeepsItsSizeWhileHoldingPictures();
};

void ImageListTest::imageListWithFewerThanTwoPictures_data() {
    QTest::addColumn<int>("pictures");
    QTest::newRow("one picture") << 1;
    QTest::newRow("none") << 0;
}

// The missing picture's bitmap stays empty: its pass draws no picture, the text area starts at
// L+5 and the text at L+6.
void ImageListTest::imageListWithFewerThanTwoPictures() {
    QFETCH(int, pictures);
    auto form = createForm();
    const QImage closedFolder = QtObjectOf(form->ImageList1)->strip().copy(0, 0, 16, 16);
    if (pictures == 0) {
        QtObjectOf(form->ImageList1)->setStrip(QImage());
    } else {
        QtObjectOf(form->ImageList1)->setStrip(closedFolder);
    }
    form->Show();
    QCOMPARE(form->ComboBox1->Items().Count(), 10);
    QCOMPARE(SelectedBitmap->Width(), 0);
    QCOMPARE(ItemBitmap->Width(), pictures == 0 ? 0 : 16);

    const QImage row = paintEntry(form->ComboBox1, 3, 16, odSelected);
    const QRgb window = ResolveColor(clWindow, QtWidgetOf(form->ComboBox1)->palette()).rgb();
    const QRgb highlight = ResolveColor(clHighlight, QtWidgetOf(form->ComboBox1)->palette()).rgb();
    const auto fault = checkEntryLayout(row, *ItemBitmap, highlight, window, qRgb(0, 0, 255), 0);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

void ImageListTest::imageListKeepsItsSizeWhileHoldingPictures_data() {
    QTest::addColumn<bool>("width");
    QTest::newRow("a wider picture size") << true;
    QTest::newRow("a taller picture size") << false;
}

// The pictures are cut from the strip at the size set before it; a new size would make every
// later copy read past the pictures held. The change is turned down and the pictures stay whole.
void ImageListTest::imageListKeepsItsSizeWhileHoldingPictures() {
    QFETCH(bool, width);
    TImageList list;
    // Two pictures: green, then navy.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(qRgb(0, 128, 0));
    QPainter(&strip).fillRect(16, 0, 16, 16, QColor(0, 0, 128));
    QtObjectOf(&list)->setStrip(strip);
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
    QCOMPARE(bitmap.impl().image(),
             strip.copy(16, 0, 16, 16).convertToFormat(QImage::Format_RGB32));

    // Emptied, the list takes a new size and pictures of it.
    QtObjectOf(&list)->setStrip(QImage());
    width ? list.SetWidth(32) : list.SetHeight(32);
    QImage larger(width ? QSize(64, 16) : QSize(32, 32), QImage::Format_ARGB32);
    larger.fill(Qt::white);
    QtObjectOf(&list)->setStrip(larger);
    QCOMPARE(list.Count(), 2);
}

QTEST_MAIN(ImageListTest)
#include "tst_imagelist.moc"
