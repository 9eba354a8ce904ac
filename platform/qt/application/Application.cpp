#include "application/Application.h"

#include "application/CommandLine.h"
#include "core/Dispatch.h"
#include "core/QtWorkarounds.h"
#include "graphics/Fonts.h"
#include "graphics/Pictures.h"
#include "widgets/ComboBoxAccessibility.h"
#include "widgets/Controls.h"
#include "widgets/DropDownList.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

TApplication* const Application = &applicationStorage.application;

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

// The command line is answered before Qt starts; a platform that cannot start is said in one line.
void TApplication::startQt(int& argc, char** argv) {
    CommandLine::answer(argc, argv);
    qInstallMessageHandler(CommandLine::platformStartMessages);
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(nullptr);
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURELIST_VERSION));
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

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
        // Closing the main window ends the program.
        QObject::connect(mainForm_, &TForm::closed, qApp, [this] { Terminate(); });
    }
    forms_.push_back(std::move(form));
}

namespace {

// Qt's Wayland platform now and then hangs for good in closing its display connection when the
// program ends just after it started: one of its event threads waits for a read that another one,
// already stopped, will never make. Seen on Qt 6.4 in about 4 runs of 100 that quit at the first
// frame, and on Qt 6.8 too (a plain Qt window, once in 20).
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

}  // namespace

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
