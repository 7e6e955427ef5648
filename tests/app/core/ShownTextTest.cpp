#include "ShownText.h"

#include "Regional.h"
#include "VroError.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    char16_t character;
    const char *escape;
    bool keptInMessages; // a message's own line breaks and tabs
};

// Every character a terminal or a window's text layout would act on.
const EscapeCase DangerousCharacters[] = {
    {0x00, "\\x00", false},    {0x07, "\\x07", false},    {0x08, "\\x08", false},
    {0x09, "\\t", true},       {0x0A, "\\n", true},       {0x0B, "\\x0b", false},
    {0x0C, "\\x0c", false},    {0x0D, "\\r", true},       {0x1B, "\\x1b", false},
    {0x1F, "\\x1f", false},    {0x7F, "\\x7f", false},    {0x80, "\\x80", false},
    {0x9B, "\\x9b", false},    {0x9D, "\\x9d", false},    {0x9F, "\\x9f", false},
    {0x061C, "U+061C", false}, {0x200E, "U+200E", false}, {0x200F, "U+200F", false},
    {0x2028, "U+2028", false}, {0x2029, "U+2029", false}, {0x202A, "U+202A", false},
    {0x202B, "U+202B", false}, {0x202C, "U+202C", false}, {0x202D, "U+202D", false},
    {0x202E, "U+202E", false}, {0x2066, "U+2066", false}, {0x2067, "U+2067", false},
    {0x2068, "U+2068", false}, {0x2069, "U+2069", false}, {0xD800, "U+D800", false},
    {0xDFFF, "U+DFFF", false},
};

QString withCharacter(char16_t c)
{
    return QStringLiteral("a") + QChar(c) + QStringLiteral("b");
}

TEST(ShownText, EveryDangerousCharacterIsAVisibleEscape)
{
    for (const EscapeCase &c : DangerousCharacters) {
        const QString escape = QString::fromLatin1(c.escape);
        const QString text = withCharacter(c.character);
        EXPECT_TRUE(IsEscapedInMessages(c.character)) << c.escape;
        EXPECT_EQ(QuotedExcerpt(text), QStringLiteral("a") + escape + QStringLiteral("b")) << c.escape;
        EXPECT_EQ(ShownMessage(text), c.keptInMessages ? text : QStringLiteral("a") + escape + QStringLiteral("b"))
            << c.escape;
        // The error that quotes the text, and every error message, holds the escape only.
        try {
            StrToInt(text);
            ADD_FAILURE() << c.escape << " converted";
        } catch (const ConversionError &e) {
            EXPECT_TRUE(e.message().contains(escape)) << c.escape;
            EXPECT_FALSE(e.message().contains(QChar(c.character))) << c.escape;
        }
        EXPECT_EQ(VroError(text).message(), ShownMessage(text)) << c.escape;
        EXPECT_EQ(QString::fromStdString(VroError(text).what()), ShownMessage(text)) << c.escape;
    }
}

TEST(ShownText, PrintableTextOfEveryScriptIsShownAsItIs)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("Température (°C) ; Radon (Bq/m³) « 12 » € œ"),
        QStringLiteral("C:\\Mesures\\VRO 1234.csv"),
        QStringLiteral("رادون ٣٫٥ — 日本語 — Ελληνικά — עברית"),
        // A surrogate pair is one character (U+1F600).
        QString::fromUtf8("\xF0\x9F\x98\x80 ok"),
        // Zero-width joiner and no-break spaces lay nothing out of order.
        QString::fromUtf8("a\xE2\x80\x8D" "b\xC2\xA0" "c\xE2\x80\xAF" "d"),
    };
    for (const QString &text : texts) {
        EXPECT_EQ(QuotedExcerpt(text), text) << text.toStdString();
        EXPECT_EQ(ShownMessage(text), text) << text.toStdString();
    }
}

TEST(ShownText, EscapesAreStableAndSurrogatesOnlyPaired)
{
    const QString hostile = QString::fromUtf8("PWNED\a\x1b[2J\x1b[31mRED\r\nline\xE2\x80\xAE");
    const QString excerpt = QuotedExcerpt(hostile);
    EXPECT_EQ(excerpt, QStringLiteral("PWNED\\x07\\x1b[2J\\x1b[31mRED\\r\\nlineU+202E"));
    // An escaped excerpt in a message goes through the message's own guard unchanged.
    EXPECT_EQ(ShownMessage(excerpt), excerpt);
    EXPECT_EQ(QuotedExcerpt(excerpt), excerpt);
    EXPECT_EQ(ShownMessage(hostile), QStringLiteral("PWNED\\x07\\x1b[2J\\x1b[31mRED\r\nlineU+202E"));

    // A low surrogate before its high one, or either alone at an end, is not a character.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    EXPECT_EQ(QuotedExcerpt(QString(low) + high), QStringLiteral("U+DE00U+D83D"));
    EXPECT_EQ(QuotedExcerpt(QString(high)), QStringLiteral("U+D83D"));
    EXPECT_EQ(QuotedExcerpt(QStringLiteral("x") + high + low + high), QStringLiteral("x") + high + low + QStringLiteral("U+D83D"));
}

} // namespace
