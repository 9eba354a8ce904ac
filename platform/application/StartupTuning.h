// Start-up made cheaper where Qt leaves room for it. Nothing here changes what the program does;
// what each tuning saves is measured in bench/README.md.
#pragma once

#include <thread>

// Start-up frees and makes again large short-lived blocks; kept in the heap for the run, they reuse
// pages already faulted in.
void KeepLargeBlocksInTheHeap();

// Faults in, with one request, the part of the heap that start-up is known to fill. Called after
// KeepLargeBlocksInTheHeap, which keeps the pages in the heap.
void ReadyTheHeap();

// Reads the system's font configuration on another core while Qt starts; joined when the thread
// handed back goes.
std::jthread ReadFontConfigurationAside();
