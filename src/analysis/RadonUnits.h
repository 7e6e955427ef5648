#pragma once

#include "Regional.h"

#include <QString>
#include <optional>

class QSettings;

// Radon concentration as shown to people: Bq/m³ (the unit of the monitor and of every
// measurement file) or pCi/L (1 pCi/L = 37 Bq/m³). Only what is shown changes; files, tables
// and curves keep Bq/m³.
enum class RadonUnit { Becquerel, PicoCurie };

inline constexpr double BqPerPicoCurieL = 37.0;
// Reference level of radon in Bq/m³ when none is set.
inline constexpr double DefaultReferenceLevelBq = 300.0;

// Value in `unit` of a concentration in Bq/m³, and back.
double RadonFromBq(double bq, RadonUnit unit);
double RadonToBq(double value, RadonUnit unit);

// "Bq/m³" or "pCi/L" (symbols, the same in every language).
QString RadonUnitSymbol(RadonUnit unit);
// " (Bq/m³)" or " (pCi/L)", as the radon titles of the charts carry it.
QString RadonUnitSuffix(RadonUnit unit);
// Settings and command-line key: "bq" or "pci"; anything else is no unit.
QString RadonUnitKey(RadonUnit unit);
std::optional<RadonUnit> RadonUnitFromKey(const QString &key);

// Decimals of a radon value shown in `unit`: none for Bq/m³, one for pCi/L.
int RadonDecimals(RadonUnit unit);
// A concentration in Bq/m³ written in `unit` with its decimals (regional decimal separator);
// Bq/m³ rounded to the nearest integer, halves to even, as the chart averages are.
QString FormatRadon(double bq, RadonUnit unit, const RegionalSettings &rs = CurrentRegional());

// The chart and report settings of radon, in the settings store of the program:
//   "Charts/RadonUnit"          "bq" (default) or "pci"
//   "Charts/ReferenceLevel"     reference level in Bq/m³, default 300; a value that is not a
//                               positive number counts as the default
//   "Charts/ReferenceLineShown" whether the charts draw the reference level, default true
struct RadonSettings {
    RadonUnit unit = RadonUnit::Becquerel;
    double referenceBq = DefaultReferenceLevelBq;
    bool referenceLineShown = true;
    bool operator==(const RadonSettings &) const = default;
};

RadonSettings ReadRadonSettings(const QSettings &store);
void WriteRadonSettings(QSettings &store, const RadonSettings &settings);
// The same in the program's own store (organisation and application "VRO").
RadonSettings ReadRadonSettings();
void WriteRadonSettings(const RadonSettings &settings);
