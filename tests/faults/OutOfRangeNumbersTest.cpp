// Numbers that do not fit the program's integer types, from a file or a monitor: read exactly or
// refused with a conversion error, never computed through an overflow.

#include "Conversions.h"
#include "Regional.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(OutOfRangeNumbers, LongDecimalsInAMeasurementFileReadAsTheirValueWithinTheMeasurementRange)
{
    const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QStringLiteral("fr_FR")));
    // More digits than a 64-bit mantissa holds: read by the regional conversion.
    EXPECT_DOUBLE_EQ(ReadTableDecimal(u"1013.07777777777777777777777", rs), 1013.0777777777778);
    EXPECT_DOUBLE_EQ(ReadTableDecimal(u"-999999999999999.4", rs), -999999999999999.4);
    // Beyond it a mean or a rounded text would overflow the 64-bit integers they are printed with.
    for (const char16_t *text : {u"-99999999999999999999999", u"1e23", u"1000000000000000", u"inf", u"nan"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_THROW(ReadTableDecimal(text, rs), ConversionError);
    }
}

TEST(OutOfRangeNumbers, RadonBeyondTheIntegerRangeIsAConversionError)
{
    ScopedRegional english(QLocale(QStringLiteral("en_GB")));
    ParameterMap parameters{{ParamRadonCoefficient, QStringLiteral("888888888888888888888888888888.0")},
                            {ParamRadonBackground, QStringLiteral("1.0")}};
    EXPECT_THROW(CalculRadon(parameters, QStringLiteral("10"), QStringLiteral("15")), ConversionError);
}

} // namespace
