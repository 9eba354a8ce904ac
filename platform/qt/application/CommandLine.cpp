#include "application/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1String>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CommandLine {

namespace {

// The name messages give the program when the one it was started by cannot be shown in a line.
constexpr const char* OwnName = "picturelist";
constexpr qsizetype LongestName = 40;

// What the program does, as its manual page says it.
constexpr const char* Description =
    "Shows one window, \"Form1\", built around a drop-down list of the entries 0 to 9 that the\n"
    "program paints itself: every entry shows a small folder picture in front of its text, and\n"
    "the selected entry shows an open folder, a strip of the highlight colour and blue text.\n"
    "The program reads no files and stores nothing.";

constexpr const char* Licence =
    "Copyright (c) 2026 picturelist developers.\n"
    "Released under the MIT licence (Expat).\n";

struct QtOption {
    const char* name;
    const char* valueName;  // nullptr for an option without a value
    const char* help;
};

// The options QGuiApplication, QApplication and the X11 platform take out of the command line, as
// Qt 6.4 to 6.11 read them. Written out here: Qt lists them only once its GUI application object
// exists, and that needs a display, which help, the version and a bad argument must not.
constexpr std::array QtOptions{
    QtOption{"platform", "name",
             "The platform to show the window on (xcb, wayland, offscreen...)."},
    QtOption{"platformpluginpath", "path", "Where to look for platform plugins."},
    QtOption{"platformtheme", "theme", "The platform theme (gtk3, kde...)."},
    QtOption{"plugin", "plugin", "An additional plugin to load."},
    QtOption{"qwindowgeometry", "geometry", "The window's geometry, as X11's -geometry takes it."},
    QtOption{"qwindowtitle", "title", "The window's title."},
    QtOption{"qwindowicon", "icon", "The window's icon."},
    QtOption{"geometry", "geometry", "On X11, as -qwindowgeometry."},
    QtOption{"title", "title", "On X11, as -qwindowtitle."},
    QtOption{"icon", "icon", "On X11, as -qwindowicon."},
    QtOption{"display", "display", "On X11, the display to connect to."},
    QtOption{"name", "name", "On X11, the name the window is known by."},
    QtOption{"visual", "visual", "On X11, the visual to use."},
    QtOption{"session", "session", "The session to restore."},
    QtOption{"style", "style", "The widget style (Fusion, Windows...)."},
    QtOption{"stylesheet", "file", "A style sheet file to apply."},
    QtOption{"qmljsdebugger", "settings", "Accepted and ignored: the program has no QML."},
    QtOption{"reverse", nullptr, "Lays the window out right to left."},
    QtOption{"widgetcount", nullptr, "Prints how many widgets were left at exit."},
    QtOption{"testability", nullptr, "Loads the testability plugin."},
    QtOption{"nograb", nullptr, "On X11, never grabs the pointer or the keyboard."},
    QtOption{"dograb", nullptr, "On X11, grabs even under a debugger."},
    QtOption{"sync", nullptr, "On X11, talks to the server synchronously."},
    QtOption{"qdebug", nullptr, "Accepted and ignored."},
    QtOption{"qdevel", nullptr, "Accepted and ignored."},
};

// A text as a message quotes it: cut short when long, control characters shown as '?'.
QString quoted(const QString& text, qsizetype longest = 60) {
    QString shown = text.size() > longest ? text.left(longest - 3) + QStringLiteral("...") : text;
    for (QChar& c : shown) {
        if (!c.isPrint()) {
            c = QLatin1Char('?');
        }
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

// The name the program was started by, without its folder, where it can be shown as it is.
QString programName(const char* argv0) {
    const QString name =
        argv0 != nullptr ? QFileInfo(QString::fromLocal8Bit(argv0)).fileName() : QString();
    const bool printable = std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isPrint() && c != QChar::ReplacementCharacter;
    });
    return !name.isEmpty() && name.size() <= LongestName && printable ? name
                                                                      : QLatin1String(OwnName);
}

// Writes the whole text to standard output and ends the program. Qt's parser would print help and
// the version itself, but it ends with success even when they could not be written (a full disk,
// a closed pipe): that is an error the status says.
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

[[noreturn]] void refuse(const QString& program, const QString& sentence) {
    std::fprintf(stderr, "%s: %s Try '%s --help'.\n", qPrintable(program), qPrintable(sentence),
                 qPrintable(program));
    std::exit(ErrorStatus);
}

// Help, as Qt's parser writes it. Its usage line names the program from the application object's
// arguments: one is made for it, with the name messages give the program.
[[noreturn]] void printHelp(const QCommandLineParser& parser, const QString& program) {
    QByteArray name = program.toLocal8Bit();
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    const QCoreApplication application(argc, argv);
    printAndExit(parser.helpText());
}

// The options and variables that name what Qt is to start on.
QString platformChoice(const QCommandLineParser& parser) {
    QStringList tried;
    QString platform;
    if (parser.isSet(QStringLiteral("platform"))) {
        platform = parser.value(QStringLiteral("platform"));
        tried.append(QStringLiteral("-platform %1").arg(quoted(platform)));
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
        tried.append(QStringLiteral("QT_QPA_PLATFORM=%1").arg(quoted(platform)));
    }
    // Only the window systems' platforms connect to a display.
    const bool toDisplay = platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) ||
                           platform.startsWith(QLatin1String("wayland"));
    if (toDisplay && parser.isSet(QStringLiteral("display"))) {
        tried.append(
            QStringLiteral("-display %1").arg(quoted(parser.value(QStringLiteral("display")))));
    } else if (toDisplay) {
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (!qEnvironmentVariableIsEmpty(variable)) {
                tried.append(QStringLiteral("%1=%2").arg(QLatin1String(variable),
                                                         quoted(qEnvironmentVariable(variable))));
            }
        }
    }
    return tried.join(QLatin1String(", "));
}

// The line that says the window cannot be shown, and with what; the advice only where nothing
// named a platform or a display.
QByteArray failureLine(const Run& run, const char* failed) {
    const QString line = run.tried.isEmpty()
                             ? QStringLiteral(
                                   "%1: cannot show the window: %2, and neither DISPLAY nor "
                                   "WAYLAND_DISPLAY is set. Set DISPLAY to a running X server or "
                                   "WAYLAND_DISPLAY to a Wayland compositor.\n")
                                   .arg(run.program, QLatin1String(failed))
                             : QStringLiteral("%1: cannot show the window: %2 with %3.\n")
                                   .arg(run.program, QLatin1String(failed), run.tried);
    return line.toLocal8Bit();
}

void say(const QByteArray& line) {
    std::fflush(stdout);
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

// The one PlatformStart under way. Qt's message handler is a plain function, with no place for
// an object of its own: this is how it finds the start it reports, set only while Qt starts.
const PlatformStart* underWay = nullptr;

}  // namespace

Run answer(int argc, char** argv) {
    const QString program = programName(argc > 0 ? argv[0] : nullptr);
    QStringList arguments{program};
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // -help and -platform xcb as well as --help and --platform=xcb, as Qt reads its own options.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(Description));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption helpAll(QStringLiteral("help-all"));
    // Qt's options are shown by --help-all only.
    const bool everything = arguments.contains(QLatin1String("--help-all")) ||
                            arguments.contains(QLatin1String("-help-all"));
    for (const QtOption& qt : QtOptions) {
        QCommandLineOption option(QLatin1String(qt.name), QLatin1String(qt.help));
        if (qt.valueName != nullptr) {
            option.setValueName(QLatin1String(qt.valueName));
        }
        if (!everything) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        refuse(program, unknown.isEmpty()
                            ? parser.errorText()
                            : QStringLiteral("Unknown option %1.").arg(quoted(unknown.first())));
    }
    if (parser.isSet(help) || parser.isSet(helpAll)) {
        printHelp(parser, program);
    }
    if (parser.isSet(version)) {
        printAndExit(
            QStringLiteral("%1 %2\n%3")
                .arg(program, QStringLiteral(PICTURELIST_VERSION), QString::fromLatin1(Licence)));
    }
    if (!parser.positionalArguments().isEmpty()) {
        refuse(program, QStringLiteral("Unexpected argument %1.")
                            .arg(quoted(parser.positionalArguments().first())));
    }
    return {program, platformChoice(parser)};
}

PlatformStart::PlatformStart(const Run& run)
    : line_(failureLine(run, "Qt's platform did not start")) {
    underWay = this;
    previous_ = qInstallMessageHandler(&PlatformStart::handle);
}

PlatformStart::~PlatformStart() {
    qInstallMessageHandler(previous_);
    underWay = nullptr;
}

void PlatformStart::handle(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    underWay->previous_(type, context, message);
    if (type == QtFatalMsg) {
        say(underWay->line_);
        // Qt would abort here: it has given up half-way through its own start, and nothing of it
        // can be run down any more, by the exit handlers or otherwise.
        std::_Exit(NoDisplayStatus);
    }
}

void exitForNoScreen(const Run& run) {
    say(failureLine(run, "Qt's platform found no screen"));
    std::exit(NoDisplayStatus);
}

}  // namespace CommandLine
