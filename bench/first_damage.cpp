// Starts a program and reports when its first pixels reach the X server: the first damage to a
// window it creates, as the X DAMAGE extension reports it. Under a window manager the frames the
// manager draws round the window are new windows on the root too; only damage to a window that
// names the program's process (_NET_WM_PID, which Qt sets when it creates a window) counts. The
// program's own report of its first frame comes before the frame has been handed to the server;
// this is what a person would see.
//
//   first_damage PROGRAM [ARGUMENTS...]
//
// Prints "spawn monotonic_ns=N" just before it starts the program and "first-damage
// monotonic_ns=N" when the first damage arrives, both on CLOCK_MONOTONIC; the program's own
// output goes to the same standard output. The program is ended (SIGTERM) a little while after
// its first damage has arrived, long enough for it to print its own report of the frame (on a
// busy machine the damage can come first), or after a minute; first_damage exits with the
// program's exit status, 0 when it ended it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>

#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A window can be gone by the time its damage is asked for; that window never drew anything.
int ignoreErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// The process a window says it belongs to, or 0.
long windowProcess(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<const long*>(data);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "%s: the X server has no DAMAGE extension\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // A program's top-level windows are created as children of the root window; a window manager
    // reparents them into its frames only later.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::printf("spawn monotonic_ns=%lld\n", monotonicNanoseconds());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }

    constexpr long long GraceNanoseconds = 300000000LL;
    const long long started = monotonicNanoseconds();
    long long damagedAt = 0;
    bool damaged = false;
    bool ended = false;
    int status = 0;
    const int connection = ConnectionNumber(display);
    while (true) {
        while (!damaged && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                // Reports once, when the window's damage goes from none to some.
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify &&
                       windowProcess(display,
                                     reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable,
                                     pidAtom) == child) {
                damagedAt = monotonicNanoseconds();
                std::printf("first-damage monotonic_ns=%lld\n", damagedAt);
                std::fflush(stdout);
                damaged = true;
            }
        }
        const long long now = monotonicNanoseconds();
        if (!ended &&
            ((damaged && now - damagedAt > GraceNanoseconds) || now - started > 60000000000LL)) {
            kill(child, SIGTERM);
            ended = true;
        }
        if (waitpid(child, &status, ended ? 0 : WNOHANG) == child) {
            break;
        }
        // Wakes for the next event, or now and then to see whether the program has ended.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval pause{0, 10000};
        select(connection + 1, &readable, nullptr, nullptr, &pause);
    }
    XCloseDisplay(display);
    if (!damaged) {
        std::fprintf(stderr, "%s: %s drew nothing\n", argv[0], argv[1]);
        return 1;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : exitStatus(status);
}
