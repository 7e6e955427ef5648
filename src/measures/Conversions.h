#pragma once

#include "Regional.h"

#include <QMap>
#include <QString>

// Conversions of single raw record fields into the values of the measurement table.
// The parameter entries read are those of the monitor (by parameter index):
//   1 radon calibration coefficient, Bq/m³ per count per hour
//   2 radon background, counts per hour
//  17 gamma unit selector: "0" counts per minute, "1" µSv/h
//  18 gamma coefficient, µSv/h per count per minute
//  19 gamma offset, µSv/h
// Decimal entries are written back with "." replaced by the regional decimal separator before
// they are read. Failures are thrown: ConversionError for a text that is not a number or a date
// that does not exist, VroError for a period of 0.

using ParameterMap = QMap<int, QString>;

// Parameter indices read by the conversions.
enum ConversionParameter : int {
    ParamRadonCoefficient = 1,
    ParamRadonBackground = 2,
    ParamPeriod = 3,
    ParamGammaUnit = 17,
    ParamGammaCoefficient = 18,
    ParamGammaOffset = 19,
};

// Radon concentration in Bq/m³: coef × (count × 60 / period − background), clamped at 0,
// halves to even. The count × 60 product is a 32-bit integer product. A result beyond the
// 32-bit range is a ConversionError.
int CalculRadon(ParameterMap &parameterTexts, const QString &rnc, const QString &periode);

// Gamma value as written in the table: integer counts per minute when entry 17 is "0",
// otherwise two decimals with the decimal separator of `written` (µSv/h with coefficient and
// offset when entry 17 is "1").
QString CalculGamma(ParameterMap &parameterTexts, const QString &gamma, const QString &periode,
                    const RegionalSettings &written = CurrentRegional());

// Time stamp "hh?mm?dd?MM" (characters 3, 6, 9 ignored) in year y + 2000 (16-bit unsigned);
// the result is a date-time value (days since 30/12/1899).
double CalculTimeStamp(const QString &ts, int y);

// Time stamp "hh?mm?dd?MM?yy"; a day or month of 0 is taken as 1.
double CalculTimeStamp2(const QString &ts);

// Hundredths of °C to °C.
double CalculTemperature(const QString &t);

// Relative humidity in %.
int CalculHumidite(const QString &h);
