#include "OpenedMeasurements.h"
#include "Regional.h"
#include "ShownText.h"
#include "TableBuilders.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

RegionalSettings Settings(const char *name)
{
    return RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
}

const QString kLayout1HeaderFr = QStringLiteral("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut");
// Built from the constant above, which must stay defined first: objects in one source file are
// initialised in order of definition.
const QString kLayout2HeaderFr = kLayout1HeaderFr + QStringLiteral(";Période(mn)");

MeasurementsState State(QStringList table, const char *unit = "0")
{
    MeasurementsState s;
    s.ParameterTexts = {{0, QStringLiteral("1234")}, {1, QStringLiteral("1.0")}, {2, QStringLiteral("1.0")},
                        {3, QStringLiteral("15")}, {17, QString::fromLatin1(unit)},
                        {18, QStringLiteral("0.5")}, {19, QStringLiteral("0.1")}};
    s.GammaUnitLabel = QString::fromLatin1(unit) == QLatin1String("0") ? QStringLiteral(" (c/mn)")
                                                                        : QStringLiteral(" (µSv/h)");
    s.MeasurementTable = std::move(table);
    return s;
}

TEST(LayoutForVersion, ComparesVersionsAsTexts)
{
    // Characters are compared, not numbers. 1.0.10 sorts before 1.0.9 because 1 is below 9, and
    // 1.100.0 sorts before 1.99.99 for the same reason. 10.0 comes after the whole 1.x range
    // because the character 0 is above the dot.
    const struct {
        const char *version;
        TableLayout layout;
    } cases[] = {{"1.0.9", TableLayout::Layout1},  {"1.0.10", TableLayout::Layout1},
                 {"1.0.0", TableLayout::Layout1},  {"", TableLayout::Layout1},
                 {"1.1.0", TableLayout::Layout2},  {"1.0.9a", TableLayout::Layout2},
                 {"1.99.99", TableLayout::Layout2}, {"2.0.0", TableLayout::Layout3},
                 {"10.0", TableLayout::Layout3}, {"1.100.0", TableLayout::Layout2}};
    for (const auto &c : cases)
        EXPECT_EQ(LayoutForVersion(QString::fromLatin1(c.version)), c.layout) << c.version;
}

TEST(TableBuilders, EmptyTableGetsTheHeaderOnly)
{
    ScopedRegional fr(Settings("fr_FR"));
    MeasurementsState s1 = State({});
    TraiterMesures(s1, QStringLiteral(";"), 2024);
    EXPECT_EQ(s1.MeasurementTable, QStringList{kLayout1HeaderFr});

    MeasurementsState s2 = State({});
    TraiterMesuresAlt(s2, QStringLiteral(";"));
    EXPECT_EQ(s2.MeasurementTable, QStringList{kLayout2HeaderFr});

    MeasurementsState s3 = State({}, "1");
    TraiterMesuresV2(s3, QStringLiteral("\t"));
    EXPECT_EQ(s3.MeasurementTable,
              QStringList{QStringLiteral("Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\t"
                                         "Pression (mbar)\tHumidité (%)\tIAQ (0-500)\tGamma (µSv/h)\t"
                                         "Batterie (V)\tPériode(mn)")});
}

TEST(TraiterMesures, ConvertsLayout1UnderRegionalSettings)
{
    const struct {
        const char *locale;
        const char *record;
        const char *line;
    } cases[] = {
        {"fr_FR", "14:30 25/03\t10\t2150\t45\tOK", "25/03/2024 14:30:00;39;21,5;45;OK"},
        {"en_GB", "14:30 25/03\t10\t2150\t45\tOK", "25/03/2024 14:30:00;39;21.5;45;OK"},
        {"en_US", "14:30 25/03\t10\t2150\t45\tOK", "3/25/2024 2:30:00 PM;39;21.5;45;OK"},
        {"fr_FR", "10:00 01/03\t10\t2125\t45\tOK", "01/03/2024 10:00:00;39;21,3;45;OK"},
        {"en_GB", "10:00 01/03\t10\t2125\t45\tOK", "01/03/2024 10:00:00;39;21.3;45;OK"},
        {"fr_FR", "10:00 01/03\t10\t-525\t45\tOK", "01/03/2024 10:00:00;39;-5,3;45;OK"},
        {"fr_FR", "00:00 01/03\t10\t-525\t45\tOK", "01/03/2024;39;-5,3;45;OK"},
        {"fr_FR", "10:00 01/03\t10\t2150\t45\tOK\textra", "01/03/2024 10:00:00;39;21,5;45;OK"},
    };
    for (const auto &c : cases) {
        ScopedRegional rs(Settings(c.locale));
        MeasurementsState s = State({QString::fromUtf8(c.record)});
        TraiterMesures(s, QStringLiteral(";"), 2024);
        ASSERT_EQ(s.MeasurementTable.size(), 2);
        EXPECT_EQ(s.MeasurementTable.at(1), QString::fromUtf8(c.line)) << c.locale << " " << c.record;
        EXPECT_EQ(s.ParameterTexts.value(1), QString(QStringLiteral("1") + CurrentRegional().decimalSeparator + "0"));
    }
}

TEST(TraiterMesures, InfersYearsWalkingBackFromTheLastRecord)
{
    ScopedRegional fr(Settings("fr_FR"));
    MeasurementsState s = State({QStringLiteral("10:00 20/12\t10\t2000\t40\tA"), QStringLiteral("23:00 31/12\t10\t2000\t40\tA"),
                        QStringLiteral("08:00 02/01\t10\t2000\t40\tA"), QStringLiteral("09:00 15/01\t10\t2000\t40\tA")});
    TraiterMesures(s, QStringLiteral("\t"), 2024);
    QStringList dates;
    for (qsizetype i = 1; i < s.MeasurementTable.size(); ++i)
        dates << s.MeasurementTable.at(i).section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(dates, (QStringList{"20/12/2023 10:00:00", "31/12/2023 23:00:00", "02/01/2024 08:00:00",
                                  "15/01/2024 09:00:00"}));

    // The last record is in the current year whatever its date; equal stamps share a year;
    // a record later in the year than the one after it is a year earlier.
    MeasurementsState t = State({QStringLiteral("10:00 30/12\t1\t0\t1\tA"), QStringLiteral("10:00 30/12\t1\t0\t1\tA"),
                        QStringLiteral("09:00 01/06\t1\t0\t1\tA"), QStringLiteral("11:00 31/12\t1\t0\t1\tA")});
    TraiterMesures(t, QStringLiteral(";"), 2026);
    EXPECT_TRUE(t.MeasurementTable.at(1).startsWith("30/12/2025 10:00:00"));
    EXPECT_TRUE(t.MeasurementTable.at(2).startsWith("30/12/2025 10:00:00"));
    EXPECT_TRUE(t.MeasurementTable.at(3).startsWith("01/06/2026 09:00:00"));
    EXPECT_TRUE(t.MeasurementTable.at(4).startsWith("31/12/2026 11:00:00"));
}

TEST(TraiterMesures, LeapDayPlacedInACommonYearFails)
{
    ScopedRegional fr(Settings("fr_FR"));
    MeasurementsState ok = State({QStringLiteral("12:00 29/02\t1\t0\t1\tA")});
    TraiterMesures(ok, QStringLiteral(";"), 2024);
    EXPECT_TRUE(ok.MeasurementTable.at(1).startsWith("29/02/2024 12:00:00"));

    MeasurementsState bad = State({QStringLiteral("12:00 29/02\t1\t0\t1\tA"), QStringLiteral("12:00 01/03\t1\t0\t1\tA")});
    try {
        TraiterMesures(bad, QStringLiteral(";"), 2023);
        FAIL() << "29 February 2023 accepted";
    } catch (const RecordConversionError &e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.record(), QStringLiteral("12:00 29/02\t1\t0\t1\tA"));
    }
    EXPECT_EQ(bad.MeasurementTable.size(), 2) << "no header";
    EXPECT_TRUE(bad.MeasurementTable.at(1).startsWith("01/03/2023"));
}

TEST(TraiterMesuresAlt, ConvertsLayout2WithTheRecordsPeriod)
{
    ScopedRegional fr(Settings("fr_FR"));
    MeasurementsState s = State({QStringLiteral("14:30 25/03/23\t20\t2150\t45\tOK\t30"),
                        QStringLiteral("00:00 26/03/23\t20\t2150\t45\tOK\t30"),
                        QStringLiteral("00:00 00/00/00\t20\t2150\t45\tOK\t30")});
    TraiterMesuresAlt(s, QStringLiteral(";"));
    EXPECT_EQ(s.MeasurementTable,
              (QStringList{kLayout2HeaderFr, "25/03/2023 14:30:00;39;21,5;45;OK;30",
                           "26/03/2023;39;21,5;45;OK;30", "01/01/2000;39;21,5;45;OK;30"}));
}

TEST(TableBuilders, ShortLinesStayAndEmptyFieldsShift)
{
    ScopedRegional fr(Settings("fr_FR"));
    // Layout 2: an empty field leaves five fields, too few: the line is left as it is.
    const QString shortRecord = QStringLiteral("14:30 25/03/23\t20\t\t45\tOK\t30");
    const QString text = QStringLiteral("Fin de mémoire");
    MeasurementsState s = State({text, shortRecord, QStringLiteral("14:30 25/03/23\t20\t2150\t45\tOK\t30")});
    TraiterMesuresAlt(s, QStringLiteral(";"));
    EXPECT_EQ(s.MeasurementTable.at(1), text);
    EXPECT_EQ(s.MeasurementTable.at(2), shortRecord);
    EXPECT_EQ(s.MeasurementTable.at(3), QStringLiteral("25/03/2023 14:30:00;39;21,5;45;OK;30"));

    // Layout 3: 6 to 10 fields stay; an empty field 6 shifts IAQ, gamma and the rest left.
    QStringList table;
    const QStringList full = {"14:30 25/03/23", "812", "10", "21.5", "1013", "45", "x", "50", "45", "3.6", "15"};
    for (int n = 5; n <= 10; ++n)
        table << QStringList(full.mid(0, n)).join('\t');
    table << QStringLiteral("14:30 25/03/23\t812\t10\t21.5\t1013\t45\t\t50\t45\t30\t15\t15");
    MeasurementsState v2 = State(table);
    const QStringList raw = v2.MeasurementTable;
    TraiterMesuresV2(v2, QStringLiteral(";"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v2.MeasurementTable.at(i + 1), raw.at(i)) << i + 5 << " fields";
    EXPECT_EQ(v2.MeasurementTable.at(7), QStringLiteral("25/03/2023 14:30;812;39;21.5;1013;45;45;2;15;15"));
}

TEST(TraiterMesuresV2, DayFirstDateWithRegionalSeparatorsAndGamma)
{
    const QString record = QStringLiteral("14:30 25/03/23\t812\t10\t21.5\t1013.2\t45\tx\t50\t45\t3.6\t15\tignored");
    RegionalSettings dotted = Settings("fr_FR");
    dotted.dateSeparator = QChar('.');
    const struct {
        RegionalSettings rs;
        const char *unit;
        const char *line;
    } cases[] = {
        {Settings("fr_FR"), "0", "25/03/2023 14:30;812;39;21.5;1013.2;45;50;3;3.6;15"},
        {Settings("fr_FR"), "1", "25/03/2023 14:30;812;39;21.5;1013.2;45;50;1,60;3.6;15"},
        {Settings("en_GB"), "1", "25/03/2023 14:30;812;39;21.5;1013.2;45;50;1.60;3.6;15"},
        {Settings("en_US"), "0", "25/03/2023 14:30;812;39;21.5;1013.2;45;50;3;3.6;15"},
        {dotted, "0", "25.03.2023 14:30;812;39;21.5;1013.2;45;50;3;3.6;15"},
    };
    for (const auto &c : cases) {
        ScopedRegional rs(c.rs);
        MeasurementsState s = State({record, QStringLiteral("09:05 00/00/00\t1\t0\t0\t0\t0\t0\t0\t0\t0\t15")}, c.unit);
        TraiterMesuresV2(s, QStringLiteral(";"));
        ASSERT_EQ(s.MeasurementTable.size(), 3);
        EXPECT_TRUE(s.MeasurementTable.at(0).startsWith("Heure/Date (VRO2);"));
        EXPECT_TRUE(s.MeasurementTable.at(0).contains(QStringLiteral("Gamma") + s.GammaUnitLabel));
        EXPECT_EQ(s.MeasurementTable.at(1), QString::fromUtf8(c.line));
        EXPECT_TRUE(s.MeasurementTable.at(2).startsWith(
            QStringLiteral("01") + c.rs.dateSeparator + "01" + c.rs.dateSeparator + "2000 09:05;"));
    }
}

TEST(TableBuilders, FailingRecordStopsTheWalkWithoutHeader)
{
    ScopedRegional fr(Settings("fr_FR"));
    const struct {
        const char *bad;
        const char *cause;
    } cases[] = {
        {"14:30 31/04/23\t20\t2150\t45\tOK\t30", "31/04/23"},
        {"14:30 25/03/23\t2O\t2150\t45\tOK\t30", "'2O'"},
        {"14:30 25/03/23\t20\t2150\t45\tOK\t0", "zéro"},
    };
    for (const auto &c : cases) {
        const QString first = QStringLiteral("14:30 24/03/23\t20\t2150\t45\tOK\t30");
        const QString bad = QString::fromUtf8(c.bad);
        MeasurementsState s = State({first, bad, QStringLiteral("14:30 26/03/23\t20\t2150\t45\tOK\t30")});
        try {
            TraiterMesuresAlt(s, QStringLiteral(";"));
            ADD_FAILURE() << c.bad;
        } catch (const RecordConversionError &e) {
            EXPECT_EQ(e.line(), 1);
            EXPECT_EQ(e.record(), bad);
            EXPECT_TRUE(e.cause().contains(QString::fromUtf8(c.cause))) << e.cause().toStdString();
            // The message quotes the record with its tabs shown as \t; record() keeps it raw.
            EXPECT_TRUE(e.message().contains(QStringLiteral("Enregistrement n° 2 : ") + QuotedExcerpt(bad)));
            EXPECT_TRUE(e.message().contains(QStringLiteral("n° 2")));
        }
        EXPECT_EQ(s.MeasurementTable,
                  (QStringList{first, bad, QStringLiteral("26/03/2023 14:30:00;39;21,5;45;OK;30")}));
    }
}

TEST(HeaderLine, TitlesJoinedWithNothingAround)
{
    EXPECT_EQ(HeaderLine(TableLayout::Layout2, QStringLiteral(";"), QString()), kLayout2HeaderFr);
    // The replacement is exact because no title contains a semicolon.
    EXPECT_EQ(HeaderLine(TableLayout::Layout1, QStringLiteral("\t"), QString()),
              QString(kLayout1HeaderFr).replace(';', '\t'));
    // The label brings its own leading blank, so it is joined directly to "Gamma".
    EXPECT_EQ(HeaderLine(TableLayout::Layout3, QStringLiteral(";"), QStringLiteral(" (c/mn)")),
              QStringLiteral("Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);Pression (mbar);"
                             "Humidité (%);IAQ (0-500);Gamma (c/mn);Batterie (V);Période(mn)"));
}

} // namespace
