/*
 * Pins down the edge cases of the free text functions: counting, splitting, version comparison,
 * removing characters, pairing and cleaning of answers. The functions are called directly with
 * literal texts, mostly as tables of input and expected result.
 */
#include "TextHelpers.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char *sub;
    const char *text;
    int expected;
};

TEST(CountOccurrences, CountsNonOverlappingOccurrences)
{
    // The search goes on behind a match: "aaa" holds "aa" once, "aaaa" twice. An empty text to
    // look for counts 0.
    const CountCase cases[] = {
        {"\r", "abc", 0}, {"\r", "", 0},      {"", "abc", 0},     {"aa", "aaa", 1},
        {"aa", "aaaa", 2}, {"\r", "a\rb\r\r", 3}, {"OK", "xOKOKy", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountOccurrences(QString::fromLatin1(c.sub), QString::fromLatin1(c.text)), c.expected)
            << c.sub << " in " << c.text;
}

TEST(SplitText, DropsEmptyPiecesAndKeepsOrder)
{
    EXPECT_EQ(SplitText(";a;;b;", ';'), QStringList({"a", "b"}));
    EXPECT_TRUE(SplitText("", ';').isEmpty());
    EXPECT_EQ(SplitText("abc", ';'), QStringList({"abc"}));
    EXPECT_EQ(SplitText("1\t\t2\t3", '\t'), QStringList({"1", "2", "3"}));

    QStringList list{"old"};
    SplitText(";;", list, ';');
    EXPECT_TRUE(list.isEmpty()) << "the list is emptied first";
}

struct VersionCase {
    const char *version;
    const char *reference;
    bool greater;
};

TEST(VersionGreater, ComparesPartsAsTexts)
{
    // Parts compare as texts, not as numbers: in "1.0.10" against "1.0.9" the last parts are "10"
    // and "9", and "1" sorts before "9", so the result is false.
    const VersionCase cases[] = {
        {"1.0.10", "1.0.9", false}, {"2.0.0", "1.99.99", true}, {"1.99.99", "1.99.99", false},
        {"1.1.0", "1.0.9", true},   {"1.10.0", "1.9.0", false}, {"1.0.9", "1.0.10", true},
        {"1.0.8", "1.0.9", false},  {"0.9.9", "1.0.0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VersionGreater(c.version, c.reference), c.greater) << c.version << " > " << c.reference;
}

TEST(VersionGreater, MissingPartCountsAsSmallest)
{
    // A part that is needed but missing compares as the empty text.
    EXPECT_FALSE(VersionGreater("1.0", "1.0.9"));
    // Third parts "0" and the empty text: anything sorts after empty, so the longer version is
    // greater.
    EXPECT_TRUE(VersionGreater("1.0.0", "1.0"));
    EXPECT_FALSE(VersionGreater("", "1.0.9"));
    EXPECT_FALSE(VersionGreater("1.0", "1.0"));
    // Only needed parts matter: the first part decides here.
    EXPECT_TRUE(VersionGreater("2", "1.0.9"));
}

TEST(RemoveChars, RemovesEveryListedCharacter)
{
    EXPECT_EQ(RemoveChars("01-23:45 67", " -:"), "01234567");
    EXPECT_EQ(RemoveChars("abc", ""), "abc");
    EXPECT_EQ(RemoveChars("", "abc"), "");
}

TEST(SeparatePairs, AppendsSeparatorAfterEverySecondCharacter)
{
    EXPECT_EQ(SeparatePairs("ABCD", " "), "AB CD ");
    // The separator follows a complete pair only: "12" gets its ":", the single "3" left over gets
    // none.
    EXPECT_EQ(SeparatePairs("123", ":"), "12:3");
    EXPECT_EQ(SeparatePairs("", ":"), "");
    EXPECT_EQ(SeparatePairs("A", ":"), "A");
}

TEST(CleanAnswer, RemovesPromptsInOrder)
{
    EXPECT_EQ(CleanAnswer(">OK\r\n"), "");
    EXPECT_EQ(CleanAnswer("12:34\r"), "1234");
    // "O>K": ">" goes after "OK" was searched for, so the O and K that meet stay.
    EXPECT_EQ(CleanAnswer("O>K"), "OK");
    EXPECT_EQ(CleanAnswer("70B3D57ED0001234\r\n>"), "70B3D57ED0001234");
}

} // namespace
