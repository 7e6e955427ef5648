// Opening and redrawing large acquisitions in the chart windows.
#include "OpenedMeasurements.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "OpenMeasurementFile.h"
#include "PngFile.h"
#include "ProgressBox.h"
#include "Statistics.h"
#include "TableColumns.h"
#include "Prompt.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QAction>
#include <QBuffer>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <algorithm>
#include <ctime>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

const QString kHeaderV2 = QString::fromUtf8(
    "Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\tPression (mbar)\t"
    "Humidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)");

// A layout-3 table of `count` lines, one acquisition per `perAcquisition` lines, ten-minute
// period, French regional texts, a radon spike every 1000 lines.
QStringList Layout3Table(int count, int perAcquisition)
{
    QStringList t{kHeaderV2};
    t.reserve(count + 1);
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QDateTime d = start.addSecs(qint64(i) * 600);
        const int radon = (i % 1000 == 500) ? 9000 : 40 + (i * 7) % 150;
        t.append(d.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + '\t'
                 + QString::number(i % perAcquisition + 1) + '\t' + QString::number(radon) + '\t'
                 + QString::number(18 + (i % 50) / 10.0, 'f', 2) + '\t'
                 + QString::number(1000 + (i % 300) / 10.0, 'f', 1) + '\t'
                 + QString::number(40 + (i % 200) / 10.0, 'f', 1) + "\t50\t12\t3.6\t10");
    }
    return t;
}

// What the windows' prompt does when opening a file: a large one is read behind the progress box.
class WindowsPrompt : public Prompt {
public:
    int message(const QString &, MsgKind, MsgButtons, const QString &, const QStringList &) override
    {
        return mrOk;
    }
    QString chooseSaveFile(const FileRequest &) override { return {}; }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    void status(const QString &) override {}
    void progress(int) override {}
    void busy(bool) override {}
    void runBeside(const QString &text, const std::function<void()> &work) override
    {
        RunBehindProgressBox(nullptr, QStringLiteral("VRO"), text, work);
    }
};

struct Windows {
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};
};

// Resident memory of this process (0 where /proc is not there to tell).
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024; // kB
    return 0;
}

void replot(TFormGraphesV2 &w)
{
    for (QCustomPlot *c : w.Chart)
        c->replot(QCustomPlot::rpImmediateRefresh);
}

// A layout-3 file of a million lines written under the default regional settings, which stay in
// force while it is read.
struct MillionLineFile {
    ScopedRegional regional{RegionalSettings{}};
    QTemporaryDir dir;
    QString path = dir.filePath("million.txt");
    explicit MillionLineFile(int perAcquisition) { WriteMeasurementFile(path, Layout3Table(1000000, perAcquisition)); }
};

// The whole of "Visualiser" after the dialog: reading the file, recognition, discovery, listing,
// three panels drawn with the filter, the smoothed curves, and the first paint of the charts.
void BM_OpenLayout3File_1M(benchmark::State &st)
{
    const MillionLineFile file(250000);
    const QString &path = file.path;
    Windows w;
    MeasurementsState state;
    // The longest time the event loop did not run, from the open to the first paint: a timer
    // due every 5 ms notes the gap since its last run (the user interface stays responsive while
    // that gap stays short).
    QElapsedTimer sinceTick;
    qint64 longestStallMs = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, sinceTick.restart());
    });
    WindowsPrompt prompt;
    const double residentBefore = residentMegabytes();
    double residentOpen = 0;
    for (auto _ : st) {
        tick.start();
        sinceTick.start();
        OuvrirFichier(prompt, state, path, w.charts);
        replot(w.v2);
        if (residentOpen == 0)
            residentOpen = residentMegabytes();
        longestStallMs = std::max(longestStallMs, sinceTick.elapsed());
        tick.stop();
    }
    st.counters["lines"] = double(state.MeasurementTable.size());
    st.counters["longest_stall_ms"] = double(longestStallMs);
    // What the window holds once it has opened the file the first time, beside the file's size.
    const double fileMegabytes = double(QFileInfo(path).size()) / (1024 * 1024);
    if (residentBefore > 0) {
        st.counters["window_mb"] = residentOpen - residentBefore;
        st.counters["file_mb"] = fileMegabytes;
        st.counters["window_x_file"] = (residentOpen - residentBefore) / fileMegabytes;
    }
}
BENCHMARK(BM_OpenLayout3File_1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The columns of a large file read the way a chart window reads them: read whole and its lines
// counted (count_ms), then the three panels' quantities and the statistics' fields converted
// (convert_ms, and the processor time of all threads meanwhile, convert_cpu_ms), and the bytes
// a line's converted fields take (bytes_per_line; compact columns keep it down).
void BM_ReadLayout3Columns_1M(benchmark::State &st)
{
    const MillionLineFile file(1000000);
    const QString &path = file.path;
    QElapsedTimer clock;
    double countMs = 0, convertMs = 0, convertCpuMs = 0;
    int bytesPerLine = 0;
    for (auto _ : st) {
        clock.start();
        const MeasurementLines lines = ReadMeasurementLines(path);
        countMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        const std::clock_t cpu = std::clock();
        TableColumns columns(lines, path);
        const QList<TableColumns::Request> requests =
            QList<TableColumns::Request>{{2, TableColumns::Kind::Decimal},
                                         {3, TableColumns::Kind::Decimal},
                                         {5, TableColumns::Kind::Decimal}}
            + StatisticsRequests(lines, 2);
        columns.prepare(requests);
        convertCpuMs += double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        convertMs += double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(columns.value(3, columns.lineCount() - 1));
        QList<int> fields;
        for (const TableColumns::Request &r : requests)
            if (!fields.contains(r.field))
                fields.append(r.field);
        bytesPerLine = 0;
        for (int field : fields)
            bytesPerLine += columns.bytesPerValue(field);
    }
    const double n = double(st.iterations());
    st.counters["count_ms"] = countMs / n;
    st.counters["convert_ms"] = convertMs / n;
    st.counters["convert_cpu_ms"] = convertCpuMs / n;
    st.counters["bytes_per_line"] = bytesPerLine;
}
BENCHMARK(BM_ReadLayout3Columns_1M)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same from the table in memory: what the chart window adds to reading the file.
void BM_ShowLayout3Table_1M(benchmark::State &st)
{
    ScopedRegional fr{RegionalSettings{}};
    Windows w;
    MeasurementsState state;
    state.MeasurementTable = Layout3Table(1000000, 1000000);
    state.GammaUnitLabel = " (c/mn)";
    for (auto _ : st) {
        w.charts.showV2(state, "million.txt");
        replot(w.v2);
    }
}
BENCHMARK(BM_ShowLayout3Table_1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The picture of a chart window (the chart command's size), written as PNG by Qt's writer
// (qt_ms, the yardstick) and by PngFileBytes (png_ms): the same bytes.
void BM_WindowPicturePng(benchmark::State &st)
{
    ScopedRegional fr{RegionalSettings{}};
    Windows w;
    MeasurementsState state;
    state.MeasurementTable = Layout3Table(100000, 100000);
    state.GammaUnitLabel = " (c/mn)";
    w.charts.showV2(state, "mesures.txt");
    w.v2.resize(872, 612);
    replot(w.v2);
    const QImage picture = w.v2.grab().toImage();
    st.SetLabel(picture.format() == QImage::Format_RGB32 ? "opaque picture" : "picture Qt converts");
    QElapsedTimer clock;
    double qtMs = 0, pngMs = 0;
    for (auto _ : st) {
        clock.start();
        QByteArray saved;
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        qtMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        const QByteArray written = PngFileBytes(picture);
        pngMs += double(clock.nsecsElapsed()) / 1e6;
        if (written != saved)
            st.SkipWithError("not the bytes Qt writes");
    }
    const double n = double(st.iterations());
    st.counters["qt_ms"] = qtMs / n;
    st.counters["png_ms"] = pngMs / n;
    st.counters["png_x_qt"] = pngMs / qtMs;
}
BENCHMARK(BM_WindowPicturePng)->Unit(benchmark::kMillisecond)->Iterations(20);

// Each action on a window showing one acquisition of range(1) points, followed by a paint.
// Range 1: the points of a table built in memory, or 0 for the million-line file opened, whose
// lines are read again from the file when a quantity is converted again.
void BM_Action(benchmark::State &st)
{
    ScopedRegional fr{RegionalSettings{}};
    Windows w;
    MeasurementsState state;
    const int points = int(st.range(1));
    std::optional<MillionLineFile> file;
    if (points == 0) {
        file.emplace(1000000);
        WindowsPrompt prompt;
        OuvrirFichier(prompt, state, file->path, w.charts);
    } else {
        state.MeasurementTable = Layout3Table(points, points);
        w.charts.showV2(state, "mesures.txt");
    }
    w.v2.resize(900, 700);
    replot(w.v2);
    const int kind = int(st.range(0));
    for (auto _ : st) {
        switch (kind) {
        case 0: w.v2.CheckBoxFilter->click(); break;
        case 1: w.v2.CheckBoxSmooth->click(); break;
        case 2:
            w.v2.LabelMesureClick(2);
            w.v2.PopupMenu->hide();
            (st.iterations() % 2 ? w.v2.PopUpItemPression : w.v2.PopUpItemTemperature)->trigger();
            break;
        case 3: {
            const QCPRange r = w.v2.Chart[0]->xAxis->range();
            w.v2.ChartZoom(1, r.lower + r.size() / 4, r.upper - r.size() / 4);
            replot(w.v2);
            w.v2.ChartUndoZoom();
            break;
        }
        case 4: w.v2.resize(st.iterations() % 2 ? 900 : 960, 700); break;
        default: w.v2.ComboBoxAcquisitionsChange(); break;
        }
        replot(w.v2);
    }
    static const char *const names[] = {"filter click", "smoothing click", "quantity choice",
                                        "zoom and undo", "resize", "series choice"};
    st.SetLabel(names[kind]);
}
BENCHMARK(BM_Action)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10000, 100000, 1000000, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
