#include "CliRunner.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/resource.h>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VRO_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class CliFiles : public CliTest {};

TEST_F(CliFiles, AcquisitionsListsTheChooserEntriesOfEachLayout)
{
    struct Case {
        const char *file;
        QStringList entries;
    } cases[] = {
        {"layout1.csv",
         {QStringLiteral("Série 1  Lancement 01/03/2024 10:00:00"),
          QStringLiteral("Série 2  Lancement 01/03/2024 20:00:00")}},
        {"layout2.txt", {QStringLiteral("Série 1  Lancement 02/03/2024 08:00:00")}},
        {"layout3.csv",
         {QStringLiteral("Série 01  Lancement 01/03/2024 10:00"),
          QStringLiteral("Série 02  Lancement 05/03/2024 09:00")}},
    };
    for (const Case &c : cases) {
        const CliResult r = run({QStringLiteral("acquisitions"), fixture(c.file)});
        EXPECT_EQ(r.exitCode, 0) << c.file << r;
        EXPECT_EQ(r.outLines(), c.entries) << c.file << r;
    }
}

TEST_F(CliFiles, AcquisitionsAndChartAsOneJsonObject)
{
    CliResult r = run({QStringLiteral("acquisitions"), fixture("layout1.csv"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonParseError error;
    QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    EXPECT_EQ(object.value("generation").toInt(), 1);
    const QJsonArray series = object.value("acquisitions").toArray();
    ASSERT_EQ(series.size(), 2) << r;
    EXPECT_EQ(series[1].toObject().value("number").toInt(), 2);
    EXPECT_EQ(series[1].toObject().value("label").toString(), "Série 2  Lancement 01/03/2024 20:00:00");
    // The series follow each other: the second starts on the line after the first ends.
    EXPECT_EQ(series[0].toObject().value("first_line").toInt(), 1);
    EXPECT_EQ(series[1].toObject().value("first_line").toInt(),
              series[0].toObject().value("last_line").toInt() + 1);

    r = run({QStringLiteral("chart"), fixture("layout3.csv"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    const QJsonArray averages = object.value("averages").toArray();
    ASSERT_EQ(averages.size(), 3) << r;
    EXPECT_EQ(averages[1].toObject().value("title").toString(), "Température (°C)");
    EXPECT_EQ(averages[1].toObject().value("average").toString(), "21,5");
}

// Usage errors say what is wrong in the interface language and end with status 64.
TEST_F(CliFiles, UsageErrorsInTheInterfaceLanguageEndWithStatus64)
{
    CliResult r = run({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.exitCode, 64) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Option inconnue : --frobnicate"))) << r;
    setLanguage(2057);
    r = run({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.exitCode, 64) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Unknown option: --frobnicate"))) << r;
    r = run({QStringLiteral("acquisitions")});
    EXPECT_EQ(r.exitCode, 64) << r;
    r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("64  wrong command line"))) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("3   nothing to read"))) << r;
}

TEST_F(CliFiles, FilesThatAreNotMeasurementFilesAreRefused)
{
    CliResult r = run({QStringLiteral("acquisitions"), fixture("other.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fichier incorrect !"))) << r;

    r = run({QStringLiteral("chart"), fixture("other.csv"), QStringLiteral("--png"), path("x.png")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fichier incorrect !"))) << r;
    EXPECT_FALSE(QFile::exists(path("x.png")));

    r = run({QStringLiteral("acquisitions"), path("missing.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_FALSE(r.err.isEmpty());

    // What a spreadsheet leaves of an emptied row: named, not a missing field.
    writeAll(path("vide.csv"), readAll(fixture("layout3.csv")) + ";;;;;;;;;\r\n");
    r = run({QStringLiteral("acquisitions"), path("vide.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ligne 7 du fichier \"%1\" : aucune valeur, seulement des "
                                              "séparateurs").arg(path("vide.csv")))) << r;
}

TEST_F(CliFiles, ChartDrawsEachLayoutAndPrintsTitlesAndAverages)
{
    struct Case {
        const char *file;
        QStringList arguments;
        QStringList lines;
    } cases[] = {
        {"layout1.csv",
         {},
         {QStringLiteral("Radon (Bq/m³)\t60"), QStringLiteral("Température (°C)\t22,0"),
          QStringLiteral("Humidité (%)\t42")}},
        // The second series holds a spike of 5000 between 100 and 120: filtered to 110.
        {"layout1.csv",
         {QStringLiteral("--acquisition"), QStringLiteral("2")},
         {QStringLiteral("Radon (Bq/m³)\t115"), QStringLiteral("Température (°C)\t18,5"),
          QStringLiteral("Humidité (%)\t50")}},
        {"layout1.csv",
         {QStringLiteral("--acquisition"), QStringLiteral("2"), QStringLiteral("--no-filter"),
          QStringLiteral("--no-smooth")},
         {QStringLiteral("Radon (Bq/m³)\t1338"), QStringLiteral("Température (°C)\t18,5"),
          QStringLiteral("Humidité (%)\t50")}},
        {"layout2.txt",
         {},
         {QStringLiteral("Radon (Bq/m³)\t210"), QStringLiteral("Température (°C)\t19,5"),
          QStringLiteral("Humidité (%)\t56")}},
        {"layout3.csv",
         {},
         {QStringLiteral("Radon (Bq/m³)\t50"), QStringLiteral("Température (°C)\t21,5"),
          QStringLiteral("Humidité (%)\t46")}},
        {"layout3.csv",
         {QStringLiteral("--acquisition"), QStringLiteral("2")},
         {QStringLiteral("Radon (Bq/m³)\t305"), QStringLiteral("Température (°C)\t19,0"),
          QStringLiteral("Humidité (%)\t61")}},
    };
    for (const Case &c : cases) {
        const QString png = path(QStringLiteral("chart.png"));
        QFile::remove(png);
        const CliResult r = run(QStringList{QStringLiteral("chart"), fixture(c.file), QStringLiteral("--png"), png,
                                            QStringLiteral("--size"), QStringLiteral("900x700")}
                                + c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.file << r;
        EXPECT_EQ(r.outLines(), c.lines) << c.file << r;
        const QImage picture(png);
        EXPECT_FALSE(picture.isNull()) << c.file;
        EXPECT_GE(picture.width(), 900) << c.file;
        EXPECT_GE(picture.height(), 700) << c.file;
        // Each panel's curve is in the picture, in the panel's colour.
        for (const QColor colour : {QColor(0, 206, 0), QColor(255, 119, 119), QColor(0, 128, 255)}) {
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = picture.pixelColor(x, y) == colour;
            EXPECT_TRUE(drawn) << c.file << " " << colour.name().toStdString();
        }
    }
}

TEST_F(CliFiles, ChartFollowsTheRegionalDecimalSeparator)
{
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    const CliResult r = run({QStringLiteral("chart"), fixture("layout3.csv")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.outLines().value(1), QStringLiteral("Température (°C)\t21.5")) << r;
}

// The fixtures were written under French settings: under American ones the layout-3 file reads
// day first as written; the layout-1 file holds one day of records, 1 March or 3 January, and
// nothing in it tells which: refused, naming the file.
TEST_F(CliFiles, FilesAreReadInTheirOwnDateOrderUnderOtherSettings)
{
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    CliResult r = run({QStringLiteral("acquisitions"), fixture("layout3.csv")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.outLines(), QStringList({QStringLiteral("Série 01  Lancement 01/03/2024 10:00"),
                                         QStringLiteral("Série 02  Lancement 05/03/2024 09:00")}))
        << r;

    r = run({QStringLiteral("acquisitions"), fixture("layout1.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    EXPECT_TRUE(r.err.contains(fixture("layout1.csv"))) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("01/03/2024 10:00:00"))) << r;

    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    r = run({QStringLiteral("acquisitions"), fixture("layout1.csv")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.outLines().size(), 2) << r;
}

// English comes from the translation file when the language setting asks for it; the file
// recognition texts stay those of the files.
TEST_F(CliFiles, EnglishTextsWhenTheLanguageSettingSaysSo)
{
    setLanguage(2057);
    CliResult r = run({QStringLiteral("acquisitions"), fixture("other.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Incorrect file!"))) << r;
    r = run({QStringLiteral("chart"), fixture("layout3.csv")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.outLines().value(0).startsWith(QStringLiteral("Radon (Bq/m³)\t"))) << r;
}

TEST_F(CliFiles, ChartPrintsThePageAsPdf)
{
    const QString pdf = path(QStringLiteral("page.pdf"));
    const CliResult r = run({QStringLiteral("chart"), fixture("layout3.csv"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.exitCode, 0) << r;
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << r;
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(r.outLines().size(), 3) << r;
}

// Before: "chart data.csv --pdf data.csv" replaced the measurements by a PDF without a question.
TEST_F(CliFiles, ChartNeverReplacesTheMeasurementFileAndAnotherFileOnlyWithYes)
{
    const QString data = path(QStringLiteral("data.csv"));
    ASSERT_TRUE(QFile::copy(fixture("layout3.csv"), data));
    ASSERT_TRUE(QFile::link(data, path(QStringLiteral("lien.csv"))));
    QDir().mkpath(path(QStringLiteral("sub")));
    const QByteArray measurements = readAll(data);
    const QStringList outputs[] = {
        {QStringLiteral("--pdf"), QStringLiteral("data.csv")},
        {QStringLiteral("--png"), data},
        {QStringLiteral("--pdf"), QStringLiteral("sub/../data.csv"), QStringLiteral("--yes")},
        {QStringLiteral("--png"), QStringLiteral("lien.csv"), QStringLiteral("--yes")},
    };
    for (const QStringList &output : outputs) {
        const CliResult r = run(QStringList{QStringLiteral("chart"), QStringLiteral("data.csv")} + output);
        EXPECT_EQ(r.exitCode, 1) << output.join(' ').toStdString() << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("est le fichier de mesures"))) << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
        EXPECT_EQ(readAll(data), measurements);
    }

    for (const char *format : {"--pdf", "--png"}) {
        const QString earlier = path(QStringLiteral("image"));
        writeAll(earlier, "earlier");
        CliResult r = run({QStringLiteral("chart"), data, QLatin1String(format), earlier});
        EXPECT_EQ(r.exitCode, 1) << format << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("existe déjà ; ajouter --yes pour le remplacer"))) << r;
        EXPECT_EQ(readAll(earlier), "earlier");

        r = run({QStringLiteral("chart"), data, QLatin1String(format), earlier, QStringLiteral("--yes")});
        EXPECT_EQ(r.exitCode, 0) << format << r;
        EXPECT_TRUE(readAll(earlier).startsWith(qstrcmp(format, "--pdf") == 0 ? "%PDF-" : "\x89PNG")) << format;
    }
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files).size(), 3) << "temporary file left behind";
}

// Before: on a full disk a truncated PDF was reported as written. The image is written whole or
// not at all: an earlier file of that name stays as it was.
TEST_F(CliFiles, ChartOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    childSetup = [] {
        // Writes beyond 16 kB fail with EFBIG, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const char *format : {"--pdf", "--png"}) {
        const QString earlier = path(QStringLiteral("image"));
        writeAll(earlier, "earlier");
        const CliResult r = run({QStringLiteral("chart"), fixture("layout3.csv"), QLatin1String(format), earlier,
                                 QStringLiteral("--size"), QStringLiteral("1200x800"), QStringLiteral("--yes")});
        EXPECT_EQ(r.exitCode, 1) << format << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("Impossible d'enregistrer le fichier"))) << format << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
        EXPECT_EQ(readAll(earlier), "earlier") << format;
        EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("image")})
            << "temporary file left behind";
    }
}

// The commands read the file's lines where they lie on disk, with the refusals of the window.
TEST_F(CliFiles, FileCommandsRefuseTheLinesTheWindowRefuses)
{
    const QByteArray good = readAll(fixture("layout3.csv"));
    ASSERT_FALSE(good.isEmpty());
    const QByteArray header = good.left(good.indexOf('\n') + 1);
    const QByteArray records = good.mid(header.size());
    // Past 4 MB a file is read on another thread, while the chart's window is built.
    const QByteArray many = records.repeated(int(4 * 1024 * 1024 / records.size()) + 1);
    // Line 3 with a radon value (then a pressure) no measurement reaches.
    QByteArray hugeRadon = good, hugePressure = good;
    hugeRadon.replace("11:00;2;50;", "11:00;2;1e23;");
    hugePressure.replace("11:00;2;50;21.5;1001;", "11:00;2;50;21.5;1e23;");
    ASSERT_NE(hugeRadon, good);
    ASSERT_NE(hugePressure, good);
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList commands;
        const char *message;
    } cases[] = {
        {"separators.csv", header + records.left(records.indexOf('\n') + 1) + ";;;;\r\n" + records,
         {"acquisitions", "chart"}, "Ligne 3 du fichier"},
        {"long.csv", header + records + QByteArray(5000, '7') + "\r\n", {"acquisitions", "chart", "report"},
         "plus de 4096 caractères"},
        {"large long.csv", header + many + QByteArray(5000, '7') + "\r\n", {"acquisitions", "chart"},
         "plus de 4096 caractères"},
        {"huge radon.csv", hugeRadon, {"chart", "report"}, "Ligne 3 du fichier : '1e23' est hors des valeurs possibles"},
        {"huge pressure.csv", hugePressure, {"report"}, "Ligne 3 du fichier : '1e23' est hors des valeurs possibles"},
    };
    for (const auto &c : cases) {
        writeAll(path(c.name), c.bytes);
        for (const QString &command : c.commands) {
            const CliResult r = run({command, path(c.name)});
            EXPECT_EQ(r.exitCode, 1) << c.name << " " << command.toStdString() << r;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << " " << command.toStdString() << r;
        }
    }
}

TEST_F(CliFiles, ChartRefusesAnAcquisitionTheFileDoesNotHave)
{
    const CliResult r = run({QStringLiteral("chart"), fixture("layout2.txt"), QStringLiteral("--acquisition"),
                             QStringLiteral("2"), QStringLiteral("--png"), path("x.png")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

} // namespace
