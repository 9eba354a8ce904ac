#include "application/StartupTuning.h"

#include "core/PageFaults.h"

#include <malloc.h>

#include <cstdlib>

#include <fontconfig/fontconfig.h>

namespace {

constexpr std::size_t LargeBlock = std::size_t{2} * 1024 * 1024;
// The heap's first part, made ready at once. The main thread's heap holds about 1.3 MiB by the
// first frame, so none of this is memory the program would not have used.
constexpr std::size_t ReadyHeap = std::size_t{1216} * 1024;

}  // namespace

// Qt copies a face's whole table of embedded bitmaps each time it makes a font engine, only to see
// whether there is one. glibc maps each such block afresh and unmaps it when it is freed, so every
// page of the next one faults in anew; kept in the heap, the next block reuses the pages. The heap
// keeps up to twice that free at its top, so that the part readied below is not given back.
//
// The heap grows a page at a time as start-up fills it, a page fault each. Its first part is
// readied in one go instead; the block goes straight back to the heap, which keeps the pages.
void ReadyTheHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * LargeBlock);
    void* block = std::malloc(ReadyHeap);
    if (block == nullptr) {
        return;
    }
    FaultInAtOnce(block, ReadyHeap);
    std::free(block);
#endif
}

// Qt reads the font configuration on the main thread, only when the first text is laid out. Read
// on a second core while Qt connects to the window system, it is ready when Qt gets to it;
// fontconfig lets two threads start it at once.
std::jthread ReadFontConfigurationAside() {
    return std::jthread([] { FcInit(); });
}
