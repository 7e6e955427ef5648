/*
 * Checks the parsing of command lines without running any command. Each line is split by words and
 * given to ParseCliArguments, whose result holds the command, the option values and an error text
 * that is empty when the line is accepted. One test goes through valid lines and the defaults, the
 * other through lines that must be refused.
 */
#include "CliArguments.h"
#include "MonitorPresence.h"

#include <gtest/gtest.h>

namespace {

// Splits at spaces only and drops empty parts: an empty line gives no arguments at all, and quotes
// have no meaning, so no argument can hold a space.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(QChar(' '), Qt::SkipEmptyParts);
}

TEST(CliArguments, CommandsWithTheirOptions)
{
    // An option with its value may come before the command: 2 belongs to --simulate and is not
    // taken for the command.
    CliArguments a = ParseCliArguments(words("--simulate 2 read --out /tmp/m.txt --yes"));
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.command, CliCommand::Read);
    EXPECT_EQ(a.simulate, 2);
    EXPECT_EQ(a.out, QStringLiteral("/tmp/m.txt"));
    EXPECT_TRUE(a.yes);
    EXPECT_TRUE(a.needsMonitor());

    // The other spellings: -y for --yes, and a value attached with an equals sign. The file is the
    // word left over after the command's two words.
    a = ParseCliArguments(words("params write p.vro -y --simulate=1"));
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.command, CliCommand::ParamsWrite);
    EXPECT_EQ(a.file, QStringLiteral("p.vro"));
    EXPECT_EQ(a.simulate, 1);
    EXPECT_TRUE(a.yes);
    // Accepting the write with -y does not imply erasing; that takes its own option.
    EXPECT_FALSE(a.erase);
    EXPECT_TRUE(ParseCliArguments(words("params write p.vro --yes --erase")).erase);

    a = ParseCliArguments(words("restart --simulate auto --yes"));
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.simulate, SimulateAuto);

    a = ParseCliArguments(words("chart m.csv --acquisition 3 --no-filter --no-smooth --pdf o.pdf --size 1200x800"));
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.command, CliCommand::Chart);
    EXPECT_EQ(a.acquisition, 3);
    EXPECT_FALSE(a.filter);
    EXPECT_FALSE(a.smooth);
    EXPECT_EQ(a.pdf, QStringLiteral("o.pdf"));
    EXPECT_EQ(a.size, QSize(1200, 800));
    EXPECT_FALSE(a.needsMonitor());

    EXPECT_TRUE(ParseCliArguments(words("chart m.csv --png o.png --yes")).yes);

    // The defaults. The whole result is replaced by each parse, so nothing remains of the options
    // given before.
    a = ParseCliArguments(words("chart m.csv"));
    EXPECT_EQ(a.acquisition, 1);
    EXPECT_TRUE(a.filter);
    EXPECT_TRUE(a.smooth);
    // An invalid QSize stands for no size given, so a caller has to test isValid before using it.
    EXPECT_FALSE(a.size.isValid());

    a = ParseCliArguments(words("report m.csv --acquisition 2 --no-filter --pdf r.pdf --unit pci --reference 4,5 --json"));
    EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.command, CliCommand::Report);
    EXPECT_EQ(a.file, QStringLiteral("m.csv"));
    EXPECT_EQ(a.acquisition, 2);
    EXPECT_FALSE(a.filter);
    EXPECT_EQ(a.pdf, QStringLiteral("r.pdf"));
    EXPECT_EQ(a.unit, QStringLiteral("pci"));
    // The decimal comma is accepted: 4,5 is read as 4.5.
    EXPECT_DOUBLE_EQ(a.reference, 4.5);
    EXPECT_TRUE(a.json);
    EXPECT_FALSE(a.needsMonitor());

    a = ParseCliArguments(words("report m.csv"));
    EXPECT_TRUE(a.unit.isEmpty());
    // Zero means that no reference was given, which fits with --reference 0 being refused as an
    // option.
    EXPECT_EQ(a.reference, 0);
    EXPECT_FALSE(a.json);

    // --help wins over the command it follows.
    EXPECT_EQ(ParseCliArguments(words("read --help")).command, CliCommand::Help);
}

TEST(CliArguments, WrongCommandLinesAreRefused)
{
    // Each line breaks one rule, so a refusal can be traced to it. Options are checked against
    // their command: --unit is valid for report and refused for chart. Numbers must be finite and
    // above zero for --reference, and acquisitions start at 1.
    const char *lines[] = {
        "",                                  // no command
        "lire",                              // unknown command
        "params",                            // params without read or write
        "params write",                      // no file
        "acquisitions",                      // no file
        "acquisitions a.csv b.csv",          // one file only
        "read --out",                        // option without its value
        "read --save p.vro",                 // option of another command
        "restart --png x.png",               // option of another command
        "restart --yes --erase",             // --erase belongs to params write
        "read --erase",
        "read --verbose",                    // unknown option
        "read --yes=1",                      // a flag takes no value
        "read --simulate 3",                 // generation 1 or 2
        "chart m.csv --png a.png --pdf a.pdf", // one picture
        "chart m.csv --size 800",            // WxH
        "chart m.csv --size 0x600",
        "chart m.csv --acquisition 0",       // counted from 1
        "chart m.csv --acquisition deux",
        "chart m.csv --unit pci",
        "report",                            // no file
        "report m.csv --png a.png",          // the report is a PDF
        "report m.csv --unit mbq",
        "report m.csv --reference 0",
        "report m.csv --reference -3",
        "report m.csv --reference trois",
        "report m.csv --reference inf",
    };
    // Only the presence of an error text is checked, not its wording.
    for (const char *line : lines)
        EXPECT_FALSE(ParseCliArguments(words(line)).error.isEmpty()) << line;
}

} // namespace
