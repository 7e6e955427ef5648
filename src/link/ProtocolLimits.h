#pragma once

// Times and sizes of the command protocol's waits.
namespace ProtocolLimits {

// Time-out of a first-generation answer: 2000 ms after the send or the last received bytes.
constexpr int TimeOutMs = 2000;
// A first-generation answer wait also ends this long after the send, whatever keeps arriving
// (a device that streams bytes without ever sending a CR).
constexpr int MaxAnswerMs = 10000;
// No answer or record line is longer; more bytes without a CR end the waits.
constexpr int MaxLineBytes = 4096;
// Longest an honest monitor takes over one record line: a line of MaxLineBytes takes 356 ms
// at 115200 baud 8N1, the rest is the monitor's own memory read. A record wait ends
// TimeOutMs plus this for each record it waits for after it began, whatever keeps arriving.
constexpr int MaxRecordMs = 500;

} // namespace ProtocolLimits
