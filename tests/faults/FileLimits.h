#pragma once

#include <QString>

// Ways to make the file system refuse a write, for the tests of full disks and unwritable folders.

// While alive, files of this process cannot grow beyond `bytes` (writes beyond fail with EFBIG,
// as on a full disk); the previous limit is restored afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct Saved;
    Saved *m_saved;
};

// A folder in which this process cannot create files: `candidate` made read-only, or, when the
// process ignores access rights (run as root), a folder of a read-only system file system.
QString UnwritableFolder(const QString &candidate);

// While alive, a process run as the super-user meets access rights as an ordinary user does: its
// effective user and group become those of "nobody" (files it must reach need rights for others).
// Nothing changes for a process of an ordinary user.
class WithoutSuperUserRights {
public:
    WithoutSuperUserRights();
    ~WithoutSuperUserRights();
    WithoutSuperUserRights(const WithoutSuperUserRights &) = delete;
    WithoutSuperUserRights &operator=(const WithoutSuperUserRights &) = delete;

private:
    bool m_dropped = false;
};
