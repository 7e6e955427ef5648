#include "MeasurementReport.h"
#include "ReportPdf.h"
#include "VroError.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ReportPdf, ValueStepsAreRound)
{
    struct Case {
        double low, high;
        int wanted;
        double step;
    } cases[] = {{0, 400, 5, 100}, {0, 10.8, 5, 2.5}, {998, 1004, 5, 2}, {3.3, 3.6, 5, 0.1},
                 {0, 1, 5, 0.2},   {5, 5, 5, 1}};
    for (const Case &c : cases)
        EXPECT_NEAR(NiceStep(c.low, c.high, c.wanted), c.step, 1e-12) << c.low << ".." << c.high;
}

TEST(ReportPdf, LongCurvesKeepEveryColumnsExtremesInTimeOrder)
{
    const int n = 100000, columns = 100;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = 45000 + i / 1440.0;
        y[size_t(i)] = 100 + 50 * std::sin(i / 300.0);
    }
    y[54321] = 9000; // a spike
    y[77777] = -5;
    const std::vector<int> kept = DecimatedIndices(x, y, columns);
    EXPECT_LE(kept.size(), size_t(4 * columns));
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), n - 1);
    EXPECT_NE(std::find(kept.begin(), kept.end(), 54321), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), 77777), kept.end());

    // Few points: all of them.
    EXPECT_EQ(DecimatedIndices({1, 2, 3}, {5, 6, 7}, columns), (std::vector<int>{0, 1, 2}));
}

TEST(ReportPdf, AYearOfRecordsMakesASmallVectorFile)
{
    QStringList table{QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut")};
    for (int i = 0; i < 365 * 24; ++i)
        table << DateTimeToText(45292 + i / 24.0, RegionalSettings{}) + QStringLiteral(";%1;21,0;50;0").arg(50 + i % 97);
    ScopedRegional fr{RegionalSettings{}};
    const ReportData data = BuildReportData(Dataset("an_42.csv", table), 0, true, RadonSettings{},
                                            QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    EXPECT_EQ(data.statistics.count, 365 * 24);
    EXPECT_EQ(ReportPageCount(data), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("an.pdf");
    WriteReportPdf(data, pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_LT(bytes.size(), 400000);
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsAnError)
{
    const QStringList table{QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut"),
                            "01/03/2024 10:00:00;40;20,0;40;0"};
    ScopedRegional fr{RegionalSettings{}};
    const ReportData data = BuildReportData(Dataset("m.csv", table), 0, true, RadonSettings{}, QDateTime::currentDateTime());
    EXPECT_THROW(WriteReportPdf(data, "/no-such-folder/r.pdf"), VroError);
}

} // namespace
