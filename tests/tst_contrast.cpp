// WCAG 2's contrast rule, on which the text colours of every scheme rest.
#include "graphics/Contrast.h"

#include <QTest>

// Checks ContrastRatio against known figures, and then that ReadableColor reaches a wanted ratio
// while changing the colour as little as it can. Both tests take their colours from data rows. The
// second measures its results with ContrastRatio, so a failure in the first makes its verdict
// meaningless.
class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void ratiosOfKnownPairs_data();
    void ratiosOfKnownPairs();
    void readableColorReachesTheContrastJustEnough_data();
    void readableColorReachesTheContrastJustEnough();
};

void ContrastTest::ratiosOfKnownPairs_data() {
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");
    // Figures as WCAG's own examples and common checkers give them.
    QTest::newRow("black on white, the most there is")
        << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, the same either way")
        << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself, none")
        << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
    QTest::newRow("pure blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
    QTest::newRow("#767676 on white, just over 4.5")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("pure blue on a dark ground")
        << QColor(0, 0, 255) << QColor(0x1e, 0x1e, 0x1e) << 1.94;
}

void ContrastTest::ratiosOfKnownPairs() {
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    // The expected figures are rounded to two decimals, hence the tolerance of 0.01. The ratio
    // actually computed is printed on failure.
    QVERIFY2(qAbs(ContrastRatio(foreground, background) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(foreground, background))));
}

void ContrastTest::readableColorReachesTheContrastJustEnough_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("ground");
    QTest::newRow("blue on a dark ground is lightened")
        << QColor(0, 0, 255) << QColor(0x1e, 0x1e, 0x1e);
    QTest::newRow("yellow on white is darkened") << QColor(255, 255, 0) << QColor(Qt::white);
    QTest::newRow("blue on white reads already") << QColor(0, 0, 255) << QColor(Qt::white);
}

void ContrastTest::readableColorReachesTheContrastJustEnough() {
    QFETCH(QColor, color);
    QFETCH(QColor, ground);
    constexpr double Wanted = 4.5;
    const QColor readable = ReadableColor(color, ground, Wanted);
    QVERIFY(ContrastRatio(readable, ground) >= Wanted);
    // A colour that reads well already must come back untouched: blue on white has 8.59. Blue on
    // the dark ground has only 1.94 and goes on to the checks below.
    if (ContrastRatio(color, ground) >= Wanted) {
        QCOMPARE(readable, color);
        return;
    }
    // Mixed with white or black, no further than it takes: still the same hue, and barely over.
    QVERIFY(ContrastRatio(readable, ground) < Wanted + 0.2);
    // Mixing with white or black moves all channels evenly, so blue stays at hue 240 and yellow at
    // 60.
    QCOMPARE(readable.hsvHue(), color.hsvHue());
}

// Colour arithmetic needs no application object.
QTEST_APPLESS_MAIN(ContrastTest)
#include "tst_contrast.moc"
