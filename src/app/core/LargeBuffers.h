#pragma once

#include <cstddef>
#include <vector>

// Large buffers (a measurement file's bytes, its columns, the curves' points) are written once and
// read over and over. On Linux they ask for transparent huge pages: a page fault every 2 MB instead
// of every 4 kB, and far fewer TLB misses on each pass (reading a million-line file and scanning
// its lines takes about a third of the time). The advice must come before the memory is first
// written; elsewhere, and under 2 MB, nothing is done.
void AdviseLargeBuffer(void *data, std::size_t bytes);

// Reserves room for `n` elements and gives that room the advice above.
template <typename T>
void ReserveLarge(std::vector<T> &v, std::size_t n)
{
    v.reserve(n);
    AdviseLargeBuffer(v.data(), v.capacity() * sizeof(T));
}
