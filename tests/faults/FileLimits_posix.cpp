/*
 * Makes file writes fail on a POSIX system through a lowered size limit, a folder that refuses new
 * files, or an effective identity without root's rights; both classes change process-wide state
 * and undo it in their destructors.
 */
#include "FileLimits.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

struct FileSizeLimit::Saved {
    rlimit limit;
    void (*handler)(int);
};

FileSizeLimit::FileSizeLimit(long long bytes) : m_saved(new Saved)
{
    getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    // Beyond the limit the kernel sends SIGXFSZ; ignored, the write fails with EFBIG instead.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved->limit;
    // Only the soft limit drops; the untouched hard limit lets the destructor raise it again
    // without privileges.
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // Restored before the handler, so no write meets the low limit with SIGXFSZ no longer ignored.
    setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
    delete m_saved;
}

QString UnwritableFolder(const QString &candidate)
{
    QDir().mkpath(candidate);
    QFile::setPermissions(candidate, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(QDir(candidate).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return candidate;
    probe.close();
    probe.remove();
    // Reached only when the probe opened despite the read-only mode.
    for (const QString &folder : {QStringLiteral("/sys"), QStringLiteral("/proc")}) {
        QFile system(QDir(folder).filePath(QStringLiteral("vro-probe")));
        if (QDir(folder).exists() && !system.open(QIODevice::WriteOnly))
            return folder;
    }
    // Empty when neither folder exists and refuses the file.
    return QString();
}

WithoutSuperUserRights::WithoutSuperUserRights()
{
    if (geteuid() != 0)
        return;
    constexpr gid_t nobodyGroup = 65534;
    constexpr uid_t nobody = 65534;
    // Group first, because changing it needs effective user 0.
    m_dropped = setegid(nobodyGroup) == 0 && seteuid(nobody) == 0;
}

WithoutSuperUserRights::~WithoutSuperUserRights()
{
    if (!m_dropped)
        return;
    // Aborting keeps later tests from running under the wrong identity.
    if (seteuid(0) != 0 || setegid(0) != 0)
        std::abort();
}
