#pragma once

#include <QChar>

// The first CR or LF in [p, end), or end. A measurement line is about sixty bytes, and two memchr
// calls a line (one for each byte) cost more than the scan itself: the bytes are compared 16 at a
// time on x86-64 (SSE2, which every one has), one at a time elsewhere.
const char *FindLineBreak(const char *p, const char *end);

// The same for text (files with a byte-order mark), one character at a time.
inline const QChar *FindLineBreak(const QChar *p, const QChar *end)
{
    for (; p < end; ++p)
        if (p->unicode() == u'\r' || p->unicode() == u'\n')
            return p;
    return end;
}
