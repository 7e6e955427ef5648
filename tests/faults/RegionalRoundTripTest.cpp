// A table built by a read-out under the user's regional settings must open again under the same
// settings: the date-times written for people read back as the same instants.

#include "Acquisitions.h"
#include "AppState.h"
#include "Conversions.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class RegionalRoundTrip : public ::testing::TestWithParam<const char *> {};

TEST_P(RegionalRoundTrip, WrittenDateTimesReadBack)
{
    const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(GetParam())));
    ScopedRegional regional(rs);
    AppState state;
    state.ParameterTexts = {{1, QStringLiteral("1.0")}, {2, QStringLiteral("1.0")}};
    const QStringList stamps{QStringLiteral("08:00 02/01/24"), QStringLiteral("09:00 02/01/24"),
                             QStringLiteral("00:00 03/01/24")};
    for (const QString &stamp : stamps)
        state.MeasurementTable << stamp + QStringLiteral("\t10\t2150\t45\tOK\t60");
    TraiterMesuresAlt(state, QStringLiteral(";"));

    TableColumns columns(state.MeasurementTable, rs);
    try {
        EXPECT_EQ(RechercheAcquisitions(columns), QList<int>{1});
    } catch (const VroError &e) {
        FAIL() << "short date \"" << qPrintable(rs.shortDateFormat) << "\", line \""
               << qPrintable(state.MeasurementTable.at(1)) << "\": " << qPrintable(e.message());
    }
    const std::vector<double> &read = columns.values(0);
    for (int i = 0; i < stamps.size(); ++i)
        EXPECT_DOUBLE_EQ(read.at(size_t(i) + 1), CalculTimeStamp2(stamps.at(i))) << i;
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionalRoundTrip,
                         ::testing::Values("fr_FR", "en_GB", "en_US", "de_DE", "sv_SE", "hu_HU"));

} // namespace
