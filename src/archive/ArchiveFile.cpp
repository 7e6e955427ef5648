#include "ArchiveFile.h"

#include "ArchiveParallel.h"

#include "Archive.h"
#include "Dataset.h"
#include "MeasurementFile.h"
#include "MeasurementRecord.h"
#include "OpenMeasurementFile.h"
#include "Regional.h"
#include "ShownText.h"
#include "TableColumns.h"
#include "VroError.h"
#include "WholeFileRead.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// A measurement record is a small form; anything larger is not one.
constexpr qint64 kMaxRecordTextBytes = 16 * 1024 * 1024;

struct FieldOf {
    int field;
    ArchivedRecord::Value value;
};

// The value fields of each generation's table (field 0 is the date-time).
const FieldOf kFirstGeneration[] = {
    {1, ArchivedRecord::Radon}, {2, ArchivedRecord::Temperature}, {3, ArchivedRecord::Humidity},
    {5, ArchivedRecord::Period},
};
const FieldOf kSecondGeneration[] = {
    {1, ArchivedRecord::Number}, {2, ArchivedRecord::Radon},    {3, ArchivedRecord::Temperature},
    {4, ArchivedRecord::Pressure}, {5, ArchivedRecord::Humidity}, {6, ArchivedRecord::Iaq},
    {7, ArchivedRecord::Gamma},  {8, ArchivedRecord::Battery},  {9, ArchivedRecord::Period},
};

constexpr qint64 kDayMs = 86400000;

// The times (milliseconds since 1970 UTC) at which this computer's zone changes its offset
// from UTC, around a range of local times.
class ZoneChanges {
public:
    ZoneChanges(qint64 fromLocalMs, qint64 toLocalMs)
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        m_known = zone.isValid() && fromLocalMs <= toLocalMs;
        if (!m_known || !zone.hasTransitions())
            return;
        for (const QTimeZone::OffsetData &change :
             zone.transitions(QDateTime::fromMSecsSinceEpoch(fromLocalMs - 2 * kDayMs, Qt::UTC),
                              QDateTime::fromMSecsSinceEpoch(toLocalMs + 2 * kDayMs, Qt::UTC)))
            m_at.push_back(change.atUtc.toMSecsSinceEpoch());
    }
    // The number of the period between two changes that holds the whole local day `day` (days
    // since 1970), or -1 when a change comes within a day of it (an offset is less than a day)
    // or the zone's changes are not known.
    qint64 periodOf(qint64 day) const
    {
        if (!m_known)
            return -1;
        const auto next = std::lower_bound(m_at.begin(), m_at.end(), day * kDayMs - kDayMs);
        if (next != m_at.end() && *next < day * kDayMs + 2 * kDayMs)
            return -1;
        return next - m_at.begin();
    }

private:
    bool m_known = false;
    std::vector<qint64> m_at;
};

// The offset from UTC of this computer's zone at local wall-clock times. A zone changes its
// offset a few times a year: the days between two changes take the offset found once for that
// period; a day near a change whose start and end have the same offset takes it for all its
// times, the days of a change are asked time by time. The monitor's clock does not follow the
// changes: a time the change leaves out (clocks put forward) or passes twice (put back) takes
// the offset in force before the change.
class LocalOffsets {
public:
    explicit LocalOffsets(const ZoneChanges &changes) : m_changes(changes), m_zone(QTimeZone::systemTimeZone()) {}
    int at(qint64 localMs)
    {
        const qint64 day = localMs >= 0 ? localMs / kDayMs : (localMs - kDayMs + 1) / kDayMs;
        if (day != m_lastDay) {
            const auto found = m_days.constFind(day);
            m_lastOffset = found != m_days.constEnd() ? *found : dayOffset(day);
            m_lastDay = day;
        }
        return m_lastOffset != kChanges ? m_lastOffset : offsetAt(localMs);
    }

private:
    static constexpr int kChanges = std::numeric_limits<int>::min();

    int offsetAtUtc(qint64 utcMs) const
    {
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    }
    // Offsets are less than a day and a zone changes at most once in two days: the offsets a
    // day before and a day after are the two a local time can have.
    int offsetAt(qint64 localMs) const
    {
        if (!m_zone.isValid()) {
            const QDateTime wall = QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
            return QDateTime(wall.date(), wall.time(), Qt::LocalTime).offsetFromUtc();
        }
        const int before = offsetAtUtc(localMs - kDayMs), after = offsetAtUtc(localMs + kDayMs);
        if (before == after || offsetAtUtc(localMs - qint64(before) * 1000) == before)
            return before;
        return offsetAtUtc(localMs - qint64(after) * 1000) == after ? after : before;
    }
    int dayOffset(qint64 day)
    {
        int offset;
        if (const qint64 period = m_changes.periodOf(day); period >= 0) {
            const auto found = m_periods.constFind(period);
            offset = found != m_periods.constEnd() ? *found : *m_periods.insert(period, offsetAt(day * kDayMs));
        } else {
            const int start = offsetAt(day * kDayMs);
            const int end = offsetAt(day * kDayMs + kDayMs - 1);
            offset = start == end ? start : kChanges;
        }
        m_days.insert(day, offset);
        return offset;
    }

    const ZoneChanges &m_changes;
    const QTimeZone m_zone;
    QHash<qint64, int> m_days, m_periods;
    qint64 m_lastDay = std::numeric_limits<qint64>::min();
    int m_lastOffset = 0;
};

// The time of a line on the monitor's clock: days since 30 December 1899 to milliseconds since
// 1 January 1970 (day 25569).
qint64 localMsAt(const TableColumns &columns, int line)
{
    return std::llround((columns.value(0, line) - 25569.0) * 86400000.0);
}

QString fileError(const QString &path, const QString &text)
{
    return QCoreApplication::translate("Archive", "%1 : %2").arg(ShownPath(path), text);
}

} // namespace

ArchiveFileRecords ReadArchiveFile(const QString &path, const QString &serial)
{
    ArchiveFileRecords result;
    result.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const std::shared_ptr<const Dataset> dataset = Dataset::read(result.path);
    if (dataset->kind() == MeasurementFileKind::NotMeasurement)
        throw VroError(fileError(path, NotMeasurementFileText(dataset->table())));
    RefuseSeparatorOnlyLines(dataset->table(), path);

    const ReadOutMark &mark = dataset->readOutMark();
    result.simulated = mark.simulated;
    result.serial = mark.serialNumber.trimmed();
    if (result.serial.isEmpty())
        result.serial = serial.trimmed();
    else if (!serial.trimmed().isEmpty() && serial.trimmed() != result.serial)
        throw VroError(fileError(path, QCoreApplication::translate(
                                           "Archive", "le fichier est celui du moniteur %1, pas du %2.")
                                           .arg(result.serial, serial.trimmed())));
    if (result.serial.isEmpty())
        throw VroError(fileError(path, QCoreApplication::translate(
                                           "Archive", "le numéro de série du moniteur n'est pas connu "
                                                      "(ni dans le nom du fichier, ni à côté) : le donner "
                                                      "avec --serial.")));
    result.generation = dataset->generation();
    const bool second = result.generation == 2;

    TableColumns &columns = dataset->columns();
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime}};
    std::vector<FieldOf> fields;
    for (const FieldOf &f : second ? std::span<const FieldOf>(kSecondGeneration)
                                   : std::span<const FieldOf>(kFirstGeneration)) {
        if (f.value == ArchivedRecord::Period && dataset->periodField() < 0)
            continue;
        fields.push_back(f);
        requests.append({f.field, TableColumns::Kind::Decimal});
    }
    columns.prepare(requests);
    const int last = dataset->lineCount() - 1;
    // A record without a time cannot be keyed: the file is refused, naming the line.
    if (last >= 1)
        columns.checkRange({0}, 1, last);

    // The unit as GammaUnitLabelForHeader tells it, in one spelling whatever the language.
    const QString gammaUnit = !second ? QString()
                              : dataset->header().contains(QLatin1String("c/mn")) ? QStringLiteral("c/mn")
                                                                                 : QStringLiteral("µSv/h");
    const QChar separator = dataset->separator();
    const MeasurementLines &table = dataset->table();

    const QString recordPath = MeasurementRecordPath(result.path);
    if (QFileInfo(recordPath).isFile()) {
        WholeFileRead read = ReadWholeFile(recordPath, kMaxRecordTextBytes);
        if (!read.ok())
            throw VroError(fileError(recordPath, read.error.isEmpty()
                                                     ? QCoreApplication::translate("Archive", "lecture impossible.")
                                                     : read.error));
        result.recordText = read.bytes.isNull() ? QByteArray("") : read.bytes;
        result.site = SiteOfRecordText(result.recordText);
    }

    const size_t count = size_t(std::max(0, last));
    ArchiveColumns &out = result.columns;
    out.generation = result.generation;
    out.gammaUnit = gammaUnit;
    // Lists of many megabytes: their pages are first touched on threads.
    out.localMs = MakeDefaultList<qint64>(count);
    out.utcOffset = MakeDefaultList<int>(count);
    // Slices of lines on threads of their own: times and the records whose values did not read,
    // then each time's offset. The values stay in the dataset's columns, read from them block by
    // block as the blocks are made.
    struct Slice {
        size_t begin = 0;
        qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
        bool ascending = true;
        std::vector<std::vector<size_t>> unreadOf; // by field of `fields`: records, ascending
    };
    std::vector<Slice> slices(8);
    std::atomic<size_t> sliceCount = 0;
    ForEachSlice(count, 32768, [&](size_t begin, size_t end) {
        Slice &slice = slices[sliceCount++];
        slice.begin = begin;
        for (size_t k = begin; k < end; ++k) {
            const qint64 time = out.localMs[k] = localMsAt(columns, int(k) + 1);
            slice.first = std::min(slice.first, time);
            slice.last = std::max(slice.last, time);
            slice.ascending = slice.ascending && (k == begin || out.localMs[k - 1] < time);
        }
        slice.unreadOf.resize(fields.size());
        for (size_t f = 0; f < fields.size(); ++f)
            for (size_t k = begin; k < end; ++k)
                if (columns.hasError(fields[f].field, int(k) + 1))
                    slice.unreadOf[f].push_back(k);
    });
    result.firstMs = std::numeric_limits<qint64>::max();
    result.lastMs = std::numeric_limits<qint64>::min();
    for (size_t s = 0; s < sliceCount; ++s) {
        const Slice &slice = slices[s];
        result.firstMs = std::min(result.firstMs, slice.first);
        result.lastMs = std::max(result.lastMs, slice.last);
        result.ascending = result.ascending && slice.ascending
                           && (slice.begin == 0 || out.localMs[slice.begin - 1] < out.localMs[slice.begin]);
        for (const std::vector<size_t> &unread : slice.unreadOf)
            result.unreadValues += int(unread.size());
    }
    std::sort(slices.begin(), slices.begin() + qsizetype(sliceCount.load()),
              [](const Slice &a, const Slice &b) { return a.begin < b.begin; });
    for (size_t f = 0; f < fields.size(); ++f) {
        auto unread = std::make_shared<std::vector<size_t>>();
        for (size_t s = 0; s < sliceCount; ++s)
            unread->insert(unread->end(), slices[s].unreadOf[f].begin(), slices[s].unreadOf[f].end());
        // The reader keeps the dataset whose column it reads.
        out.read[size_t(fields[f].value)] = [dataset, field = fields[f].field, unread](size_t first, size_t n,
                                                                                     double *values) {
            const TableColumns &table = dataset->columns();
            for (size_t i = 0; i < n; ++i)
                values[i] = table.value(field, int(first + i) + 1);
            for (auto k = std::lower_bound(unread->begin(), unread->end(), first);
                 k != unread->end() && *k < first + n; ++k)
                values[*k - first] = ArchivedRecord::Missing;
        };
    }
    if (count == 0)
        result.firstMs = result.lastMs = 0;
    const ZoneChanges changes(result.firstMs, result.lastMs);
    ForEachSlice(count, 32768, [&](size_t begin, size_t end) {
        LocalOffsets offsets(changes);
        for (size_t k = begin; k < end; ++k)
            out.utcOffset[k] = offsets.at(out.localMs[k]);
    });
    if (!second) {
        QHash<QString, quint32> known;
        out.statusOf.resize(count);
        for (size_t k = 0; k < count; ++k) {
            const QString status = TableField(table.at(int(k) + 1), separator, 4).toString();
            const auto found = known.constFind(status);
            if (found != known.constEnd()) {
                out.statusOf[k] = *found;
            } else {
                out.statusOf[k] = quint32(out.statuses.size());
                known.insert(status, out.statusOf[k]);
                out.statuses.append(status);
            }
        }
    }
    return result;
}
