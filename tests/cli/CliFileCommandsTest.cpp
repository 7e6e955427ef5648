#include "CliRunner.h"

#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// VRO_TEST_DATA_DIR has to be a string literal, since it is joined with the slash at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(VRO_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a check that
// needs real content has to exclude the empty result itself.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed, and so flushed, when the function returns; a program started afterwards
// reads all the bytes. A failed ASSERT leaves only this function, and the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Adds nothing to CliTest; it gives these tests a suite name of their own.
class CliFiles : public CliTest {};

TEST_F(CliFiles, AcquisitionsListsTheChooserEntriesOfEachLayout)
{
    // The entries are compared in full, including the two spaces before Lancement. Layout 3
    // differs from the others in having two-digit series numbers and times without seconds.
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
        // Streaming r adds the program's result to the failure message.
        EXPECT_EQ(r.exitCode, 0) << c.file << r;
        EXPECT_EQ(r.outLines(), c.entries) << c.file << r;
    }
}

TEST_F(CliFiles, AcquisitionsAndChartAsOneJsonObject)
{
    CliResult r = run({QStringLiteral("acquisitions"), fixture("layout1.csv"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonParseError error;
    // Text that is not valid JSON gives an empty object, whose fields would read as 0 or empty;
    // the parse error is therefore checked before any field.
    QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    EXPECT_EQ(object.value("generation").toInt(), 1);
    const QJsonArray series = object.value("acquisitions").toArray();
    ASSERT_EQ(series.size(), 2) << r;
    // Numbers count from 1 while the array counts from 0: the entry at index 1 is number 2.
    EXPECT_EQ(series[1].toObject().value("number").toInt(), 2);
    EXPECT_EQ(series[1].toObject().value("label").toString(), "Série 2  Lancement 01/03/2024 20:00:00");
    // The series follow each other: the second starts on the line after the first ends.
    EXPECT_EQ(series[0].toObject().value("first_line").toInt(), 1);
    // last_line belongs to its series, so the next one starts at last_line + 1.
    EXPECT_EQ(series[1].toObject().value("first_line").toInt(),
              series[0].toObject().value("last_line").toInt() + 1);

    r = run({QStringLiteral("chart"), fixture("layout3.csv"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    const QJsonArray averages = object.value("averages").toArray();
    ASSERT_EQ(averages.size(), 3) << r;
    EXPECT_EQ(averages[1].toObject().value("title").toString(), "Température (°C)");
    // The average is text in regional form, with a decimal comma, and not a JSON number; toString
    // would be empty for a number.
    EXPECT_EQ(averages[1].toObject().value("average").toString(), "21,5");
}

// --version names the program's licence, in the interface language; help2man turns the lines
// after the first into the manual page's COPYRIGHT section.
TEST_F(CliFiles, VersionNamesTheLicenceInTheInterfaceLanguage)
{
    CliResult r = run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.outLines().value(0), QStringLiteral("vro-cli V2.0.3")) << r;
    EXPECT_EQ(r.outLines().value(1), QStringLiteral("Copyright © 2022-2026 VRO")) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("licence GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)"))) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("SANS AUCUNE GARANTIE"))) << r;
    setLanguage(2057);
    r = run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("GNU GPL version 3 or later (GPL-3.0-or-later)"))) << r;
    EXPECT_TRUE(r.out.contains(QStringLiteral("NO WARRANTY"))) << r;
}

// Usage errors say what is wrong in the interface language and end with status 64.
TEST_F(CliFiles, UsageErrorsInTheInterfaceLanguageEndWithStatus64)
{
    CliResult r = run({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.exitCode, 64) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Option inconnue : --frobnicate"))) << r;
    // From here on the same wrong option must be reported in English, with the same status.
    setLanguage(2057);
    r = run({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.exitCode, 64) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Unknown option: --frobnicate"))) << r;
    // A known command without its file is a usage error too, not a file that could not be read.
    r = run({QStringLiteral("acquisitions")});
    EXPECT_EQ(r.exitCode, 64) << r;
    // Help that was asked for goes to standard output with status 0, unlike the errors above.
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
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ligne 1 : "))) << r;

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

// A pipe in place of the file is refused before a byte is read from it: none of the commands
// waits for a writer.
TEST_F(CliFiles, FileCommandsRefuseAPipeAtOnce)
{
    const QString pipe = path("tube.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QStringList &arguments : {QStringList{"acquisitions", pipe}, QStringList{"report", pipe},
                                         QStringList{"chart", pipe, "--png", path("x.png")}}) {
        const CliResult r = run(arguments, 20000);
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("Ce n'est pas un fichier ordinaire"))) << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
    }
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

// A second-generation file of `records` records ten minutes apart, every one numbered 1 (each
// starts a series of its own) or numbered on (one series); radon 40 + 7k mod 150.
QByteArray recordsFile(int records, bool seriesOfOne)
{
    QByteArray bytes = "Heure/Date (VRO2)\tNum\xe9ro de mesure\tRadon (Bq/m\xb3)\tTemp\xe9rature (\xb0""C)\t"
                       "Pression (mbar)\tHumidit\xe9 (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tP\xe9riode(mn)\r\n";
    QDateTime t(QDate(2020, 1, 1), QTime(0, 0));
    for (int k = 0; k < records; ++k, t = t.addSecs(600))
        bytes += t.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toLatin1() + '\t'
                 + QByteArray::number(seriesOfOne ? 1 : k + 1) + '\t' + QByteArray::number(40 + (k * 7) % 150)
                 + "\t18,5\t1000,0\t40,0\t50\t12\t3,6\t10\r\n";
    return bytes;
}

// Before: 20,000 series of one record took 20 to 46 times as long as one series of as many
// records (each series' first line was read from the file again); listing and drawing them is
// now linear in the lines.
TEST_F(CliFiles, FileCommandsOnASeriesPerRecordTakeAboutAsLongAsOnOneSeries)
{
    constexpr int kRecords = 20000;
    writeAll(path("series.txt"), recordsFile(kRecords, true));
    writeAll(path("one.txt"), recordsFile(kRecords, false));
    const QList<QStringList> commands{{"acquisitions"}, {"report", "--acquisition", "20000"},
                                      {"chart", "--acquisition", "20000", "--png", path("x.png"), "--yes"}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        qint64 elapsed[2] = {};
        CliResult results[2];
        for (int many = 0; many < 2; ++many) {
            QStringList arguments = command;
            arguments.insert(1, path(many ? "series.txt" : "one.txt"));
            if (!many && command.first() != "acquisitions")
                arguments.replace(3, QStringLiteral("1"));
            QElapsedTimer clock;
            clock.start();
            results[many] = run(arguments);
            elapsed[many] = clock.elapsed();
            EXPECT_EQ(results[many].exitCode, 0) << results[many];
        }
        EXPECT_LT(elapsed[1], 10 * elapsed[0]) << elapsed[1] << " ms against " << elapsed[0] << " ms";
        const QStringList lines = results[1].out.split('\n', Qt::SkipEmptyParts);
        if (command.first() == "acquisitions") {
            EXPECT_EQ(lines.size(), kRecords);
            EXPECT_EQ(lines.last(), QString::fromUtf8("Série 20000  Lancement 18/05/2020 21:10"));
        } else if (command.first() == "report") {
            EXPECT_TRUE(lines.contains(QStringLiteral("count\t1\t"))) << results[1];
            EXPECT_TRUE(lines.contains(QString::fromUtf8("radon_mean\t83\tBq/m³"))) << results[1];
        } else {
            EXPECT_TRUE(results[1].out.startsWith(QString::fromUtf8("Radon (Bq/m³)\t83\n"))) << results[1];
        }
    }
}

TEST_F(CliFiles, ChartDrawsEachLayoutAndPrintsTitlesAndAverages)
{
    // Each case gives the extra arguments and the expected title and average of the three panels,
    // separated by a tab. The second and third case show the filter at work: 5000 replaced by 110
    // takes 4890 off the sum, and the averages 1338 and 115 differ by 1223, which is 4890 spread
    // over four records. Temperature and humidity are the same in both.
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
        // All cases use the same path. Without removing the earlier picture, chart would refuse to
        // replace it, as --yes is not given, and an old picture could be mistaken for a new one.
        QFile::remove(png);
        const CliResult r = run(QStringList{QStringLiteral("chart"), fixture(c.file), QStringLiteral("--png"), png,
                                            QStringLiteral("--size"), QStringLiteral("900x700")}
                                + c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.file << r;
        EXPECT_EQ(r.outLines(), c.lines) << c.file << r;
        const QImage picture(png);
        EXPECT_FALSE(picture.isNull()) << c.file;
        // The size asked for is a lower bound here; the picture may be larger.
        EXPECT_GE(picture.width(), 900) << c.file;
        EXPECT_GE(picture.height(), 700) << c.file;
        // Each panel's curve is in the picture, in the panel's colour.
        for (const QColor colour : {QColor(0, 206, 0), QColor(255, 119, 119), QColor(0, 128, 255)}) {
            // One pixel of exactly this colour is enough, and the search stops there. Pixels
            // blended with the background do not count.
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
    // LC_ALL takes precedence over the other locale variables, so this alone decides the regional
    // settings of the program.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    const CliResult r = run({QStringLiteral("chart"), fixture("layout3.csv")});
    EXPECT_EQ(r.exitCode, 0) << r;
    // value(1) gives an empty string when there are fewer lines, so a short output fails the check
    // instead of reading past the list.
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
    // The same entries as under French settings: 05/03 stays 5 March and is neither swapped nor
    // reformatted.
    EXPECT_EQ(r.outLines(), QStringList({QStringLiteral("Série 01  Lancement 01/03/2024 10:00"),
                                         QStringLiteral("Série 02  Lancement 05/03/2024 09:00")}))
        << r;

    r = run({QStringLiteral("acquisitions"), fixture("layout1.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    // The message has to name the file and quote the date that can be read two ways.
    EXPECT_TRUE(r.err.contains(fixture("layout1.csv"))) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("01/03/2024 10:00:00"))) << r;

    // British settings put the day first, which settles the order, and the same file is accepted
    // with its two series.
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
    // Only the title is compared here, not the number that follows the tab.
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
    // Writing a file does not replace the printed result: the three averages still go to standard
    // output.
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

    // Before: as root, "--png /dev/full --yes" replaced the device node by a file. Only files
    // are replaced: a folder, a pipe, a link to a device are refused before anything is drawn.
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("tube.png"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("null.pdf"))));
    for (const char *target : {"sub", "tube.png", "null.pdf"}) {
        for (const char *format : {"--pdf", "--png"}) {
            const CliResult r = run({QStringLiteral("chart"), data, QLatin1String(format), QLatin1String(target),
                                     QStringLiteral("--yes")});
            EXPECT_EQ(r.exitCode, 1) << target << format << r;
            EXPECT_TRUE(r.err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << r;
        }
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sub"))).isDir());
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("tube.png"))).isFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("null.pdf"))).isSymLink());
}

// Before: on a full disk a truncated PDF was reported as written. The image is written whole or
// not at all: an earlier file of that name stays as it was.
TEST_F(CliFiles, ChartOnAFullDiskFailsAndKeepsTheEarlierFile)
{
    // Put in place for the program and not for the test itself, which still has to write its own
    // files. The signal must be ignored: by default SIGXFSZ ends the process, and the write would
    // never return the error the program has to report.
    childSetup = [] {
        // Writes beyond 16 kB fail with EFBIG, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit in bytes, both 16384. The limit acts only on an output larger than
        // that.
        rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const char *format : {"--pdf", "--png"}) {
        const QString earlier = path(QStringLiteral("image"));
        writeAll(earlier, "earlier");
        // --yes is given so that the command gets as far as writing; without it the existing file
        // would already be a reason to refuse.
        const CliResult r = run({QStringLiteral("chart"), fixture("layout3.csv"), QLatin1String(format), earlier,
                                 QStringLiteral("--size"), QStringLiteral("1200x800"), QStringLiteral("--yes")});
        EXPECT_EQ(r.exitCode, 1) << format << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("Impossible d'enregistrer le fichier"))) << format << r;
        // No averages either: they would suggest that the command had succeeded.
        EXPECT_TRUE(r.out.isEmpty()) << r;
        EXPECT_EQ(readAll(earlier), "earlier") << format;
        // The list is compared by name, so it also shows that the earlier file is still there and
        // nothing was left next to it.
        EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("image")})
            << "temporary file left behind";
    }
}

// The commands read the file's lines with the refusals of the window.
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
    // layout2.txt holds a single series, so number 2 is well formed but does not exist. That ends
    // with status 1 and not 64, as it shows only once the file is read.
    const CliResult r = run({QStringLiteral("chart"), fixture("layout2.txt"), QStringLiteral("--acquisition"),
                             QStringLiteral("2"), QStringLiteral("--png"), path("x.png")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    // The picture must not be created before the acquisition has been found.
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

// Terminal controls from a file, a file name or an argument reach standard error as escapes: a
// hostile file cannot clear or recolour the terminal that shows its error.
TEST_F(CliFiles, ControlCharactersFromOutsideReachTheTerminalEscaped)
{
    QByteArray bytes = readAll(fixture("layout1.csv"));
    ASSERT_FALSE(bytes.isEmpty());
    // The radon value of the second record; 0x9D is the C1 control U+009D in Windows-1252.
    const QByteArray record = "01/03/2024 11:00:00;50;";
    const qsizetype at = bytes.indexOf(record);
    ASSERT_GE(at, 0);
    bytes.replace(at + record.size() - 3, 2, "PWNED\a\x1b[2J\x1b[31mRED\x9d");
    writeAll(path("hostile.csv"), bytes);
    const QString escaped = QStringLiteral("'PWNED\\x07\\x1b[2J\\x1b[31mRED\\x9d'");

    const struct {
        QStringList arguments;
        QString shown;
    } cases[] = {
        {{"report", path("hostile.csv")}, escaped},
        {{"chart", path("hostile.csv"), "--png", path("x.png")}, escaped},
        {{"acquisitions", path("gone\x1b]0;owned\a\nname.csv")}, QStringLiteral("gone\\x1b]0;owned\\x07\\nname.csv")},
        {{QString::fromUtf8("bad\x1b[2J\xE2\x80\xAE")}, QStringLiteral("bad\\x1b[2JU+202E")},
    };
    for (const auto &c : cases) {
        const CliResult r = run(c.arguments);
        EXPECT_NE(r.exitCode, 0) << r;
        EXPECT_TRUE(r.err.contains(c.shown)) << r;
        for (const char16_t control : {u'\x1b', u'\a', u'\x9d', u'\x202e'})
            EXPECT_FALSE(r.err.contains(QChar(control))) << int(control) << r;
    }
}

} // namespace
