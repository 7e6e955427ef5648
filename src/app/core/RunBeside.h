#pragma once

#include <functional>

// Runs `other` on a thread of its own while `here` runs on this one (both only reading what they
// share); once both have ended, raises the exception of `here`, else that of `other`.
void RunBeside(const std::function<void()> &other, const std::function<void()> &here);
