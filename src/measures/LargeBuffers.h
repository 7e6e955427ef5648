#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Large buffers (a measurement file's bytes, its columns, the curves' points) are written once and
// read over and over. On Linux they ask for transparent huge pages: a page fault every 2 MB instead
// of every 4 kB, and far fewer TLB misses on each pass. The advice must come before the memory is
// first written; elsewhere, and under 2 MB, nothing is done.
void AdviseLargeBuffer(void *data, std::size_t bytes);

// Room for `bytes`, left unwritten. From 1 MB on Linux, the room is a mapping of its own aligned
// on huge pages, its size rounded up to 2 MB: a buffer that merely contains huge pages has up
// to 4 MB at its ends in 4 kB pages, each of which costs a page fault of its own, and a table's
// columns are many such buffers. Only the huge pages the request fills whole are advised. A failed
// allocation throws std::bad_alloc. The room is given back by FreeLargeRoom with the same size.
void *AllocateLargeRoom(std::size_t bytes);
void FreeLargeRoom(void *room, std::size_t bytes) noexcept;

// Room for `n` values of a trivial type, left unwritten, held as long as the pointer or a copy.
template <typename T>
std::shared_ptr<T[]> LargeArray(std::size_t n)
{
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    const std::size_t bytes = n * sizeof(T);
    return std::shared_ptr<T[]>(static_cast<T *>(AllocateLargeRoom(bytes)),
                                [bytes](T *room) { FreeLargeRoom(room, bytes); });
}

// The allocator of vectors that may grow large (a curve's points, its order of lines).
template <typename T>
struct LargeRoomAllocator {
    using value_type = T;
    LargeRoomAllocator() = default;
    template <typename U>
    LargeRoomAllocator(const LargeRoomAllocator<U> &) noexcept // NOLINT(google-explicit-constructor)
    {
    }
    T *allocate(std::size_t n) { return static_cast<T *>(AllocateLargeRoom(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { FreeLargeRoom(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeRoomAllocator<U> &) const noexcept
    {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeRoomAllocator<T>>;

// Reserves room for `n` elements of a vector whose type its users fix, and gives that room the
// advice above (a LargeVector's room is whole huge pages).
template <typename T>
void ReserveLarge(std::vector<T> &v, std::size_t n)
{
    v.reserve(n);
    AdviseLargeBuffer(v.data(), v.capacity() * sizeof(T));
}
