// Where no D-Bus session bus is known, D-Bus tries to start one when a program first asks for
// it, and Qt asks on X11 and Wayland as soon as a window is built (its accessibility bridge). The
// start runs dbus-launch in a child process: the whole program is forked first, and every page it
// writes afterwards faults once more. Where dbus-launch is not installed (no desktop session,
// a bare X server, a test machine) the start cannot work; this finds that case beforehand.
#pragma once

#include "application/ProcessEnvironment.h"

#include <QString>

#include <functional>

namespace SessionBus {

using Environment = ProcessEnvironment::Reader;
// Whether a file exists at the path; for dbus-launch, whether it can be run.
using FileTest = std::function<bool(const QString& path)>;

// The address that connects to no bus, at once.
inline constexpr char NoBusAddress[] = "unix:path=/dev/null/no-session-bus";

// Whether asking for the session bus in this environment would make D-Bus try to start one
// with dbus-launch and fail, dbus-launch being in none of the places D-Bus runs it from: no
// address is given, there is no bus socket in the user's runtime folder, there is an X display
// to start one for, and dbus-launch is neither in D-Bus's own folder nor on the PATH.
bool launchWouldFail(const Environment& environment, const FileTest& isFile,
                     const FileTest& isProgram);

// Before the application object is made, while the process has one thread (setting a variable
// races with threads reading the environment): where a start would fail, names an address that
// fails without it. Nothing else changes: the program finds no session bus either way.
void skipLaunchThatWouldFail();

}  // namespace SessionBus
