#include "application/Application.h"

#include "application/CommandLine.h"
#include "application/ScreenScale.h"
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
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

TApplication application;

}  // namespace

TApplication* const Application = &application;

namespace {

// Readies what every window needs of the application, once Qt runs.
void readyForWindows(TApplication& application);

}  // namespace

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {}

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
        impl_->startQt(argc, argv);
    }
    readyForWindows(*this);
}

// Before Qt starts, the command line is answered and Qt's scale settings are bounded; a
// platform that cannot start is said in one line.
void TApplication::Impl::startQt(int& argc, char** argv) {
    const CommandLine::Run run = CommandLine::answer(argc, argv);
    ScreenScale::bound();
    {
        const CommandLine::PlatformStart start(run);
        qtApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    if (QGuiApplication::primaryScreen() == nullptr) {
        qtApplication_.reset();
        CommandLine::exitForNoScreen(run);
    }
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURELIST_VERSION));
}

namespace {

constexpr uint FillWorkerStack = 256 * 1024;

void readyForWindows(TApplication& application) {
    // Qt's raster engine hands the larger fills to the global thread pool and waits for them; a
    // worker the system cannot make, as with little address space, is waited for forever. One
    // worker, made at the first such fill and kept, serves every one; a fill needs little stack.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->setStackSize(FillWorkerStack);
    SetHandlerErrorReporter(
        [&application](const String& message) { application.HandleException(message); });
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

}  // namespace

void TApplication::load(TForm& form, const TPublication& published) {
    LoadForm(form, published);
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (impl_->mainForm_ == nullptr) {
        impl_->mainForm_ = form.get();
        // Closing the main window ends the program.
        QObject::connect(&impl_->mainForm_->impl().widget(), &FormWidget::closed, qApp,
                         [this] { Terminate(); });
    }
    impl_->forms_.push_back(std::move(form));
}

int TApplication::Run() {
    // While the loop runs, Qt and the windows are held in its frame, as a Qt program's main holds
    // its application object and windows. Where Qt's X11 platform ends the program with exit()
    // from inside the loop (its display connection broke), no frame is unwound: the exit handlers
    // run Qt down without them, as for any Qt program. Every other way out ends them here, in
    // order, once the loop is over.
    const std::unique_ptr<QApplication> qt = std::move(impl_->qtApplication_);
    std::vector<std::unique_ptr<TForm>> forms = std::move(impl_->forms_);
    int status = 0;
    if (impl_->mainForm_ != nullptr) {
        impl_->mainForm_->Show();
        status = QApplication::exec();
        impl_->mainForm_ = nullptr;
    }
    forms.clear();
    // Qt's Wayland platform now and then hangs for good in closing its display connection: its
    // event thread waits in libwayland for a read that never comes, and the main thread waits for
    // it (2 closes in 90 on Qt 6.4 under weston; on Qt 6.8 too). The windows are gone by now and
    // the compositor reclaims the connection, so the program ends here without running Qt down.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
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
    if (impl_->errorBoxOpen_ || QCoreApplication::instance() == nullptr ||
        message == QLatin1String(shared::OutOfMemory)) {
        return;
    }
    impl_->errorBoxOpen_ = true;
    // The box runs a message loop of its own, which must not start inside a paint or a show.
    QTimer::singleShot(0, qApp, [this, message] {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              message);
        impl_->errorBoxOpen_ = false;
    });
}

void TApplication::ShowException(const std::exception& error) {
    // Where memory ran out there is none for a box either: the line alone is said, and it is
    // written without making anything first.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        std::fputs("Not enough memory to start\n", stderr);
    } else {
        const QString message = QString::fromUtf8(error.what());
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        if (QCoreApplication::instance() != nullptr) {
            QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
        }
    }
    // The error ends start-up: the windows and Qt are ended now, in order, and not left to the
    // exit handlers, which run Qt's own globals down first.
    impl_->mainForm_ = nullptr;
    impl_->forms_.clear();
    impl_->qtApplication_.reset();
}

String TApplication::Title() const {
    return ToString(QCoreApplication::applicationName());
}
