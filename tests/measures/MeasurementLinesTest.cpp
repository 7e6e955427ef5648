#include "MeasurementLines.h"

#include <gtest/gtest.h>

namespace {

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

// The first line made of one character repeated, in every storage.
TEST(MeasurementLines, FirstLineOfOneCharacterRepeatedInEveryStorage)
{
    const QByteArray bytes = "h;x\r\n;\r\na\r\n\t\t\r\n\r\n;;;\r\n\x80\x80\r\n;x;\r\n";
    const MeasurementLines storages[] = {
        MeasurementLines(MeasurementLines::fromWindows1252(bytes).list()),
        MeasurementLines::fromWindows1252(bytes),
        MeasurementLines::fromText(MeasurementLines::fromWindows1252(bytes).list().join('\n')),
    };
    const struct {
        QChar c;
        qsizetype from, line;
    } cases[] = {{u';', 0, 1}, {u';', 2, 5}, {u'\t', 0, 3}, {u'a', 0, 2}, {QChar(0x20AC), 0, 6},
                 {u'x', 0, -1}, {u';', 6, -1}, {u'h', 0, -1}};
    for (const MeasurementLines &lines : storages)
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
