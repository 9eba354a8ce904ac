// Qt's Wayland platform without EGL, for windows painted in software (wayland/ShmIntegration.h
// says why). The integration is a module of its own, loaded only where Qt is about to run on
// Wayland, only on the Qt it was built against, and never over a choice the user has made.
#pragma once

#include "application/ProcessEnvironment.h"

namespace WaylandBuffers {

// The variable Qt's Wayland platform reads, once, to choose its client-buffer integration.
inline constexpr char Variable[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

using Environment = ProcessEnvironment::Reader;

// Whether a program starting now, in this environment and on this version of Qt, should use the
// integration: only where Qt's generic Wayland platform comes first, only on the Qt the program
// was built against, and not where the user has chosen a client-buffer integration, no title bars
// or GPU painting for widgets.
bool wanted(const Environment& environment, const char* runtimeQtVersion);

// Before the application object is made, while the process has one thread (setting a variable
// races with threads reading the environment): when wanted, loads the integration's module and
// names the integration in the variable. Returns whether it did.
bool prepare();

// Right after the application object is made: makes Qt choose its integration now, while the
// variable names ours, then removes the variable, so that programs started from this one do not
// inherit it. Does nothing when prepare() did nothing.
void settle(bool prepared);

}  // namespace WaylandBuffers
