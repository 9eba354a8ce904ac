// Shared by the start-up benchmarks: ends the program once its window has been painted for the
// first time, after reporting when that was, how much memory the process needed up to then and
// how many page faults it took to get there.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

class FirstFrameProbe final : public QObject {
public:
    // Owned by the window it watches.
    explicit FirstFrameProbe(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // The window's paint event comes before its children are painted and the frame is
            // handed to the window system; a zero timer fires only once all of that is done.
            QTimer::singleShot(0, this, &FirstFrameProbe::report);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The driver reads the clock just before it starts the process; CLOCK_MONOTONIC is the same
    // clock for every process on the machine, so the difference is the start-up time.
    static void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds =
            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        std::printf(
            "first-frame monotonic_ns=%lld vmhwm_kib=%ld rssanon_kib=%ld "
            "private_dirty_kib=%ld page_faults=%ld\n",
            nanoseconds, fieldKib("/proc/self/status", "VmHWM:"),
            fieldKib("/proc/self/status", "RssAnon:"),
            fieldKib("/proc/self/smaps_rollup", "Private_Dirty:"), pageFaults());
        std::fflush(stdout);
        // Ending here would hold back what the program has not yet sent to the window system
        // until its tear-down is over; whoever watches the window system ends it instead.
        if (std::getenv("FIRST_FRAME_KEEP_RUNNING") == nullptr) {
            QCoreApplication::quit();
        }
    }

    // A line of a /proc file in KiB. In status, VmHWM is the peak resident memory so far and
    // RssAnon the part of today's that no file backs (heap, stacks, the program's own copies); in
    // smaps_rollup, Private_Dirty is what the process alone has written: memory no other process
    // shares and the kernel cannot drop.
    static long fieldKib(const char* file, const std::string& field) {
        std::ifstream status(file);
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0) {
                return std::stol(line.substr(field.size()));
            }
        }
        return -1;
    }

    // Minor and major page faults so far, fields 10 and 12 of /proc/self/stat. The command name
    // (field 2) is in parentheses and may hold spaces, so counting starts after its ')'.
    static long pageFaults() {
        std::ifstream stat("/proc/self/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long faults = 0;
        for (int number = 3; number <= 12 && fields >> field; ++number) {
            if (number == 10 || number == 12) {
                faults += std::stol(field);
            }
        }
        return faults;
    }

    bool painted_ = false;
};
