#include "application/StartMemory.h"

#include "application/MemoryLimit.h"

#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>

namespace StartMemory {

namespace {

[[noreturn]] void sayNoMemoryAndExit() {
    std::fputs(NoMemoryLine, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

[[noreturn]] void endUncaught() {
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::bad_alloc&) {
            sayNoMemoryAndExit();
        } catch (...) {  // NOLINT(bugprone-empty-catch): any other error ends as it always would
        }
    }
    std::abort();
}

// Qt's message handler is a plain function, with no place for state of its own. Qt's messages
// are held until the first frame, so that a start that fails says one line; Qt's threads write
// them too.
QtMessageHandler qtHandler = nullptr;
bool watching = false;
std::mutex heldMutex;
QStringList held;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt warns that a buffer could not be mapped, and then draws into it.
    if (type != QtDebugMsg && type != QtInfoMsg && saysOutOfMemory(message)) {
        std::fprintf(stderr, "Not enough memory to start: %s\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0).left(200)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    {
        const std::lock_guard lock(heldMutex);
        held.append(qFormatLogMessage(type, context, message));
    }
    // Qt ends the program after a fatal message: what it said comes out first.
    if (type == QtFatalMsg) {
        end();
    }
}

}  // namespace

void end() {
    if (!watching) {
        return;
    }
    watching = false;
    std::set_new_handler(nullptr);
    std::set_terminate(nullptr);
    qInstallMessageHandler(qtHandler);
    const std::lock_guard lock(heldMutex);
    for (const QString& line : std::as_const(held)) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    held.clear();
}

namespace {

// Ends the watch once the window has painted: its buffer is mapped before the first paint event,
// and handed to the display server as it ends.
class FirstFrame : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                end();
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void watch() {
    std::set_new_handler(&sayNoMemoryAndExit);
    std::set_terminate(&endUncaught);
    qtHandler = qInstallMessageHandler(&handleMessage);
    watching = true;
    // Qt's X11 platform calls exit when the display connection breaks: the messages held, its
    // reason among them, come out on the way.
    std::atexit(&end);
}

void stopOnFirstFrame(QWidget& window) {
    if (watching) {
        window.installEventFilter(new FirstFrame(&window));
    }
}

bool saysOutOfMemory(const QString& message) {
    // In the words of the locale the message was made in.
    std::array<char, 128> buffer{};
    const char* words = strerror_r(ENOMEM, buffer.data(), buffer.size());
    return message.contains(QString::fromLocal8Bit(words));
}

void requireRoom(std::uint64_t neededKiB, const char* forWhat) {
    const std::optional<MemoryLimit::Room> room = MemoryLimit::tightest();
    if (room && room->leftKiB < neededKiB) {
        std::fprintf(stderr,
                     "Not enough memory to start: %llu KiB is left of the %llu KiB the program may "
                     "use, and %s needs %llu KiB\n",
                     static_cast<unsigned long long>(room->leftKiB),
                     static_cast<unsigned long long>(room->limitKiB), forWhat,
                     static_cast<unsigned long long>(neededKiB));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace StartMemory
