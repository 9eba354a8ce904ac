#include "application/StartupTuning.h"

#include <malloc.h>

#include <fontconfig/fontconfig.h>

// Qt copies a face's whole table of embedded bitmaps each time it makes a font engine, only to see
// whether there is one. glibc maps each such block afresh and unmaps it when it is freed, so every
// page of the next one faults in anew; kept in the heap, the next block reuses the pages.
void KeepLargeBlocksInTheHeap() {
#ifdef __GLIBC__
    constexpr int LargeBlock = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, LargeBlock);
#endif
}

// Qt reads the font configuration on the main thread, only when the first text is laid out. Read
// on a second core while Qt connects to the window system, it is ready when Qt gets to it;
// fontconfig lets two threads start it at once.
std::jthread ReadFontConfigurationAside() {
    return std::jthread([] { FcInit(); });
}
