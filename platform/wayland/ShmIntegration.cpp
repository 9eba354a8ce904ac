#include "wayland/ShmIntegration.h"

#include "wayland/QtWaylandClientClasses.h"

#include <QtCore/QtPlugin>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifndef PICTURELIST_QT_WAYLAND_CLIENT_FILE
#error "CMake names the QtWaylandClient library file this is built against"
#endif

namespace {

// Qt matches the variable with the plugin's keys case-sensitively; integration.json holds the same.
constexpr char Key[] = "picturelist-shm";

// Every window of the program is a raster window: Qt gives it a shared-memory window and backing
// store, and paints the title bar with QPainter into the same buffer. Nothing here is ever asked
// to make a buffer.
class ShmIntegration final : public QtWaylandClient::QWaylandClientBufferIntegration {
public:
    // Asked once, when the platform first needs the integration: there is nothing to set up.
    void initialize(QtWaylandClient::QWaylandDisplay* /*display*/) override {}

    // Asked at every use: an integration that is not valid counts as none, and with none Qt 6.4
    // draws no title bar at all.
    bool isValid() const override { return true; }

    // The point of it all. Where the compositor draws title bars itself (sway, KWin), Qt drops its
    // own after asking, so there is never a second bar.
    bool supportsWindowDecoration() const override { return true; }

    bool supportsThreadedOpenGL() const override { return false; }

    // Asked only for OpenGL surfaces and contexts, which the program never makes; the program
    // leaves the integration out when the user asks for GPU painting of widgets (QT_WIDGETS_RHI).
    QtWaylandClient::QWaylandWindow* createEglWindow(QWindow* /*window*/) override {
        return nullptr;
    }
    QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& /*glFormat*/, QPlatformOpenGLContext* /*share*/) const override {
        return nullptr;
    }
};

}  // namespace

// Found by Qt's plugin loader among the static plugins of the client-buffer integrations'
// interface, under the key in integration.json; the loader makes one instance on first use and
// keeps it.
class PicturelistShmIntegrationPlugin final
    : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandClientBufferIntegrationFactoryInterface_iid FILE
                      "integration.json")

public:
    QtWaylandClient::QWaylandClientBufferIntegration* create(
        const QString& /*key*/, const QStringList& /*paramList*/) override {
        return new ShmIntegration;
    }
};

// Defined by moc at the end of this file, named after the plugin's class.
extern const QT_PREPEND_NAMESPACE(QStaticPlugin) qt_static_plugin_PicturelistShmIntegrationPlugin();

namespace {

// The classes above extend QtWaylandClient's as the 6.4.2 library file lays them out: the one the
// dynamic linker loaded must be that very file (Debian's libQt6WaylandClient.so.6.4.2).
bool builtAgainstTheLibraryInUse() {
    Dl_info info{};
    if (dladdr(&QtWaylandClient::QWaylandClientBufferIntegrationPlugin::staticMetaObject, &info) ==
            0 ||
        info.dli_fname == nullptr) {
        return false;
    }
    char file[PATH_MAX];
    if (realpath(info.dli_fname, file) == nullptr) {
        return false;
    }
    const char* slash = std::strrchr(file, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : file, PICTURELIST_QT_WAYLAND_CLIENT_FILE) ==
           0;
}

}  // namespace

bool picturelist_register_shm_integration(const char** key) {
    if (!builtAgainstTheLibraryInUse()) {
        return false;
    }
    static std::once_flag registered;
    std::call_once(registered, [] {
        qRegisterStaticPluginFunction(qt_static_plugin_PicturelistShmIntegrationPlugin());
    });
    *key = Key;
    return true;
}

#include "ShmIntegration.moc"
