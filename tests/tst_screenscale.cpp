// Qt's scale settings, bounded before Qt starts: the factor they multiply to, with Qt's own
// scaling on and off, and what is left alone.
#include "application/ScreenScale.h"

#include <QRegularExpression>
#include <QTest>

// Runs ScreenScale::bound() on one set of environment variables per data row and checks what
// QT_SCALE_FACTOR holds afterwards. The data function supplies the settings and the expected
// factor; the test function sets them, arms the check on the warning and only then calls bound().
// The process environment is shared by the rows, so cleanup() unsets the variables after each one.
class ScreenScaleTest : public QObject {
    Q_OBJECT

private slots:
    void settingsAreBoundedTogether_data();
    void settingsAreBoundedTogether();
    void cleanup();
};

namespace {

// A row that sets another variable needs it listed here, or the value would carry over into the
// rows that follow.
constexpr const char* Variables[] = {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                     "QT_ENABLE_HIGHDPI_SCALING"};

}  // namespace

void ScreenScaleTest::cleanup() {
    for (const char* name : Variables) {
        qunsetenv(name);
    }
}

void ScreenScaleTest::settingsAreBoundedTogether_data() {
    QTest::addColumn<QStringList>("environment");
    // QT_SCALE_FACTOR afterwards; empty where it is left unset.
    QTest::addColumn<QString>("scaleFactor");

    QTest::newRow("a common screen is left alone") << QStringList{"QT_FONT_DPI=192"} << QString();
    // 480 is five times 96 dots per inch, so this row sits on the limit itself.
    QTest::newRow("five times is the most, not beyond")
        << QStringList{"QT_FONT_DPI=480"} << QString();
    QTest::newRow("a resolution far beyond any screen, scaling on")
        << QStringList{"QT_FONT_DPI=9600"} << QStringLiteral("0.05");
    QTest::newRow("the same with scaling off is the text's own bound")
        << QStringList{"QT_FONT_DPI=9600", "QT_ENABLE_HIGHDPI_SCALING=0"} << QString();
    // The text at 5 times and the factor 2 make 10, so the factor has to drop to 1.
    QTest::newRow("scaling off, the text at its bound and a factor on top")
        << QStringList{"QT_FONT_DPI=9600", "QT_ENABLE_HIGHDPI_SCALING=0", "QT_SCALE_FACTOR=2"}
        << QStringLiteral("1");
    // 192 / 96 = 2, and 2 x 4 = 8 is too much; 5 / 2 leaves 2.5.
    QTest::newRow("factors multiply")
        << QStringList{"QT_FONT_DPI=192", "QT_SCALE_FACTOR=4"} << QStringLiteral("2.5");
    QTest::newRow("the largest screen's factor, named or not")
        << QStringList{"QT_SCREEN_SCALE_FACTORS=HDMI-1=1;DP-1=100"} << QStringLiteral("0.05");
    QTest::newRow("what Qt would not read is no factor")
        << QStringList{"QT_SCALE_FACTOR=nan", "QT_SCREEN_SCALE_FACTORS=-8;x;inf"} << QString();
}

void ScreenScaleTest::settingsAreBoundedTogether() {
    QFETCH(QStringList, environment);
    QFETCH(QString, scaleFactor);
    const bool unchangedFactor = scaleFactor.isEmpty();
    QString before;
    for (const QString& setting : environment) {
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        // Takes all that follows the first equals sign, because a list of named screens has more
        // of them.
        const QString value = setting.section(QLatin1Char('='), 1);
        qputenv(qPrintable(name), value.toUtf8());
        if (name == QLatin1String("QT_SCALE_FACTOR")) {
            before = value;
        }
    }
    if (unchangedFactor) {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("times its size")));
    } else {
        // The row also fails if this warning never comes, so it has to be announced before bound()
        // runs.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("showing it at 5 times")));
    }
    ScreenScale::bound();
    const QString after = qEnvironmentVariable("QT_SCALE_FACTOR");
    // An unset variable reads as an empty string, which equals a before that was never assigned;
    // the nan row expects its own text back.
    QCOMPARE(after, unchangedFactor ? before : scaleFactor);
}

QTEST_GUILESS_MAIN(ScreenScaleTest)
#include "tst_screenscale.moc"
