#include "LargeBuffers.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Whether the mapping that holds [data, data + bytes) asks for huge pages ("hg" among the
// VmFlags of /proc/self/smaps).
bool InHugePagedMapping(const void *data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Read whole: a /proc file tells no size, and atEnd() holds from the start.
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        unsigned long long low = 0, high = 0;
        if (std::sscanf(line.constData(), "%llx-%llx ", &low, &high) == 2)
            inside = begin >= low && begin + bytes <= high;
        else if (inside && line.startsWith("VmFlags:"))
            return line.contains(" hg");
    }
    return false;
}

// Run in a process of its own: the reserve sets the allocator of the whole process, and the
// heap of a process that already ran other tests may hand out blocks it freed earlier.
void ReserveThenAllocatePictureBuffers()
{
    ReserveHugePageHeap(32 * 1024 * 1024);
    // A plot layer of an 872 x 612 window, then a grab of the whole window.
    const std::size_t sizes[] = {872 * 118 * 4, 872 * 612 * 4};
    for (std::size_t bytes : sizes) {
        void *buffer = std::malloc(bytes);
        if (!InHugePagedMapping(buffer, bytes)) {
            std::fprintf(stderr, "a buffer of %zu bytes is not in huge-paged memory\n", bytes);
            std::exit(1);
        }
    }
    std::exit(0);
}

TEST(ReserveHugePageHeap, PictureBuffersComeFromHugePagedMemory)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the reserve is made with the GNU C library's own allocator";
#elif !__GLIBC_PREREQ(2, 33)
    GTEST_SKIP() << "the reserve needs mallinfo2()";
#endif
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReserveThenAllocatePictureBuffers(), ::testing::ExitedWithCode(0), "");
}

// A room of whole huge pages: any 4 kB page at either end would cost a page fault of its own.
TEST(LargeRoom, LargeRoomIsWholeHugePagesAndSmallRoomPlainMemory)
{
    constexpr std::size_t kHuge = 2 * 1024 * 1024;
    // From 1 MB (a two-byte column of a million lines is just under 2 MB).
    for (const std::size_t bytes : {kHuge / 2, kHuge - 8, kHuge, 3 * kHuge + 40, 5 * kHuge - 8}) {
        LargeVector<double> values;
        values.reserve(bytes / sizeof(double));
        const auto begin = reinterpret_cast<std::uintptr_t>(values.data());
        // Every value stays where it was written, up to the last of the room.
        values.resize(values.capacity());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = double(i);
        EXPECT_EQ(values.back(), double(values.size() - 1));
#if defined(__linux__)
        EXPECT_EQ(begin % kHuge, 0u) << bytes;
        const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        if (QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            EXPECT_TRUE(InHugePagedMapping(values.data(), rounded)) << bytes;
#else
        (void)begin;
#endif
    }
    // Under 1 MB: the usual allocation, given back the usual way (the sanitizer checks the pair).
    for (const std::size_t n : {std::size_t(1000), kHuge / 2 / sizeof(qint32) - 1}) {
        const std::shared_ptr<qint32[]> small = LargeArray<qint32>(n);
        small[n - 1] = 7;
        EXPECT_EQ(small[n - 1], 7);
    }
    const std::shared_ptr<qint32[]> large = LargeArray<qint32>(kHuge);
    large[kHuge - 1] = 7;
    EXPECT_EQ(large[kHuge - 1], 7);
}

} // namespace
