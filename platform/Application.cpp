#include "Application.h"

#include "ComboBoxAccessibility.h"
#include "Dispatch.h"
#include "WaylandBuffers.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <thread>

#include <malloc.h>

#include <fontconfig/fontconfig.h>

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

// Qt's default style opens a list that cannot be edited as a menu over the field, showing every
// entry at once. A drop-down list opens below its field and scrolls past its row limit.
class DropDownListStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Window definitions name the faces of the system they were made on. Qt looks for the first
// installed face of each list when the named one is missing.
void installFontSubstitutes() {
    QFont::insertSubstitutions(
        SystemChineseFace,
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL SungtiL GB"),
         QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
         QStringLiteral("Droid Sans Fallback")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
         QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")});
}

// Start-up makes short-lived blocks of a few hundred KiB: Qt copies a face's whole table of
// embedded bitmaps each time it makes a font engine, only to see whether there is one. glibc maps
// each such block afresh and unmaps it when it is freed, so every page of the next one faults in
// anew (about a hundred for the Song face); kept in the heap, the next block reuses the pages.
void keepLargeBlocksInTheHeap() {
#ifdef __GLIBC__
    constexpr int LargeBlock = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, LargeBlock);
#endif
}

// Screen readers take only a frame for a top-level window, the one they announce by its title;
// Qt presents a form, being a plain widget, as a filler.
QAccessibleInterface* formAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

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

}  // namespace

TApplication* const Application = &applicationStorage.application;

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    bool waylandBuffers = false;
    if (QCoreApplication::instance() == nullptr) {
        keepLargeBlocksInTheHeap();
        waylandBuffers = WaylandBuffers::prepare();
        // Qt reads the system's font configuration (about 10 ms) only when the first text is
        // laid out. A second core reads it while Qt connects to the window system, so Qt finds
        // it ready; fontconfig lets two threads start it at once, and this one is joined before
        // any window exists.
        const std::jthread fontConfiguration([] { FcInit(); });
        // The program takes no arguments; Qt is told only the program's name.
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    WaylandBuffers::settle(waylandBuffers);
    SetHandlerErrorReporter([this](const String& message) { HandleException(message); });
    // Window managers and docks match the window to the program's desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("picturelist"));
    QAccessible::installFactory(formAccessibility);
    QAccessible::installFactory(ComboBoxAccessibility);
    installFontSubstitutes();
    QApplication::setStyle(new DropDownListStyle);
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
        QObject::connect(mainForm_, &TForm::closed, [this] { Terminate(); });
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
