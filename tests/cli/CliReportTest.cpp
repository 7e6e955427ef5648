#include "CliRunner.h"
#include "PdfText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The macro must expand to a string literal, as it is joined to the slash at compile time. vro-cli
// runs in the temporary folder, so a relative directory would be looked up there.
QString fixture(const char *name)
{
    return QStringLiteral(VRO_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// The second acquisition of this file is the statistics fixture computed by hand: periods of
// 60, 60, 120 and 60 minutes, radon 100, 400, 250, 50 Bq/m³; time-weighted mean 210 (the plain
// mean would be 200), median 175, standard deviation 124.1, daily means 250 (01/03) and 183.3
// (02/03), 60 of 300 minutes above 300 Bq/m³.
const char kV2[] = "VRO_20240302_080000_1234.csv";
// Layout 1, hourly: 100, 200, 300, 600 Bq/m³; mean 300, median 250, one hour of four above 300.
const char kV1[] = "mesures_V1-0042.csv";


class CliReport : public CliTest {
protected:
    // Lines "name<TAB>value<TAB>unit" of the output, by name.
    static QHash<QString, QString> byName(const CliResult &r)
    {
        QHash<QString, QString> h;
        for (const QString &line : r.outLines()) {
            const QStringList f = line.split(QChar('\t'));
            // A figure without a unit still needs its second tab: serial, tab, 1234, tab gives
            // "1234|". Lines of another shape are skipped, and a name that is absent reads as an
            // empty string, which matches no expectation here.
            if (f.size() == 3)
                h.insert(f[0], f[1] + QChar('|') + f[2]);
        }
        return h;
    }

    // Appends to the store that SetUp() wrote. setLanguage() truncates the same file, so calling
    // it afterwards would drop this section.
    void writeChartSettings(const QByteArray &lines)
    {
        QFile store(path(QStringLiteral("home/.config/VRO/VRO.conf")));
        ASSERT_TRUE(store.open(QIODevice::Append));
        store.write("[Charts]\n" + lines);
    }
};

TEST_F(CliReport, PrintsTheHandComputedFiguresInEitherUnit)
{
    // First case: (100·60 + 400·60 + 250·120 + 50·60) / 300 = 210. The duration of 4 hours runs
    // from the first record at 22:00 to the last at 02:00, while the weights add up to 300
    // minutes. For pCi/L the levels are divided by 37, so 210 gives 5.7 and 124.1 gives 3.4.
    struct Case {
        QStringList options;
        QList<std::pair<const char *, const char *>> expected; // name, "value|unit"
    } cases[] = {
        {{},
         {{"serial", "1234|"}, {"generation", "2|"}, {"acquisition", "2|"}, {"count", "4|"},
          {"first", "2024-03-01T22:00:00|"}, {"duration_hours", "4.00|h"},
          {"reference", "300|Bq/m³"}, {"radon_mean", "210|Bq/m³"}, {"radon_median", "175|Bq/m³"},
          {"radon_min", "50|Bq/m³"}, {"radon_max", "400|Bq/m³"}, {"radon_stddev", "124|Bq/m³"},
          {"radon_highest_daily_mean", "250|Bq/m³"},
          {"radon_highest_daily_mean_date", "2024-03-01|"}, {"time_above_reference", "20.0|%"},
          {"radon_daily_mean_2024-03-02", "183|Bq/m³"}, {"temperature_mean", "20.8|°C"},
          {"battery_mean", "3.44|V"}}},
        // 4 pCi/L = 148 Bq/m³: 400 and 250 lie above it, 180 of 300 minutes.
        {{"--unit", "pci", "--reference", "4"},
         {{"reference", "4.0|pCi/L"}, {"radon_mean", "5.7|pCi/L"}, {"radon_median", "4.7|pCi/L"},
          {"radon_max", "10.8|pCi/L"}, {"radon_stddev", "3.4|pCi/L"},
          {"radon_highest_daily_mean", "6.8|pCi/L"}, {"time_above_reference", "60.0|%"},
          {"temperature_mean", "20.8|°C"}}},
        {{"--reference", "200"}, {{"reference", "200|Bq/m³"}, {"time_above_reference", "60.0|%"}}},
    };
    for (const Case &c : cases) {
        const CliResult r = run(QStringList{"report", fixture(kV2), "--acquisition", "2"} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r;
        const QHash<QString, QString> h = byName(r);
        for (const auto &[name, value] : c.expected)
            EXPECT_EQ(h.value(name), QString::fromUtf8(value)) << name << " " << c.options.join(' ').toStdString();
    }

    const CliResult v1 = run({"report", fixture(kV1)});
    ASSERT_EQ(v1.exitCode, 0) << v1;
    const QHash<QString, QString> h = byName(v1);
    EXPECT_EQ(h.value("serial"), "V1-0042|");
    EXPECT_EQ(h.value("generation"), "1|");
    EXPECT_EQ(h.value("radon_mean"), QString::fromUtf8("300|Bq/m³"));
    EXPECT_EQ(h.value("radon_median"), QString::fromUtf8("250|Bq/m³"));
    // With a reference of 300, the record of exactly 300 does not count as above it; 600 alone
    // does, one hour of four.
    EXPECT_EQ(h.value("time_above_reference"), "25.0|%");
    EXPECT_EQ(h.value("humidity_mean"), "55|%");
}

TEST_F(CliReport, UnitAndReferenceComeFromTheSettingsUnlessGiven)
{
    // The stored level is in Bq/m³ even when the display unit is pCi/L: 148 / 37 = 4.0.
    writeChartSettings("RadonUnit=pci\nReferenceLevel=148\n");
    CliResult r = run({"report", fixture(kV2), "--acquisition", "2"});
    EXPECT_EQ(byName(r).value("reference"), "4.0|pCi/L") << r;
    EXPECT_EQ(byName(r).value("radon_mean"), "5.7|pCi/L") << r;
    // --reference is in the unit in force, the setting's here.
    r = run({"report", fixture(kV2), "--acquisition", "2", "--reference", "8.1"});
    // 8.1 pCi/L is 299.7 Bq/m³, so 400 alone exceeds it, for 60 of 300 minutes. Taken as Bq/m³,
    // 8.1 would give 100 %.
    EXPECT_EQ(byName(r).value("time_above_reference"), "20.0|%") << r;
    r = run({"report", fixture(kV2), "--acquisition", "2", "--unit", "bq"});
    EXPECT_EQ(byName(r).value("reference"), QString::fromUtf8("148|Bq/m³")) << r;
}

TEST_F(CliReport, JsonIsOneObjectWithTheSameFigures)
{
    const CliResult r = run({"report", fixture(kV2), "--acquisition", "2", "--json", "--unit", "pci"});
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    EXPECT_EQ(o["serial"].toString(), "1234");
    EXPECT_EQ(o["unit"].toString(), "pCi/L");
    // The JSON numbers are rounded like the text output, 5.7 and not 5.6757. A missing key would
    // read as 0 and fail.
    EXPECT_DOUBLE_EQ(o["statistics"]["radon_mean"]["value"].toDouble(), 5.7);
    EXPECT_DOUBLE_EQ(o["statistics"]["time_above_reference"]["value"].toDouble(), 20.0);
}

// The chart's average boxes give the report's means: weighted by the periods, 210 Bq/m³ and
// 20.8 °C (the plain means of the records would be 200 and 20.5).
TEST_F(CliReport, ChartAveragesAreTheReportsPeriodWeightedMeans)
{
    const CliResult report = run({"report", fixture(kV2), "--acquisition", "2"});
    ASSERT_EQ(report.exitCode, 0) << report;
    EXPECT_EQ(byName(report).value("radon_mean"), QString::fromUtf8("210|Bq/m³")) << report;
    EXPECT_EQ(byName(report).value("temperature_mean"), QString::fromUtf8("20.8|°C")) << report;
    EXPECT_EQ(byName(report).value("mean"), "period_weighted|") << report;
    const CliResult chart = run({"chart", fixture(kV2), "--acquisition", "2", "--json"});
    ASSERT_EQ(chart.exitCode, 0) << chart;
    const QJsonArray averages = QJsonDocument::fromJson(chart.out.toUtf8()).object().value("averages").toArray();
    ASSERT_EQ(averages.size(), 3) << chart;
    EXPECT_EQ(averages[0].toObject().value("average").toString(), "210") << chart;
    EXPECT_EQ(averages[1].toObject().value("average").toString(), "20,8") << chart;
}

TEST_F(CliReport, PdfShowsTheFiguresAsTextInTheInterfaceLanguage)
{
    const QString pdf = path("rapport.pdf");
    CliResult r = run({"report", fixture(kV2), "--acquisition", "2", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r;
    QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) reads no text from " << pdf.toStdString();
    for (const char *s : {"Rapport de mesure du radon", "numéro de série 1234", "VRO 2 (2e génération)",
                          "01/03/2024 22:00:00", "02/03/2024 02:00:00", "4 h 00 min",
                          "Radon : moyenne", "210 Bq/m³", "pondérée par la durée de chaque mesure", "175 Bq/m³", "124 Bq/m³", "20,0 %",
                          "Niveau de référence 300 Bq/m³", "Température", "20,8", "Pression",
                          "Moyennes journalières du radon", "183 Bq/m³", "VRO V", "Page 5 sur 5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // Vector: curves are paths, no picture of them.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));
    // The metadata name the measurement file's bytes.
    QFile measurements(fixture(kV2));
    ASSERT_TRUE(measurements.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bytes.contains("sha256:" + QCryptographicHash::hash(measurements.readAll(), QCryptographicHash::Sha256).toHex()));

    setLanguage(2057);
    r = run({"report", fixture(kV1), "--pdf", pdf, "--unit", "pci", "--yes"});
    ASSERT_EQ(r.exitCode, 0) << r;
    text = PdfText(pdf);
    for (const char *s : {"Radon measurement report", "serial number V1-0042", "Radon: mean",
                          "weighted by the duration of each measurement",
                          "8,1 pCi/L", "25,0 %", "Temperature", "Page 4 of 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// Before: "report m.csv --pdf m.csv" replaced the measurements by the PDF with exit 0, and
// --pdf replaced any file without a question.
TEST_F(CliReport, PdfNeverReplacesTheMeasurementFileNorAnythingButAFileAndAnotherFileOnlyWithYes)
{
    const QString data = path("m.csv");
    ASSERT_TRUE(QFile::copy(fixture(kV2), data));
    ASSERT_TRUE(QFile::link(data, path("lien.pdf")));
    QDir().mkpath(path("sub"));
    QDir().mkpath(path("dossier.pdf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("tube.pdf")).constData(), 0600), 0);
    const QByteArray measurements = FileBytes(data);
    const struct {
        QStringList output;
        const char *reason;
    } refused[] = {
        {{"--pdf", "m.csv"}, "est le fichier de mesures lu"},
        {{"--pdf", "sub/../m.csv", "--yes"}, "est le fichier de mesures lu"},
        {{"--pdf", "lien.pdf", "--yes"}, "est le fichier de mesures lu"},
        {{"--pdf", "dossier.pdf", "--yes"}, "n'est pas un fichier ordinaire"},
        {{"--pdf", "tube.pdf", "--yes"}, "n'est pas un fichier ordinaire"},
    };
    for (const auto &c : refused) {
        const CliResult r = run(QStringList{"report", "m.csv"} + c.output, 20000);
        EXPECT_EQ(r.exitCode, 1) << c.output.join(' ').toStdString() << r;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
        EXPECT_EQ(FileBytes(data), measurements);
    }
    EXPECT_TRUE(QFileInfo(path("dossier.pdf")).isDir());
    EXPECT_TRUE(QFileInfo(path("tube.pdf")).exists() && !QFileInfo(path("tube.pdf")).isFile());

    const QString earlier = path("rapport.pdf");
    WriteFileBytes(earlier, "earlier");
    CliResult r = run({"report", "m.csv", "--pdf", earlier});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains("existe déjà ; ajouter --yes pour le remplacer")) << r;
    EXPECT_EQ(FileBytes(earlier), "earlier");
    r = run({"report", "m.csv", "--pdf", earlier, "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(FileBytes(earlier).startsWith("%PDF-"));
}

// Before: on a full disk the old report was removed first and a truncated PDF left, exit 0 and
// nothing on standard error. Now the report is written whole or not at all.
TEST_F(CliReport, PdfOnAFullDiskFailsAndKeepsTheEarlierReport)
{
    const QString report = path("rapport.pdf");
    ASSERT_EQ(run({"report", fixture(kV2), "--pdf", report}).exitCode, 0);
    const QByteArray earlier = FileBytes(report);
    ASSERT_GT(earlier.size(), 8192);
    childSetup = [] {
        // Writes beyond 8 kB fail with EFBIG, as on a full disk (ulimit -f 8).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{8 * 1024, 8 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const QString &target : {report, path("nouveau.pdf")}) {
        const CliResult r = run({"report", fixture(kV2), "--pdf", target, "--yes"});
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.contains("Impossible d'enregistrer le rapport " + target)) << r;
    }
    EXPECT_EQ(FileBytes(report), earlier);
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{"rapport.pdf"})
        << "temporary file left behind";
}

TEST_F(CliReport, RefusesWhatItCannotReport)
{
    // The refusal must leave neither a PDF nor partial figures on standard output.
    CliResult r = run({"report", fixture(kV1), "--acquisition", "2", "--pdf", path("x.pdf")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
    r = run({"report", fixture("other.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains("Fichier incorrect !")) << r;
}

// The protocol, the uncertainty, the decision and the record beside the file.
// A layout 1 file of hourly records from 1 March 2024 10:00 (Windows-1252, as the monitor
// writes it), named with serial V1-0052.
QByteArray hourlyFile(const std::vector<int> &radon)
{
    QByteArray bytes = "Heure/Date VRO;Radon (Bq/m\xb3);Temp\xe9rature (\xb0" "C);Humidit\xe9 (%);Statut\r\n";
    const QDateTime first(QDate(2024, 3, 1), QTime(10, 0));
    for (size_t i = 0; i < radon.size(); ++i)
        bytes += first.addSecs(qint64(i) * 3600).toString("dd/MM/yyyy HH:mm:ss").toLatin1() + ';'
                 + QByteArray::number(radon[i]) + ";20,0;50;0\r\n";
    return bytes;
}

std::vector<int> runs(std::initializer_list<std::pair<int, int>> parts)
{
    std::vector<int> v;
    for (const auto &[count, value] : parts)
        v.insert(v.end(), size_t(count), value);
    return v;
}

// A record as a read-out writes it: monitor with coefficient 2 and background 0, a client, and
// the hours from 20:00 to 21:00 on 2 March excluded.
const char kRecord[] = R"({
  "format": "vro-measurement-record", "version": 1,
  "history": [{"key": "client", "value": "Mairie de Lyon", "by": "op", "at": "2024-03-01T09:00:00+01:00"}],
  "monitor": {"generation": 1, "serial": "V1-0052", "firmware": "3.1", "coefficient": "2",
              "background": "0", "read_at": "2024-03-03T15:00:00+01:00"},
  "notes": [{"when": "2024-03-01T12:00:00", "text": "porte fermée", "by": "op", "at": "2024-03-01T12:05:00+01:00"}],
  "exclusions": [{"from": "2024-03-02T20:00:00", "to": "2024-03-02T21:00:00", "reason": "fenêtre ouverte",
                  "by": "op", "at": "2024-03-03T15:10:00+01:00"}]
})";

class CliReportProtocol : public CliReport {
protected:
    QString write(const std::vector<int> &radon, const char *record = nullptr)
    {
        const QString file = path("mesures_V1-0052.csv");
        WriteFileBytes(file, hourlyFile(radon));
        if (record)
            WriteFileBytes(file + ".record.json", record);
        return file;
    }

    const QJsonObject json(const QStringList &arguments)
    {
        const CliResult r = run(QStringList{"report"} + arguments + QStringList{"--json"});
        EXPECT_EQ(r.exitCode, 0) << r;
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

};

// 52 hourly records, the first 4 at 1000 and 48 at 100 Bq/m³.
TEST_F(CliReportProtocol, ProtocolMeanLeavesTheFirstHoursOut)
{
    const QString file = write(runs({{4, 1000}, {48, 100}}));
    struct Case {
        const char *protocol;
        double mean;
        double hours;
        double discarded;
        bool valid;
    } cases[] = {{"none", 169, 52, 0, true}, {"mah", 100, 48, 4, true}, {"hc", 169, 52, 0, false}};
    for (const Case &c : cases) {
        const QJsonObject o = json({file, "--protocol", c.protocol});
        const QJsonObject p = std::as_const(o)["protocol"].toObject();
        EXPECT_EQ(p["name"].toString(), c.protocol);
        EXPECT_EQ(p["mean"].toDouble(), c.mean) << c.protocol;
        EXPECT_EQ(p["hours"].toDouble(), c.hours) << c.protocol;
        EXPECT_EQ(p["discarded_hours"].toDouble(), c.discarded) << c.protocol;
        EXPECT_EQ(p["valid"].toBool(), c.valid) << c.protocol;
        EXPECT_EQ(p["reasons"].toArray().isEmpty(), c.valid) << c.protocol;
        // The statistics stay the whole series'.
        EXPECT_EQ(std::as_const(o)["statistics"]["radon_mean"]["value"].toDouble(), 169);
        // Without a record nor arguments, no uncertainty is invented.
        EXPECT_FALSE(std::as_const(o)["uncertainty"]["known"].toBool());
        EXPECT_TRUE(std::as_const(o)["uncertainty"]["U"].isNull());
        EXPECT_EQ(std::as_const(o)["decision"]["outcome"].toString(), "unknown");
        EXPECT_EQ(std::as_const(o)["record"]["status"].toString(), "missing");
    }

    CliResult r = run({"report", file, "--protocol", "mah"});
    ASSERT_EQ(r.exitCode, 0) << r;
    QHash<QString, QString> h = byName(r);
    EXPECT_EQ(h.value("protocol"), "mah|");
    EXPECT_EQ(h.value("protocol_mean"), QString::fromUtf8("100|Bq/m³"));
    EXPECT_EQ(h.value("protocol_hours"), "48.00|h");
    EXPECT_EQ(h.value("protocol_valid"), "true|");
    EXPECT_EQ(h.value("protocol_discarded_1"),
              QString::fromUtf8("2024-03-01T09:00:00/2024-03-01T13:00:00 4.00 h : 4 premières heures (mise en équilibre)|"));
    EXPECT_EQ(h.value("uncertainty_u"), QString::fromUtf8("unknown|Bq/m³"));
    EXPECT_EQ(h.value("result"), QString::fromUtf8("100|Bq/m³"));
    EXPECT_TRUE(h.value("report_id").startsWith("V1-0052-")) << h.value("report_id").toStdString();

    write(runs({{4, 1000}, {36, 100}}));
    const QJsonObject short40 = json({file, "--protocol", "mah"});
    EXPECT_FALSE(short40["protocol"]["valid"].toBool());
}

// 48 hourly records at 300 Bq/m³, c = 2, b = 0, u_rel(c) = 5 %: u = 15.4, U = 30.8.
TEST_F(CliReportProtocol, UncertaintyAndDecisionFromTheArguments)
{
    const QString file = write(runs({{48, 300}}));
    QJsonObject o = json({file, "--coefficient", "2", "--background", "0", "--calibration-uncertainty", "5"});
    QJsonObject u = std::as_const(o)["uncertainty"].toObject();
    EXPECT_TRUE(u["known"].toBool());
    EXPECT_DOUBLE_EQ(u["u"].toDouble(), 15.4);
    EXPECT_DOUBLE_EQ(u["U"].toDouble(), 30.8);
    EXPECT_EQ(u["k"].toDouble(), 2);
    EXPECT_EQ(u["calibration_source"].toString(), "arguments");
    EXPECT_EQ(u["result"].toString(), QString::fromUtf8("300 ± 30.8"));
    EXPECT_EQ(std::as_const(o)["decision"]["outcome"].toString(), "cannot_exclude");
    EXPECT_TRUE(std::as_const(o)["decision"]["reference_origin"].toString().contains("européen"));

    // In pCi/L, against the US action level of 4 pCi/L: 8.1 ± 0.83, above.
    o = json({file, "--coefficient", "2,0", "--background", "0", "--calibration-uncertainty", "5", "--unit", "pci",
              "--reference", "4"});
    EXPECT_DOUBLE_EQ(std::as_const(o)["uncertainty"]["U"].toDouble(), 0.83);
    EXPECT_EQ(std::as_const(o)["decision"]["outcome"].toString(), "above");
    EXPECT_TRUE(std::as_const(o)["decision"]["reference_origin"].toString().contains("EPA"));

    const CliResult r = run({"report", file, "--coefficient", "2", "--background", "0"});
    const QHash<QString, QString> h = byName(r);
    EXPECT_EQ(h.value("uncertainty_u"), QString::fromUtf8("3.5|Bq/m³")) << r;
    EXPECT_EQ(h.value("uncertainty_calibration_included"), "false|");
    EXPECT_EQ(h.value("calibration_uncertainty"), "unknown|%");
    EXPECT_EQ(h.value("decision"), "cannot_exclude|");
}

TEST_F(CliReportProtocol, RecordBesideTheFileGivesCalibrationAndExclusions)
{
    const QString file = write(runs({{4, 1000}, {48, 300}}), kRecord);
    QJsonObject o = json({file, "--protocol", "mah"});
    const QJsonObject record = std::as_const(o)["record"].toObject();
    EXPECT_EQ(record["status"].toString(), "read");
    EXPECT_EQ(record["fields"]["client"].toString(), "Mairie de Lyon");
    EXPECT_EQ(record["monitor"]["firmware"].toString(), "3.1");
    EXPECT_EQ(record["notes"].toArray().size(), 1);
    EXPECT_EQ(record["exclusions"][0]["reason"].toString(), QString::fromUtf8("fenêtre ouverte"));
    // The excluded hours lie inside the test: 46 hours left, not contiguous.
    const QJsonObject p = std::as_const(o)["protocol"].toObject();
    EXPECT_FALSE(p["valid"].toBool());
    EXPECT_EQ(p["hours"].toDouble(), 46);
    EXPECT_TRUE(p["reasons"][0].toString().contains("fenêtre ouverte")) << p["reasons"][0].toString().toStdString();
    EXPECT_EQ(std::as_const(o)["uncertainty"]["calibration_source"].toString(), "record");
    EXPECT_TRUE(std::as_const(o)["uncertainty"]["known"].toBool());
    // An invalid protocol gives no decision.
    EXPECT_EQ(std::as_const(o)["decision"]["outcome"].toString(), "unknown");

    // The arguments replace the record's calibration.
    o = json({file, "--coefficient", "4", "--background", "0"});
    EXPECT_EQ(std::as_const(o)["uncertainty"]["coefficient"].toDouble(), 4);
    EXPECT_EQ(std::as_const(o)["uncertainty"]["calibration_source"].toString(), "arguments");

    const CliResult r = run({"report", file});
    const QHash<QString, QString> h = byName(r);
    EXPECT_EQ(h.value("record_client"), "Mairie de Lyon|") << r;
    EXPECT_EQ(h.value("record_exclusion_1"), QString::fromUtf8("2024-03-02T20:00:00/2024-03-02T21:00:00 : fenêtre ouverte|"));
    EXPECT_EQ(h.value("monitor_serial"), "V1-0052|");

    // A record that does not read: the report says so and is still made.
    WriteFileBytes(file + ".record.json", "{ not json");
    o = json({file, "--protocol", "mah"});
    EXPECT_EQ(std::as_const(o)["record"]["status"].toString(), "unreadable");
    EXPECT_FALSE(std::as_const(o)["record"]["error"].toString().isEmpty());
    EXPECT_TRUE(std::as_const(o)["protocol"]["valid"].toBool());
}

TEST_F(CliReportProtocol, RefusesWrongProtocolAndCalibrationArguments)
{
    const QString file = write(runs({{48, 300}}));
    const struct {
        QStringList arguments;
        const char *error;
    } cases[] = {
        {{"report", file, "--protocol", "epa"}, "--protocol attend none, mah, fr ou hc."},
        {{"report", file, "--coefficient", "0"}, "--coefficient attend un coefficient positif"},
        {{"report", file, "--background", "-1"}, "--background attend un bruit de fond positif ou nul"},
        {{"report", file, "--calibration-uncertainty", "150"}, "--calibration-uncertainty attend un pourcentage"},
        {{"chart", file, "--protocol", "mah"}, "L'option --protocol ne s'applique pas à cette commande."},
    };
    for (const auto &c : cases) {
        const CliResult r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 64) << r;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r;
    }
}

} // namespace
