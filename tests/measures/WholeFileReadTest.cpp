#include "WholeFileRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A pipe without writer, a device, a folder, an absent file and one over the limit are refused
// at once, none of them waited for; a regular file is read whole, and its start alone when asked.
TEST(WholeFileRead, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mesures.csv"));
    writeAll(file, "header\r\nline\r\n");
    const QString pipe = dir.filePath(QStringLiteral("tube.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        qint64 maxBytes;
        WholeFileRead::Outcome outcome;
    } cases[] = {
        {file, 14, WholeFileRead::Read},
        {file, 13, WholeFileRead::TooLarge},
        {pipe, 1 << 20, WholeFileRead::NotRegular},
        {QStringLiteral("/dev/zero"), 1 << 20, WholeFileRead::NotRegular},
        {dir.path(), 1 << 20, WholeFileRead::NotRegular},
        {dir.filePath(QStringLiteral("absent.csv")), 1 << 20, WholeFileRead::NotOpened},
    };
    QElapsedTimer clock;
    clock.start();
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        const WholeFileRead whole = ReadWholeFile(c.path, c.maxBytes);
        EXPECT_EQ(whole.outcome, c.outcome);
        EXPECT_EQ(whole.bytes, c.outcome == WholeFileRead::Read ? QByteArray("header\r\nline\r\n") : QByteArray());
        EXPECT_EQ(whole.error.isEmpty(), c.outcome != WholeFileRead::NotOpened);
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

// Another program rewrites the file in place again and again, to the same size, and puts its
// modification time back each time. Every read gives one whole version or says the file changed;
// none gives a mix of the two.
TEST(WholeFileRead, AFileRewrittenWhileReadIsNeverGivenAsAMix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mesures.txt"));
    const QByteArray first(8 << 20, 'a'), second(8 << 20, 'b');
    writeAll(path, first);
    struct stat original = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &original), 0);

    std::atomic<bool> stop{false};
    std::atomic<int> rewrites{0};
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        constexpr qsizetype kChunk = 64 * 1024;
        for (int round = 0; !stop; ++round) {
            const QByteArray &version = round % 2 ? first : second;
            for (qsizetype at = 0; at < version.size() && !stop; at += kChunk)
                ASSERT_EQ(::pwrite(fd, version.constData() + at, kChunk, at), kChunk);
            const struct timespec times[2] = {original.st_atim, original.st_mtim};
            ::futimens(fd, times);
            ++rewrites;
            // A pause between versions: reads then meet a file at rest as well as one being written.
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 3 == 0 ? 20 : 0));
        }
        ::close(fd);
    });
    int changed = 0, whole = 0;
    for (int run = 0; run < 40; ++run) {
        const WholeFileRead read = ReadWholeFile(path, 1 << 30);
        if (read.outcome == WholeFileRead::Changed) {
            EXPECT_TRUE(read.bytes.isEmpty());
            ++changed;
            continue;
        }
        ASSERT_EQ(read.outcome, WholeFileRead::Read);
        EXPECT_TRUE(read.bytes == first || read.bytes == second) << "run " << run << ": a mix of both versions";
        ++whole;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(changed + whole, 40);
    // A read that meets a rewrite waits for the file to rest or says it changed: what shows that
    // the reads ran against a changing file is the rewrites made meanwhile.
    EXPECT_GE(rewrites, 3) << "the file hardly changed during the reads";
}

} // namespace
