#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the measurement and parameter files. The five unassigned bytes
// decode as the control character of the same code; characters outside the code page are
// written as "?".

// Code points of bytes 0x80..0x9F.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline char16_t DecodeWindows1252Byte(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kWindows1252High[b - 0x80] : char16_t(b);
}

inline char EncodeWindows1252Char(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray EncodeWindows1252(QStringView text);
QString DecodeWindows1252(QByteArrayView bytes);
// Decodes `bytes` into out[0 .. bytes.size()), which must have room for them.
inline void DecodeWindows1252(QByteArrayView bytes, QChar *out)
{
    for (char b : bytes)
        *out++ = QChar(DecodeWindows1252Byte(static_cast<unsigned char>(b)));
}
