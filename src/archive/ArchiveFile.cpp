#include "ArchiveFile.h"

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

// The offset from UTC of this computer's zone at local wall-clock times. A zone changes its
// offset a few times a year: a day whose start and end have the same offset takes it for all its
// times (found once per day), the days of a change are asked time by time.
class LocalOffsets {
public:
    int at(qint64 localMs)
    {
        const qint64 day = localMs >= 0 ? localMs / kDayMs : (localMs - kDayMs + 1) / kDayMs;
        const auto found = m_days.constFind(day);
        const int offset = found != m_days.constEnd() ? *found : dayOffset(day);
        return offset != kChanges ? offset : offsetAt(localMs);
    }

private:
    static constexpr qint64 kDayMs = 86400000;
    static constexpr int kChanges = std::numeric_limits<int>::min();

    static int offsetAt(qint64 localMs)
    {
        const QDateTime wall = QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
        return QDateTime(wall.date(), wall.time(), Qt::LocalTime).offsetFromUtc();
    }
    int dayOffset(qint64 day)
    {
        const int start = offsetAt(day * kDayMs);
        const int end = offsetAt(day * kDayMs + kDayMs - 1);
        const int offset = start == end ? start : kChanges;
        m_days.insert(day, offset);
        return offset;
    }

    QHash<qint64, int> m_days;
};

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
    LocalOffsets offsets;
    result.records.reserve(size_t(std::max(0, last)));
    for (int line = 1; line <= last; ++line) {
        ArchivedRecord record;
        // Days since 30 December 1899 to milliseconds since 1 January 1970 (day 25569), on the
        // monitor's clock.
        record.localMs = std::llround((columns.value(0, line) - 25569.0) * 86400000.0);
        record.utcOffset = offsets.at(record.localMs);
        record.generation = result.generation;
        record.gammaUnit = gammaUnit;
        for (const FieldOf &f : fields) {
            if (columns.hasError(f.field, line))
                ++result.unreadValues;
            else
                record.values[size_t(f.value)] = columns.value(f.field, line);
        }
        if (!second)
            record.status = TableField(table.at(line), separator, 4).toString();
        result.records.push_back(std::move(record));
    }

    const QString recordPath = MeasurementRecordPath(result.path);
    if (QFileInfo(recordPath).isFile()) {
        WholeFileRead read = ReadWholeFile(recordPath, kMaxRecordTextBytes);
        if (!read.ok())
            throw VroError(fileError(recordPath, read.error.isEmpty()
                                                     ? QCoreApplication::translate("Archive", "lecture impossible.")
                                                     : read.error));
        result.recordText = read.bytes.isNull() ? QByteArray("") : read.bytes;
        result.site = SiteOfRecordText(result.recordText);
        for (ArchivedRecord &record : result.records)
            record.site = result.site;
    }
    return result;
}
