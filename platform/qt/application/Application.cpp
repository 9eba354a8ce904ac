#include "application/Application.h"

#include "application/CommandLine.h"
#include "application/ScreenScale.h"
#include "application/StartMemory.h"
#include "core/QtWorkarounds.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"
#include "shared/HandlerDispatch.h"
#include "widgets/ComboBoxAccessibility.h"
#include "widgets/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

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

}  // namespace

TApplication* const Application = &applicationStorage.application;

namespace {

// What comes after Qt's start takes this much under a memory limit, with room to spare. The screen
// readers' bus connection has a thread of its own, with a stack of 8 MiB, and took 8.7 MiB in all:
// GLib, which makes the thread's event loop, cannot report running out and overflows its stack
// trying. Building and showing the window took from 3 to 7 MiB on X11; on Wayland about 25 MiB,
// where Qt also tries EGL, compiles the compositor's keymap and maps its buffers once the window
// is made.
constexpr std::uint64_t BusConnectionNeedsKiB = std::uint64_t{16} * 1024;
constexpr std::uint64_t WindowNeedsKiB = std::uint64_t{16} * 1024;
constexpr std::uint64_t WaylandWindowNeedsKiB = std::uint64_t{32} * 1024;

}  // namespace

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    Initialize(argc, argv);
}

// Start-up, in order: Qt starts, unless a test has started it already; then the application
// readies what every window needs of it.
void TApplication::Initialize(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        startQt(argc, argv);
    }
    readyForWindows();
}

// Before Qt starts, the command line is answered and Qt's scale settings are bounded; a
// platform that cannot start is said in one line.
void TApplication::startQt(int& argc, char** argv) {
    CommandLine::Run run = CommandLine::answer(argc, argv);
    StartMemory::watch();
    ScreenScale::bound();
    const CommandLine::PlatformStart start(std::move(run));
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    start.requireStarted();
    // What screen readers learn comes over a bus connection with a thread of its own, made the
    // first time anything asks; asked here, a start that cannot make it is said in the line.
    StartMemory::requireRoom(BusConnectionNeedsKiB, "the screen readers' connection");
    QAccessible::isActive();
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURELIST_VERSION));
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    StartMemory::requireRoom(wayland ? WaylandWindowNeedsKiB : WindowNeedsKiB, "the window");
}

void TApplication::readyForWindows() {
    SetHandlerErrorReporter([this](const String& message) { HandleException(message); });
    // Window managers and docks match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("picturelist"));
    QAccessible::installFactory(FormAccessibility);
    QAccessible::installFactory(ImageAccessibility);
    if constexpr (Qt64::OwnComboBoxAccessibility) {
        QAccessible::installFactory(ComboBoxAccessibility);
    }
    InstallFontSubstitutes();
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

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
        // Closing the main window ends the program.
        QObject::connect(mainForm_, &TForm::closed, qApp, [this] { Terminate(); });
    }
    forms_.push_back(std::move(form));
}

namespace {

// Qt's Wayland platform now and then hangs for good in closing its display connection: the main
// thread waits for Qt's event thread to stop, and that thread waits in libwayland for a read that
// will never come. A person meets it: on Qt 6.4 under weston, closing the window with the close
// button left the process hanging, its window gone, in 2 of 90 closes. Programs that quit just
// after they started hang the same way, on Qt 6.8 too.
// A tear-down that outlasts the deadline ends the program with the status it was ending with.
class TearDownDeadline {
public:
    explicit TearDownDeadline(int status) {
        // Short of memory there may be no thread to spare for the watch: Qt is torn down unwatched.
        try {
            watch_ = std::jthread([status](const std::stop_token& done) {
                std::mutex mutex;
                std::condition_variable_any finished;
                std::unique_lock lock(mutex);
                finished.wait_for(lock, done, Limit, [] { return false; });
                if (!done.stop_requested()) {
                    std::fflush(nullptr);
                    std::_Exit(status);
                }
            });
        } catch (const std::system_error&) {
        }
    }

private:
    static constexpr std::chrono::seconds Limit{2};
    std::jthread watch_;
};

}  // namespace

int TApplication::Run() {
    int status = 0;
    if (mainForm_ != nullptr) {
        StartMemory::stopOnFirstFrame(*mainForm_);
        mainForm_->Show();
        status = QApplication::exec();
        StartMemory::end();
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

void TApplication::HandleException(const String& text) {
    const QString message = ToQString(text);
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
    // Where memory ran out there is none for a box either: the line alone is said, and it is
    // written without making anything first.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        std::fputs(StartMemory::NoMemoryLine, stderr);
        return;
    }
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (QCoreApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
    }
}
