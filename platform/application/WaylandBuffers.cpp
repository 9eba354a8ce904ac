#include "application/WaylandBuffers.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QtGlobal>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef PICTURELIST_WAYLAND_SHM_MODULE
#include "wayland/ShmIntegration.h"
#endif

namespace WaylandBuffers {

namespace {

// The platform Qt tries first: the first name in QT_QPA_PLATFORM's list (before any arguments),
// or, without it, Wayland wherever a Wayland display or session is announced. Only the generic
// "wayland" platform reads the variable; "wayland-egl" starts EGL whatever it says.
bool waylandFirst(const Environment& environment) {
    const QByteArray requested = environment("QT_QPA_PLATFORM").value_or(QByteArray());
    if (!requested.isEmpty()) {
        for (const QByteArray& entry : requested.split(';')) {
            const QByteArray name = entry.split(':').front();
            if (!name.isEmpty()) {
                return name.toLower() == "wayland";
            }
        }
        return false;
    }
    return environment("WAYLAND_DISPLAY").has_value() ||
           environment("XDG_SESSION_TYPE").value_or(QByteArray()) == "wayland";
}

#ifdef PICTURELIST_WAYLAND_SHM_MODULE
// Beside the program in its build folder; installed, in the program's own library folder.
void* loadModule() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    for (const std::filesystem::path& folder :
         {program.parent_path(), program.parent_path() / PICTURELIST_WAYLAND_SHM_INSTALL_DIR}) {
        const std::filesystem::path module = folder / PICTURELIST_WAYLAND_SHM_MODULE;
        if (std::filesystem::exists(module, error)) {
            return dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    return nullptr;
}
#endif

}  // namespace

bool wanted(const Environment& environment, const char* runtimeQtVersion) {
    if (std::strcmp(runtimeQtVersion, QT_VERSION_STR) != 0) {
        return false;
    }
    // A value the user gave is the user's choice; Qt itself takes an empty one as unset.
    for (const char* choice : {Variable, "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WIDGETS_RHI"}) {
        if (ProcessEnvironment::nonEmpty(environment, choice)) {
            return false;
        }
    }
    return waylandFirst(environment);
}

bool prepare() {
#ifdef PICTURELIST_WAYLAND_SHM_MODULE
    if (!wanted(ProcessEnvironment::read, qVersion())) {
        return false;
    }
    // Kept loaded for the rest of the run: Qt holds the integration it makes from it.
    void* module = loadModule();
    if (module == nullptr) {
        return false;
    }
    const auto registerIntegration =
        reinterpret_cast<decltype(&picturelist_register_shm_integration)>(
            dlsym(module, ShmIntegrationRegisterSymbol));
    const char* key = nullptr;
    if (registerIntegration == nullptr || !registerIntegration(&key)) {
        return false;
    }
    qputenv(Variable, key);
    return true;
#else
    return false;
#endif
}

void settle(bool prepared) {
    if (!prepared) {
        return;
    }
    // Qt reads the variable when the integration is first asked for, and asking whether OpenGL
    // may run on other threads asks for it. Only on Wayland: on X11 the same question starts GLX.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        static_cast<void>(QOpenGLContext::supportsThreadedOpenGL());
    }
    qunsetenv(Variable);
}

}  // namespace WaylandBuffers
