#include "LargeBuffers.h"

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
// Rooms from this size on are whole huge pages: one page fault instead of 256 to 512, for at most
// 1 MB unused.
constexpr std::size_t kHugePageRoom = kHugePage / 2;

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
        // Huge pages where the request fills them; its last part, less than one, in small pages: a
        // huge page there would make resident up to 2 MB that nothing writes (a column of 2^19
        // records and its header entry would take 6 MB instead of 4, a two-byte one 2 MB instead
        // of 1), for a few hundred page faults at most.
        if (const std::size_t whole = bytes & ~(kHugePage - 1))
            madvise(room, whole, MADV_HUGEPAGE);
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
