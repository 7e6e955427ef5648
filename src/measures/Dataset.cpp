#include "Dataset.h"

#include "Acquisitions.h"
#include "VroError.h"

#include <algorithm>
#include <cmath>
#include <numeric>

int PeriodField(const MeasurementLines &table, int generation)
{
    if (generation != 1)
        return 9;
    if (table.isEmpty())
        return -1;
    bool found = false;
    TableField(table.first(), TableSeparator(table), 5, &found);
    return found ? 5 : -1;
}

double UsualPeriodMinutes(std::span<const double> dates)
{
    return UsualPeriodMinutesOf(dates.size(), [&](size_t i) { return dates[i]; });
}

Dataset::Dataset(QString path, MeasurementLines table, FileEncoding encoding)
    : m_path(std::move(path))
    , m_mark(ReadOutMarkOf(m_path))
    , m_encoding(encoding)
    , m_kind(RecognizeMeasurementTable(table))
    , m_header(table.isEmpty() ? QString() : table.first())
    , m_periodField(m_kind == MeasurementFileKind::NotMeasurement
                        ? -1
                        : PeriodField(table, m_kind == MeasurementFileKind::SecondGeneration ? 2 : 1))
    , m_columns(std::move(table), m_path)
{
}

std::shared_ptr<const Dataset> Dataset::read(const QString &path)
{
    FileEncoding encoding = FileEncoding::Ansi;
    MeasurementLines lines = ReadMeasurementLines(path, &encoding);
    return std::make_shared<const Dataset>(path, std::move(lines), encoding);
}

int Dataset::generation() const
{
    switch (m_kind) {
    case MeasurementFileKind::FirstGeneration: return 1;
    case MeasurementFileKind::SecondGeneration: return 2;
    case MeasurementFileKind::NotMeasurement: break;
    }
    return 0;
}

int Dataset::layout() const
{
    switch (m_kind) {
    case MeasurementFileKind::FirstGeneration: return m_periodField >= 0 ? 2 : 1;
    case MeasurementFileKind::SecondGeneration: return 3;
    case MeasurementFileKind::NotMeasurement: break;
    }
    return 0;
}

void Dataset::findAcquisitions() const
{
    // A search that throws leaves nothing found: the next request searches (and throws) again.
    std::call_once(m_acquisitionsFound, [this] {
        if (m_kind == MeasurementFileKind::SecondGeneration) {
            QList<int> starts = RechercheAcquisitionsV2(m_columns);
            // Only the search reads the record numbers: their room goes to the curves.
            m_columns.dropValues(1);
            m_entries = ListeAcquisitionsV2(m_columns.table(), starts);
            m_starts = std::move(starts);
        } else {
            QList<int> starts = RechercheAcquisitions(m_columns);
            m_entries = ListeAcquisitions(m_columns.table(), starts);
            m_starts = std::move(starts);
        }
    });
}

const QList<int> &Dataset::acquisitionStarts() const
{
    findAcquisitions();
    return m_starts;
}

const QStringList &Dataset::acquisitionEntries() const
{
    findAcquisitions();
    return m_entries;
}

std::pair<int, int> Dataset::acquisitionLines(int index) const
{
    return AcquisitionRange(acquisitionStarts(), index, lineCount());
}

const Dataset::Records &Dataset::records(int index) const
{
    const auto [first, last] = acquisitionLines(index);
    std::lock_guard lock(m_recordsMutex);
    if (const auto found = m_records.find(index); found != m_records.end())
        return *found->second;
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime}};
    if (m_periodField >= 0)
        requests.append({m_periodField, TableColumns::Kind::Decimal, true});
    m_columns.prepare(requests);
    m_columns.checkRange({0}, first, last);

    auto records = std::make_unique<Records>();
    records->first = first;
    records->last = last;
    const size_t n = last >= first ? size_t(last - first + 1) : 0;
    const std::span<const double> dates = m_columns.values(0);
    const auto begin = dates.begin() + first;
    if (!std::is_sorted(begin, begin + qsizetype(n))) {
        records->order.resize(n);
        std::iota(records->order.begin(), records->order.end(), first);
        std::stable_sort(records->order.begin(), records->order.end(),
                         [&](int a, int b) { return dates[size_t(a)] < dates[size_t(b)]; });
    }
    if (records->order.empty()) {
        records->dates = m_columns.run(0, first, n);
    } else {
        LargeVector<double> inTime;
        inTime.reserve(n);
        for (size_t i = 0; i < n; ++i)
            inTime.push_back(dates[size_t(records->line(i))]);
        records->dates = std::move(inTime);
    }
    records->weights = WeightsOfRecords(records->dates, m_periodField >= 0 ? n : 0, [&](size_t i) {
        const int line = records->line(i);
        return m_columns.hasError(m_periodField, line) ? std::numeric_limits<double>::quiet_NaN()
                                                       : m_columns.value(m_periodField, line);
    });
    return *m_records.emplace(index, std::move(records)).first->second;
}

double Dataset::MeanOfRecords(std::span<const double> values, std::span<const double> periods)
{
    const auto value = [&](size_t i) { return values[i]; };
    if (periods.size() != values.size())
        return FiguresOfRecords(0, values.size(), value, [](size_t) { return 1.0; }).mean;
    return FiguresOfRecords(0, values.size(), value, [&](size_t i) { return periods[i]; }).mean;
}

Dataset::RangeFigures Dataset::rangeFigures(int index, int field, TableColumns::Kind kind, double from,
                                            double to) const
{
    const Records &r = records(index);
    if (!m_columns.isPrepared(field))
        m_columns.prepare({{field, kind}});
    m_columns.checkRange({field}, r.first, r.last);
    const auto [begin, end] = RecordsInRange(r.dates, from, to);
    return FiguresOfRecords(
        begin, end, [&](size_t i) { return m_columns.value(field, r.line(i)); },
        [&](size_t i) { return r.weights[i]; });
}

QString Dataset::fileSha256() const
{
    std::call_once(m_hashed, [this] { m_sha256 = QString::fromLatin1(table().sourceSha256().toHex()); });
    return m_sha256;
}
