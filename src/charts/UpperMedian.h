#pragma once

#include "LargeBuffers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The value of rank n / 2 (counting from 0) among the n values that `visit` gives: the middle one,
// the upper of the two middle ones for an even n. `visit(take)` calls take(v) for every value, the
// same values on each call; it is called up to three times. The values must hold no NaN (nor both
// signs of zero): then this is the value std::nth_element puts at the middle, to the bit. Nothing
// without values.
//
// The steps of a measured series take few values (the period, give or take a rounding, and the
// gaps), so the middle is almost always one of its most frequent values: they are found in one
// pass (the Misra-Gries summary: any value more frequent than one in kSlots + 1 is kept), then
// counted exactly in a second pass, with the values between them, which gives the middle's rank
// without copying anything. When the values take no more than kSlots distinct ones, the summary's
// weights are their counts already, and the second pass is left out. Only when the middle falls
// among the other values are the values copied and selected.
template <typename Visit>
std::optional<double> UpperMedian(Visit &&visit)
{
    constexpr std::size_t kSlots = 8;
    std::array<double, kSlots> kept{};
    std::array<std::size_t, kSlots> weight{};
    std::size_t used = 0, count = 0, last = 0;
    bool ordered = true;
    // Whether no value was ever taken from the summary: its weights are then the exact counts of
    // every value there is.
    bool whole = true;
    visit([&](double v) {
        ++count;
        if (v != v) {
            ordered = false;
            return;
        }
        if (last < used && kept[last] == v) {
            ++weight[last];
            return;
        }
        for (std::size_t j = 0; j < used; ++j) {
            if (kept[j] == v) {
                ++weight[j];
                last = j;
                return;
            }
        }
        if (used < kSlots) {
            kept[used] = v;
            weight[used] = 1;
            last = used++;
            return;
        }
        // A value new to a full summary takes one from each kept value; those left at none go.
        whole = false;
        std::size_t left = 0;
        for (std::size_t j = 0; j < used; ++j) {
            if (--weight[j] > 0) {
                kept[left] = kept[j];
                weight[left++] = weight[j];
            }
        }
        used = left;
    });
    if (count == 0)
        return std::nullopt;
    const std::size_t rank = count / 2;

    if (ordered) {
        // Ascending (a few values: insertion), each with its weight.
        for (std::size_t j = 1; j < used; ++j) {
            const double v = kept[j];
            const std::size_t w = weight[j];
            std::size_t k = j;
            for (; k > 0 && kept[k - 1] > v; --k) {
                kept[k] = kept[k - 1];
                weight[k] = weight[k - 1];
            }
            kept[k] = v;
            weight[k] = w;
        }
        // equal[j]: values equal to kept[j]; between[j]: other values below kept[j] (and above
        // kept[j - 1]); between[used]: other values above them all. A whole summary has them
        // already (its weights follow its values in the sort); otherwise they are counted.
        std::array<std::size_t, kSlots> equal{};
        std::array<std::size_t, kSlots + 1> between{};
        if (whole) {
            for (std::size_t j = 0; j < used; ++j)
                equal[j] = weight[j];
        } else {
            const auto keptEnd = kept.begin() + std::ptrdiff_t(used);
            visit([&](double v) {
                const std::size_t j = std::size_t(std::lower_bound(kept.begin(), keptEnd, v) - kept.begin());
                if (j < used && kept[j] == v)
                    ++equal[j];
                else
                    ++between[j];
            });
        }
        std::size_t below = 0;
        for (std::size_t j = 0; j < used; ++j) {
            below += between[j];
            if (rank < below)
                break;
            below += equal[j];
            if (rank < below)
                return kept[j];
        }
    }

    LargeVector<double> values;
    values.reserve(count);
    visit([&](double v) { values.push_back(v); });
    const auto middle = values.begin() + std::ptrdiff_t(rank);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
