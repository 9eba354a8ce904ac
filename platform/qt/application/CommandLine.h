// The command line a Qt program takes: Qt's own options, which Qt reads, --help, --help-all and
// --version, and nothing else; "--" ends the options. It is read before Qt starts, so that help,
// the version and a bad argument are answered with or without a display.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <signal.h>

namespace CommandLine {

// The status for a command line that cannot be followed, and for no display to show on.
constexpr int ErrorStatus = 2;
constexpr int NoDisplayStatus = 1;

// What a run asks Qt to start on, in the words the user gave it: the options and variables that
// name the platform and the display, as "-platform 'eglfs'" or "DISPLAY=':1'".
struct Run {
    QString program;      // the program's name as messages give it
    QStringList tried;    // empty when nothing names a platform or a display
    bool chosen = false;  // a platform or a display was given by an option or QT_QPA_PLATFORM
};

// Answers what the arguments ask for when it is not a run (help, the version, a bad argument),
// and a run with no display to show on, and ends the program; returns for a run.
Run answer(int argc, char** argv);

// While one lives, Qt's messages are read for the reasons a start fails, and passed on to the
// handler before it, which holds them while the program starts. Qt ends the program with a fatal
// message and a core dump when no platform can start; instead one line says what was tried and
// Qt's reasons, and the program ends with NoDisplayStatus. So does a start under a memory limit
// that has not ended within a few seconds.
class PlatformStart {
public:
    explicit PlatformStart(Run run);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    // Once Qt has started: a platform that started with no screen to show on (linuxfb without a
    // framebuffer) has not started either.
    void requireStarted() const;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Under a memory limit, a start that takes too long is said as stalled, from a signal.
    [[noreturn]] static void stalled(int signal);
    QString tried() const;
    [[noreturn]] void fail() const;

    Run run_;
    QStringList reasons_;  // Qt's warnings in its own words
    QtMessageHandler previous_ = nullptr;
    QByteArray stalledLine_;
    struct sigaction previousAlarm_ {};
    bool alarmSet_ = false;
};

}  // namespace CommandLine
