/*
 * Tests how an access level of 0, 1 or 2 is decided from a marker file named "ftwr" in a
 * directory. DecideAccessLevel covers the whole path from directory to decision, while
 * ReadFirstLine, DecideAccess and AccessLevelFromLine are also tested alone for input that is
 * awkward to produce on disk. A decision has two independent parts: whether a marker is present,
 * and which level its first line gives. Tests that write files do so in a temporary directory of
 * their own.
 */
#include "AccessLevel.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both phrases must equal the defaults built into Settings: PhrasesComeFromTheSettings compares
// them with a Settings object whose file does not exist.
const QString Level1 = QStringLiteral("Pl4n3tsSp1nS10wlyK7q9zM");
const QString Level2 = QStringLiteral("Gr4ssH0pp3rD4nc1ngXy");
// Built from the two strings above, so it must stay below them: constants in one source file are
// initialised in the order of their definition.
const AccessPhrases Phrases{Level1, Level2};

// ASSERT_TRUE needs a void function and leaves just this helper, so a test goes on after a failed
// open. WriteOnly truncates, which lets a test call this again for the same path, and the file is
// closed on return, before the code under test reads it.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

struct MarkerCase {
    const char *name;
    std::optional<QByteArray> content; // nothing: no marker file
    bool markerPresent;
    int level;
};

TEST(AccessLevel, MarkerFileRules)
{
    const QByteArray l1 = Level1.toLatin1();
    const QByteArray l2 = Level2.toLatin1();
    // The rows fix these rules: the phrase may stand anywhere in the first line, case counts, and
    // level 1 wins whichever phrase comes first. A lone CR ends the line too, so "x\r" plus the
    // phrase gives 0. The level 2 phrase has 20 characters, so left(19) lacks just the last one
    // and must not match.
    const MarkerCase cases[] = {
        {"no file", std::nullopt, false, 0},
        {"empty file", QByteArray(), true, 0},
        {"neither phrase", "bonjour\n", true, 0},
        {"level 2 phrase", l2 + "\r\n", true, 2},
        {"level 1 phrase", l1, true, 1},
        {"level 2 phrase in line 2 only", "premiere ligne\r\n" + l2 + "\r\n", true, 0},
        {"level 2 phrase after an empty first line", "\n" + l2, true, 0},
        {"both phrases, level 2 first", l2 + " " + l1, true, 1},
        {"both phrases, level 1 first", l1 + l2, true, 1},
        {"phrase inside a longer line", "xx" + l2 + "xx\n", true, 2},
        {"phrase after a CR-only line break", "x\r" + l2, true, 0},
        {"phrase in another case", l2.toLower(), true, 0},
        {"truncated phrase", l2.left(19), true, 0},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + l1, true, 1},
    };
    for (const MarkerCase &c : cases) {
        // A new directory for each row keeps one row's marker from being seen by the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (c.content)
            WriteFile(dir.filePath("ftwr"), *c.content);
        const AccessDecision decision = DecideAccessLevel(dir.path(), Phrases);
        EXPECT_EQ(decision.markerPresent, c.markerPresent) << c.name;
        EXPECT_EQ(decision.level, c.level) << c.name;
    }
}

TEST(AccessLevel, MarkerNameIsExactAndOnlyAFileCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Needs a file system that tells upper from lower case; elsewhere "FTWR" would be found as
    // "ftwr" and the mkdir below would fail on the existing name.
    WriteFile(dir.filePath("FTWR"), Level2.toLatin1());
    WriteFile(dir.filePath("ftwr.txt"), Level2.toLatin1());
    EXPECT_FALSE(DecideAccessLevel(dir.path(), Phrases).markerPresent);

    ASSERT_TRUE(QDir(dir.path()).mkdir("ftwr"));
    const AccessDecision decision = DecideAccessLevel(dir.path(), Phrases);
    EXPECT_FALSE(decision.markerPresent);
    EXPECT_EQ(decision.level, 0);
}

TEST(AccessLevel, UnreadableMarkerOffersConfigurationAtLevelZero)
{
    // The empty optional stands for a line that could not be read. Presence comes from the first
    // argument alone, so the same missing line gives true here and false in the last check.
    const AccessDecision decision = DecideAccess(true, std::nullopt, Phrases);
    EXPECT_TRUE(decision.markerPresent);
    EXPECT_EQ(decision.level, 0);
    EXPECT_FALSE(DecideAccess(false, std::nullopt, Phrases).markerPresent);
}

TEST(AccessLevel, UnreadableMarkerFileOnDisk)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop the super-user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ftwr");
    WriteFile(path, Level2.toLatin1());
    // Removes all permissions from the file. The temporary directory can still delete it
    // afterwards, since deletion depends on the directory's permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    EXPECT_FALSE(ReadFirstLine(path).has_value());
    const AccessDecision decision = DecideAccessLevel(dir.path(), Phrases);
    EXPECT_TRUE(decision.markerPresent);
    EXPECT_EQ(decision.level, 0);
}

TEST(AccessLevel, ReadFirstLineStopsAtTheFirstLineBreak)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("f");
    WriteFile(path, "ab c\r\nd");
    EXPECT_EQ(ReadFirstLine(path), std::optional<QString>(QStringLiteral("ab c")));
    WriteFile(path, "");
    // An empty file gives an empty line, not an absent one; an absent value is kept for a file
    // that cannot be read, as in the check below.
    EXPECT_EQ(ReadFirstLine(path), std::optional<QString>(QString()));
    EXPECT_FALSE(ReadFirstLine(dir.filePath("missing")).has_value());
}

// Before: a 300 MB marker file was read whole. Only its first line is read, and at most
// MaxFirstLineBytes of it; the large files here are sparse, so they cost no disk space.
TEST(AccessLevel, OnlyTheStartOfTheMarkerFileIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ftwr");
    const qint64 huge = 300LL * 1024 * 1024;

    WriteFile(path, Level2.toLatin1() + " suite de la ligne");
    // Growing the file to 314,572,800 bytes fills it with zeros, which are not line breaks. The
    // first line therefore has no end near the start, and it is the byte limit that stops the
    // read, hence the exact size expected below.
    ASSERT_TRUE(QFile::resize(path, huge));
    EXPECT_EQ(DecideAccessLevel(dir.path(), Phrases).level, 2);
    const std::optional<QString> line = ReadFirstLine(path);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->size(), MaxFirstLineBytes);

    // A phrase beyond the bytes read does not count.
    WriteFile(path, QByteArray(MaxFirstLineBytes, 'x') + Level2.toLatin1());
    EXPECT_EQ(DecideAccessLevel(dir.path(), Phrases).level, 0);
}

TEST(AccessLevel, APipeOrADeviceIsNoMarkerFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening a pipe for reading normally waits for a writer, and there is none here. Code that
    // opened the marker before checking its type would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("ftwr")).constData(), 0600), 0);
    const AccessDecision decision = DecideAccessLevel(dir.path(), Phrases); // does not block
    EXPECT_FALSE(decision.markerPresent);
    EXPECT_EQ(decision.level, 0);
    EXPECT_FALSE(ReadFirstLine(dir.filePath("ftwr")).has_value());
    // This device never ends and never gives a line break, so it has to be refused by its type.
    EXPECT_FALSE(ReadFirstLine(QStringLiteral("/dev/zero")).has_value());
}

TEST(AccessLevel, EmptyPhraseNeverMatches)
{
    // QString::contains finds an empty string in any text, so a plain substring search would grant
    // a level for a blank phrase. The next check shows that a blank level 1 phrase does not hide a
    // valid level 2 phrase.
    EXPECT_EQ(AccessLevelFromLine("quelconque", AccessPhrases{QString(), QString()}), 0);
    EXPECT_EQ(AccessLevelFromLine(Level2, AccessPhrases{QString(), Level2}), 2);
    EXPECT_EQ(AccessLevelFromLine("", Phrases), 0);
}

TEST(AccessLevel, WorkingDirAndMarkerPathFromTheCurrentDirectory)
{
    struct PathCase {
        const char *directory;
        const char *workingDir;
        const char *marker;
    };
    // The separator is added just when it is missing: "/home/user/vro" gains one, while "/" stays
    // as it is, so its marker is "/ftwr" and not "//ftwr".
    const PathCase cases[] = {
        {"/", "/", "/ftwr"},
        {"C:/", "C:/", "C:/ftwr"},
        {"/home/user/vro", "/home/user/vro/", "/home/user/vro/ftwr"},
        {"/home/user/vro/", "/home/user/vro/", "/home/user/vro/ftwr"},
    };
    for (const PathCase &c : cases) {
        EXPECT_EQ(WithTrailingSeparator(c.directory), QString::fromLatin1(c.workingDir));
        EXPECT_EQ(MarkerFilePath(c.directory), QString::fromLatin1(c.marker));
    }
}

TEST(AccessLevel, RootDirectoryAsCurrentDirectory)
{
    // The root of the file system is never written by the tests: a missing or foreign marker
    // there is only read.
    const AccessDecision decision = DecideAccessLevel(QDir::rootPath(), Phrases);
    // The expected value is worked out on the machine that runs the test, so the check holds with
    // or without such a file in the root.
    EXPECT_EQ(decision.markerPresent, QFileInfo(QDir::rootPath() + "ftwr").isFile());
    EXPECT_EQ(QDir::rootPath(), WithTrailingSeparator(QDir::rootPath()));
}

TEST(AccessLevel, PhrasesComeFromTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("vro.ini");
    {
        Settings settings(ini);
        EXPECT_EQ(settings.AccessPhraseLevel1(), Level1);
        EXPECT_EQ(settings.AccessPhraseLevel2(), Level2);
    }
    // Written after the first Settings object is gone, so the second one starts from the new
    // content. It holds the level 2 key alone, which shows that each phrase falls back to its
    // default independently.
    WriteFile(ini, "[VRO]\nAccessPhraseLevel2=AutrePhrase\n");
    Settings settings(ini);
    EXPECT_EQ(settings.AccessPhraseLevel2(), QStringLiteral("AutrePhrase"));
    EXPECT_EQ(settings.AccessPhraseLevel1(), Level1);
}

} // namespace
