#include "Application.h"

#include "ComboBox.h"
#include "Dispatch.h"
#include "DropDownList.h"
#include "Fonts.h"
#include "Pictures.h"
#include "QtWorkarounds.h"
#include "StartupTuning.h"
#include "WaylandBuffers.h"

#include <QAccessible>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {

// The application object is never destroyed. The exit handlers run it down in no order of ours:
// after main has returned when start-up failed, or in the middle of the message loop when Qt ends
// the program itself (its X11 plugin calls exit when the display connection breaks). Qt is half
// torn down by then, and destroying the windows there crashes. Run destroys them, and Qt, in
// order on the way out; what is left at exit is left to the system.
union ApplicationStorage {
    ApplicationStorage() : application() {}
    ~ApplicationStorage() {}  // NOLINT(modernize-use-equals-default): must not destroy the member
    ApplicationStorage(const ApplicationStorage&) = delete;
    ApplicationStorage& operator=(const ApplicationStorage&) = delete;

    TApplication application;
} applicationStorage;

// Qt's Wayland platform (6.4) now and then hangs for good in closing its display connection when
// the program ends just after it started: one of its event threads waits for a read that another
// one, already stopped, will never make. Seen in about 4 runs of 100 that quit at the first frame.
// A tear-down that outlasts the deadline ends the program with the status it was ending with.
class TearDownDeadline {
public:
    explicit TearDownDeadline(int status)
        : watch_([status](const std::stop_token& done) {
            std::mutex mutex;
            std::condition_variable_any finished;
            std::unique_lock lock(mutex);
            finished.wait_for(lock, done, Limit, [] { return false; });
            if (!done.stop_requested()) {
                std::fflush(nullptr);
                std::_Exit(status);
            }
        }) {}

private:
    static constexpr std::chrono::seconds Limit{2};
    std::jthread watch_;
};

// --help and --version are answered with no display, as for any command-line program.
bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TApplication* const Application = &applicationStorage.application;

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    Initialize(argc, argv);
}

void TApplication::Initialize(int& argc, char** argv) {
    bool waylandBuffers = false;
    if (QCoreApplication::instance() == nullptr) {
        KeepLargeBlocksInTheHeap();
        waylandBuffers = WaylandBuffers::prepare();
        // Joined before any window exists.
        const std::jthread fontConfiguration = ReadFontConfigurationAside();
        if (asksForHelpOrVersion(argc, argv)) {
            // Answered without a display: a core application is enough, and the program ends.
            const QCoreApplication core(argc, argv);
            readCommandLine();
        }
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
        readCommandLine();
    }
    WaylandBuffers::settle(waylandBuffers);
    SetHandlerErrorReporter([this](const String& message) { HandleException(message); });
    // Window managers and docks match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("picturelist"));
    QAccessible::installFactory(FormAccessibility);
    if constexpr (Qt64::OwnComboBoxAccessibility) {
        QAccessible::installFactory(ComboBoxAccessibility);
    }
    InstallFontSubstitutes();
    UseDropDownListStyle();
    // The icon is a PNG, which Qt reads itself; an .ico would load image plugins at start-up.
    // Nothing in the first frame needs it: it is read once the message loop runs, which on a
    // window system is while the window waits to be exposed.
    QTimer::singleShot(0, qApp, [] {
        const QString icon = QStringLiteral(":/icons/mainicon.png");
        if (QFile::exists(icon)) {
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(icon))));
        }
    });
}

// Qt has taken its own options (-platform, -style, -reverse, -qwindowgeometry...); what is left
// is the program's: --help and --version, as every Qt program has them, and nothing else.
void TApplication::readCommandLine() {
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURELIST_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const bool understood = parser.parse(QCoreApplication::arguments());
    if (understood && parser.isSet(QStringLiteral("help-all"))) {
        parser.showHelp(0);  // Qt's own options as well; ends the program
    }
    if (understood && parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (understood && parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    QString error = parser.errorText();
    if (understood && !parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s Try '%s --help'.\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(error),
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(CommandLineError);
    }
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
        // Closing the main window ends the program.
        QObject::connect(mainForm_, &TForm::closed, qApp, [this] { Terminate(); });
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    int status = 0;
    if (mainForm_ != nullptr) {
        mainForm_->Show();
        status = QApplication::exec();
    }
    mainForm_ = nullptr;
    forms_.clear();
    {
        const TearDownDeadline deadline(status);
        qtApplication_.reset();
    }
    return status;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::HandleException(const String& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // Only one error box is open at a time; errors raised while it is open go to standard error.
    if (errorBoxOpen_ || QCoreApplication::instance() == nullptr) {
        return;
    }
    errorBoxOpen_ = true;
    // The box runs a message loop of its own, which must not start inside a paint or a show.
    QTimer::singleShot(0, qApp, [this, message] {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              message);
        errorBoxOpen_ = false;
    });
}

void TApplication::ShowException(const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (QCoreApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
    }
}
