// The command line a Qt program takes: Qt's own options, which Qt reads, --help, --help-all and
// --version, and nothing else; "--" ends the options. It is read before Qt starts, so that help,
// the version and a bad argument are answered with or without a display.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace CommandLine {

// The status for a command line that cannot be followed, and for a window that cannot be shown.
constexpr int ErrorStatus = 2;
constexpr int NoDisplayStatus = 1;

// What a run asks Qt to start on, in the words the user gave it.
struct Run {
    QString program;  // the program's name as messages give it
    QString tried;    // "-platform 'eglfs'", "DISPLAY=':1'"...; empty where nothing names one
};

// Answers what the arguments ask for when it is not a run (help, the version, a bad argument) and
// ends the program; returns for a run.
Run answer(int argc, char** argv);

// While one lives, a fatal message from Qt, which Qt follows with an abort and a core dump, ends
// the program with status NoDisplayStatus instead, after Qt's message and one line of the
// program's naming what was tried.
class PlatformStart {
public:
    explicit PlatformStart(const Run& run);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QByteArray line_;  // made before Qt starts: where Qt fails, memory may be short
    QtMessageHandler previous_ = nullptr;
};

// For a platform that started with no screen to show on (linuxfb without a framebuffer), once Qt
// has been ended: the same line, and the same status.
[[noreturn]] void exitForNoScreen(const Run& run);

}  // namespace CommandLine
