/*
 * Fixes how settings files in INI form are parsed, edited and stored. Most cases work on text in
 * memory: setText or writeString builds the content, and readString, readInteger or text shows the
 * result. The remaining ones go through a temporary directory to check bytes, file rights and
 * failures. Reads take a default that is distinct from the stored value, so a fallback can be told
 * from a hit.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString S = QStringLiteral("VRO Parameters");

// Uses EXPECT because gtest's ASSERT macros need a function returning void, as writeBytes does.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Closed and flushed when the function returns, so the caller can use the file at once.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ProfileFile, ReadsValuesTrimmedUnquotedAndKeysWithoutCase)
{
    ProfileFile p;
    // Section and key names match in any case. Quotes go only as a matching pair, so the
    // half-quoted value keeps its mark, and a key present with no value gives an empty string, not
    // the default.
    p.setText(QStringLiteral("[other]\r\nA=wrong\r\n[vro parameters]\r\n"
                             "  param_numero =  103456  \r\nQ=\"quoted\"\r\nQ1='x'\r\nQ2=\"half\r\n"
                             "EMPTY=\r\n; COMMENT=1\r\n"));
    EXPECT_EQ(p.readString(S, "PARAM_NUMERO", "d"), "103456");
    EXPECT_EQ(p.readString(S, "q", "d"), "quoted");
    EXPECT_EQ(p.readString(S, "Q1", "d"), "x");
    EXPECT_EQ(p.readString(S, "Q2", "d"), "\"half");
    EXPECT_EQ(p.readString(S, "EMPTY", "d"), "");
    EXPECT_EQ(p.readString(S, "A", "d"), "d") << "keys of another section do not count";
    EXPECT_EQ(p.readString(S, "; COMMENT", "d"), "d");
    EXPECT_EQ(p.readString("missing", "PARAM_NUMERO", "d"), "d");
}

TEST(ProfileFile, ReadsIntegersOnlyWhenDecimal)
{
    ProfileFile p;
    // The whole trimmed value must be a decimal number: " 3 " gives 3, but "2x" gives the default
    // 7, not 2.
    p.setText(QStringLiteral("[VRO Parameters]\nA=-1\nB= 3 \nC=2x\nD=\nE=0x1\n"));
    EXPECT_EQ(p.readInteger(S, "A", 7), -1);
    EXPECT_EQ(p.readInteger(S, "B", 7), 3);
    EXPECT_EQ(p.readInteger(S, "C", 7), 7);
    EXPECT_EQ(p.readInteger(S, "D", 7), 7);
    EXPECT_EQ(p.readInteger(S, "E", 7), 7);
    EXPECT_EQ(p.readInteger(S, "F", 7), 7);
}

TEST(ProfileFile, WritesInPlaceAppendsToSectionAndKeepsOtherLines)
{
    ProfileFile p;
    p.setText(QStringLiteral("; header\r\n[VRO Parameters]\r\nPARAM_NUMERO=1\r\nKEEP = x \r\n\r\n"
                             "[Other]\nB=2\n"));
    // The line is replaced where it stands and takes the spelling of the caller's key. The new key
    // goes after the last filled line of its section, before the blank one, and lines ending in a
    // bare LF keep that ending.
    p.writeString(S, "param_numero", "42");
    p.writeString(S, "PARAM_NEW", "n");
    p.writeString("Other", "B", "3");
    EXPECT_EQ(p.text(), QStringLiteral("; header\r\n[VRO Parameters]\r\nparam_numero=42\r\nKEEP = x \r\n"
                                       "PARAM_NEW=n\r\n\r\n[Other]\nB=3\n"));
}

TEST(ProfileFile, AppendsMissingSectionAtTheEnd)
{
    ProfileFile p;
    // The last line has no line end: one is added first, then a blank line, then the section. An
    // empty text gets no such leading lines.
    p.setText(QStringLiteral("[Other]\r\nB=2"));
    p.writeString(S, "A", "1");
    p.writeInteger(S, "B", -1);
    EXPECT_EQ(p.text(), QStringLiteral("[Other]\r\nB=2\r\n\r\n[VRO Parameters]\r\nA=1\r\nB=-1\r\n"));

    ProfileFile empty;
    empty.writeString(S, "A", "");
    EXPECT_EQ(empty.text(), QStringLiteral("[VRO Parameters]\r\nA=\r\n"));
}

TEST(ProfileFile, LineBreaksInValuesCannotAddKeys)
{
    ProfileFile p;
    // Dropping CR and LF keeps the value on one line; written as it stands, its middle part would
    // read back as a key of its own.
    p.writeString(S, "PARAM_COMMENTS", QStringLiteral("a\r\nPARAM_MODEM=1\nb"));
    EXPECT_EQ(p.readString(S, "PARAM_MODEM", "none"), "none");
    EXPECT_EQ(p.readString(S, "PARAM_COMMENTS", ""), "aPARAM_MODEM=1b");
}

TEST(ProfileFile, FileIsWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vro");
    ProfileFile p;
    p.writeString(S, "PARAM_COMMENTS", QStringLiteral("Pile changée 5€ Ω"));
    ASSERT_TRUE(p.save(path));
    // The literal is split after \xe9 because the next letter, "e", is a hex digit and would be
    // taken into the escape. "é" is one byte, "€" is 0x80, and "Ω", which has no code there,
    // becomes "?".
    EXPECT_EQ(readBytes(path), QByteArray("[VRO Parameters]\r\nPARAM_COMMENTS=Pile chang\xe9"
                                          "e 5\x80 ?\r\n"));
    ProfileFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString(S, "PARAM_COMMENTS", ""), QStringLiteral("Pile changée 5€ ?"));
    // U+0081 has no character assigned in Windows-1252, yet it must survive the round trip like
    // the two that have.
    EXPECT_EQ(DecodeWindows1252(EncodeWindows1252(QStringLiteral("\u0081\u2122\u0178"))),
              QStringLiteral("\u0081\u2122\u0178"));
}

TEST(ProfileFile, NewFilesAreOwnerOnlyAndExistingFilesKeepTheirRights)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("new.vro");
    ProfileFile p;
    p.writeString(S, "PARAM_SIGFOXPAC", "0123456789ABCDEF");
    ASSERT_TRUE(p.save(fresh));
    // The mask leaves out Qt's separate Owner bits and keeps User, Group and Other, so any right
    // given to group or others would show.
    EXPECT_EQ(QFile::permissions(fresh) & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser);

    const QString shared = dir.filePath("shared.vro");
    writeBytes(shared, "[VRO Parameters]\r\n");
    // Group and others may read this file; saving over it must not narrow that to the rights of a
    // new file.
    const auto rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(shared, rights));
    ASSERT_TRUE(p.save(shared));
    EXPECT_EQ(QFile::permissions(shared), rights);
}

TEST(ProfileFile, SaveFailureIsReportedAndMissingFileReadsEmpty)
{
    QTemporaryDir dir;
    ProfileFile p;
    p.writeString(S, "A", "1");
    const QString missingDir = dir.filePath("nope/p.vro");
    // The missing folder is not created; the save fails and leaves an error text.
    EXPECT_FALSE(p.save(missingDir));
    EXPECT_FALSE(p.errorString().isEmpty());

    ProfileFile absent;
    // An absent file counts as an empty one and not as an error.
    EXPECT_TRUE(absent.load(dir.filePath("absent.vro")));
    EXPECT_TRUE(absent.text().isEmpty());
}
