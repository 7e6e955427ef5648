// The archive beside the reading of the same file: adding a 524,288-record read-out and
// exporting it, on SQLite and (with VRO_BENCH_POSTGRES=postgresql://...) on PostgreSQL, each
// beside the time of reading the file into its dataset with every column converted. The best
// time of each is kept; the ratios are printed at the end ("archive ..." lines).
#include "Archive.h"
#include "ArchiveExport.h"
#include "Dataset.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecords = 524288;

class SilentPrompt : public Prompt {
public:
    int message(const QString &, MsgKind, MsgButtons, const QString &, const QStringList &) override { return mrOk; }
    QString chooseSaveFile(const FileRequest &) override { return {}; }
    QString chooseOpenFile(const FileRequest &) override { return {}; }
    void status(const QString &) override {}
    void progress(int) override {}
    void busy(bool) override {}
};

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A second-generation read-out as the read-out writes it (tabs, French texts, ten-minute period).
const QString &BenchFile()
{
    static const QString path = [] {
        const QString file = QDir(Folder().path()).filePath(QStringLiteral("VRO_20200101_000000_9.txt"));
        QByteArray out = QStringLiteral("Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\t"
                                        "Pression (mbar)\tHumidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\t"
                                        "Période(mn)\r\n")
                             .toLatin1();
        QDateTime t(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kRecords; ++i, t = t.addSecs(600))
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t50\t12\t3,6\t10\r\n")
                       .arg(t.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                       .arg(i + 1)
                       .arg(40 + (i * 7) % 150)
                       .arg(QString::number(18 + (i % 50) / 10.0, 'f', 2).replace('.', ','))
                       .arg(QString::number(1000 + (i % 300) / 10.0, 'f', 1).replace('.', ','))
                       .arg(QString::number(40 + (i % 200) / 10.0, 'f', 1).replace('.', ','))
                       .toLatin1();
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        return file;
    }();
    return path;
}

std::map<std::string, double> g_best;

void Keep(const std::string &name, double seconds)
{
    auto found = g_best.find(name);
    if (found == g_best.end() || seconds < found->second)
        g_best[name] = seconds;
}

ArchiveAddress Address(bool postgres)
{
    if (postgres)
        return ParseArchiveAddress(qEnvironmentVariable("VRO_BENCH_POSTGRES"));
    ArchiveAddress address;
    address.path = QDir(Folder().path()).filePath(QStringLiteral("bench.sqlite"));
    return address;
}

// An empty archive before each addition.
void Empty(const ArchiveAddress &address)
{
    if (address.kind == ArchiveAddress::Kind::SQLite) {
        QFile::remove(address.path);
        return;
    }
    SilentPrompt prompt;
    Archive::open(address, prompt).reset();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-empty"));
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setDatabaseName(address.database);
    if (db.open()) {
        QSqlQuery(db).exec(QStringLiteral("TRUNCATE vro_blocks, vro_conflicts, vro_imports"));
        QSqlQuery(db).exec(QStringLiteral("VACUUM ANALYZE"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-empty"));
}

bool Skipped(benchmark::State &state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("VRO_BENCH_POSTGRES")) {
        state.SkipWithError("VRO_BENCH_POSTGRES not set");
        return true;
    }
    return false;
}

void BM_ArchiveReadFile(benchmark::State &state)
{
    const QString &file = BenchFile();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto dataset = Dataset::read(file);
        QList<TableColumns::Request> all{{0, TableColumns::Kind::DateTime}};
        for (int field = 1; field <= 9; ++field)
            all.append({field, TableColumns::Kind::Decimal});
        dataset->columns().prepare(all);
        benchmark::DoNotOptimize(dataset->columns().value(2, kRecords));
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        Keep("read", seconds);
    }
}
BENCHMARK(BM_ArchiveReadFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ArchiveAdd(benchmark::State &state)
{
    const bool postgres = state.range(0) == 1;
    if (Skipped(state, postgres))
        return;
    const QString &file = BenchFile();
    const ArchiveAddress address = Address(postgres);
    SilentPrompt prompt;
    for (auto _ : state) {
        Empty(address);
        QElapsedTimer clock;
        clock.start();
        const Archive::FileOutcome outcome = Archive::open(address, prompt)->addFile(file, QString(), prompt);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (outcome.added != kRecords)
            state.SkipWithError("not every record was added");
        state.SetIterationTime(seconds);
        Keep(postgres ? "add PostgreSQL" : "add SQLite", seconds);
    }
}
BENCHMARK(BM_ArchiveAdd)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ArchiveExportCsv(benchmark::State &state)
{
    const bool postgres = state.range(0) == 1;
    if (Skipped(state, postgres))
        return;
    const ArchiveAddress address = Address(postgres);
    SilentPrompt prompt;
    Empty(address);
    Archive::open(address, prompt)->addFile(BenchFile(), QString(), prompt);
    const QString out = QDir(Folder().path()).filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // As vro-cli archive export does.
        size_t count = 0;
        const QByteArray text = Archive::open(address, prompt, false)
                                    ->exportRecords(ExportFormat::Csv, QStringLiteral("9"), 0,
                                                    std::numeric_limits<qint64>::max(), &count);
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (count != size_t(kRecords))
            state.SkipWithError("not every record was exported");
        state.SetIterationTime(seconds);
        Keep(postgres ? "export PostgreSQL" : "export SQLite", seconds);
    }
}
BENCHMARK(BM_ArchiveExportCsv)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

// The ratios of the best times to the best reading of the file.
void PrintRatios()
{
    const auto read = g_best.find("read");
    if (read == g_best.end())
        return;
    for (const auto &[name, seconds] : g_best)
        if (name != "read")
            std::printf("archive %-18s %7.3f s  read %6.3f s  %5.2f x (target 2 x)\n", name.c_str(), seconds,
                        read->second, seconds / read->second);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    return 0;
}
