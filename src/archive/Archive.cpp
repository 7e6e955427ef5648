#include "Archive.h"

#include "MeasurementRecord.h"

#include "ArchiveBulk.h"
#include "ArchiveFile.h"
#include "Prompt.h"
#include "ShownText.h"
#include "VroError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>

namespace {

QAtomicInt g_connections;

constexpr int kInsertColumns = 6 + ArchivedRecord::ValueCount + 1;

// PostgreSQL's deadlock and serialization failures,
// and a key another program stored after this one looked (a copy into the table): the
// transaction is tried again.
bool retriable(const QString &code)
{
    return code == QLatin1String("40P01") || code == QLatin1String("40001") || code == QLatin1String("23505");
}

class SqlFailure : public VroError {
public:
    SqlFailure(const QString &text, const QSqlError &error) : VroError(text), sqlError(error) {}
    QSqlError sqlError;
};

QString archiveError(const ArchiveAddress &address, const QString &reason)
{
    return QCoreApplication::translate("Archive", "Archive %1 : %2").arg(address.shown(), reason);
}

void run(QSqlQuery &query, const ArchiveAddress &address)
{
    if (!query.exec())
        throw SqlFailure(archiveError(address, query.lastError().text()), query.lastError());
}

void run(QSqlDatabase &db, const QString &sql, const ArchiveAddress &address)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw SqlFailure(archiveError(address, query.lastError().text()), query.lastError());
}

QSqlQuery prepared(QSqlDatabase &db, const QString &sql, const ArchiveAddress &address)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlFailure(archiveError(address, query.lastError().text()), query.lastError());
    return query;
}

QVariant valueOrNull(double value)
{
    return std::isnan(value) ? QVariant(QMetaType::fromType<double>()) : QVariant(value);
}

// A null QString binds as SQL NULL: the NOT NULL text columns get the empty text.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}


// An SQLite file that exists and is not empty must be an archive: checked from its header
// before the database is opened, so that another program's file is never written to.
void checkSqliteFile(const ArchiveAddress &address)
{
    QFileInfo info(address.path);
    if (!info.exists())
        return;
    if (!info.isFile())
        throw VroError(archiveError(address, QCoreApplication::translate("Archive", "ce n'est pas un fichier.")));
    if (info.size() == 0)
        return;
    QFile file(address.path);
    if (!file.open(QIODevice::ReadOnly))
        throw VroError(archiveError(address, file.errorString()));
    const QByteArray header = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic))
        throw VroError(archiveError(address, QCoreApplication::translate(
                                                 "Archive", "ce fichier n'est pas une base de données SQLite "
                                                            "(ou il est endommagé) : il n'est pas modifié. "
                                                            "Choisir un autre fichier d'archive.")));
    const qint32 applicationId = qFromBigEndian<qint32>(header.constData() + 68);
    if (applicationId != Archive::SqliteApplicationId)
        throw VroError(archiveError(address, QCoreApplication::translate(
                                                 "Archive", "cette base SQLite n'est pas une archive VRO (elle "
                                                            "appartient à un autre programme) : elle n'est pas "
                                                            "modifiée. Choisir un autre fichier d'archive.")));
}

bool needsPassword(const QSqlError &error)
{
    return error.text().contains(QLatin1String("password"), Qt::CaseInsensitive);
}

} // namespace

QString SiteOfRecordText(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.object().value(QLatin1String("fields")).toObject().value(QLatin1String("site")).toString().trimmed();
}

Archive::Archive(const ArchiveAddress &address, const QString &connection)
    : m_address(address), m_connection(connection)
{
}

Archive::~Archive()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<Archive> Archive::open(const ArchiveAddress &address, Prompt &prompt, bool create)
{
    const bool postgres = address.kind == ArchiveAddress::Kind::PostgreSQL;
    if (!postgres && !create && !QFileInfo::exists(address.path))
        throw VroError(archiveError(address, QCoreApplication::translate("Archive", "cette archive n'existe pas.")));
    if (!postgres) {
        checkSqliteFile(address);
        const QString folder = QFileInfo(address.path).absolutePath();
        if (!QDir().mkpath(folder))
            throw VroError(archiveError(address, QCoreApplication::translate("Archive", "impossible de créer le dossier %1.")
                                                     .arg(ShownPath(folder))));
    }
    const QString connection = QStringLiteral("vro-archive-%1").arg(g_connections.fetchAndAddRelaxed(1));
    std::unique_ptr<Archive> archive(new Archive(address, connection));
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    archive->m_db = QSqlDatabase::addDatabase(driver, connection);
    QSqlDatabase &db = archive->m_db;
    if (!db.isValid())
        throw VroError(archiveError(address, QCoreApplication::translate(
                                                 "Archive", "le pilote Qt SQL %1 n'est pas installé (paquet %2).")
                                                 .arg(driver, postgres ? QStringLiteral("libqt6sql6-psql")
                                                                       : QStringLiteral("libqt6sql6-sqlite"))));
    if (postgres) {
        db.setHostName(address.host);
        if (address.port > 0)
            db.setPort(address.port);
        db.setUserName(address.user);
        db.setDatabaseName(address.database);
        db.setConnectOptions(address.options);
    } else {
        db.setDatabaseName(address.path);
        // A writer waits for another one (a second program adding at the same time).
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
    }
    bool opened = db.open();
    // The client files (~/.pgpass, PGPASSFILE, a service) did not hold the password: the user
    // types it; it lives in this connection only.
    for (int attempt = 0; postgres && !opened && needsPassword(db.lastError()) && attempt < 3; ++attempt) {
        const QString password = prompt.askSecret(
            QCoreApplication::translate("Archive", "Mot de passe de %1 :").arg(address.shown()));
        if (password.isEmpty())
            break;
        db.setPassword(password);
        opened = db.open();
    }
    if (!opened)
        throw VroError(archiveError(address, db.lastError().text()));
    archive->prepareSchema();
    return archive;
}

void Archive::begin()
{
    if (isPostgres()) {
        run(m_db, QStringLiteral("BEGIN"), m_address);
    } else {
        // The write lock from the start: two writers never both hold a read lock they cannot
        // turn into a write lock.
        run(m_db, QStringLiteral("BEGIN IMMEDIATE"), m_address);
    }
}

void Archive::commit()
{
    run(m_db, QStringLiteral("COMMIT"), m_address);
}

void Archive::rollback()
{
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

void Archive::prepareSchema()
{
    begin();
    try {
        if (isPostgres())
            // Two programs creating the schema at once: one after the other.
            run(m_db, QStringLiteral("SELECT pg_advisory_xact_lock(1448234817)"), m_address);
        QSqlQuery exists(m_db);
        exists.prepare(isPostgres() ? QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                                     "table_schema = current_schema() AND table_name = ?")
                                    : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
        exists.addBindValue(QStringLiteral("vro_meta"));
        run(exists, m_address);
        int version = 0;
        const bool hasMeta = exists.next() && exists.value(0).toInt() > 0;
        // No statement stays open over the upgrade (SQLite drops no table under one).
        exists.finish();
        if (hasMeta) {
            QSqlQuery meta = prepared(m_db, QStringLiteral("SELECT value FROM vro_meta WHERE name = ?"), m_address);
            meta.addBindValue(QStringLiteral("schema_version"));
            run(meta, m_address);
            version = meta.next() ? meta.value(0).toInt() : -1;
            meta.finish();
            if (version < 1)
                throw VroError(archiveError(m_address, QCoreApplication::translate(
                                                           "Archive", "la table vro_meta ne donne pas de version.")));
        }
        if (version > SchemaVersion)
            throw VroError(archiveError(m_address, QCoreApplication::translate(
                                                       "Archive", "archive de version %1, faite par une version plus "
                                                                  "récente du programme (celle-ci lit la version %2) : "
                                                                  "elle n'est pas modifiée.")
                                                       .arg(version)
                                                       .arg(SchemaVersion)));
        if (version < SchemaVersion)
            upgradeFrom(version);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void Archive::upgradeFrom(int version)
{
    const QString id = isPostgres() ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    QString values;
    for (const char *name : kArchiveValueNames)
        values += QStringLiteral(", %1 DOUBLE PRECISION").arg(QLatin1String(name));
    const QString recordColumns = QStringLiteral("serial TEXT NOT NULL, local_ms BIGINT NOT NULL, "
                                                 "utc_offset INTEGER NOT NULL, generation INTEGER NOT NULL, "
                                                 "gamma_unit TEXT NOT NULL, status TEXT NOT NULL")
                                  + values + QStringLiteral(", import_id BIGINT NOT NULL");
    if (version < 1) {
        for (const QString &sql : {
                 QStringLiteral("CREATE TABLE vro_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
                 QStringLiteral("CREATE TABLE vro_imports (id %1, serial TEXT NOT NULL, path TEXT NOT NULL, "
                                "imported_at TEXT NOT NULL, generation INTEGER NOT NULL, simulated INTEGER NOT NULL, "
                                "record_text TEXT, record_count INTEGER NOT NULL, added INTEGER NOT NULL, "
                                "conflicts INTEGER NOT NULL)")
                     .arg(id),
                 // SQLite keeps the records in the key's own tree (no second tree of row ids).
                 QStringLiteral("CREATE TABLE vro_records (%1, PRIMARY KEY (serial, local_ms))%2")
                     .arg(recordColumns, isPostgres() ? QString() : QStringLiteral(" WITHOUT ROWID")),
                 QStringLiteral("CREATE TABLE vro_conflicts (%1)").arg(recordColumns),
                 QStringLiteral("CREATE INDEX vro_conflicts_key ON vro_conflicts (serial, local_ms)"),
             })
            run(m_db, sql, m_address);
        if (!isPostgres())
            run(m_db, QStringLiteral("PRAGMA application_id = %1").arg(SqliteApplicationId), m_address);
        version = 1;
    }
    if (version < 2) {
        // Version 2 keeps the site of each addition's measurement record, for the list and the
        // exports; records archived before have it taken from their record's text.
        run(m_db, QStringLiteral("ALTER TABLE vro_imports ADD COLUMN site TEXT NOT NULL DEFAULT ''"), m_address);
        QSqlQuery texts(m_db);
        texts.setForwardOnly(true);
        if (!texts.exec(QStringLiteral("SELECT id, record_text FROM vro_imports WHERE record_text IS NOT NULL")))
            throw SqlFailure(archiveError(m_address, texts.lastError().text()), texts.lastError());
        QList<std::pair<qint64, QString>> sites;
        while (texts.next())
            sites.append({texts.value(0).toLongLong(), SiteOfRecordText(texts.value(1).toString().toUtf8())});
        QSqlQuery update = prepared(m_db, QStringLiteral("UPDATE vro_imports SET site = ? WHERE id = ?"), m_address);
        for (const auto &[importId, site] : sites) {
            update.bindValue(0, site);
            update.bindValue(1, importId);
            run(update, m_address);
        }
        version = 2;
    }
    if (version < 3) {
        // Version 3 keeps the records in blocks of consecutive records of one addition: the rows
        // of vro_records become blocks.
        run(m_db, QStringLiteral("CREATE TABLE vro_blocks (id %1, serial TEXT NOT NULL, first_ms BIGINT NOT NULL, "
                                 "last_ms BIGINT NOT NULL, record_count INTEGER NOT NULL, import_id BIGINT NOT NULL, "
                                 "generation INTEGER NOT NULL, simulated INTEGER NOT NULL, data %2 NOT NULL)")
                      .arg(id, isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")),
            m_address);
        run(m_db, QStringLiteral("CREATE INDEX vro_blocks_range ON vro_blocks (serial, first_ms)"), m_address);
        moveRecordsToBlocks();
        run(m_db, QStringLiteral("DROP TABLE vro_records"), m_address);
        version = 3;
    }
    run(m_db, QStringLiteral("DELETE FROM vro_meta WHERE name = 'schema_version'"), m_address);
    QSqlQuery meta = prepared(m_db, QStringLiteral("INSERT INTO vro_meta (name, value) VALUES (?, ?)"), m_address);
    meta.addBindValue(QStringLiteral("schema_version"));
    meta.addBindValue(QString::number(version));
    run(meta, m_address);
    if (!isPostgres())
        run(m_db, QStringLiteral("PRAGMA user_version = %1").arg(version), m_address);
}

void Archive::moveRecordsToBlocks()
{
    QString sql = QStringLiteral("SELECT r.serial, r.import_id, r.local_ms, r.utc_offset, r.generation, r.gamma_unit, "
                                 "r.status");
    for (const char *name : kArchiveValueNames)
        sql += QStringLiteral(", r.") + QLatin1String(name);
    sql += QStringLiteral(", i.simulated FROM vro_records r LEFT JOIN vro_imports i ON i.id = r.import_id "
                          "ORDER BY r.serial, r.import_id, r.local_ms");
    QSqlQuery rows(m_db);
    rows.setForwardOnly(true);
    if (!rows.exec(sql))
        throw SqlFailure(archiveError(m_address, rows.lastError().text()), rows.lastError());
    const int simulatedColumn = 7 + ArchivedRecord::ValueCount;
    // Runs of records of one addition and generation, read whole before any is written (the
    // connection serves one statement at a time).
    struct Run {
        QString serial;
        qint64 importId = 0;
        bool simulated = false;
        std::vector<ArchivedRecord> records;
    };
    std::vector<Run> runs;
    while (rows.next()) {
        ArchivedRecord r = RecordOfRow(rows, 2);
        const QString serial = rows.value(0).toString();
        const qint64 importId = rows.value(1).toLongLong();
        if (runs.empty() || runs.back().serial != serial || runs.back().importId != importId
            || runs.back().records.front().generation != r.generation)
            runs.push_back({serial, importId, rows.value(simulatedColumn).toInt() != 0, {}});
        runs.back().records.push_back(std::move(r));
    }
    rows.finish();
    for (const Run &run : runs)
        BulkInsertBlocks(m_db, run.serial, run.importId, run.records.front().generation, run.simulated, run.records,
                         [](int) {});
}

Archive::FileOutcome Archive::addFile(const QString &path, const QString &serial, Prompt &prompt)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return addOnce(path, serial, prompt);
        } catch (const SqlFailure &failure) {
            if (!retriable(failure.sqlError.nativeErrorCode()) || attempt >= 5)
                throw;
        } catch (const BulkFailure &failure) {
            if (!retriable(failure.sqlState) || attempt >= 5)
                throw;
        }
    }
}

Archive::FileOutcome Archive::addOnce(const QString &path, const QString &serial, Prompt &prompt)
{
    const ArchiveFileRecords file = ReadArchiveFile(path, serial);
    FileOutcome outcome;
    outcome.path = file.path;
    outcome.serial = file.serial;
    outcome.records = int(file.columns.size());
    outcome.unreadValues = file.unreadValues;
    const QString stopped = QCoreApplication::translate("Archive", "Ajout à l'archive arrêté : rien n'a été ajouté de %1.")
                                .arg(ShownPath(file.path));

    begin();
    try {
        // One addition of a monitor at a time: the stored records it compares with are not
        // changed by another program before this one commits (SQLite: BEGIN IMMEDIATE).
        if (isPostgres()) {
            QSqlQuery lock = prepared(m_db, QStringLiteral("SELECT pg_advisory_xact_lock(1448234818, hashtext(?))"),
                                      m_address);
            lock.addBindValue(file.serial);
            run(lock, m_address);
        }
        QSqlQuery import = prepared(
            m_db,
            QStringLiteral("INSERT INTO vro_imports (serial, path, imported_at, generation, simulated, record_text, "
                           "site, record_count, added, conflicts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0) RETURNING id"),
            m_address);
        import.addBindValue(file.serial);
        import.addBindValue(file.path);
        import.addBindValue(StampNow(QString()).at.toString(Qt::ISODate));
        import.addBindValue(file.generation);
        import.addBindValue(file.simulated ? 1 : 0);
        import.addBindValue(file.recordText.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                     : QVariant(QString::fromUtf8(file.recordText)));
        import.addBindValue(notNull(file.site));
        import.addBindValue(outcome.records);
        run(import, m_address);
        if (!import.next())
            throw VroError(archiveError(m_address, QStringLiteral("INSERT ... RETURNING")));
        const qint64 importId = import.value(0).toLongLong();
        import.finish();

        const auto step = [&](int percent) {
            if (prompt.cancelRequested())
                throw VroError(stopped);
            prompt.progress(percent);
        };
        step(0);
        const SortedOut sorted = sortOut(file);
        outcome.added = int(sorted.addedCount);
        outcome.conflicts = int(sorted.conflicts.size());
        keepConflicts(file.serial, importId, sorted.conflicts);
        if (sorted.partOfFile) {
            BulkInsertBlocks(m_db, file.serial, importId, file.generation, file.simulated, sorted.copies, step);
        } else {
            const ArchiveColumns &columns = file.columns;
            BulkInsertBlocks(
                m_db, file.serial, importId, file.generation, file.simulated, columns.size(),
                [&columns](size_t k) { return columns.localMs[k]; },
                [&columns](size_t first, size_t n) { return EncodeArchiveBlock(columns, first, n); }, step);
        }
        outcome.alreadyStored = outcome.records - outcome.added - outcome.conflicts;

        QSqlQuery counts = prepared(m_db, QStringLiteral("UPDATE vro_imports SET added = ?, conflicts = ? WHERE id = ?"),
                                    m_address);
        counts.addBindValue(outcome.added);
        counts.addBindValue(outcome.conflicts);
        counts.addBindValue(importId);
        run(counts, m_address);
        if (prompt.cancelRequested())
            throw VroError(stopped);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return outcome;
}

Archive::SortedOut Archive::sortOut(const ArchiveFileRecords &file)
{
    SortedOut result;
    const ArchiveColumns &columns = file.columns;
    const size_t count = columns.size();
    if (count == 0)
        return result;
    const std::vector<ArchivedRecord> stored = BulkSelectRecords(m_db, file.serial, file.firstMs, file.lastMs);
    if (stored.empty() && file.ascending) {
        result.addedCount = count;
        return result;
    }
    // A file whose times do not ascend may hold a time twice: the first stands, the others are
    // compared with it as with a stored record.
    QHash<qint64, size_t> addedAt;
    std::vector<size_t> added;
    auto next = stored.begin();
    for (size_t k = 0; k < count; ++k) {
        const qint64 time = columns.localMs[k];
        next = std::lower_bound(file.ascending ? next : stored.begin(), stored.end(), time,
                                [](const ArchivedRecord &s, qint64 t) { return s.localMs < t; });
        bool found = false, same = false;
        if (next != stored.end() && next->localMs == time) {
            found = true;
            same = columns.sameValues(k, *next);
        } else if (!file.ascending) {
            const auto first = addedAt.constFind(time);
            if (first != addedAt.constEnd()) {
                found = true;
                same = columns.sameValues(k, columns.record(*first));
            }
        }
        if (found) {
            if (!same)
                result.conflicts.push_back(columns.record(k));
            continue;
        }
        if (!file.ascending)
            addedAt.insert(time, k);
        added.push_back(k);
    }
    result.addedCount = added.size();
    if (file.ascending && added.size() == count)
        return result;
    result.copies.reserve(added.size());
    for (size_t k : added)
        result.copies.push_back(columns.record(k));
    std::sort(result.copies.begin(), result.copies.end(),
              [](const ArchivedRecord &a, const ArchivedRecord &b) { return a.localMs < b.localMs; });
    result.partOfFile = true;
    return result;
}

void Archive::keepConflicts(const QString &serial, qint64 importId, const std::vector<ArchivedRecord> &found)
{
    if (found.empty())
        return;
    qint64 minMs = std::numeric_limits<qint64>::max(), maxMs = std::numeric_limits<qint64>::min();
    for (const ArchivedRecord &r : found) {
        minMs = std::min(minMs, r.localMs);
        maxMs = std::max(maxMs, r.localMs);
    }
    // Each conflict is kept once, however often its file comes.
    QMultiHash<qint64, ArchivedRecord> known;
    for (ArchivedRecord &r : SelectConflicts(m_db, serial, minMs, maxMs))
        known.insert(r.localMs, std::move(r));
    QString row = QStringLiteral("(?");
    for (int i = 1; i < kInsertColumns; ++i)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    QSqlQuery conflict = prepared(
        m_db, QStringLiteral("INSERT INTO vro_conflicts (%1) VALUES %2").arg(ArchiveRecordColumns(), row), m_address);
    for (const ArchivedRecord &r : found) {
        bool kept = false;
        for (auto c = known.constFind(r.localMs); c != known.constEnd() && c.key() == r.localMs; ++c)
            kept = kept || c->sameValues(r);
        if (kept)
            continue;
        known.insert(r.localMs, r);
        int index = 0;
        conflict.bindValue(index++, serial);
        conflict.bindValue(index++, r.localMs);
        conflict.bindValue(index++, r.utcOffset);
        conflict.bindValue(index++, r.generation);
        conflict.bindValue(index++, notNull(r.gammaUnit));
        conflict.bindValue(index++, notNull(r.status));
        for (double v : r.values)
            conflict.bindValue(index++, valueOrNull(v));
        conflict.bindValue(index++, importId);
        run(conflict, m_address);
    }
}

QList<Archive::MonitorSummary> Archive::monitors()
{
    QList<MonitorSummary> result;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT serial, sum(record_count), min(first_ms), max(last_ms) FROM vro_blocks "
                                   "GROUP BY serial ORDER BY serial")))
        throw VroError(archiveError(m_address, query.lastError().text()));
    while (query.next()) {
        MonitorSummary monitor;
        monitor.serial = query.value(0).toString();
        monitor.count = query.value(1).toLongLong();
        monitor.first.localMs = query.value(2).toLongLong();
        monitor.last.localMs = query.value(3).toLongLong();
        result.append(monitor);
    }
    for (MonitorSummary &monitor : result) {
        // The offset and generation of the first and the last record, from the blocks holding them.
        for (ArchivedRecord *end : {&monitor.first, &monitor.last}) {
            const std::vector<ArchivedRecord> at = BulkSelectRecords(m_db, monitor.serial, end->localMs, end->localMs);
            if (!at.empty()) {
                end->utcOffset = at.front().utcOffset;
                end->generation = at.front().generation;
            }
        }
        monitor.generation = monitor.last.generation;
        QSqlQuery conflicts = prepared(m_db, QStringLiteral("SELECT count(*) FROM vro_conflicts WHERE serial = ?"),
                                       m_address);
        conflicts.addBindValue(monitor.serial);
        run(conflicts, m_address);
        if (conflicts.next())
            monitor.conflicts = conflicts.value(0).toLongLong();
        QSqlQuery sites = prepared(m_db, QStringLiteral("SELECT DISTINCT site FROM vro_imports WHERE serial = ? "
                                                        "AND site <> '' ORDER BY site"),
                                   m_address);
        sites.addBindValue(monitor.serial);
        run(sites, m_address);
        while (sites.next())
            monitor.sites.append(sites.value(0).toString());
        QSqlQuery simulated = prepared(m_db, QStringLiteral("SELECT count(*) FROM vro_imports WHERE serial = ? AND simulated <> 0"),
                                       m_address);
        simulated.addBindValue(monitor.serial);
        run(simulated, m_address);
        monitor.simulated = simulated.next() && simulated.value(0).toLongLong() > 0;
    }
    return result;
}

std::vector<ArchivedRecord> Archive::records(const QString &serial, qint64 fromLocalMs, qint64 toLocalMs)
{
    return BulkSelectRecords(m_db, serial, fromLocalMs, toLocalMs);
}

QByteArray Archive::exportRecords(ExportFormat format, const QString &serial, qint64 fromLocalMs, qint64 toLocalMs,
                                  size_t *count)
{
    return ExportStoredBlocks(format, serial, BulkSelectBlocks(m_db, serial, fromLocalMs, toLocalMs), fromLocalMs,
                              toLocalMs, count);
}

Archive::Counts Archive::counts()
{
    Counts counts;
    for (const auto &[sql, count] : {std::pair{"SELECT coalesce(sum(record_count), 0) FROM vro_blocks", &counts.records},
                                     std::pair{"SELECT count(*) FROM vro_conflicts", &counts.conflicts},
                                     std::pair{"SELECT count(*) FROM vro_imports", &counts.imports}}) {
        QSqlQuery query(m_db);
        if (!query.exec(QLatin1String(sql)) || !query.next())
            throw VroError(archiveError(m_address, query.lastError().text()));
        *count = query.value(0).toLongLong();
    }
    return counts;
}
