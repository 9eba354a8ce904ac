// The command line a Qt program takes: Qt's own options, which Qt reads, --help, --help-all and
// --version, and nothing else. It is read before Qt starts, so that help, the version and a bad
// argument are answered with or without a display.
#pragma once

#include <QString>
#include <QtGlobal>

namespace CommandLine {

// The status for a command line that cannot be followed, and for no display to show on.
constexpr int ErrorStatus = 2;
constexpr int NoDisplayStatus = 1;

// Answers what the arguments ask for when it is not a run (help, the version, a bad argument),
// and a run with no display to show on, and ends the program; returns for a run.
void answer(int argc, char** argv);

// Installed while Qt starts: Qt ends the program with a fatal message and a core dump when no
// platform can start; this says so in one line instead, with NoDisplayStatus.
void platformStartMessages(QtMsgType type, const QMessageLogContext& context,
                           const QString& message);

}  // namespace CommandLine
