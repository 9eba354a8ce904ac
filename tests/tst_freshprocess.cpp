// What a process of its own shows: the program painting before its window was ever shown, and the
// same pixels in every locale. The pictures come from render_window, started for each case.
#include "FormFixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

class FreshProcessTest : public QObject {
    Q_OBJECT

private slots:
    void paintingBeforeTheFirstShow();
    void sameLookInEveryLocale();
};

// Painting before the first show finds no pictures fetched: the entries look as with empty
// pictures, and nothing crashes. Run in a process of its own, which has never shown the window.
void FreshProcessTest::paintingBeforeTheFirstShow() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.start(QStringLiteral(RENDER_WINDOW), {QStringLiteral("--paint-unshown"), folder.path()});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
    const QImage row =
        QImage(folder.filePath(QStringLiteral("entry.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!row.isNull());
    const QPalette palette = QApplication::palette();
    const auto fault = checkEntryLayout(row, TBitmap(), ResolveColor(clHighlight, palette).rgb(),
                                        ResolveColor(clWindow, palette).rgb(), qRgb(0, 0, 255), 0);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
}

// The program draws the same pixels whatever the user's language.
void FreshProcessTest::sameLookInEveryLocale() {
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
        child.start(QStringLiteral(RENDER_WINDOW),
                    {QStringLiteral("--render-to"), folder.filePath(locale)});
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

QTEST_MAIN(FreshProcessTest)
#include "tst_freshprocess.moc"
