#pragma once

// The first CR or LF in [p, end), or end. A measurement line is about sixty bytes, and two memchr
// calls a line (one for each byte) cost more than the scan itself: the bytes are compared 32 at a
// time where the processor has AVX2 (two steps a line), 16 at a time otherwise on x86-64 (SSE2,
// which every one has), one at a time elsewhere.
const char *FindLineBreak(const char *p, const char *end);

// The ways FindLineBreak may take, each giving its result: the one for every processor, and
// the one for processors with AVX2 (nullptr in a build without it, or when this processor lacks
// it).
const char *FindLineBreakPortable(const char *p, const char *end);
using LineBreakFinder = const char *(*)(const char *p, const char *end);
LineBreakFinder LineBreakFinderAvx2();
