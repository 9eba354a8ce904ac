#include "application/StartupTuning.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

namespace {

constexpr std::size_t LargeBlock = 2 * 1024 * 1024;
// The heap's first part, made ready at once. The main thread's heap holds about 1.3 MiB by the
// first frame, so none of this is memory the program would not have used.
constexpr std::size_t ReadyHeap = 1216 * 1024;

}  // namespace

// Qt copies a face's whole table of embedded bitmaps each time it makes a font engine, only to see
// whether there is one. glibc maps each such block afresh and unmaps it when it is freed, so every
// page of the next one faults in anew; kept in the heap, the next block reuses the pages. The heap
// keeps up to twice that free at its top, so that what ReadyTheHeap readies is not given back.
void KeepLargeBlocksInTheHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * LargeBlock);
#endif
}

// Each page the heap grows by costs a page fault when first written, and on a virtual machine a
// fault is dear (15 us on the machines of bench/README.md). One request to the kernel readies the
// heap's first part in one go; its block goes straight back to the heap, which keeps the pages.
// Kernels before Linux 5.14 do not know the request and leave the pages to fault in as before.
void ReadyTheHeap() {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    void* block = std::malloc(ReadyHeap);
    if (block == nullptr) {
        return;
    }
    // The request takes whole pages: those that lie wholly inside the block.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* const bytes = static_cast<char*>(block);
    const std::size_t intoPage = reinterpret_cast<std::uintptr_t>(bytes) % page;
    const std::size_t skip = intoPage == 0 ? 0 : page - intoPage;
    madvise(bytes + skip, (ReadyHeap - skip) / page * page, MADV_POPULATE_WRITE);
    std::free(block);
#endif
}

// Qt reads the font configuration on the main thread, only when the first text is laid out. Read
// on a second core while Qt connects to the window system, it is ready when Qt gets to it;
// fontconfig lets two threads start it at once.
std::jthread ReadFontConfigurationAside() {
    return std::jthread([] { FcInit(); });
}
