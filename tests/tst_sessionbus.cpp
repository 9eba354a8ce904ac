// Whether the program spares D-Bus a start of the session bus that cannot work, and only then.

#include "Environment.h"
#include "application/SessionBus.h"

#include <QFileInfo>
#include <QtTest/QtTest>

namespace {

using Paths = QStringList;

// The returned test holds its own copy of the list, so it outlives the argument. It matches whole
// strings without touching the disk, and an empty list answers false for every path.
SessionBus::FileTest oneOf(const Paths& paths) {
    return [paths](const QString& path) {
        return paths.contains(path);
    };
}

}  // namespace

class tst_SessionBus : public QObject {
    Q_OBJECT

private slots:
    // Each row streams its values in the order of the columns: the environment, the paths that
    // pass the file test, the paths that pass the program test, and the expected answer. Keeping
    // the two lists apart lets a row offer a bus socket without also offering a program.
    void launchWouldFail_data() {
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<Paths>("files");
        QTest::addColumn<Paths>("programs");
        QTest::addColumn<bool>("expected");

        const QByteArray display = "DISPLAY=:0";
        const QByteArray path = "PATH=/usr/local/bin:/usr/bin:/bin";

        QTest::newRow("bare X server, no dbus-launch")
            << Variables{display, path} << Paths{} << Paths{} << true;
        QTest::newRow("address given")
            << Variables{display, path, "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/bus"} << Paths{}
            << Paths{} << false;
        QTest::newRow("address empty, as if not given")
            << Variables{display, path, "DBUS_SESSION_BUS_ADDRESS="} << Paths{} << Paths{} << true;
        QTest::newRow("user's bus in the runtime folder")
            << Variables{display, path, "XDG_RUNTIME_DIR=/run/user/1000"}
            << Paths{"/run/user/1000/bus"} << Paths{} << false;
        QTest::newRow("runtime folder without a bus")
            << Variables{display, path, "XDG_RUNTIME_DIR=/run/user/1000"} << Paths{} << Paths{}
            << true;
        QTest::newRow("no display: D-Bus gives up before it forks")
            << Variables{path} << Paths{} << Paths{} << false;
        QTest::newRow("empty display")
            << Variables{"DISPLAY=", path} << Paths{} << Paths{} << false;
        // The PATH names only /opt/bin, yet /usr/bin/dbus-launch has to be found, so a search of
        // the PATH alone would fail this row.
        QTest::newRow("dbus-launch in D-Bus's own folder, off the PATH")
            << Variables{display, "PATH=/opt/bin"} << Paths{} << Paths{"/usr/bin/dbus-launch"}
            << false;
        QTest::newRow("dbus-launch on the PATH")
            << Variables{display, path} << Paths{} << Paths{"/usr/local/bin/dbus-launch"} << false;
        QTest::newRow("dbus-launch elsewhere")
            << Variables{display, path} << Paths{} << Paths{"/opt/dbus/bin/dbus-launch"} << true;
        QTest::newRow("no PATH: the C library's own search path")
            << Variables{display} << Paths{} << Paths{"/bin/dbus-launch"} << false;
        QTest::newRow("empty PATH entry: the working folder")
            << Variables{display, "PATH=/opt/bin::/usr/bin"} << Paths{} << Paths{"./dbus-launch"}
            << false;
    }

    void launchWouldFail() {
        QFETCH(Variables, variables);
        QFETCH(Paths, files);
        QFETCH(Paths, programs);
        QFETCH(bool, expected);
        QCOMPARE(
            SessionBus::launchWouldFail(environmentOf(variables), oneOf(files), oneOf(programs)),
            expected);
    }

    // On the process's own environment: the address is named only where the start would fail,
    // and an address already given is left as it is.
    void skipLaunchThatWouldFail() {
        // This check looks at the real disk because the PATH set below cannot hide a program in
        // that fixed folder.
        if (QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable()) {
            QSKIP("dbus-launch is installed here: D-Bus could start a session bus");
        }
        const QByteArray emptyFolder =
            QDir::tempPath().toLocal8Bit() + "/picturelist-no-such-folder";
        // These three settings leave the address as the deciding factor: a display is named, the
        // PATH leads to no program, and no runtime folder can offer the bus of whoever runs the
        // test.
        const ScopedVariable display("DISPLAY", QByteArray(":99"));
        const ScopedVariable path("PATH", emptyFolder);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
        {
            const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
            SessionBus::skipLaunchThatWouldFail();
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray(SessionBus::NoBusAddress));
        }
        {
            const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS",
                                         QByteArray("unix:path=/run/bus"));
            SessionBus::skipLaunchThatWouldFail();
            QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/run/bus"));
        }
        {
            const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
            // Hides the outer display for this block only, so the start is given up early and no
            // address should be written.
            const ScopedVariable noDisplay("DISPLAY", std::nullopt);
            SessionBus::skipLaunchThatWouldFail();
            // Asks whether the variable is set, because qgetenv gives an empty result for both an
            // unset and an empty one.
            QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        }
    }
};

// No GUI application is created, so the made-up DISPLAY is never connected to.
QTEST_GUILESS_MAIN(tst_SessionBus)
#include "tst_sessionbus.moc"
