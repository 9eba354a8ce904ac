// On a screen whose text resolution is not the 96 ppi the window was laid out for, the form's
// font grows with the resolution and every length follows the font's height by one factor.
// Run with QT_FONT_DPI=144 and QT_ENABLE_HIGHDPI_SCALING=0: with scaling on, Qt turns a higher
// resolution into device-independent pixels and the text resolution stays at 96.
#include "FormFixture.h"

#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>

class FontDpiTest : public QObject {
    Q_OBJECT

private slots:
    void absurdResolutionIsBounded();
    void lengthsFollowTheFont();
};

// Run again with QT_FONT_DPI far beyond any screen: the resolution is bounded before anything is
// laid out at it, and the user is told.
void FontDpiTest::absurdResolutionIsBounded() {
    const double reported = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    if (reported <= 480) {
        QSKIP(
            "the screen's resolution is within bounds; the variant with QT_FONT_DPI=10000 runs "
            "this");
    }
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("resolution of 10000 .*taking 480")));
    QCOMPARE(TFont::ScreenPixelsPerInch(), 480);
    QCOMPARE(TFont::ScreenPixelsPerInch(), 480);
}

void FontDpiTest::lengthsFollowTheFont() {
    const int ppi = TFont::ScreenPixelsPerInch();
    QVERIFY2(ppi > 96, "run this test with QT_FONT_DPI above 96");
    const auto form = showForm();
    const int fontHeight = static_cast<int>(std::lround(11.0 * ppi / 96));
    QCOMPARE(QtWidgetOf(form)->font().pixelSize(), fontHeight);
    const auto scaled = [&](int value) {
        return static_cast<int>(std::lround(static_cast<double>(value) * fontHeight / 11));
    };
    QCOMPARE(QtWidgetOf(form->ComboBox1)->geometry(),
             QRect(scaled(117), scaled(132), scaled(135), scaled(22)));
    QCOMPARE(QtWidgetOf(form->Image3)->geometry(),
             QRect(scaled(267), scaled(177), scaled(242), scaled(151)));
    QCOMPARE(QtWidgetOf(form->Label1)->pos(), QPoint(scaled(105), scaled(213)));
    // The list's rows are lengths too; the pictures keep their pixels.
    QCOMPARE(form->ComboBox1->ItemHeight(), scaled(16));
    QCOMPARE(QtWidgetOf(form->ComboBox1)->itemHeightAt(0), scaled(16));
    QCOMPARE(QSize(ItemBitmap->Width(), ItemBitmap->Height()), QSize(16, 16));
    // The window's size follows the font; it keeps its place as far as the screen lets it,
    // whole on the screen.
    const QRect screen = QtWidgetOf(form)->screen()->availableGeometry();
    const QSize size(scaled(544), scaled(375));
    const QPoint place(std::max(screen.left(), std::min(192, screen.right() + 1 - size.width())),
                       std::max(screen.top(), std::min(107, screen.bottom() + 1 - size.height())));
    QTRY_COMPARE(QtWidgetOf(form)->frameGeometry(), QRect(place, size));
    // The list's text is 9 points at this resolution.
    TFont font;
    font.SetSize(9);
    QCOMPARE(font.Height(), -static_cast<int>(std::lround(9.0 * ppi / 72)));
}

QTEST_MAIN(FontDpiTest)
#include "tst_fontdpi.moc"
