#pragma once

// Helpers shared by the fuzz targets: a reader over the fuzzer's bytes, the regional settings
// the targets run under, and the check that turns a broken property into a finding.

#include "Regional.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A broken property is a finding like a crash: print it and abort so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", what, __FILE__, __LINE__);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    size_t remaining() const { return m_size - m_pos; }

    uint8_t byte(uint8_t fallback = 0)
    {
        return m_pos < m_size ? m_data[m_pos++] : fallback;
    }
    // Up to n bytes.
    QByteArray bytes(size_t n)
    {
        n = n < remaining() ? n : remaining();
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    // Bytes up to the next `delimiter` (consumed) or the end.
    QByteArray until(char delimiter)
    {
        size_t end = m_pos;
        while (end < m_size && m_data[end] != uint8_t(delimiter))
            ++end;
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(end - m_pos));
        m_pos = end < m_size ? end + 1 : end;
        return out;
    }
    QByteArray rest() { return bytes(remaining()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Regional settings whose date order, separators, time markers, decimal separators and scripts
// differ: day first with "/" or "." (fr_FR, en_GB, de_DE, C with its month names, bg_BG with
// Cyrillic literals), month first with AM/PM (en_US), day first with AM/PM and right-to-left
// marks (ar_EG), year first with "-" (sv_SE, en_CA with AM/PM), ". " (hu_HU, ko_KR) or "/" with
// time markers outside Windows-1252 (ja_JP, fa_IR with the Arabic decimal separator).
inline const std::vector<RegionalSettings> &FuzzRegionalList()
{
    static const std::vector<RegionalSettings> all = [] {
        std::vector<RegionalSettings> list;
        for (const char *name : {"fr_FR", "en_GB", "en_US", "de_DE", "sv_SE", "hu_HU", "ja_JP",
                                 "en_CA", "C", "ar_EG", "ko_KR", "bg_BG", "fa_IR"})
            list.push_back(RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name))));
        return list;
    }();
    return all;
}

inline uint8_t FuzzRegionalCount()
{
    return uint8_t(FuzzRegionalList().size());
}

inline const RegionalSettings &FuzzRegional(uint8_t selector)
{
    return FuzzRegionalList()[selector % FuzzRegionalList().size()];
}
