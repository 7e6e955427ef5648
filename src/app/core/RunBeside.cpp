/*
 * Carries the exception of a second thread over to the calling one.
 */
#include "RunBeside.h"

#include <exception>
#include <thread>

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
