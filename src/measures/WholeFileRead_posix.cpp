#include "LargeBuffers.h"
#include "WholeFileRead.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

// What tells one version of a file from another. The status change time moves on every write
// and cannot be set back by the writer, unlike the modification time.
auto identity(const struct stat &st)
{
    return std::make_tuple(st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                           st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    void take(int fd) const { m_fd = fd; }

private:
    mutable int m_fd;
};

// The clock the kernel stamps files with: its coarse tick, not the precise time.
struct timespec fileClockNow()
{
    struct timespec now = {};
#ifdef CLOCK_REALTIME_COARSE
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    ::clock_gettime(CLOCK_REALTIME, &now);
#endif
    return now;
}

bool earlier(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A write stamps the file with the clock's current tick. While that tick is the one of the last
// change, a further write leaves the status change time as it was and the identity cannot tell
// the versions apart: the identity is taken again once the clock has moved past that change
// (whole seconds on file systems that keep no fractions). False when the file keeps changing.
bool identityAfterItsTick(int fd, struct stat &before)
{
    using namespace std::chrono;
    const bool wholeSeconds = before.st_ctim.tv_nsec == 0 && before.st_mtim.tv_nsec == 0;
    const auto giveUp = steady_clock::now() + (wholeSeconds ? milliseconds(1100) : milliseconds(100));
    for (;;) {
        struct timespec settled = before.st_ctim;
        if (wholeSeconds)
            settled.tv_sec += 1;
        if (earlier(settled, fileClockNow()))
            return true;
        if (steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
        if (::fstat(fd, &before) != 0)
            return false;
    }
}

WholeFileRead failure(WholeFileRead::Outcome outcome, int error = 0)
{
    WholeFileRead result;
    result.outcome = outcome;
    if (error != 0)
        result.error = qt_error_string(error);
    return result;
}

// Reads up to `n` bytes into `data`; the count read, or -1 with errno set.
qint64 readFully(int fd, char *data, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, data + got, size_t(n - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

} // namespace

ReadOnceFile::ReadOnceFile(QString path, int fd, const struct stat &identity)
    : m_path(std::move(path)), m_fd(fd), m_identity(identity), m_size(qint64(identity.st_size))
{
}

ReadOnceFile::~ReadOnceFile()
{
    ::close(m_fd);
}

// Opens `path` for reading without waiting (O_NONBLOCK: opening a pipe that has no writer or a
// device does not block) and refuses what is not a regular file.
// Regular files ignore O_NONBLOCK when they are read.
std::unique_ptr<ReadOnceFile> ReadOnceFile::open(const QString &path, qint64 maxBytes, WholeFileRead &refusal)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal = failure(WholeFileRead::NotOpened, errno);
        return nullptr;
    }
    const Descriptor file(fd);
    struct stat before = {};
    if (::fstat(fd, &before) != 0) {
        refusal = failure(WholeFileRead::NotRead, errno);
        return nullptr;
    }
    if (!S_ISREG(before.st_mode)) {
        refusal = failure(WholeFileRead::NotRegular);
        return nullptr;
    }
    if (!identityAfterItsTick(fd, before)) {
        refusal = failure(WholeFileRead::Changed);
        return nullptr;
    }
    if (before.st_size > maxBytes) {
        refusal = failure(WholeFileRead::TooLarge);
        return nullptr;
    }
    file.take(-1);
    return std::unique_ptr<ReadOnceFile>(new ReadOnceFile(path, fd, before));
}

qint64 ReadOnceFile::readNext(char *data, qint64 n)
{
    return readFully(m_fd, data, n);
}

WholeFileRead::Outcome ReadOnceFile::finish(WholeFileRead &refusal)
{
    // One byte more than the size tells a file that grew meanwhile.
    char beyond = 0;
    const qint64 more = readFully(m_fd, &beyond, 1);
    struct stat after = {};
    if (more < 0 || ::fstat(m_fd, &after) != 0) {
        refusal = failure(WholeFileRead::NotRead, errno);
        return WholeFileRead::NotRead;
    }
    if (more != 0 || identity(after) != identity(m_identity)) {
        refusal = failure(WholeFileRead::Changed);
        return WholeFileRead::Changed;
    }
    return WholeFileRead::Read;
}

bool ReadOnceFile::readAgain(qint64 offset, char *data, qint64 n) const
{
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::pread(m_fd, data + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += r;
    }
    struct stat after = {};
    return ::fstat(m_fd, &after) == 0 && identity(after) == identity(m_identity);
}

WholeFileRead ReadWholeFile(const QString &path, qint64 maxBytes)
{
    WholeFileRead result;
    const std::unique_ptr<ReadOnceFile> file = ReadOnceFile::open(path, maxBytes, result);
    if (!file)
        return result;
    // The buffer is advised before it is written.
    const qint64 expected = file->size();
    QByteArray bytes(expected, Qt::Uninitialized);
    AdviseLargeBuffer(bytes.data(), size_t(bytes.size()));
    const qint64 got = file->readNext(bytes.data(), expected);
    if (got < 0)
        return failure(WholeFileRead::NotRead, errno);
    if (got != expected)
        return failure(WholeFileRead::Changed);
    if (file->finish(result) != WholeFileRead::Read)
        return result;
    result.bytes = std::move(bytes);
    return result;
}
