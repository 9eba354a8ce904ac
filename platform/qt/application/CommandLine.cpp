#include "application/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1String>
#include <QStringList>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CommandLine {

namespace {

enum class Request { Run, Help, HelpAll, Version, Error };

struct Reading {
    Request request = Request::Run;
    QString error;  // for Request::Error: one sentence naming the argument
};

struct QtOption {
    const char* name;
    bool takesValue;
    const char* help;
};

// The options QGuiApplication, QApplication and the X11 platform take out of the command line
// before the program sees it, as Qt 6.4 to 6.8 read them.
constexpr std::array QtOptions{
    QtOption{"platform", true, "The platform to show the window on (xcb, wayland, offscreen...)."},
    QtOption{"platformpluginpath", true, "Where to look for platform plugins."},
    QtOption{"platformtheme", true, "The platform theme (gtk3, kde...)."},
    QtOption{"plugin", true, "An additional plugin to load."},
    QtOption{"qwindowgeometry", true, "The window's geometry, as X11's -geometry takes it."},
    QtOption{"qwindowtitle", true, "The window's title."},
    QtOption{"qwindowicon", true, "The window's icon."},
    QtOption{"geometry", true, "On X11, as -qwindowgeometry."},
    QtOption{"title", true, "On X11, as -qwindowtitle."},
    QtOption{"icon", true, "On X11, as -qwindowicon."},
    QtOption{"display", true, "On X11, the display to connect to."},
    QtOption{"name", true, "On X11, the name the window is known by."},
    QtOption{"visual", true, "On X11, the visual to use."},
    QtOption{"session", true, "The session to restore."},
    QtOption{"style", true, "The widget style (Fusion, Windows...)."},
    QtOption{"stylesheet", true, "A style sheet file to apply."},
    QtOption{"reverse", false, "Lays the window out right to left."},
    QtOption{"widgetcount", false, "Prints how many widgets were left at exit."},
    QtOption{"testability", false, "Loads the testability plugin."},
    QtOption{"nograb", false, "On X11, never grabs the pointer or the keyboard."},
    QtOption{"dograb", false, "On X11, grabs even under a debugger."},
    QtOption{"sync", false, "On X11, talks to the server synchronously."},
    QtOption{"qdebug", false, "Accepted and ignored."},
    QtOption{"qdevel", false, "Accepted and ignored."},
};

// Options Qt reads with their value after an equals sign.
constexpr std::array JoinedQtOptions{"style=", "stylesheet=", "qmljsdebugger="};

// An argument as an error message quotes it: a long one is cut short.
QString quoted(const QString& argument) {
    constexpr int Longest = 60;
    const QString shown =
        argument.size() > Longest ? argument.left(Longest - 3) + QStringLiteral("...") : argument;
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

// The option's name without its one or two leading dashes, as Qt reads both.
QString optionName(const QString& argument) {
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
}

const QtOption* findQtOption(const QString& name) {
    for (const QtOption& option : QtOptions) {
        if (name == QLatin1String(option.name)) {
            return &option;
        }
    }
    return nullptr;
}

bool isJoinedQtOption(const QString& name) {
    for (const char* prefix : JoinedQtOptions) {
        if (name.startsWith(QLatin1String(prefix))) {
            return true;
        }
    }
    return false;
}

Reading error(const QString& sentence) {
    return {Request::Error, sentence};
}

// Writes the whole text to standard output; a failed write (a full disk, a closed pipe) is an
// error the status says.
[[noreturn]] void printAndExit(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                             static_cast<size_t>(bytes.size()) &&
                         std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "%s\n", std::strerror(errno));
    }
    std::exit(written ? 0 : 1);
}

// What to do about a missing display, the same whichever way it is found missing.
constexpr const char* DisplayAdvice =
    "Set DISPLAY to a running X server or WAYLAND_DISPLAY to a Wayland compositor.";

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// What the arguments after the program's name ask for. Qt's options (-style Fusion, -reverse,
// --platform=offscreen, ...) are accepted and left to Qt.
Reading read(const QStringList& arguments) {
    Reading reading;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
            argument == QLatin1String("-?")) {
            reading.request = Request::Help;
        } else if (argument == QLatin1String("--help-all")) {
            reading.request = Request::HelpAll;
        } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            reading.request = Request::Version;
        } else if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            return error(QStringLiteral("Unexpected argument %1.").arg(quoted(argument)));
        } else if (const QtOption* option = findQtOption(optionName(argument))) {
            if (option->takesValue && ++i >= arguments.size()) {
                return error(QStringLiteral("%1 needs a value.").arg(quoted(argument)));
            }
        } else if (!isJoinedQtOption(optionName(argument))) {
            return error(QStringLiteral("Unknown option %1.").arg(quoted(argument)));
        }
    }
    return reading;
}

// The text --help prints, and --help-all's, which adds Qt's options.
QString helpText(const QString& program, bool withQtOptions) {
    QString text = QStringLiteral(
                       "Usage: %1 [options]\n\n"
                       "Options:\n"
                       "  -h, --help     Displays help on commandline options.\n"
                       "  --help-all     Displays help, including generic Qt options.\n"
                       "  -v, --version  Displays version information.\n")
                       .arg(program);
    if (withQtOptions) {
        text += QStringLiteral("\nQt's options:\n");
        for (const QtOption& option : QtOptions) {
            const QString usage = QStringLiteral("-%1%2").arg(
                QLatin1String(option.name),
                option.takesValue ? QStringLiteral(" <value>") : QString());
            text += QStringLiteral("  %1 %2\n").arg(usage, -28).arg(QLatin1String(option.help));
        }
    }
    return text;
}

// Whether the arguments or the environment name the platform Qt is to use.
bool namesPlatform(const QStringList& arguments) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')) &&
            optionName(argument) == QLatin1String("platform")) {
            return true;
        }
    }
    return false;
}

}  // namespace

void answer(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const Reading reading = read(arguments);
    switch (reading.request) {
        case Request::Help:
        case Request::HelpAll:
            printAndExit(helpText(program, reading.request == Request::HelpAll));
        case Request::Version:
            printAndExit(
                QStringLiteral("%1 %2\n").arg(program, QStringLiteral(PICTURELIST_VERSION)));
        case Request::Error:
            std::fprintf(stderr, "%s: %s Try '%s --help'.\n", qPrintable(program),
                         qPrintable(reading.error), qPrintable(program));
            std::exit(ErrorStatus);
        case Request::Run:
            break;
    }
    if (!hasDisplay() && !namesPlatform(arguments)) {
        std::fprintf(stderr,
                     "%s: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set. %s\n",
                     qPrintable(program), DisplayAdvice);
        std::exit(NoDisplayStatus);
    }
}

void platformStartMessages(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    const auto variable = [](const char* name) {
        return qEnvironmentVariableIsSet(name)
                   ? QStringLiteral("%1='%2'").arg(QLatin1String(name), qEnvironmentVariable(name))
                   : QStringLiteral("%1 unset").arg(QLatin1String(name));
    };
    std::fprintf(stderr,
                 "%s: cannot show the window: no Qt platform could start (%s, %s, %s). %s\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(variable("DISPLAY")),
                 qPrintable(variable("WAYLAND_DISPLAY")), qPrintable(variable("QT_QPA_PLATFORM")),
                 DisplayAdvice);
    std::fflush(stderr);
    std::_Exit(NoDisplayStatus);
}

}  // namespace CommandLine
