// Table building and measurement file throughput for large read-outs.
#include "AppState.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TableBuilders.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QStringList Layout3Records(int count)
{
    QStringList records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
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

AppState Layout3State(int count)
{
    AppState state;
    state.ParameterTexts = {{1, "1.2"}, {2, "0.5"}, {17, "1"}, {18, "0.01"}, {19, "0.05"}};
    state.GammaUnitLabel = QStringLiteral(" (µSv/h)");
    state.MeasurementTable = Layout3Records(count);
    return state;
}

void BM_BuildLayout3Table(benchmark::State &st)
{
    ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
    const AppState raw = Layout3State(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        AppState state = raw;
        state.MeasurementTable.detach();
        st.ResumeTiming();
        TraiterMesuresV2(state, QStringLiteral(";"));
        benchmark::DoNotOptimize(state.MeasurementTable.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_BuildLayout3Table)->Arg(100000)->Unit(benchmark::kMillisecond);

struct FileFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.csv"));
    QStringList table;
    explicit FileFixture(int lines)
    {
        ScopedRegional fr(QLocale(QStringLiteral("fr_FR")));
        AppState state = Layout3State(lines);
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
    WriteMeasurementFile(f.path, f.table);
    for (auto _ : st) {
        const QStringList lines = ReadMeasurementFile(f.path);
        benchmark::DoNotOptimize(lines.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_LoadLayout3File)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
