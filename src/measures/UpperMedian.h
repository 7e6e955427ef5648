#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

// The value of rank n / 2 (counting from 0) among the n `values`: the middle one, the upper of the
// two middle ones for an even n. Nothing without values.
inline std::optional<double> UpperMedian(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
