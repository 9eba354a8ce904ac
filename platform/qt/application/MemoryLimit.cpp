/*
 * Finds which of the process's soft limits on address space and data leaves the least room, by
 * setting each against one reading of the kernel's own count.
 */
#include "application/MemoryLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace MemoryLimit {

namespace {

struct Use {
    std::uint64_t addressSpaceKiB = 0;
    std::uint64_t dataKiB = 0;
};

// The first and sixth fields of /proc/self/statm, in pages: all of the address space, and the
// data segment with the stack.
Use currentUse() {
    Use use;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // Where the file can't be opened or parsed, both figures stay zero, and the whole limit then
    // counts as left.
    if (statm == nullptr) {
        return use;
    }
    std::array<unsigned long long, 6> pages{};
    const bool read = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &pages[0], &pages[1],
                                  &pages[2], &pages[3], &pages[4], &pages[5]) == 6;
    std::fclose(statm);
    if (read) {
        // With 4096-byte pages this is 4, so 25000 pages make 100000 KiB.
        const auto pageKiB = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) / 1024;
        use.addressSpaceKiB = pages[0] * pageKiB;
        use.dataKiB = pages[5] * pageKiB;
    }
    return use;
}

}  // namespace

std::optional<Room> tightest() {
    std::optional<Room> tightest;
    std::optional<Use> use;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
            continue;
        }
        // Read once, and only when a limit exists.
        if (!use) {
            use = currentUse();
        }
        const std::uint64_t limitKiB = limit.rlim_cur / 1024;
        const std::uint64_t used = resource == RLIMIT_AS ? use->addressSpaceKiB : use->dataKiB;
        // A limit can lie below present use; unsigned subtraction would wrap to a huge figure, so
        // 1000 against 1200 gives 0.
        const Room room{limitKiB, limitKiB > used ? limitKiB - used : 0};
        // On a tie the address space stays.
        if (!tightest || room.leftKiB < tightest->leftKiB) {
            tightest = room;
        }
    }
    return tightest;
}

}  // namespace MemoryLimit
