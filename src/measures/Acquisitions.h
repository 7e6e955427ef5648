#pragma once

#include "Regional.h"
#include "TableColumns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Acquisitions (measurement series) of a measurement table: the table lines at which each one
// begins, ascending, the first always 1. Acquisition k covers the lines from start k to
// start k + 1 minus 1; the last one runs to the table's last line.
//
// A table without data line (header only) has no acquisition and is refused with a VroError;
// a first-generation table with a single data line is one acquisition of that line.

// First generation: a line starts an acquisition when the interval that leads to it differs both
// from the interval before and from the interval after it. Intervals are compared as the
// regional date-time texts of the spans would compare (see IntervalKey). Reads field 0.
QList<int> RechercheAcquisitions(TableColumns &columns);

// Second generation: a line starts an acquisition when its measurement number (field 1) is not
// greater than that of the line before.
QList<int> RechercheAcquisitionsV2(TableColumns &columns);

// The chooser's entries: "Série <k+1>  Lancement <field 0 of the first line>"; the second
// generation writes the ordinal with at least two digits.
QStringList ListeAcquisitions(const MeasurementLines &table, const QList<int> &starts);
QStringList ListeAcquisitionsV2(const MeasurementLines &table, const QList<int> &starts);

// First and last table line of acquisition `index`; ListIndexError when there is no such entry.
std::pair<int, int> AcquisitionRange(const QList<int> &starts, int index, int lineCount);

// A span of days as its date-time text would compare: rounded to the millisecond, cut to the
// smallest unit the regional long time format shows (seconds as a rule), and marked when its
// time part is exactly zero (the text then shows the date alone). Equal keys, equal texts.
qint64 IntervalKey(double spanDays, const RegionalSettings &rs = CurrentRegional());
