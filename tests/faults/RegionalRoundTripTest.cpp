// A measurement file written by a read-out under any regional settings opens again, with the same
// dates and values, under every other setting; the files written under the settings of the
// program's usual users keep the bytes they have always had.

#include "Acquisitions.h"
#include "OpenedMeasurements.h"
#include "Conversions.h"
#include "MeasurementFile.h"
#include "MeasurementTexts.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Settings by layout: day first with "/" or "." (fr_FR, en_GB, de_DE, C, bg_BG), month first with
// AM/PM (en_US), day first with AM/PM and right-to-left marks (ar_EG), year first with ". "
// (hu_HU, ko_KR), "/" (ja_JP, fa_IR) or "-" (sv_SE, en_CA with AM/PM).
const char *const kLocales[] = {"fr_FR", "en_GB", "en_US", "de_DE", "hu_HU", "ja_JP", "en_CA",
                                "C",     "ar_EG", "ko_KR", "bg_BG", "fa_IR", "sv_SE"};

RegionalSettings Settings(const char *name)
{
    return RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
}

// Raw time stamps "hh:nn dd/mm/yy": hourly records across midnight where every day and month is
// 12 or less (only the records' time order tells day from month), and a series with day 25.
struct Records {
    const char *name;
    QStringList stamps;
};
const Records kRecords[] = {
    {"DaysUpTo12", {"22:00 11/12/26", "23:00 11/12/26", "00:00 12/12/26", "01:00 12/12/26",
                    "02:00 12/12/26"}},
    {"Day25", {"14:30 25/03/23", "15:30 25/03/23", "16:30 25/03/23"}},
};

MeasurementsState Raw(TableLayout layout, const QStringList &stamps)
{
    MeasurementsState s;
    s.ParameterTexts = {{1, "1.0"}, {2, "0"}, {3, "60"}, {17, "1"}, {18, "0.05"}, {19, "0.01"}};
    s.GammaUnitLabel = QStringLiteral(" (µSv/h)");
    int n = 1;
    for (const QString &stamp : stamps) {
        const QString number = QString::number(n);
        const QString radon = QString::number(60 * n++);
        switch (layout) {
        case TableLayout::Layout1:
            s.MeasurementTable << stamp.left(11) + "\t" + radon + "\t2125\t45\tOK";
            break;
        case TableLayout::Layout2:
            s.MeasurementTable << stamp + "\t" + radon + "\t-525\t45\tOK\t60";
            break;
        case TableLayout::Layout3:
            s.MeasurementTable << stamp + "\t" + number + "\t" + radon + "\t21.5\t1013.2\t45\t0\t50\t"
                                          + number + "7\t3.61\t60";
            break;
        }
    }
    return s;
}

void Build(MeasurementsState &s, TableLayout layout, int year)
{
    if (layout == TableLayout::Layout1)
        TraiterMesures(s, QStringLiteral(";"), year);
    else
        BuildMeasurementTable(s, layout, QStringLiteral(";"));
}

// The measurement file a read-out saves under `locale`, its path in `dir`.
QString Written(const QTemporaryDir &dir, const char *locale, TableLayout layout,
                const QStringList &stamps, int year)
{
    ScopedRegional regional(Settings(locale));
    MeasurementsState s = Raw(layout, stamps);
    Build(s, layout, year);
    const QString path = dir.filePath(QString::fromLatin1(locale) + QStringLiteral(".csv"));
    SaveMeasurementTable(s, path);
    return path;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Every column the chart windows read, per line, as read back under `locale`.
std::vector<std::vector<double>> ReadBack(const QString &path, const char *locale, TableLayout layout)
{
    const RegionalSettings rs = Settings(locale);
    ScopedRegional regional(rs);
    MeasurementsState s;
    LoadMeasurementTable(s, path);
    TableColumns columns(s.MeasurementTable, rs, path);
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime}};
    if (layout == TableLayout::Layout3) {
        requests << TableColumns::Request{1, TableColumns::Kind::Integer};
        for (int f : {2, 3, 4, 5, 6, 7, 8})
            requests << TableColumns::Request{f, TableColumns::Kind::Decimal};
    } else {
        requests << TableColumns::Request{1, TableColumns::Kind::Integer}
                 << TableColumns::Request{2, TableColumns::Kind::Decimal}
                 << TableColumns::Request{3, TableColumns::Kind::Integer};
    }
    columns.prepare(requests);
    QList<int> fields;
    for (const auto &r : requests)
        fields << r.field;
    columns.checkRange(fields, 1, columns.lineCount() - 1);
    std::vector<std::vector<double>> out;
    for (int f : fields)
        out.emplace_back(columns.values(f).begin(), columns.values(f).end());
    return out;
}

double Expected(TableLayout layout, const QString &stamp, int year)
{
    return layout == TableLayout::Layout1 ? CalculTimeStamp(stamp.left(11), year % 100)
                                          : CalculTimeStamp2(stamp);
}

class RegionalRoundTrip : public ::testing::TestWithParam<TableLayout> {};

TEST_P(RegionalRoundTrip, FilesWrittenUnderAnySettingReadTheSameUnderEveryOther)
{
    const TableLayout layout = GetParam();
    for (const Records &records : kRecords) {
        QTemporaryDir dir;
        const int year = 2000 + records.stamps.first().right(2).toInt();
        // Reference: the values as read back where they were written, under French settings.
        const auto reference =
            ReadBack(Written(dir, "fr_FR", layout, records.stamps, year), "fr_FR", layout);
        for (int i = 0; i < records.stamps.size(); ++i)
            ASSERT_DOUBLE_EQ(reference[0].at(size_t(i) + 1), Expected(layout, records.stamps.at(i), year))
                << records.name << " line " << i + 1;
        for (const char *writer : kLocales) {
            const QString path = Written(dir, writer, layout, records.stamps, year);
            for (const char *reader : kLocales) {
                const std::string where = std::string(records.name) + ", written under " + writer
                                          + ", read under " + reader + ":\n" + Bytes(path).toStdString();
                try {
                    EXPECT_EQ(ReadBack(path, reader, layout), reference) << where;
                } catch (const VroError &e) {
                    ADD_FAILURE() << where << "\n" << e.message().toStdString();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RegionalRoundTrip,
                         ::testing::Values(TableLayout::Layout1, TableLayout::Layout2, TableLayout::Layout3),
                         [](const auto &info) { return "Layout" + std::to_string(int(info.param) + 1); });

// The bytes written under the settings of the usual users, as stored files and other programs
// know them.
TEST(RegionalWriting, UsualSettingsKeepTheirBytes)
{
    struct Case {
        const char *locale;
        TableLayout layout;
        const char *lastLines; // the records, or the whole file, in Windows-1252
    };
    const QStringList stamps{"14:30 25/03/23", "00:00 26/03/23"};
    const Case cases[] = {
        {"fr_FR", TableLayout::Layout1,
         "Heure/Date VRO;Radon (Bq/m\xb3);Temp\xe9rature (\xb0""C);Humidit\xe9 (%);Statut\r\n"
         "25/03/2023 14:30:00;60;21,3;45;OK\r\n26/03/2023;120;21,3;45;OK\r\n"},
        {"en_GB", TableLayout::Layout2,
         "25/03/2023 14:30:00;60;-5.3;45;OK;60\r\n26/03/2023;120;-5.3;45;OK;60\r\n"},
        {"en_US", TableLayout::Layout2,
         "3/25/2023 2:30:00 PM;60;-5.3;45;OK;60\r\n3/26/2023;120;-5.3;45;OK;60\r\n"},
        {"de_DE", TableLayout::Layout2,
         "25.03.2023 14:30:00;60;-5,3;45;OK;60\r\n26.03.2023;120;-5,3;45;OK;60\r\n"},
        {"hu_HU", TableLayout::Layout2,
         "2023. 03. 25. 14:30:00;60;-5,3;45;OK;60\r\n2023. 03. 26.;120;-5,3;45;OK;60\r\n"},
        {"fr_FR", TableLayout::Layout3,
         "25/03/2023 14:30;1;60;21.5;1013.2;45;50;0,02;3.61;60\r\n"
         "26/03/2023 00:00;2;120;21.5;1013.2;45;50;0,03;3.61;60\r\n"},
        {"en_US", TableLayout::Layout3,
         "25/03/2023 14:30;1;60;21.5;1013.2;45;50;0.02;3.61;60\r\n"
         "26/03/2023 00:00;2;120;21.5;1013.2;45;50;0.03;3.61;60\r\n"},
        {"de_DE", TableLayout::Layout3,
         "25.03.2023 14:30;1;60;21.5;1013.2;45;50;0,02;3.61;60\r\n"
         "26.03.2023 00:00;2;120;21.5;1013.2;45;50;0,03;3.61;60\r\n"},
        {"hu_HU", TableLayout::Layout3,
         "25.03.2023 14:30;1;60;21.5;1013.2;45;50;0,02;3.61;60\r\n"
         "26.03.2023 00:00;2;120;21.5;1013.2;45;50;0,03;3.61;60\r\n"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QByteArray bytes = Bytes(Written(dir, c.locale, c.layout, stamps, 2023));
        EXPECT_TRUE(bytes.endsWith(c.lastLines))
            << c.locale << " layout " << int(c.layout) + 1 << ":\n" << bytes.toStdString();
    }
}

TEST(RegionalReading, UndecidedDayMonthOrderNamesTheFile)
{
    // One day of records, every field 12 or less, written day first: under American settings
    // nothing tells 5 March from 3 May.
    QTemporaryDir dir;
    const QString path =
        Written(dir, "fr_FR", TableLayout::Layout2, {"13:00 05/03/23", "14:00 05/03/23"}, 2023);
    MeasurementsState s;
    LoadMeasurementTable(s, path);
    {
        ScopedRegional us(Settings("en_US"));
        TableColumns columns(s.MeasurementTable, path);
        try {
            RechercheAcquisitions(columns);
            FAIL() << "read without knowing the order";
        } catch (const VroError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("05/03/2023 13:00:00")) << e.message().toStdString();
        }
    }
    // Where it was written, it reads as written.
    ScopedRegional fr(Settings("fr_FR"));
    TableColumns columns(s.MeasurementTable, path);
    EXPECT_EQ(RechercheAcquisitions(columns), QList<int>{1});
    EXPECT_DOUBLE_EQ(columns.values(0)[1], CalculTimeStamp2("13:00 05/03/23"));
}

} // namespace
