#pragma once

#include <QString>

// Where the archive of measurements is kept: an SQLite file (the default, in the user's data
// folder) or a PostgreSQL database named by a URL
// "postgresql://user@host[:port]/database[?option=value&...]". The URL never carries a
// password: libpq takes it from the user's client files (~/.pgpass, PGPASSFILE, a service file)
// or the user types it when the server asks.
struct ArchiveAddress {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString path; // SQLite: the file, absolute
    QString user, host, database;
    int port = -1;
    // libpq connection options from the URL's query ("sslmode=require;service=team").
    QString options;

    // What messages name: the file, or the URL without its options.
    QString shown() const;
};

// "postgresql://" or "postgres://" names a server; anything else is an SQLite file (relative
// to the current folder). Throws VroError for a URL that does not read, that carries a
// password, or an unknown option.
ArchiveAddress ParseArchiveAddress(const QString &text);

// The user's data folder's "archive.sqlite".
QString DefaultArchivePath();

// The archive a command works with: `option` (--archive) when given, else the environment
// variable VRO_ARCHIVE, else `setting` (the setting "Archive"), else the default file.
ArchiveAddress ChosenArchiveAddress(const QString &option, const QString &setting);
