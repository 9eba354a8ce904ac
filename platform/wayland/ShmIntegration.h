// The shared-memory client-buffer integration: Wayland windows painted in software, with Qt's own
// title bar, and no EGL.
//
// Qt 6.4's Wayland platform asks its client-buffer integration whether Qt may draw title bars
// before it shows the first window. Its default integration, "wayland-egl", starts EGL to answer:
// Mesa's software driver and LLVM, about 30 ms and 54 MiB for a window painted in shared memory
// (bench/README.md has the figures). This one answers yes and starts nothing. It lives in a module
// of its own that the program loads only on Wayland, so nothing else pays for QtWaylandClient.
#pragma once

#include <QtCore/qcompilerdetection.h>

// What the program looks up in the module once it has loaded it.
inline constexpr char ShmIntegrationRegisterSymbol[] = "picturelist_register_shm_integration";

extern "C" {

// Makes the integration known to Qt's plugin loader under key, when the QtWaylandClient library in
// use is the one the module was built against. Returns whether it did.
Q_DECL_EXPORT bool picturelist_register_shm_integration(const char** key);
}
