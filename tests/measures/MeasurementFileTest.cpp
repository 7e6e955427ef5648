#include "OpenedMeasurements.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "VroError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the raw content, so no decoding hides a wrong byte. A failed open is only reported and
// the result is then empty, since ASSERT macros need a void function.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT leaves this helper only; the calling test carries on, with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class MeasurementFileTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so each gets its own directory, which is
    // removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(MeasurementFileTest, WritesWindows1252WithCrLfAfterEveryLine)
{
    const QStringList lines = {QStringLiteral("Heure/Date VRO;Radon (Bq/m³);Température (°C);Gamma (µSv/h)"),
                               QString(), QStringLiteral("25/03/2023 14:30:00;39;21,5;45;OK €")};
    WriteMeasurementFile(path("a.csv"), lines);
    // The literal is split after \xB0 because a hex escape takes all hex digits that follow, and
    // the C of °C would be swallowed. The euro sign is the single byte 80 in Windows-1252.
    const QByteArray expected = "Heure/Date VRO;Radon (Bq/m\xB3);Temp\xE9rature (\xB0" "C);Gamma (\xB5Sv/h)\r\n"
                                "\r\n"
                                "25/03/2023 14:30:00;39;21,5;45;OK \x80\r\n";
    EXPECT_EQ(ReadBytes(path("a.csv")), expected);
    // Starts at a value other than the expected one, so the check below proves that the reader
    // sets it.
    FileEncoding encoding = FileEncoding::Utf8;
    EXPECT_EQ(ReadMeasurementFile(path("a.csv"), &encoding), lines);
    EXPECT_EQ(encoding, FileEncoding::Ansi);

    WriteMeasurementFile(path("b.txt"), {QStringLiteral("\u4e2d")});
    EXPECT_EQ(ReadBytes(path("b.txt")), QByteArray("?\r\n")) << "outside the code page";
    // No lines give an empty file, whereas one empty line would give a CR LF pair.
    WriteMeasurementFile(path("c.txt"), {});
    EXPECT_EQ(ReadBytes(path("c.txt")), QByteArray());
}

TEST_F(MeasurementFileTest, SplitsAtCrLfCrOrLfKeepingEmptyLines)
{
    // CR LF counts as one break, but LF CR as two, hence the empty line in "a\n\rb". A break at
    // the very end closes the last line without adding another: "d\n\n" gives "d" and one empty
    // line.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n\r\nd\n\n", {"a", "b", "c", "", "d", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\xEF\xBB\xBF" "x\r\n", {"x"}},
    };
    for (const auto &c : cases) {
        WriteBytes(path("in.txt"), c.bytes);
        EXPECT_EQ(ReadMeasurementFile(path("in.txt")), c.lines) << c.bytes.toStdString();
        // SplitLines works on text already decoded, so the case with a byte order mark is passed
        // without it.
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.bytes.startsWith("\xEF") ? "x\r\n" : c.bytes)), c.lines);
    }
}

TEST_F(MeasurementFileTest, TableKeepsTheByteOrderMarkOfTheLastFileLoaded)
{
    const QString text = QStringLiteral("Heure/Date VRO;Température (°C)\r\n25/03/2023;21,5\r\n");
    const struct {
        QByteArray bytes;
        FileEncoding encoding;
        QByteArray mark;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), FileEncoding::Utf8, "\xEF\xBB\xBF"},
        {QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
         FileEncoding::Utf16LE, "\xFF\xFE"},
    };
    for (const auto &c : cases) {
        MeasurementsState state;
        WriteBytes(path("bom.csv"), c.bytes);
        LoadMeasurementTable(state, path("bom.csv"));
        EXPECT_EQ(state.MeasurementTable,
                  (QStringList{QStringLiteral("Heure/Date VRO;Température (°C)"), QStringLiteral("25/03/2023;21,5")}));
        EXPECT_EQ(MeasurementTableEncoding(state), c.encoding);
        state.MeasurementTable.append(QStringLiteral("26/03/2023;µ"));
        SaveMeasurementTable(state, path("out.csv"));
        const QByteArray saved = ReadBytes(path("out.csv"));
        EXPECT_TRUE(saved.startsWith(c.mark));
        FileEncoding back = FileEncoding::Ansi;
        EXPECT_EQ(ReadMeasurementFile(path("out.csv"), &back), state.MeasurementTable);
        EXPECT_EQ(back, c.encoding);

        // A file without mark sets the table back to the code page.
        WriteBytes(path("plain.csv"), "Heure/Date VRO\r\n");
        LoadMeasurementTable(state, path("plain.csv"));
        EXPECT_EQ(MeasurementTableEncoding(state), FileEncoding::Ansi);
        SaveMeasurementTable(state, path("out2.csv"));
        EXPECT_EQ(ReadBytes(path("out2.csv")), QByteArray("Heure/Date VRO\r\n"));
    }
}

TEST_F(MeasurementFileTest, FileErrorsNameTheFile)
{
    // The parent directories do not exist, so writing and reading both fail at this path.
    const QString missing = path("nowhere/sub/x.csv");
    try {
        WriteMeasurementFile(missing, {QStringLiteral("a")});
        FAIL();
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
    try {
        ReadMeasurementFile(missing);
        FAIL();
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
}

// The limits hold exactly at their bounds, whatever ends the lines, in Windows-1252 files held or
// read block by block (large ones), and in UTF-8 ones (read as text).
TEST_F(MeasurementFileTest, LineCountAndLineLengthLimitsHoldAtTheirBounds)
{
    // Lines before those of a case that make the file too large to be held.
    const qsizetype paddingLines = HeldMeasurementFileBytes / 88 + 1;
    const QByteArray padding(88, '5');
    struct Case {
        const char *name;
        qsizetype lines;
        qsizetype lineChars;
        bool finalBreak;
        const char *refusal; // empty: read
    } cases[] = {
        {"most lines", MaxMeasurementFileLines, 1, true, ""},
        {"one line too many", MaxMeasurementFileLines + 1, 1, true, "lignes"},
        {"one line too many, no final break", MaxMeasurementFileLines + 1, 1, false, "lignes"},
        {"longest line", 3, MaxMeasurementLineChars, true, ""},
        {"longest line, no final break", 3, MaxMeasurementLineChars, false, ""},
        {"line one character too long", 3, MaxMeasurementLineChars + 1, true, "caractères"},
        {"last line too long, no final break", 3, MaxMeasurementLineChars + 1, false, "caractères"},
    };
    for (const char *lineEnd : {"\n", "\r\n", "\r"}) {
        for (const QByteArray &bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
            for (const bool large : {false, true}) {
                for (const Case &c : cases) {
                    SCOPED_TRACE(std::string(c.name) + (bom.isEmpty() ? " ansi " : " utf-8 ")
                                 + (lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CRLF" : "CR") + (large ? " large" : ""));
                    // Large: the many lines take 9 characters, the few come after enough others.
                    const bool many = c.lines > 3;
                    const qsizetype before = large && !many ? paddingLines : 0;
                    QByteArray bytes = bom;
                    const QByteArray line = QByteArray(large && many ? 9 : c.lineChars, '7');
                    bytes.reserve(bom.size() + before * (padding.size() + 2) + c.lines * (line.size() + 2));
                    for (qsizetype i = 0; i < before; ++i)
                        bytes += padding + lineEnd;
                    for (qsizetype i = 0; i < c.lines; ++i) {
                        bytes += line;
                        if (i + 1 < c.lines || c.finalBreak)
                            bytes += lineEnd;
                    }
                    if (large) {
                        ASSERT_GT(bytes.size(), HeldMeasurementFileBytes);
                    }
                    const QString file = path("limites.txt");
                    WriteBytes(file, bytes);
                    if (!*c.refusal) {
                        const MeasurementLines read = ReadMeasurementLines(file);
                        EXPECT_EQ(read.size(), before + c.lines);
                        EXPECT_EQ(read.last(), QString::fromLatin1(line));
                        continue;
                    }
                    try {
                        ReadMeasurementLines(file);
                        ADD_FAILURE() << "read";
                    } catch (const VroError &e) {
                        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
                    }
                }
            }
        }
    }
}

TEST_F(MeasurementFileTest, FailedSaveLeavesTheExistingFileWholeAndNoTemporary)
{
    WriteMeasurementFile(path("keep.csv"), {QStringLiteral("old")});
    // A directory cannot take the file: the save fails before the target changes.
    QDir(dir.path()).mkdir(QStringLiteral("blocked.csv"));
    EXPECT_THROW(WriteMeasurementFile(path("blocked.csv"), {QStringLiteral("new")}), VroError);
    EXPECT_TRUE(QFileInfo(path("blocked.csv")).isDir());

    WriteMeasurementFile(path("keep.csv"), {QStringLiteral("new"), QStringLiteral("lines")});
    EXPECT_EQ(ReadBytes(path("keep.csv")), QByteArray("new\r\nlines\r\n"));
    // Only regular files are listed, so the blocked.csv directory does not appear, while a
    // temporary file left by either save would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"keep.csv"}));
}

TEST(MeasurementTableRecognition, LineZeroDecides)
{
    const struct {
        QStringList table;
        MeasurementFileKind kind;
    } cases[] = {
        {{}, MeasurementFileKind::NotMeasurement},
        {{"Heure/Date VRO;Radon"}, MeasurementFileKind::FirstGeneration},
        {{"Heure/Date (VRO2)\tNuméro"}, MeasurementFileKind::SecondGeneration},
        {{"Date VRO Date (VRO2)"}, MeasurementFileKind::FirstGeneration},
        {{"heure/date vro"}, MeasurementFileKind::NotMeasurement},
        {{"x", "Heure/Date VRO"}, MeasurementFileKind::NotMeasurement},
        {{""}, MeasurementFileKind::NotMeasurement},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecognizeMeasurementTable(c.table), c.kind) << c.table.join('|').toStdString();

    EXPECT_EQ(GammaUnitLabelForHeader(QStringLiteral("x;Gamma (c/mn);y")), QStringLiteral(" (c/mn)"));
    EXPECT_EQ(GammaUnitLabelForHeader(QStringLiteral("x;Gamma (µSv/h);y")), QStringLiteral(" (µSv/h)"));
    // A header without a unit falls back to µSv/h; only (c/mn) selects the other label.
    EXPECT_EQ(GammaUnitLabelForHeader(QStringLiteral("x;Gamma;y")), QStringLiteral(" (µSv/h)"));

    // The first line alone decides, and a semicolon in it wins over a tab. With no semicolon
    // there, or no lines at all, the result is a tab.
    EXPECT_EQ(TableSeparator({"a;b", "c\td"}), QChar(';'));
    EXPECT_EQ(TableSeparator({"Heure/Date VRO\tRadon;x"}), QChar(';')) << "a .txt header with ';'";
    EXPECT_EQ(TableSeparator({"a\tb", "c;d"}), QChar('\t'));
    EXPECT_EQ(TableSeparator({}), QChar('\t'));
}

TEST(MeasurementFileNaming, SerialBeforeTheExtensionAndSeparatorFromCsv)
{
    const struct {
        const char *chosen;
        const char *final;
        const char *separator;
    } cases[] = {
        {"mesures.csv", "mesures_1234.csv", ";"},
        {"mesures.CSV", "mesures_1234.CSV", "\t"},
        {"mesures.txt", "mesures_1234.txt", "\t"},
        {"mesures", "mesures_1234", "\t"},
        {"/home/u/data.v2/mesures", "/home/u/data.v2/mesures_1234", "\t"},
        {"/home/u/a.csv.d/mesures.txt", "/home/u/a.csv.d/mesures_1234.txt", ";"},
        {"C:\\data.v2\\mesures", "C:\\data.v2\\mesures_1234", "\t"},
        {"C:\\data\\m.x.csv", "C:\\data\\m.x_1234.csv", ";"},
        {"/tmp/.csv", "/tmp/_1234.csv", ";"},
    };
    for (const auto &c : cases) {
        const QString final = InsertSerialNumber(QString::fromLatin1(c.chosen), QStringLiteral("1234"));
        EXPECT_EQ(final, QString::fromLatin1(c.final));
        EXPECT_EQ(SeparatorForFileName(final), QString::fromLatin1(c.separator)) << c.final;
    }
    EXPECT_EQ(ProposedFileName(QDateTime(QDate(2023, 3, 28), QTime(10, 15, 0))),
              QStringLiteral("VRO_20230328_101500.csv"));
}

TEST_F(MeasurementFileTest, Layout1TableSavedAndReadBackUnderFrenchSettings)
{
    ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
    MeasurementsState state;
    state.ParameterTexts = {{1, "1.0"}, {2, "1.0"}, {3, "15"}};
    state.MeasurementTable = {QStringLiteral("14:30 25/03\t10\t2150\t45\tOK")};
    TraiterMesures(state, SeparatorForFileName(path("m.csv")), 2023);
    SaveMeasurementTable(state, path("m.csv"));
    const QByteArray bytes = ReadBytes(path("m.csv"));
    EXPECT_TRUE(bytes.endsWith("\r\n25/03/2023 14:30:00;39;21,5;45;OK\r\n"));
    MeasurementsState loaded;
    LoadMeasurementTable(loaded, path("m.csv"));
    EXPECT_EQ(loaded.MeasurementTable, state.MeasurementTable);
    EXPECT_EQ(RecognizeMeasurementTable(loaded.MeasurementTable), MeasurementFileKind::FirstGeneration);
    EXPECT_EQ(TableSeparator(loaded.MeasurementTable), QChar(';'));
}

} // namespace
