#pragma once

#include <functional>

// Waits of the link on the UI thread: the event loop runs meanwhile, so the window keeps
// painting and received bytes are handled.

// Runs the event loop until done() holds (checked at least every 20 ms).
void PumpUntil(const std::function<bool()> &done);
// A fixed pause of the protocol (the "pause n" of the command table), run in the event loop.
void Pause(int ms);
