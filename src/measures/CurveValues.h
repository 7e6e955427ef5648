#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

// The read-only values of a curve: either its own or a run of a column it shares with the table
// they were read from, so that a curve of a million points drawn straight from the table costs no
// copy. Copies share the values.
class CurveValues {
public:
    CurveValues() = default;
    // A curve of its own (any vector of doubles: a LargeVector for a long one).
    template <typename Allocator>
    CurveValues(std::vector<double, Allocator> values) // NOLINT(google-explicit-constructor)
    {
        auto own = std::make_shared<const std::vector<double, Allocator>>(std::move(values));
        m_data = own->data();
        m_size = own->size();
        m_storage = std::move(own);
    }
    CurveValues(std::initializer_list<double> values) : CurveValues(std::vector<double>(values)) {}
    // `count` values from `data`, which `owner` keeps alive (a column shared with the table).
    CurveValues(std::shared_ptr<const void> owner, const double *data, std::size_t count)
        : m_storage(std::move(owner))
        , m_data(data)
        , m_size(count)
    {
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const double *data() const { return m_data; }
    const double *begin() const { return m_data; }
    const double *end() const { return m_data + m_size; }
    double operator[](std::size_t i) const { return m_data[i]; }
    double front() const { return m_data[0]; }
    double back() const { return m_data[m_size - 1]; }
    std::span<const double> span() const { return {m_data, m_size}; }
    operator std::span<const double>() const { return span(); } // NOLINT(google-explicit-constructor)
    std::vector<double> toVector() const { return {begin(), end()}; }
    // Whether both are the same run of the same values (not merely equal values).
    bool sharesWith(const CurveValues &other) const { return m_data == other.m_data && m_size == other.m_size; }

    friend bool operator==(const CurveValues &a, const CurveValues &b)
    {
        if (a.m_size != b.m_size)
            return false;
        for (std::size_t i = 0; i < a.m_size; ++i)
            if (!(a.m_data[i] == b.m_data[i]))
                return false;
        return true;
    }

private:
    std::shared_ptr<const void> m_storage;
    const double *m_data = nullptr;
    std::size_t m_size = 0;
};
