#include "LargeBuffers.h"

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#if defined(MADV_HUGEPAGE) && __GLIBC_PREREQ(2, 33) // mallinfo2()
#define VRO_HUGE_PAGE_HEAP 1
#endif
#endif

namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
// Rooms from this size on are whole huge pages: one page fault instead of 256 to 512 (each of
// which costs about as much as a whole huge page on virtual machines), for at most 1 MB unused.
constexpr std::size_t kHugePageRoom = kHugePage / 2;
#if defined(VRO_HUGE_PAGE_HEAP)
// The part of the heap's reserve below its first huge page, held for the life of the process.
void *volatile g_reserveHead = nullptr;
#endif

} // namespace

void AdviseLargeBuffer(void *data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    // Only whole huge pages inside the buffer; a refusal (no THP in this kernel) changes nothing.
    if (data && last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void *AllocateLargeRoom(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePageRoom) {
        const std::size_t size = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        // A mapping one huge page larger, cut down to its aligned part.
        void *mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
        if (aligned > begin)
            munmap(mapped, aligned - begin);
        if (const std::uintptr_t after = begin + kHugePage - aligned)
            munmap(reinterpret_cast<void *>(aligned + size), after);
        void *room = reinterpret_cast<void *>(aligned);
        madvise(room, size, MADV_HUGEPAGE);
        return room;
    }
#endif
    return ::operator new(bytes);
}

void FreeLargeRoom(void *room, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePageRoom) {
        munmap(room, (bytes + kHugePage - 1) & ~(kHugePage - 1));
        return;
    }
#endif
    ::operator delete(room);
}

void ReserveHugePageHeap(std::size_t bytes)
{
#if defined(VRO_HUGE_PAGE_HEAP)
    // Fixed thresholds (the dynamic ones would move them): up to 4 MB from the heap, and the heap
    // keeps up to twice the reserve free at its top instead of giving it back.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
    // One growth of `bytes`, forced by a request just larger than the free top of the heap;
    // 128 kB is the usual padding of later growths.
    const auto *before = static_cast<const char *>(sbrk(0));
    mallopt(M_TOP_PAD, int(bytes));
    void *volatile grow = malloc(mallinfo2().keepcost + 1);
    free(grow);
    mallopt(M_TOP_PAD, 128 * 1024);
    const auto *end = static_cast<const char *>(sbrk(0));
    // Another allocator (a sanitizer's) or a heap that could not grow in place: nothing more.
    if (end - before < std::ptrdiff_t(bytes))
        return;
    // The free top starts inside a 4 kB-paged huge-page frame: a block that is never written
    // takes the rest of that frame, so that the next buffers start in the huge-paged part. With
    // the 16-byte block header of 64-bit glibc, `gap - 32` bytes take a block of `gap - 16` and
    // the next block's data starts on the boundary.
    const auto top = reinterpret_cast<std::uintptr_t>(end - mallinfo2().keepcost);
    const std::uintptr_t first = (top + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(kHugePage - 1);
    if (last < first + kHugePage)
        return;
    if (first - top > 64)
        g_reserveHead = malloc(first - top - 32);
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)bytes;
#endif
}
