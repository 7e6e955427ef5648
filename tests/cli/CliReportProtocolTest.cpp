#include "CliRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

// A layout 1 file of hourly records from 1 March 2024 10:00 (Windows-1252, as the monitor
// writes it), named with serial V1-0052.
QByteArray hourlyFile(const std::vector<int> &radon)
{
    QByteArray bytes = "Heure/Date VRO;Radon (Bq/m\xb3);Temp\xe9rature (\xb0C);Humidit\xe9 (%);Statut\r\n";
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

class CliReportProtocol : public CliTest {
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

    static QHash<QString, QString> byName(const CliResult &r)
    {
        QHash<QString, QString> h;
        for (const QString &line : r.outLines()) {
            const QStringList f = line.split(QChar('\t'));
            if (f.size() == 3)
                h.insert(f[0], f[1] + QChar('|') + f[2]);
        }
        return h;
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
