/*
 * Trims a block to its whole pages and has the kernel populate them in one call.
 */
#include "core/PageFaults.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void FaultInAtOnce(void* begin, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t intoPage = reinterpret_cast<std::uintptr_t>(begin) % page;
    // madvise needs a page-aligned start: 16 bytes into a 4096-byte page, 4080 are skipped.
    const std::size_t skip = intoPage == 0 ? 0 : page - intoPage;
    if (size <= skip) {
        return;
    }
    madvise(static_cast<char*>(begin) + skip, (size - skip) / page * page, MADV_POPULATE_WRITE);
#else
    static_cast<void>(begin);
    static_cast<void>(size);
#endif
}
