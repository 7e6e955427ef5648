#include "RunBeside.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

void RunBeside(const std::function<void()> &other, const std::function<void()> &here)
{
    std::exception_ptr otherError;
    std::thread beside([&] {
        try {
            other();
        } catch (...) {
            otherError = std::current_exception();
        }
    });
    try {
        here();
    } catch (...) {
        // A std::thread destroyed while still joinable ends the program, so the join comes before
        // the rethrow.
        beside.join();
        throw;
    }
    beside.join();
    if (otherError)
        std::rethrow_exception(otherError);
}

void RunOnThreads(int threads, const std::function<void()> &work)
{
    std::vector<std::exception_ptr> errors(size_t(std::max(threads - 1, 0)));
    std::vector<std::thread> beside;
    beside.reserve(errors.size());
    for (std::exception_ptr &error : errors)
        beside.emplace_back([&work, &error] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
        });
    std::exception_ptr here;
    try {
        work();
    } catch (...) {
        here = std::current_exception();
    }
    for (std::thread &thread : beside)
        thread.join();
    if (here)
        std::rethrow_exception(here);
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}
