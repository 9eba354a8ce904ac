// Memory made ready in one request to the kernel. A page of memory costs a page fault when it
// is first written, and on a virtual machine a fault is dear (about 15 us on the machines of
// bench/README.md, a fraction of that on bare metal); where a block is known to be written
// whole, one request does the work of a fault a page.
#pragma once

#include <cstddef>

// Faults in the whole pages within [begin, begin + size) for writing. Kernels before Linux 5.14
// do not know the request and leave the pages to fault in as they are written.
void FaultInAtOnce(void* begin, std::size_t size);
