#pragma once

#include "VroError.h"

#include <QString>

struct MeasurementsState;

// The three record layouts the monitors send, by firmware family.
enum class TableLayout {
    Layout1, // firmware up to 1.0.9: time stamp without year, radon, temperature, humidity, status
    Layout2, // firmware above 1.0.9 up to 1.99.99: as layout 1 with a year and the period
    Layout3, // firmware above 1.99.99 and every second-generation monitor
};

// Layout of a first-generation firmware version (versions compared part by part as texts).
TableLayout LayoutForVersion(const QString &firmwareVersion);

// Fields a raw record of the layout has at least (5, 6, 11); a line with fewer is not a record.
int RecordFieldCount(TableLayout layout);

// A record that did not convert: the cause (the conversion's own message), the table line
// (0-based; the message counts records from 1) and the raw record. The lines after it are converted, the others raw; the table has no header.
class RecordConversionError : public ConversionError {
public:
    RecordConversionError(const QString &cause, int line, const QString &record);
    const QString &cause() const { return m_cause; }
    int line() const { return m_line; }
    const QString &record() const { return m_record; }

private:
    QString m_cause;
    int m_line;
    QString m_record;
};

// Each builder rewrites state.MeasurementTable in place from its last line to its first: a line
// of raw record fields (tab-separated, empty fields dropped) becomes a line of values joined by
// `separateur`; a line with too few fields stays as it is; the header line is inserted last.
// They read ParameterTexts (entries 1, 2, 17, 18, 19; 3 for layout 1) and GammaUnitLabel.
// Dates, times and decimals are written under the regional settings as a measurement file can
// store them (MeasurementFileRegional, MeasurementTexts.h).

// Layout 1; the year is inferred from the records' order, the last record being in the year of
// `currentYear` (the computer's clock when not given).
void TraiterMesures(MeasurementsState &state, const QString &separateur);
void TraiterMesures(MeasurementsState &state, const QString &separateur, int currentYear);
void TraiterMesuresAlt(MeasurementsState &state, const QString &separateur);
void TraiterMesuresV2(MeasurementsState &state, const QString &separateur);

// Runs the builder of the layout.
void BuildMeasurementTable(MeasurementsState &state, TableLayout layout, const QString &separateur);

// Header lines of the three layouts (translatable titles and units joined by the separator).
QString HeaderLine(TableLayout layout, const QString &separateur, const QString &gammaUnitLabel);
