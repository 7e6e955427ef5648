#include "MeasurementLines.h"

#include "MeasurementFile.h"
#include "VroError.h"
#include "WholeFileRead.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>

namespace {

// `bytes` as the lines of a file that is not held: written to a file in `dir`, then given to a
// FileSplitter `block` bytes at a time, as the reading of a large file does.
MeasurementLines fromFileInBlocks(const QTemporaryDir &dir, const QByteArray &bytes, qsizetype block,
                                  const char *name = "lines.txt")
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    WholeFileRead refusal;
    std::shared_ptr<ReadOnceFile> file = ReadOnceFile::open(path, 1 << 30, refusal);
    EXPECT_TRUE(file);
    if (!file)
        return {};
    MeasurementLines::FileSplitter splitter(file->size(), std::numeric_limits<qsizetype>::max(), 4096);
    QByteArray buffer(block, Qt::Uninitialized);
    for (qint64 got; (got = file->readNext(buffer.data(), block)) > 0;)
        splitter.add(buffer.constData(), got);
    EXPECT_EQ(file->finish(refusal), WholeFileRead::Read);
    return splitter.finish(std::move(file));
}

const QStringList kLines{QStringLiteral("Heure/Date VRO;Radon (Bq/m³)"), QString(),
                         QStringLiteral("25/03/2023 14:30:00;39;OK €"), QStringLiteral("x")};

// The same lines in each storage: a list, Windows-1252 bytes, UTF-16 text and a file read again,
// with each kind of line break (across the blocks the file is read in too).
std::vector<std::pair<const char *, MeasurementLines>> everyStorage(const QTemporaryDir &dir)
{
    const QByteArray mixed = "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\n25/03/2023 14:30:00;39;OK \x80\rx";
    return {
        {"file in blocks of 1", fromFileInBlocks(dir, mixed, 1, "1.txt")},
        {"file in blocks of 2", fromFileInBlocks(dir, mixed, 2, "2.txt")},
        {"file in blocks of 5", fromFileInBlocks(dir, mixed, 5, "5.txt")},
        {"file CR LF in blocks of 3",
         fromFileInBlocks(dir, "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\r\n25/03/2023 14:30:00;39;OK \x80\r\nx\r\n", 3,
                          "3.txt")},
        {"list", MeasurementLines(kLines)},
        {"bytes CR LF", MeasurementLines::fromWindows1252(
                            "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\r\n25/03/2023 14:30:00;39;OK \x80\r\nx\r\n")},
        {"bytes CR and LF", MeasurementLines::fromWindows1252(
                                "Heure/Date VRO;Radon (Bq/m\xB3)\r\n\n25/03/2023 14:30:00;39;OK \x80\rx")},
        {"text", MeasurementLines::fromText(kLines.join(QStringLiteral("\r\n")) + QStringLiteral("\n"))},
    };
}

} // namespace

TEST(MeasurementLines, EveryStorageGivesTheSameLinesByIndexViewAndList)
{
    QTemporaryDir dir;
    for (const auto &[name, lines] : everyStorage(dir)) {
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

// The first line made of one character repeated, in every storage.
TEST(MeasurementLines, FirstLineOfOneCharacterRepeatedInEveryStorage)
{
    const QByteArray bytes = "h;x\r\n;\r\na\r\n\t\t\r\n\r\n;;;\r\n\x80\x80\r\n;x;\r\n\t;\r\n";
    QTemporaryDir dir;
    const MeasurementLines storages[] = {
        MeasurementLines(MeasurementLines::fromWindows1252(bytes).list()),
        MeasurementLines::fromWindows1252(bytes),
        MeasurementLines::fromText(MeasurementLines::fromWindows1252(bytes).list().join('\n')),
        fromFileInBlocks(dir, bytes, 2, "2.txt"),
        // The lines of separators alone are found as the file is read: "; ;" across two blocks.
        fromFileInBlocks(dir, "h;x\r\n;;;;\r\n;x\r\n", 7, "across.txt"),
    };
    const struct {
        QChar c;
        qsizetype from, line;
    } cases[] = {{u';', 0, 1}, {u';', 1, 1}, {u';', 2, 5}, {u'\t', 0, 3}, {u'\t', 1, 3}, {u'a', 0, 2},
                 {QChar(0x20AC), 0, 6}, {u'x', 0, -1}, {u';', 6, -1}, {u'h', 0, -1}};
    for (const qsizetype from : {0, 1})
        EXPECT_EQ(storages[4].firstLineConsistingOf(u';', from), 1) << from;
    EXPECT_EQ(storages[4].firstLineConsistingOf(u'\t', 1), -1);
    for (const MeasurementLines &lines : std::span(storages).first(4))
        for (const auto &c : cases)
            EXPECT_EQ(lines.firstLineConsistingOf(c.c, c.from), c.line) << int(c.c.unicode()) << " from " << c.from;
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

// A file of many lines of every length and line break, read in blocks of several sizes, gives its
// lines by index, by scanner from any line on and as a list, as the same bytes held do.
TEST(MeasurementLines, AFileNotHeldGivesItsLinesAsTheSameBytesHeld)
{
    QRandomGenerator random(35);
    QByteArray bytes;
    const char *breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 1000; ++i) {
        bytes += QByteArray(random.bounded(90), char('a' + i % 26));
        if (i % 97 == 0)
            bytes += "\r\n\r\n"; // an empty line
        if (i < 999 || random.bounded(2))
            bytes += breaks[random.bounded(3)];
    }
    const MeasurementLines held = MeasurementLines::fromWindows1252(bytes);
    QTemporaryDir dir;
    for (const qsizetype block : {1, 61, 4096, 1 << 20}) {
        SCOPED_TRACE(block);
        const MeasurementLines file = fromFileInBlocks(dir, bytes, block);
        ASSERT_EQ(file.size(), held.size());
        for (qsizetype i = 0; i < held.size(); i += 37) {
            EXPECT_EQ(file.at(i), held.at(i)) << i;
            EXPECT_EQ(file.length(i), held.length(i)) << i;
        }
        MeasurementLines::Scanner scanner(file, 500);
        ASSERT_TRUE(scanner.givesBytes());
        for (qsizetype i = 500; i < 520; ++i)
            EXPECT_EQ(scanner.nextBytes(), QByteArrayView(held.at(i).toLatin1())) << i;
        scanner.moveTo(900);
        EXPECT_EQ(scanner.next(), held.at(900));
        EXPECT_EQ(file.list(), held.list());
    }
}

// A line asked for once the file was written again is refused with the reason, never given from
// another version of the file.
TEST(MeasurementLines, AFileNotHeldThatChangedIsRefused)
{
    QTemporaryDir dir;
    const MeasurementLines lines = fromFileInBlocks(dir, "a;1\r\nb;2\r\nc;3\r\n", 4);
    ASSERT_EQ(lines.at(1), QStringLiteral("b;2"));
    QFile rewrite(dir.filePath(QStringLiteral("lines.txt")));
    ASSERT_TRUE(rewrite.open(QIODevice::ReadWrite));
    rewrite.write("x;9\r\n");
    rewrite.close();
    try {
        (void)lines.at(2);
        ADD_FAILURE() << "a line of another version";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("modifié pendant sa lecture"))) << e.message().toStdString();
    }
}
