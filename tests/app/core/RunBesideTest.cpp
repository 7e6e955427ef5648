#include "RunBeside.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// Every thread runs the work, on threads of their own besides this one; the error raised is
// that of this thread first, once all have ended.
TEST(RunOnThreads, EveryThreadRunsTheWorkAndAnErrorWaitsForAllOfThem)
{
    for (const int threads : {0, 1, 4}) {
        std::atomic<int> runs{0};
        std::mutex mutex;
        std::set<std::thread::id> ids;
        RunOnThreads(threads, [&] {
            ++runs;
            const std::lock_guard lock(mutex);
            ids.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(runs, std::max(threads, 1)) << threads;
        EXPECT_EQ(int(ids.size()), std::max(threads, 1)) << threads;
    }
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<int> ended{0};
    try {
        RunOnThreads(3, [&] {
            const bool onThisThread = std::this_thread::get_id() == here;
            if (!onThisThread)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++ended;
            throw std::runtime_error(onThisThread ? "here" : "beside");
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "here");
    }
    EXPECT_EQ(ended, 3);
}

} // namespace
