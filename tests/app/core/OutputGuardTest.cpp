#include "OutputGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Refusal = OutputGuard::Refusal;

class OutputGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path("sub")));
        ASSERT_TRUE(QDir().mkpath(path("folder")));
        write(path("data.csv"), "measurements");
        write(path("other.pdf"), "earlier");
        ASSERT_TRUE(QFile::link(path("data.csv"), path("link.csv")));
        ASSERT_TRUE(QFile::link(path("absent"), path("dangling.pdf")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("device.pdf")));
        ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.pdf")).constData(), 0600), 0);
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir m_dir;
};

// A target, whether replacing an existing file was confirmed, and the guard's answer for a
// command that reads data.csv.
struct TargetCase {
    const char *target;
    bool confirmed;
    Refusal expected;
};

TEST_F(OutputGuardTest, RefusesTheInputsAnythingButAFileAndAnUnconfirmedReplacement)
{
    const TargetCase cases[] = {
        {"new.pdf", false, Refusal::None},
        {"dangling.pdf", false, Refusal::None}, // a link to no file: a new name
        {"other.pdf", false, Refusal::Exists},
        {"other.pdf", true, Refusal::None},
        {"data.csv", true, Refusal::IsInput},
        {"sub/../data.csv", true, Refusal::IsInput},
        {"link.csv", true, Refusal::IsInput},
        {"folder", true, Refusal::NotRegularFile},
        {"pipe.pdf", true, Refusal::NotRegularFile},
        {"device.pdf", true, Refusal::NotRegularFile}, // a link to a device is the device
    };
    for (const auto &c : cases) {
        const OutputGuard guard(path(c.target));
        EXPECT_EQ(guard.check({path("data.csv")}, c.confirmed), c.expected) << c.target;
        EXPECT_EQ(guard.refusalFor({path("data.csv")}, c.confirmed).isEmpty(), c.expected == Refusal::None)
            << c.target;
    }
    // The input named relatively, from the current folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("sub")));
    EXPECT_EQ(OutputGuard(QStringLiteral("../link.csv")).check({QStringLiteral("../data.csv")}, true), Refusal::IsInput);
    EXPECT_EQ(OutputGuard(QStringLiteral("../link.csv")).path(), path("link.csv"));
    QDir::setCurrent(current);

    const QString text = OutputGuard(path("data.csv")).refusalText(Refusal::IsInput);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path("data.csv")))) << text.toStdString();
}

TEST_F(OutputGuardTest, WritesThroughATemporaryFileAndNeverReplacesAFolderDeviceOrPipe)
{
    OutputGuard other(path("other.pdf"));
    ASSERT_TRUE(other.write("new content"));
    EXPECT_EQ(read(path("other.pdf")), "new content");

    // A writer that gives up: the earlier file stays, no temporary file remains.
    QIODevice *device = other.open();
    ASSERT_NE(device, nullptr);
    device->write("half");
    other.cancel();
    EXPECT_EQ(read(path("other.pdf")), "new content");

    // Written through the link's target.
    ASSERT_TRUE(OutputGuard(path("dangling.pdf")).write("through the link"));
    EXPECT_EQ(read(path("absent")), "through the link");
    EXPECT_TRUE(QFileInfo(path("dangling.pdf")).isSymLink());

    for (const char *name : {"folder", "pipe.pdf", "device.pdf"}) {
        OutputGuard guard(path(name));
        EXPECT_EQ(guard.open(), nullptr) << name;
        EXPECT_FALSE(guard.write("x")) << name;
        EXPECT_TRUE(guard.notCreated()) << name;
        EXPECT_EQ(guard.errorString(), OutputGuard::NotRegularFileReason()) << name;
    }
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_TRUE(QFileInfo(path("device.pdf")).isSymLink());
    EXPECT_EQ(QFileInfo(path("pipe.pdf")).isFile(), false);
    EXPECT_EQ(files(), (QStringList{"absent", "dangling.pdf", "data.csv", "device.pdf", "link.csv",
                                    "other.pdf", "pipe.pdf"}))
        << "temporary file left behind";
}

} // namespace
