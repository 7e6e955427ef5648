#pragma once

#include <cstddef>
#include <vector>

// Large buffers (a measurement file's bytes, its columns, the curves' points) are written once and
// read over and over. On Linux they ask for transparent huge pages: a page fault every 2 MB instead
// of every 4 kB, and far fewer TLB misses on each pass (reading a million-line file and scanning
// its lines takes about a third of the time). The advice must come before the memory is first
// written; elsewhere, and under 2 MB, nothing is done.
void AdviseLargeBuffer(void *data, std::size_t bytes);

// For a short process that draws a window and its picture (vro-cli's chart command):
// the heap grows once by `bytes` of address space whose pages are huge pages, and buffers up to
// 4 MB (a window's backing store, the layers of a plot, a grabbed picture) come from the heap
// instead of a mapping of their own. A page is paid for when it is first written, and on virtual
// machines each 4 kB page costs about as much as a whole huge page: a drawing of an 872 x 612
// window writes some 5 MB of such buffers. Call it at the start of main(), before the
// application object. Only on Linux with the GNU C library; elsewhere nothing is done.
void ReserveHugePageHeap(std::size_t bytes);

// Reserves room for `n` elements and gives that room the advice above.
template <typename T>
void ReserveLarge(std::vector<T> &v, std::size_t n)
{
    v.reserve(n);
    AdviseLargeBuffer(v.data(), v.capacity() * sizeof(T));
}
