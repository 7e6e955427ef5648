#include "MeasurementLines.h"
#include "VroError.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <limits>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// `bytes` written to a file of the scratch folder and read back as lines left on disk, in two
// halves at once from `halvesFrom` bytes.
MeasurementLines onDisk(const QByteArray &bytes, const QString &name = QStringLiteral("lines.txt"),
                        qint64 halvesFrom = MeasurementLines::kHalvesFromBytes,
                        const MeasurementLines::LineLimits &limits = {})
{
    const QString path = scratch().filePath(name);
    writeFile(path, bytes);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return MeasurementLines::onDisk(file, path, 1 << 30, limits, halvesFrom);
}

constexpr qint64 kAtOnce = std::numeric_limits<qint64>::max();
constexpr qint64 kInHalves = 0;

const QStringList kLines{QStringLiteral("Heure/Date VRO;Radon (Bq/m³)"), QString(),
                         QStringLiteral("25/03/2023 14:30:00;39;OK €"), QStringLiteral("x")};

// The same lines in each storage: a list, Windows-1252 bytes and UTF-16 text, with each kind of
// line break.
std::vector<std::pair<const char *, MeasurementLines>> everyStorage()
{
    return {
        {"list", MeasurementLines(kLines)},
        {"bytes CR LF", MeasurementLines::fromWindows1252(
                            "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\r\n25/03/2023 14:30:00;39;OK \x80\r\nx\r\n")},
        {"bytes CR and LF", MeasurementLines::fromWindows1252(
                                "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\n25/03/2023 14:30:00;39;OK \x80\rx")},
        {"text", MeasurementLines::fromText(kLines.join(QStringLiteral("\r\n")) + QStringLiteral("\n"))},
        {"on disk CR and LF", onDisk("Heure/Date VRO;Radon (Bq/m\xB3)\r\n\n25/03/2023 14:30:00;39;OK \x80\rx",
                                     QStringLiteral("every.txt"))},
    };
}

} // namespace

TEST(MeasurementLines, EveryStorageGivesTheSameLinesByIndexViewAndList)
{
    for (const auto &[name, lines] : everyStorage()) {
        ASSERT_EQ(lines.size(), kLines.size()) << name;
        QString buffer;
        for (qsizetype i = 0; i < kLines.size(); ++i) {
            EXPECT_EQ(lines.at(i), kLines.at(i)) << name << " line " << i;
            EXPECT_EQ(lines.view(i, buffer), kLines.at(i)) << name << " line " << i;
        }
        EXPECT_EQ(lines.first(), kLines.first()) << name;
        EXPECT_EQ(lines.list(), kLines) << name;
        EXPECT_TRUE(lines == kLines) << name;
        EXPECT_FALSE(lines == QStringList(kLines.mid(1))) << name;
        MeasurementLines::Scanner scanner(lines, 1);
        for (qsizetype i = 1; i < kLines.size(); ++i)
            EXPECT_EQ(scanner.next(), kLines.at(i)) << name << " line " << i;
    }
}

// A table left on disk gives the lines its text in memory gives, whichever line a scanner starts
// from: lines that start on either side of the index steps, a CR LF and a lone CR cut by the
// reading blocks, a line longer than a block, and each ending of the file. The bytes are split as
// the same text is.
TEST(MeasurementLines, LinesLeftOnDiskAreTheLinesOfTheText)
{
    constexpr qsizetype kBlock = 256 * 1024;
    QByteArray cutCrLf(kBlock - 1, 'a');
    cutCrLf += "\r\nafter";
    QByteArray cutCr(kBlock - 1, 'b');
    cutCr += "\rafter";
    QByteArray rows;
    for (int i = 0; i < 300; ++i)
        rows += QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    // Lines of every length up to 40 bytes with each break, so that the breaks fall at every
    // place of the sixteen bytes compared at once, and lines start at every place too.
    QByteArray lengths;
    for (int length = 0; length <= 40; ++length)
        for (const char *end : {"\n", "\r", "\r\n"})
            lengths += QByteArray(length, char('a' + length % 26)) + end;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"rows, every line break", rows},
        {"lines of every length, every line break", lengths},
        {"the same, one byte later", "x" + lengths},
        {"rows and empty lines", "\n\r\n" + rows + "\n\n"},
        {"CR LF across blocks", cutCrLf + "\r\n" + rows},
        {"lone CR across blocks", cutCr + "\n" + rows},
        {"line longer than a block", rows + QByteArray(3 * kBlock + 7, 'L') + "\r\nend"},
        {"final CR", rows + "last\r"},
        {"no final line break", rows + "last"},
        {"one empty line", "\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
      for (const qint64 halvesFrom : {kAtOnce, kInHalves}) {
        const MeasurementLines memory = MeasurementLines::fromWindows1252(c.bytes);
        const MeasurementLines disk = onDisk(c.bytes, QStringLiteral("lines.txt"), halvesFrom);
        SCOPED_TRACE(halvesFrom == kInHalves ? "read in halves" : "read at once");
        // Bytes are split as characters are (ASCII here: the same text).
        EXPECT_EQ(memory.list(), MeasurementLines::fromText(QString::fromLatin1(c.bytes)).list()) << c.name;
        ASSERT_EQ(disk.size(), memory.size()) << c.name;
        EXPECT_EQ(disk.totalBytes(), c.bytes.size()) << c.name;
        const qsizetype n = memory.size();
        for (qsizetype from : {qsizetype(0), qsizetype(1), qsizetype(63), qsizetype(64), qsizetype(65),
                               qsizetype(129), n - 1}) {
            if (from < 0 || from >= n)
                continue;
            MeasurementLines::Scanner scanner(disk, from);
            for (qsizetype i = from; i < n; ++i)
                ASSERT_EQ(scanner.next(), memory.at(i)) << c.name << " from " << from << " line " << i;
            EXPECT_EQ(disk.at(from), memory.at(from)) << c.name;
            EXPECT_EQ(disk.length(from), memory.length(from)) << c.name;
        }
        EXPECT_TRUE(disk == memory) << c.name;
      }
    }
}

// Read in two halves, a file gives the lines, line numbers and noted lines it gives read at once,
// wherever its middle byte falls: within a line, on either byte of a CR LF, on a lone CR or LF,
// and with index steps on both sides of the middle.
TEST(MeasurementLines, LinesReadInHalvesWhereverTheMiddleFalls)
{
    QByteArray rows;
    for (int i = 0; i < 400; ++i)
        rows += (i % 97 == 5 ? QByteArray(";;;") : QByteArray::number(i)) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    for (int shift = 0; shift < 48; ++shift) {
        // Each byte more at the start moves the middle half a byte further into the rows.
        const QByteArray bytes = QByteArray(shift, 'h') + "\r\n" + rows + QByteArray(shift % 5, 't');
        const MeasurementLines memory = MeasurementLines::fromWindows1252(bytes);
        const MeasurementLines halves = onDisk(bytes, QStringLiteral("halves.txt"), kInHalves);
        SCOPED_TRACE(shift);
        ASSERT_EQ(halves.size(), memory.size());
        EXPECT_EQ(halves.totalBytes(), bytes.size());
        EXPECT_EQ(halves.first(), memory.first());
        EXPECT_TRUE(halves == memory);
        const qsizetype n = memory.size(), middle = n / 2;
        for (qsizetype from : {qsizetype(1), qsizetype(64), middle - 65, middle - 1, middle, middle + 1,
                               middle + 63, middle + 64, n - 1}) {
            MeasurementLines::Scanner scanner(halves, from);
            for (qsizetype i = from; i < std::min(n, from + 3); ++i)
                ASSERT_EQ(scanner.next(), memory.at(i)) << "from " << from << " line " << i;
        }
        for (qsizetype from : {qsizetype(0), qsizetype(200), middle, n - 1})
            EXPECT_EQ(halves.firstLineConsistingOf(u';', from), memory.firstLineConsistingOf(u';', from)) << from;
    }
}

// The refused line and reason are the same read at once or in halves: the first line too long
// or the line past the count, whichever comes first, and the length when one line breaks both.
TEST(MeasurementLines, LinesLeftOnDiskRefuseTheSameFirstLineReadInHalves)
{
    struct Refusal {
        qsizetype line;
        bool tooLong;
    };
    constexpr int kLines = 200;
    const struct {
        const char *name;
        std::vector<int> longLines;
        qsizetype maxLines;
        qsizetype line; // -1: not refused
        bool tooLong;
    } cases[] = {
        {"nothing refused", {}, kLines, -1, false},
        {"long line in the first half", {30, 150}, kLines, 30, true},
        {"long line in the second half", {150}, kLines, 150, true},
        {"long lines in the second half", {120, 150}, kLines, 120, true},
        {"too many lines in the first half", {150}, 40, 40, false},
        {"too many lines in the second half", {}, 140, 140, false},
        {"the counted line is too long", {140}, 140, 140, true},
        {"long line before the count", {139}, 140, 139, true},
        {"long line after the count", {141}, 140, 140, false},
        {"the last line over the count", {}, kLines - 1, kLines - 1, false},
        {"exactly the count", {}, kLines, -1, false},
    };
    for (const auto &c : cases) {
        QByteArray bytes;
        for (int i = 0; i < kLines; ++i)
            bytes += (std::find(c.longLines.begin(), c.longLines.end(), i) != c.longLines.end()
                          ? QByteArray(11, 'L')
                          : QByteArray::number(i % 10))
                     + "\r\n";
        MeasurementLines::LineLimits limits;
        limits.maxLength = 10;
        limits.maxLines = c.maxLines;
        limits.refuse = [](qsizetype line, bool tooLong) { throw Refusal{line, tooLong}; };
        for (const qint64 halvesFrom : {kAtOnce, kInHalves}) {
            SCOPED_TRACE(halvesFrom == kInHalves ? "read in halves" : "read at once");
            try {
                const MeasurementLines lines = onDisk(bytes, QStringLiteral("refused.txt"), halvesFrom, limits);
                EXPECT_EQ(c.line, -1) << c.name << ": not refused";
                EXPECT_EQ(lines.size(), kLines) << c.name;
            } catch (const Refusal &r) {
                EXPECT_EQ(r.line, c.line) << c.name;
                EXPECT_EQ(r.tooLong, c.tooLong) << c.name;
            }
        }
    }
}

// The first line made of one character repeated, in every storage; on disk also past the lines
// that the first reading notes.
TEST(MeasurementLines, FirstLineOfOneCharacterRepeatedInEveryStorage)
{
    const QByteArray bytes = "h;x\r\n;\r\na\r\n\t\t\r\n\r\n;;;\r\n\x80\x80\r\n;x;\r\n";
    const MeasurementLines storages[] = {
        MeasurementLines(MeasurementLines::fromWindows1252(bytes).list()),
        MeasurementLines::fromWindows1252(bytes),
        MeasurementLines::fromText(MeasurementLines::fromWindows1252(bytes).list().join('\n')),
        onDisk(bytes, QStringLiteral("repeated.txt")),
    };
    const struct {
        QChar c;
        qsizetype from, line;
    } cases[] = {{u';', 0, 1}, {u';', 2, 5}, {u'\t', 0, 3}, {u'a', 0, 2}, {QChar(0x20AC), 0, 6},
                 {u'x', 0, -1}, {u';', 6, -1}, {u'h', 0, -1}};
    for (const MeasurementLines &lines : storages)
        for (const auto &c : cases)
            EXPECT_EQ(lines.firstLineConsistingOf(c.c, c.from), c.line) << int(c.c.unicode()) << " from " << c.from;

    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "z\r\n";
    const MeasurementLines past = onDisk(many + ";;\r\nz\r\n", QStringLiteral("many.txt"));
    EXPECT_EQ(past.firstLineConsistingOf(u';', 1), 3000);
    EXPECT_EQ(past.firstLineConsistingOf(u'z', 2999), 2999);
    EXPECT_EQ(past.firstLineConsistingOf(u'\t', 0), -1);
}

TEST(MeasurementLines, LinesLeftOnDiskRefuseAFileChangedSince)
{
    const QString path = scratch().filePath(QStringLiteral("changed.txt"));
    const MeasurementLines lines = onDisk("header\r\none\r\ntwo\r\n", QStringLiteral("changed.txt"));
    EXPECT_EQ(lines.at(2), QStringLiteral("two"));
    writeFile(path, "header\r\none\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(lines.first(), QStringLiteral("header")) << "line 0 is kept";
    for (const auto &read : std::initializer_list<std::function<void()>>{
             [&] { lines.at(1); }, [&] { MeasurementLines::Scanner(lines, 0).next(); }, [&] { lines.list(); }}) {
        try {
            read();
            ADD_FAILURE() << "read a changed file";
        } catch (const VroError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    QFile::remove(path);
    EXPECT_THROW(lines.at(1), VroError);
}

TEST(MeasurementLines, ChangingATableReadFromAFileLeavesItsCopiesAlone)
{
    const MeasurementLines read = MeasurementLines::fromWindows1252("a;1\r\nb;2\r\n");
    MeasurementLines changed = read;
    changed << QStringLiteral("c;3");
    changed.lines()[0] = QStringLiteral("z");
    EXPECT_EQ(changed.list(), (QStringList{"z", "b;2", "c;3"}));
    EXPECT_EQ(read.list(), (QStringList{"a;1", "b;2"}));
    changed.clear();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(read.size(), 2);
}
