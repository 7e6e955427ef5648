#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <limits>

// One record of the archive. Its key is the monitor's serial number and its time on the
// monitor's clock, which keeps no time zone: `localMs` is that wall-clock time counted in
// milliseconds as if it were UTC, and `utcOffset` the offset from UTC (seconds) of this
// computer's time zone at that local time, taken when the record was added.
struct ArchivedRecord {
    // The numeric values of a record, as the measurement file's columns hold them.
    enum Value { Number, Radon, Temperature, Pressure, Humidity, Iaq, Gamma, Battery, Period, ValueCount };
    static constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

    qint64 localMs = 0;
    int utcOffset = 0;
    int generation = 0;
    // Second generation: "c/mn" or "µSv/h", the unit of Gamma; empty for the first.
    QString gammaUnit;
    // First generation: the status field as the file wrote it; empty for the second.
    QString status;
    // NaN where the file holds no value (a field of another generation, or one that did not read).
    std::array<double, ValueCount> values{Missing, Missing, Missing, Missing, Missing,
                                          Missing, Missing, Missing, Missing};
    // The site of the measurement record archived with the file the record came from.
    QString site;
    // The record came from a simulated (demonstration) monitor: made up, and said so wherever it
    // is shown or exported.
    bool simulated = false;

    qint64 utcMs() const { return localMs - qint64(utcOffset) * 1000; }
    // Same values (missing equals missing), whatever the time and the site.
    bool sameValues(const ArchivedRecord &other) const
    {
        if (generation != other.generation || gammaUnit != other.gammaUnit || status != other.status)
            return false;
        for (int i = 0; i < ValueCount; ++i) {
            const double a = values[size_t(i)], b = other.values[size_t(i)];
            if (!(a == b || (std::isnan(a) && std::isnan(b))))
                return false;
        }
        return true;
    }
};

// Column names of the values in the archive's tables and in its exports, in Value order.
inline constexpr const char *kArchiveValueNames[ArchivedRecord::ValueCount] = {
    "number", "radon", "temperature", "pressure", "humidity", "iaq", "gamma", "battery", "period",
};
