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

// Regional settings of a few locales whose date order, separators and time formats differ.
inline const RegionalSettings &FuzzRegional(uint8_t selector)
{
    static const std::vector<RegionalSettings> all = [] {
        std::vector<RegionalSettings> list;
        for (const char *name : {"fr_FR", "en_GB", "en_US", "de_DE", "sv_SE", "hu_HU"})
            list.push_back(RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name))));
        return list;
    }();
    return all[selector % all.size()];
}
