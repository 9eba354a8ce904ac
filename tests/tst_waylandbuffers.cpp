// The shared-memory client-buffer integration for Qt's Wayland platform: when the program uses
// it, whether Qt's own plugin loader finds it and gets an integration that allows title bars,
// and what the program leaves in its environment. That Qt then paints the title bar without EGL
// is checked on weston by the end-to-end tests.

#include "Environment.h"
#include "application/WaylandBuffers.h"
#include "wayland/QtWaylandClientClasses.h"
#include "wayland/ShmIntegration.h"

#include <QtTest/QtTest>

#include <memory>

class tst_WaylandBuffers : public QObject {
    Q_OBJECT

private slots:
    void wanted_data() {
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QByteArray>("qtVersion");
        QTest::addColumn<bool>("expected");

        const QByteArray built = QT_VERSION_STR;
        const QByteArray display = "WAYLAND_DISPLAY=wayland-0";

        QTest::newRow("Wayland display") << Variables{display} << built << true;
        QTest::newRow("Wayland display named empty")
            << Variables{"WAYLAND_DISPLAY="} << built << true;
        QTest::newRow("Wayland session") << Variables{"XDG_SESSION_TYPE=wayland"} << built << true;
        QTest::newRow("X11 session")
            << Variables{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << built << false;
        QTest::newRow("no display at all") << Variables{} << built << false;

        QTest::newRow("wayland asked") << Variables{"QT_QPA_PLATFORM=wayland"} << built << true;
        QTest::newRow("wayland asked in capitals, with arguments")
            << Variables{"QT_QPA_PLATFORM=Wayland:nohidpi"} << built << true;
        QTest::newRow("wayland first of a list")
            << Variables{"QT_QPA_PLATFORM=wayland;xcb"} << built << true;
        QTest::newRow("empty names before wayland")
            << Variables{"QT_QPA_PLATFORM=;:;wayland"} << built << true;
        QTest::newRow("xcb first of a list")
            << Variables{display, "QT_QPA_PLATFORM=xcb;wayland"} << built << false;
        QTest::newRow("xcb over a Wayland display")
            << Variables{display, "QT_QPA_PLATFORM=xcb"} << built << false;
        QTest::newRow("Wayland platform that starts EGL itself")
            << Variables{display, "QT_QPA_PLATFORM=wayland-egl"} << built << false;
        QTest::newRow("empty platform leaves the display to decide")
            << Variables{display, "QT_QPA_PLATFORM="} << built << true;

        QTest::newRow("user's own integration")
            << Variables{display, "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"} << built
            << false;
        QTest::newRow("user's empty integration, Qt's default")
            << Variables{display, "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION="} << built << true;
        QTest::newRow("title bars turned off")
            << Variables{display, "QT_WAYLAND_DISABLE_WINDOWDECORATION=1"} << built << false;
        QTest::newRow("widgets painted on the GPU")
            << Variables{display, "QT_WIDGETS_RHI=1"} << built << false;

        QTest::newRow("newer patch release") << Variables{display} << QByteArray("6.4.3") << false;
        QTest::newRow("newer minor release") << Variables{display} << QByteArray("6.8.2") << false;
        QTest::newRow("version prefix only") << Variables{display} << QByteArray("6.4") << false;
    }

    void wanted() {
        QFETCH(Variables, variables);
        QFETCH(QByteArray, qtVersion);
        QFETCH(bool, expected);
        QCOMPARE(WaylandBuffers::wanted(environmentOf(variables), qtVersion.constData()), expected);
    }

    // Through QtWaylandClient's own factory, as the platform asks: the interface id, the key in
    // the metadata, the meta-object chain the loader's qobject_cast follows and the plugin's
    // vtable as the library calls it all have to be right for this to give our integration.
    void qtsLoaderFindsTheIntegration() {
        const char* key = nullptr;
        QVERIFY(picturelist_register_shm_integration(&key));
        QVERIFY(picturelist_register_shm_integration(&key));

        const QStringList keys = QtWaylandClient::QWaylandClientBufferIntegrationFactory::keys();
        QCOMPARE(keys.count(QLatin1String(key)), qsizetype(1));

        const std::unique_ptr<QtWaylandClient::QWaylandClientBufferIntegration> integration(
            QtWaylandClient::QWaylandClientBufferIntegrationFactory::create(QLatin1String(key),
                                                                            {}));
        QVERIFY(integration);
        QVERIFY(integration->isValid());
        QVERIFY(integration->supportsWindowDecoration());
        QVERIFY(!integration->supportsThreadedOpenGL());
    }

    // prepare() reads the real environment and loads the module beside the program; settle()
    // removes only the variable prepare() set.
    void prepareAndSettle() {
        QVERIFY(!qEnvironmentVariableIsSet(WaylandBuffers::Variable));
        {
            const ScopedVariable offscreen("QT_QPA_PLATFORM", "offscreen");
            QVERIFY(!WaylandBuffers::prepare());
            QVERIFY(!qEnvironmentVariableIsSet(WaylandBuffers::Variable));
        }
        {
            const ScopedVariable wayland("QT_QPA_PLATFORM", "wayland");
            QVERIFY(WaylandBuffers::prepare());
            QCOMPARE(qgetenv(WaylandBuffers::Variable), QByteArray("picturelist-shm"));
            WaylandBuffers::settle(true);
            QVERIFY(!qEnvironmentVariableIsSet(WaylandBuffers::Variable));
        }
        {
            const ScopedVariable wayland("QT_QPA_PLATFORM", "wayland");
            const ScopedVariable users(WaylandBuffers::Variable, "wayland-egl");
            QVERIFY(!WaylandBuffers::prepare());
            WaylandBuffers::settle(false);
            QCOMPARE(qgetenv(WaylandBuffers::Variable), QByteArray("wayland-egl"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_WaylandBuffers)
#include "tst_waylandbuffers.moc"
