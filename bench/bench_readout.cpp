// What a read-out ("Lire") costs beyond the protocol's own pacing, against the simulated monitors.
// Each run reads two monitors that differ only in their number of records, so the fixed part
// (discovery, version, parameters, saving, reloading) and the part per record separate:
//   per_record_ms  = (T(large) - T(small)) / (large - small)
//   pacing_ms      = what the protocol imposes per record: 50 ms between "RM" and its read for the
//                    second generation; the line time of one record at 115200 baud (10 bits a
//                    byte) for the first generation, whose records stream without pauses
//   pct_of_pacing  = per_record_ms as a percentage of pacing_ms (100 + the overhead in percent for
//                    the second generation; the program's share of the line time for the first)
//   fixed_ms       = T(small) - small * per_record_ms (pacing of the fixed part included)
#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "MeasurementFile.h"
#include "MonitorLink.h"
#include "Prompt.h"
#include "ReadOut.h"
#include "SimulatedMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class AnsweringPrompt : public Prompt {
public:
    QString file;
    int message(const QString &, MsgKind, MsgButtons buttons, const QString &, const QStringList &) override
    {
        return buttons.testFlag(MsgButton::Yes) ? mrYes : mrOk;
    }
    QString chooseSaveFile(const FileRequest &) override { return file; }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    void status(const QString &) override {}
    void progress(int) override {}
    void busy(bool) override {}
};

class CountingCharts : public ChartDisplay {
public:
    int shown = 0;
    void showV1(MeasurementsState &, const QString &) override { ++shown; }
    void showV2(MeasurementsState &, const QString &) override { ++shown; }
    void clearV1Series() override {}
    void setGammaUnitLabel(const QString &) override {}
};

struct Run {
    double ms = 0;
    qint64 recordBytes = 0; // bytes of the records as the monitor sent them
    int shown = 0;
};

Run readOut(int generation, int records)
{
    QTemporaryDir dir;
    MeasurementsState state;
    MonitorLink link(state);
    SimOptions options;
    options.generation = generation;
    options.records = records;
    auto sim = SimulatedMonitor::attach(link, options);
    Run run;
    for (const QString &record : sim->model().records)
        run.recordBytes += record.size() + 1;
    AnsweringPrompt prompt;
    prompt.file = dir.filePath(QStringLiteral("mesures.csv"));
    CountingCharts charts;
    QElapsedTimer clock;
    clock.start();
    ButtonLireClick(prompt, link, state, charts);
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.shown = charts.shown;
    return run;
}

void BM_ReadOutOverPacing(benchmark::State &st)
{
    const int generation = int(st.range(0));
    const int small = int(st.range(1));
    const int large = int(st.range(2));
    qputenv("VRO_SERIAL_PORTS", "");
    qunsetenv("VRO_FT260_TTY");
    for (auto _ : st) {
        const Run a = readOut(generation, small);
        const Run b = readOut(generation, large);
        if (a.shown != 1 || b.shown != 1)
            st.SkipWithError("the read-out did not show its file");
        const double perRecord = (b.ms - a.ms) / double(large - small);
        const double bytesPerRecord = double(b.recordBytes - a.recordBytes) / double(large - small);
        const double pacing = generation == 2 ? 50.0 : bytesPerRecord * 10.0 * 1000.0 / 115200.0;
        st.SetIterationTime(b.ms / 1000.0);
        st.counters["per_record_ms"] = perRecord;
        st.counters["pacing_ms"] = pacing;
        st.counters["pct_of_pacing"] = perRecord * 100.0 / pacing;
        st.counters["fixed_ms"] = a.ms - small * perRecord;
    }
}
// Arguments: generation, small and large record counts.
BENCHMARK(BM_ReadOutOverPacing)
    ->Args({1, 200, 40200})
    ->Args({2, 20, 120})
    ->ArgNames({"gen", "small", "large"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
