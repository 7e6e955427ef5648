#include "Acquisitions.h"

#include "VroError.h"

#include <QCoreApplication>
#include <cmath>

namespace {

void refuseEmpty(const TableColumns &columns)
{
    if (columns.lineCount() < 2)
        throw VroError(
            QCoreApplication::translate("Charts", "Le fichier ne contient aucune mesure."));
}

qint64 unitOf(const QString &longTimeFormat)
{
    if (longTimeFormat.contains(QChar('z')))
        return 1;
    if (longTimeFormat.contains(QChar('s')))
        return 1000;
    if (longTimeFormat.contains(QChar('m')))
        return 60000;
    if (longTimeFormat.contains(QChar('h')) || longTimeFormat.contains(QChar('H')))
        return 3600000;
    return 86400000;
}

QStringList listAcquisitions(const MeasurementLines &table, const QList<int> &starts, int minDigits)
{
    const QChar sep = TableSeparator(table);
    const QString serie = QCoreApplication::translate("Charts", "Série");
    const QString lancement = QCoreApplication::translate("Charts", "Lancement");
    QStringList entries;
    entries.reserve(starts.size());
    // The starts ascend: a scanner reads the lines of a file not held a block at a time.
    MeasurementLines::Scanner scanner(table, 0);
    for (int k = 0; k < starts.size(); ++k) {
        const int line = starts.at(k);
        if (line < 0 || line >= table.size())
            throw ListIndexError(QCoreApplication::translate("Charts", "Index de liste hors limites (%1)").arg(line));
        bool found = false;
        scanner.moveTo(line);
        const QStringView text = scanner.next();
        const QStringView first = TableField(text, sep, 0, &found);
        if (!found)
            throw ListIndexError(TableLineErrorText(
                line, QCoreApplication::translate("Charts", "Index de liste hors limites (%1)").arg(0)));
        entries.append(serie + QChar(' ') + QStringLiteral("%1").arg(k + 1, minDigits, 10, QChar('0'))
                       + QStringLiteral("  ") + lancement + QChar(' ') + first.toString());
    }
    return entries;
}

} // namespace

namespace {

inline qint64 intervalKey(double spanDays, qint64 unit)
{
    const qint64 ms = std::llround(std::fabs(spanDays) * 86400000.0);
    const bool dateOnly = ms % 86400000 == 0;
    return (ms / unit) * 2 + (dateOnly ? 1 : 0);
}

} // namespace

qint64 IntervalKey(double spanDays, const RegionalSettings &rs)
{
    return intervalKey(spanDays, unitOf(rs.longTimeFormat));
}

QList<int> RechercheAcquisitions(TableColumns &columns)
{
    refuseEmpty(columns);
    const int count = columns.lineCount();
    columns.prepare({{0, TableColumns::Kind::DateTime}});
    columns.checkRange({0}, 1, count - 1);
    QList<int> starts{1};
    if (count < 3)
        return starts;
    const std::span<const double> t = columns.values(0);
    const qint64 unit = unitOf(columns.regional().longTimeFormat);
    auto key = [&](int a, int b) { return intervalKey(t[a] - t[b], unit); };
    qint64 previous = key(2, 1);
    for (int p = 2; p <= count - 2; ++p) {
        const qint64 before = key(p - 1, p);
        const qint64 after = key(p, p + 1);
        if (before != after && before != previous)
            starts.append(p);
        previous = before;
    }
    return starts;
}

QList<int> RechercheAcquisitionsV2(TableColumns &columns)
{
    refuseEmpty(columns);
    const int count = columns.lineCount();
    QList<int> starts{1};
    if (count < 3)
        return starts;
    // Read only here: compact.
    columns.prepare({{1, TableColumns::Kind::Integer, true}});
    columns.checkRange({1}, 1, count - 1);
    // Each record number is read once (a compact value costs a division).
    double previous = columns.value(1, 1);
    for (int b = 2; b < count; ++b) {
        const double number = columns.value(1, b);
        if (number <= previous)
            starts.append(b);
        previous = number;
    }
    return starts;
}

QStringList ListeAcquisitions(const MeasurementLines &table, const QList<int> &starts)
{
    return listAcquisitions(table, starts, 1);
}

QStringList ListeAcquisitionsV2(const MeasurementLines &table, const QList<int> &starts)
{
    return listAcquisitions(table, starts, 2);
}

std::pair<int, int> AcquisitionRange(const QList<int> &starts, int index, int lineCount)
{
    if (index < 0 || index >= starts.size())
        throw ListIndexError(
            QCoreApplication::translate("Charts", "Index de liste hors limites (%1)").arg(index));
    const int first = starts.at(index);
    const int last = index + 1 < starts.size() ? starts.at(index + 1) - 1 : lineCount - 1;
    return {first, last};
}
