// The command line a Qt program takes: Qt's own options, which Qt reads, --help, --help-all and
// --version, and nothing else. It is read before Qt starts, so that help, the version and a bad
// argument are answered with or without a display.
#pragma once

#include <QString>
#include <QStringList>

namespace CommandLine {

enum class Request { Run, Help, HelpAll, Version, Error };

struct Reading {
    Request request = Request::Run;
    QString error;  // for Request::Error: one sentence naming the argument
};

// What the arguments after the program's name ask for. Qt's options (-style Fusion, -reverse,
// --platform=offscreen, ...) are accepted and left to Qt.
Reading read(const QStringList& arguments);

// The text --help prints, and --help-all's, which adds Qt's options.
QString helpText(const QString& program, bool withQtOptions);

// Whether the arguments or the environment name the platform Qt is to use.
bool namesPlatform(const QStringList& arguments);

}  // namespace CommandLine
