#include "Conversions.h"

#include "Regional.h"
#include "ShownText.h"
#include "VroError.h"

#include <QCoreApplication>

#include <cstdint>
#include <limits>

namespace {

// Replaces "." by the regional decimal separator in the stored entry, then reads it.
QString &NormaliseEntry(ParameterMap &parameterTexts, int index)
{
    // Indexing inserts an empty text when the map has no such entry, and the returned reference
    // points into the map: the replacement stays there after the conversion.
    QString &text = parameterTexts[index];
    if (text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char('.'), CurrentRegional().decimalSeparator);
    return text;
}

int CheckedPeriod(const QString &periode)
{
    const int p = StrToInt(periode);
    // Dividing doubles by 0 would raise no exception but give an infinity or NaN, so 0 is stopped
    // here.
    if (p == 0)
        throw VroError(QCoreApplication::translate("Conversions",
                                                   "Division par zéro en virgule flottante"));
    return p;
}

[[noreturn]] void ThrowImpossibleDate(const QString &ts)
{
    throw ConversionError(
        QCoreApplication::translate("Conversions", "'%1' n'est pas une date et heure possible")
            .arg(QuotedExcerpt(ts)));
}

struct StampFields {
    int hour, minute, day, month;
};

// Reads two characters at positions 0, 3, 6 and 9 whatever separates them: "14:30 05/03/24" gives
// hour 14, minute 30, day 5, month 3. Ranges are left to TryEncodeDateTime in the callers.
StampFields ReadStamp(const QString &ts)
{
    StampFields f;
    f.hour = StrToInt(ts.mid(0, 2));
    f.minute = StrToInt(ts.mid(3, 2));
    f.day = StrToInt(ts.mid(6, 2));
    f.month = StrToInt(ts.mid(9, 2));
    return f;
}

} // namespace

int CalculRadon(ParameterMap &parameterTexts, const QString &rnc, const QString &periode)
{
    const QString coefText = NormaliseEntry(parameterTexts, ParamRadonCoefficient);
    const QString bdfText = NormaliseEntry(parameterTexts, ParamRadonBackground);
    const double coef = StrToFloat(coefText);
    const double bdf = StrToFloat(bdfText);
    // The monitor's firmware works with a 32-bit product; kept as such.
    const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(StrToInt(rnc)) * 60u);
    // Example: 10 counts in a period of 60 make 600 / 60 = 10 per hour; with background 0.5 and
    // coefficient 4 the result is 4 × 9.5 = 38.
    const int p = CheckedPeriod(periode);
    double value = coef * (double(n) / double(p) - bdf);
    // With negative results raised to 0, the check below needs only an upper bound. Its negated
    // comparison also refuses a NaN, which compares false with everything.
    if (value < 0)
        value = 0;
    // The result is a 32-bit integer; a coefficient far out of scale would overflow it (the
    // largest value kept rounds down to the maximum, half to even).
    if (!(value < double(std::numeric_limits<std::int32_t>::max()) + 0.5))
        throw ConversionError(QCoreApplication::translate("Conversions",
                                                          "'%1' n'est pas une valeur entière correcte")
                                  .arg(QString::number(value, 'g', 17)));
    return static_cast<int>(RoundHalfEven(value));
}

QString CalculGamma(ParameterMap &parameterTexts, const QString &gamma, const QString &periode,
                    const RegionalSettings &written)
{
    const QString coefText = NormaliseEntry(parameterTexts, ParamGammaCoefficient);
    const QString offsetText = NormaliseEntry(parameterTexts, ParamGammaOffset);
    const int count = StrToInt(gamma);
    const int p = CheckedPeriod(periode);
    double r = double(count) / double(p);
    const QString unit = parameterTexts.value(ParamGammaUnit);
    // The coefficient and offset are converted to numbers only for this unit. Example: 120 counts
    // in a period of 60 give 2, and with coefficient 0.01 and offset 0.02 the value is 0.04. A
    // selector other than "0" or "1" keeps the plain ratio, written with two decimals.
    if (unit == QLatin1String("1"))
        r = StrToFloat(coefText) * r + StrToFloat(offsetText);
    if (r < 0)
        r = 0;
    // Halves go to the even integer: 90 counts in a period of 60 give 1.5, written "2", and 30
    // counts give 0.5, written "0".
    if (unit == QLatin1String("0"))
        return QString::number(RoundHalfEven(r));
    return FormatFixed(r, 2, written);
}

double CalculTimeStamp(const QString &ts, int y)
{
    const StampFields f = ReadStamp(ts);
    const int year = static_cast<std::uint16_t>(y + 2000);
    double days = 0;
    if (!TryEncodeDateTime(year, f.month, f.day, f.hour, f.minute, 0, 0, days))
        ThrowImpossibleDate(ts);
    return days;
}

double CalculTimeStamp2(const QString &ts)
{
    StampFields f = ReadStamp(ts);
    // The year is the two characters at position 12, so "24" gives 2024.
    const int year = StrToInt(ts.mid(12, 2)) + 2000;
    // Replaced before encoding, since a calendar has no month 0 or day 0. Other impossible values
    // still end in the exception below.
    if (f.month == 0)
        f.month = 1;
    if (f.day == 0)
        f.day = 1;
    double days = 0;
    if (!TryEncodeDateTime(year, f.month, f.day, f.hour, f.minute, 0, 0, days))
        ThrowImpossibleDate(ts);
    return days;
}

double CalculTemperature(const QString &t)
{
    // Dividing by a double keeps the decimals: "2150" gives 21.5.
    return StrToInt(t) / 100.0;
}

int CalculHumidite(const QString &h)
{
    return StrToInt(h);
}
