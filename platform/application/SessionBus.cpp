#include "application/SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

namespace SessionBus {

namespace {

// Where D-Bus first runs dbus-launch from, before the PATH: the folder it was built for.
constexpr char OwnFolder[] = "/usr/bin";
// The search path of the C library's execvp where PATH is not set.
constexpr char DefaultSearchPath[] = "/bin:/usr/bin";

}  // namespace

bool launchWouldFail(const Environment& environment, const FileTest& isFile,
                     const FileTest& isProgram) {
    using ProcessEnvironment::nonEmpty;
    if (nonEmpty(environment, "DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    // D-Bus takes the user's bus from the runtime folder before it tries to start one; whatever
    // the file there is, D-Bus is left to decide.
    if (const std::optional<QByteArray> runtimeFolder = environment("XDG_RUNTIME_DIR");
        runtimeFolder && !runtimeFolder->isEmpty() &&
        isFile(QString::fromLocal8Bit(*runtimeFolder) + QStringLiteral("/bus"))) {
        return false;
    }
    // Without a display D-Bus gives up before it forks.
    if (!nonEmpty(environment, "DISPLAY")) {
        return false;
    }
    const std::optional<QByteArray> path = environment("PATH");
    const QByteArray searchPath = path ? *path : QByteArray(DefaultSearchPath);
    QStringList folders{QString::fromLatin1(OwnFolder)};
    for (const QByteArray& folder : searchPath.split(':')) {
        // An empty entry is the working folder, as for the shell.
        folders.append(folder.isEmpty() ? QStringLiteral(".") : QString::fromLocal8Bit(folder));
    }
    for (const QString& folder : folders) {
        if (isProgram(folder + QStringLiteral("/dbus-launch"))) {
            return false;
        }
    }
    return true;
}

void skipLaunchThatWouldFail() {
    const bool wouldFail = launchWouldFail(
        ProcessEnvironment::read, [](const QString& path) { return QFileInfo::exists(path); },
        [](const QString& path) {
            const QFileInfo file(path);
            return file.isFile() && file.isExecutable();
        });
    if (wouldFail) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", NoBusAddress);
    }
}

}  // namespace SessionBus
