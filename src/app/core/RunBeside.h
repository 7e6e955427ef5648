#pragma once

#include <functional>

// Runs `other` on a thread of its own while `here` runs on this one (both only reading what they
// share); once both have ended, raises the exception of `here`, else that of `other`.
void RunBeside(const std::function<void()> &other, const std::function<void()> &here);

// Runs `work` on `threads` threads at once (this one among them; at least one), each taking its
// share of what they share; once all have ended, raises the exception of the first that failed
// in thread order (this one first).
void RunOnThreads(int threads, const std::function<void()> &work);
