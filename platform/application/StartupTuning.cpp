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

namespace {

// What FcInit reads, less one thing: after the configuration it also parses every file in
// fontconfig's folder of optional configuration snippets, only so that a tool can list them, and
// that is a third of its start. The rules and the fonts are the same. Where fontconfig would fall
// back on a configuration of its own (none found, or one without a cache folder), FcInit does it.
void readFontConfiguration() {
    FcConfig* const config = FcConfigCreate();
    if (config == nullptr) {
        FcInit();
        return;
    }
    if (FcConfigParseAndLoad(config, nullptr, FcTrue)) {
        FcStrList* const cacheFolders = FcConfigGetCacheDirs(config);
        const bool cached = cacheFolders != nullptr && FcStrListNext(cacheFolders) != nullptr;
        if (cacheFolders != nullptr) {
            FcStrListDone(cacheFolders);
        }
        // The reference made here is kept: it lives as long as the program in any case, and some
        // versions of fontconfig take one of their own for the current configuration while
        // others take this one.
        if (cached && FcConfigBuildFonts(config) && FcConfigSetCurrent(config)) {
            return;
        }
    }
    FcConfigDestroy(config);
    FcInit();
}

}  // namespace

// Qt reads the font configuration on the main thread, only when the first text is laid out. Read
// on a second core while Qt connects to the window system, it is ready when Qt gets to it;
// fontconfig lets two threads start it at once.
std::jthread ReadFontConfigurationAside() {
    return std::jthread(readFontConfiguration);
}
