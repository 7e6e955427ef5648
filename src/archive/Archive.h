#pragma once

#include "ArchiveAddress.h"
#include "ArchiveExport.h"
#include "ArchivedRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

class Prompt;
struct ArchiveFileRecords;

// The archive of measurements: every record of every file added, keyed by the monitor's serial
// number and the record's time, in an SQLite file or a PostgreSQL database (Qt SQL).
//
// - A record added again with the same values is stored once; a record whose key is stored
//   with other values is kept apart as a conflict (and counted), never written over the
//   stored one.
// - Each file is added in one transaction: a failure or a stop part way leaves the archive as
//   it was. Two processes adding the same files at once store each record once.
// - Each addition is noted with the file's path, the time of the addition, and the text of the
//   measurement record beside the file ("<file>.record.json"), kept as it stands.
// - The schema carries its version (table vro_meta); an older one is upgraded in place, a newer
//   one refused. An SQLite file that is not an archive (another program's database, or not a
//   database at all) is refused before anything is written to it.
class Archive {
public:
    static constexpr int SchemaVersion = 3;
    // SQLite's application_id of an archive file: "VROA".
    static constexpr qint32 SqliteApplicationId = 0x56524F41;

    // Opens the archive, creating it (and the SQLite file's folder) when it does not exist yet,
    // and upgrading an older schema. A server that asks for a password the client files do not
    // hold asks `prompt` for it. Throws VroError naming the archive when it cannot be opened.
    // `create` false: an SQLite file that does not exist is not made (a command that only reads).
    static std::unique_ptr<Archive> open(const ArchiveAddress &address, Prompt &prompt, bool create = true);
    ~Archive();
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    const ArchiveAddress &address() const { return m_address; }

    struct FileOutcome {
        QString path;
        QString serial;
        int records = 0;       // records in the file
        int added = 0;         // new in the archive
        int alreadyStored = 0; // stored before with the same values
        int conflicts = 0;     // stored before with other values: kept as conflicts
        int unreadValues = 0;  // values of the file that did not read, stored empty
    };
    // Adds the records of one measurement file; `serial` stands in for a file that names none
    // (its read-out mark) and is checked against one that does. Throws VroError (the file is
    // not a measurement file, has no serial number, a record's time does not read, the
    // database failed, or the user stopped it through `prompt`): nothing of the file is stored.
    FileOutcome addFile(const QString &path, const QString &serial, Prompt &prompt);

    struct MonitorSummary {
        QString serial;
        qint64 count = 0;
        ArchivedRecord first, last; // their times
        qint64 conflicts = 0;
        QStringList sites;
        int generation = 0; // of the last record
        bool simulated = false; // some of its records came from a simulated monitor
    };
    QList<MonitorSummary> monitors();

    // The records of one monitor between two local times (inclusive), in time order, each with
    // the site of the file it came from.
    std::vector<ArchivedRecord> records(const QString &serial, qint64 fromLocalMs, qint64 toLocalMs);

    // The text of `format` (ExportRecords) of the same records; `count` the records it holds.
    QByteArray exportRecords(ExportFormat format, const QString &serial, qint64 fromLocalMs, qint64 toLocalMs,
                             size_t *count);

    // Counts of the tables, for checks: records, conflicts, imports.
    struct Counts {
        qint64 records = 0, conflicts = 0, imports = 0;
    };
    Counts counts();

private:
    Archive(const ArchiveAddress &address, const QString &connection);
    void prepareSchema();
    void upgradeFrom(int version);
    void moveRecordsToBlocks();
    void begin();
    void commit();
    void rollback();
    bool isPostgres() const { return m_address.kind == ArchiveAddress::Kind::PostgreSQL; }
    FileOutcome addOnce(const QString &path, const QString &serial, Prompt &prompt);
    // The records of a file not stored yet, and those stored with other values. Those to add
    // are the whole file in its order, or (`partOfFile`) copies in time order.
    struct SortedOut {
        size_t addedCount = 0;
        bool partOfFile = false;
        std::vector<ArchivedRecord> copies;
        std::vector<ArchivedRecord> conflicts;
    };
    SortedOut sortOut(const ArchiveFileRecords &file);
    void keepConflicts(const QString &serial, qint64 importId, const std::vector<ArchivedRecord> &found);

    ArchiveAddress m_address;
    QString m_connection;
    QSqlDatabase m_db;
};

// The site a measurement record's text names: the member "site" of its object "fields"; empty
// when there is none or the text is not such a JSON object.
QString SiteOfRecordText(const QByteArray &text);

