// Table building and measurement file throughput for large read-outs.
#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "LargeBuffers.h"
#include "MeasurementFile.h"
#include "MeasurementTexts.h"
#include "MonitorLink.h"
#include "Prompt.h"
#include "ReadOut.h"
#include "Regional.h"
#include "SimulatedMonitor.h"
#include "TableBuilders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {

QStringList Layout3Records(int count)
{
    QStringList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        // One record per minute, with 28-day months so that each date is valid. Record 100000
        // gives minute 40, hour 1666 % 24 = 10, day 1 + 69 % 28 = 14 and month 1 + 2 = 3, hence
        // "10:40 14/03/23". The year is fixed, so the dates start over after 483840 records; only
        // the running number in the next field stays unique.
        const int minute = i % 60, hour = (i / 60) % 24, day = 1 + (i / 1440) % 28, month = 1 + (i / 40320) % 12;
        records << QStringLiteral("%1:%2 %3/%4/23\t%5\t%6\t21.5\t1013.2\t45\t0\t50\t%7\t3.6\t60")
                       .arg(hour, 2, 10, QChar('0'))
                       .arg(minute, 2, 10, QChar('0'))
                       .arg(day, 2, 10, QChar('0'))
                       .arg(month, 2, 10, QChar('0'))
                       .arg(i)
                       .arg(i % 97)
                       .arg(i % 53);
    }
    return records;
}

MeasurementsState Layout3State(int count)
{
    MeasurementsState state;
    state.ParameterTexts = {{1, "1.2"}, {2, "0.5"}, {17, "1"}, {18, "0.01"}, {19, "0.05"}};
    state.GammaUnitLabel = QStringLiteral(" (µSv/h)");
    state.MeasurementTable = Layout3Records(count);
    return state;
}

void BM_BuildLayout3Table(benchmark::State &st)
{
    ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
    const MeasurementsState raw = Layout3State(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        MeasurementsState state = raw;
        state.MeasurementTable.detach();
        st.ResumeTiming();
        TraiterMesuresV2(state, QStringLiteral(";"));
        benchmark::DoNotOptimize(state.MeasurementTable.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_BuildLayout3Table)->Arg(100000)->Unit(benchmark::kMillisecond);

// The readers' conversions: a date-time, a decimal and an integer field per line.
void BM_ParseFields(benchmark::State &st)
{
    ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
    const FileDateTimeFormat french; // d/m/y, ":" and ","
    const int count = int(st.range(0));
    QStringList dates, decimals, integers;
    for (int i = 0; i < 1000; ++i) {
        dates << QStringLiteral("%1/03/2023 %2:%3:00").arg(1 + i % 28, 2, 10, QChar('0')).arg(i % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
        decimals << QStringLiteral("%1,%2").arg(i % 40).arg(i % 10);
        integers << QString::number(i * 7);
    }
    for (auto _ : st) {
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            const int k = i % 1000;
            sum += ReadFileDateTime(dates.at(k), french) + StrToFloat(decimals.at(k)) + StrToInt(integers.at(k));
        }
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * count);
}
BENCHMARK(BM_ParseFields)->Arg(1000000)->Unit(benchmark::kMillisecond);

struct FileFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.csv"));
    QStringList table;
    explicit FileFixture(int lines)
    {
        ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
        MeasurementsState state = Layout3State(lines);
        TraiterMesuresV2(state, QStringLiteral(";"));
        table = state.MeasurementTable;
    }
};

void BM_SaveLayout3File(benchmark::State &st)
{
    FileFixture f(int(st.range(0)));
    for (auto _ : st)
        WriteMeasurementFile(f.path, f.table);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_SaveLayout3File)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LoadLayout3File(benchmark::State &st)
{
    FileFixture f(int(st.range(0)));
    // Written once, before the loop, so that only reading is timed.
    WriteMeasurementFile(f.path, f.table);
    for (auto _ : st) {
        const QStringList lines = ReadMeasurementFile(f.path);
        benchmark::DoNotOptimize(lines.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_LoadLayout3File)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The way a drawing reads a large file: read whole, its lines counted and checked, then gone
// through once.
void BM_ScanLayout3File(benchmark::State &st)
{
    FileFixture f(int(st.range(0)));
    WriteMeasurementFile(f.path, f.table);
    QElapsedTimer clock;
    qint64 countNs = 0, scanNs = 0;
    for (auto _ : st) {
        clock.start();
        const MeasurementLines lines = ReadMeasurementLines(f.path);
        countNs += clock.nsecsElapsed();
        clock.start();
        MeasurementLines::Scanner scanner(lines, 0);
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            bytes += scanner.nextBytes().size();
        scanNs += clock.nsecsElapsed();
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["count_ms"] = double(countNs) / 1e6 / double(st.iterations());
    st.counters["scan_ms"] = double(scanNs) / 1e6 / double(st.iterations());
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_ScanLayout3File)->Arg(1000000)->Unit(benchmark::kMillisecond);

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A million-line column of doubles written once into a large room (range 1) or a mapping of plain
// pages (range 0, what the heap gives a buffer of that size): the page faults of its first writing
// (faults per iteration), which huge pages spare.
void BM_FirstWriteOfAColumn(benchmark::State &st)
{
    constexpr std::size_t n = 1000000;
    long faults = 0;
    for (auto _ : st) {
        const long before = minorFaults();
        if (st.range(0)) {
            const std::shared_ptr<double[]> column = LargeArray<double>(n);
            for (std::size_t i = 0; i < n; ++i)
                column[i] = double(i);
            benchmark::DoNotOptimize(column.get());
        } else {
            void *room = mmap(nullptr, n * sizeof(double), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (room == MAP_FAILED) {
                st.SkipWithError("no mapping");
                break;
            }
            auto *column = static_cast<double *>(room);
            for (std::size_t i = 0; i < n; ++i)
                column[i] = double(i);
            benchmark::DoNotOptimize(column);
            munmap(room, n * sizeof(double));
        }
        faults += minorFaults() - before;
    }
    st.counters["faults"] = double(faults) / double(st.iterations());
    st.SetLabel(st.range(0) ? "large room" : "plain pages");
}
BENCHMARK(BM_FirstWriteOfAColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Answers every message with OK and accepts the proposed file name inside `folder`, which must be
// set before the read-out starts.
class SilentPrompt : public Prompt {
public:
    QString folder;
    int message(const QString &, MsgKind, MsgButtons, const QString &, const QStringList &) override
    {
        ++messages;
        return mrOk;
    }
    QString chooseSaveFile(const FileRequest &request) override { return QDir(folder).filePath(request.fileName); }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    void status(const QString &) override {}
    void progress(int) override {}
    void busy(bool) override {}
    int messages = 0;
};

class NoCharts : public ChartDisplay {
public:
    void showV1(MeasurementsState &, const QString &) override {}
    void showV2(MeasurementsState &, const QString &) override { ++shown; }
    void clearV1Series() override {}
    void setGammaUnitLabel(const QString &) override {}
    int shown = 0;
};

// A 500-record second-generation read-out against the simulated monitor. The protocol's own
// pacing of the download is 50 ms after "SN" and 50 ms between each "RM" and its read.
void BM_ReadOutV2(benchmark::State &st)
{
    const int records = int(st.range(0));
    qputenv("VRO_SERIAL_PORTS", "");
    for (auto _ : st) {
        QTemporaryDir dir;
        MeasurementsState state;
        MonitorLink link(state);
        SimOptions options;
        options.generation = 2;
        options.records = records;
        auto sim = SimulatedMonitor::attach(link, options);
        qint64 snAt = -1, lastReadAt = -1;
        link.setTrace([&](const LinkEvent &e) {
            if (e.kind == LinkEvent::BridgeWrite && e.bytes.startsWith("SN"))
                snAt = e.atMs;
            if (e.kind == LinkEvent::BridgeRead && snAt >= 0)
                lastReadAt = e.atMs;
        });
        SilentPrompt prompt;
        prompt.folder = dir.path();
        NoCharts charts;
        QElapsedTimer clock;
        clock.start();
        ButtonLireClick(prompt, link, state, charts);
        const double total = double(clock.elapsed());
        const double download = double(lastReadAt - snAt);
        const double pacing = 50.0 * (records + 1);
        st.SetIterationTime(total / 1000.0);
        st.counters["download_ms"] = download;
        st.counters["pacing_ms"] = pacing;
        st.counters["overhead_pct"] = (download - pacing) * 100.0 / pacing;
        st.counters["shown"] = charts.shown;
    }
}
BENCHMARK(BM_ReadOutV2)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt's application object has to exist before the benchmarks run. The non-graphical one is
    // enough, since NoCharts takes the place of the windows.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
