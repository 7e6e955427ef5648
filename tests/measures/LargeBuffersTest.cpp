#include "LargeBuffers.h"

#include <QtGlobal>
#include <cstddef>
#include <gtest/gtest.h>

namespace {

TEST(LargeRoom, LargeAndSmallRoomsKeepEveryValueWritten)
{
    constexpr std::size_t kHuge = 2 * 1024 * 1024;
    // Either side of 1 MB, where rooms become mappings of their own, and sizes that are not whole
    // huge pages.
    for (const std::size_t bytes : {kHuge / 2 - 8, kHuge / 2, kHuge - 8, kHuge, 3 * kHuge + 40, 5 * kHuge - 8}) {
        LargeVector<double> values;
        values.reserve(bytes / sizeof(double));
        // Every value stays where it was written, up to the last of the room.
        values.resize(values.capacity());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = double(i);
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(values[i], double(i)) << bytes;
        // Grown past its room: the values move with it (the sanitizer checks the rooms' pairs).
        values.push_back(-1);
        EXPECT_EQ(values[values.size() - 2], double(values.size() - 2)) << bytes;
    }
    for (const std::size_t n : {std::size_t(1000), kHuge / 2 / sizeof(qint32) - 1, kHuge}) {
        const std::shared_ptr<qint32[]> room = LargeArray<qint32>(n);
        room[0] = 3;
        room[n - 1] = 7;
        EXPECT_EQ(room[0], 3);
        EXPECT_EQ(room[n - 1], 7);
    }
}

} // namespace
