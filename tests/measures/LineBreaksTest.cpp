#include "LineBreaks.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

const char *firstBreakByteByByte(const char *p, const char *end)
{
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            return p;
    return end;
}

} // namespace

// Breaks before, inside and after each 16-byte step and in the bytes left after the last step;
// every start within a buffer held at its exact size (a read past its end shows under the address
// sanitizer), and bytes past ASCII, whose sign bit a byte comparison must not mind.
TEST(LineBreaks, FindsTheFirstBreakFromAnyStart)
{
    std::mt19937 random(20261214);
    for (int length = 0; length <= 100; ++length) {
        for (int trial = 0; trial < 8; ++trial) {
            std::vector<char> bytes(static_cast<size_t>(length));
            for (char &c : bytes)
                c = char("ab;,\xe9\x8d\x0b\x0e"[random() % 8]);
            // Up to two breaks, of either kind, or none.
            for (int k = 0; k < trial % 3 && length > 0; ++k)
                bytes[random() % size_t(length)] = random() % 2 ? '\r' : '\n';
            const char *begin = bytes.data(), *end = begin + length;
            for (const char *from = begin; from <= end; ++from)
                ASSERT_EQ(FindLineBreak(from, end) - begin, firstBreakByteByByte(from, end) - begin)
                    << "length " << length << ", from " << (from - begin);
        }
    }
}
