// Start-up made cheaper where Qt leaves room for it. Nothing here changes what the program does.
#pragma once

#include <thread>

// Start-up makes short-lived blocks of a few hundred KiB; they are kept in the heap for the run.
void KeepLargeBlocksInTheHeap();

// Reads the system's font configuration on another core while Qt starts; joined when the thread
// handed back goes.
std::jthread ReadFontConfigurationAside();
