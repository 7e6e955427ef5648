#pragma once

#include "LargeBuffers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// Runs `work(begin, end)` over [0, count) in slices on up to eight threads (one slice each),
// on this thread alone when `count` is below `perThread` twice. Each slice is given to one call;
// `work` must not throw.
template <typename Work>
void ForEachSlice(size_t count, size_t perThread, const Work &work)
{
    const size_t hardware = std::max<size_t>(1, std::thread::hardware_concurrency());
    const size_t threads = std::min({size_t(8), hardware, count / std::max<size_t>(1, perThread)});
    if (threads < 2) {
        work(size_t(0), count);
        return;
    }
    std::vector<std::thread> running;
    running.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t)
        running.emplace_back([&, t] { work(count * t / threads, count * (t + 1) / threads); });
    work(size_t(0), count / threads);
    for (std::thread &thread : running)
        thread.join();
}

// A list of `count` default values whose memory the threads touch first: the kernel's clearing
// of fresh pages is most of the making of a list of many megabytes.
template <typename T>
std::vector<T> MakeDefaultList(size_t count)
{
    std::vector<T> list;
    if (count == 0)
        return list;
    list.reserve(count);
    char *const bytes = reinterpret_cast<char *>(list.data());
    AdviseLargeBuffer(bytes, count * sizeof(T));
    ForEachSlice(count * sizeof(T), size_t(1) << 19,
                 [bytes](size_t begin, size_t end) { std::memset(bytes + begin, 0, end - begin); });
    list.resize(count);
    return list;
}
