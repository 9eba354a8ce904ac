// Start-up made cheaper where Qt leaves room for it. Nothing here changes what the program does;
// what each tuning saves is measured in bench/README.md.
#pragma once

#include <thread>

// Readies the heap for start-up: large short-lived blocks are kept in it for the run, to reuse
// pages already faulted in, and the part start-up is known to fill is faulted in with one request.
void ReadyTheHeap();

// Reads the system's font configuration on another core while Qt starts; joined when the thread
// handed back goes.
std::jthread ReadFontConfigurationAside();
