// A start short of memory ends with one line and status 1. Qt is not exception safe and runs
// threads of its own, and the libraries under it (FreeType, fontconfig, libxcb, Qt's Wayland
// buffers) do not recover from a failed allocation: what fails on the way to the first frame is
// said, and ends the program, where it fails.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace StartMemory {

constexpr const char* NoMemoryLine = "Not enough memory to start\n";

// From before Qt starts: an allocation that fails in operator new, a bad_alloc that nothing
// catches, in any thread, and a warning from Qt that a system call ran out of memory end the
// start, until the window has painted its first frame.
void watch();
void stopOnFirstFrame(QWidget& window);
// Ends the watch now, where the window closed before its first frame; the messages held are
// printed as they came.
void end();

// Whether Qt's message says that the system ran out of memory, in the system's own words.
bool saysOutOfMemory(const QString& message);

// Under a memory limit, ends the start where less than neededKiB is left for what comes next.
void requireRoom(std::uint64_t neededKiB, const char* forWhat);

}  // namespace StartMemory
