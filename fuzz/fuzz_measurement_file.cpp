// A measurement file as the user may open it: read from disk (byte-order marks, code page, line
// ends), recognised, its acquisitions found and listed, each drawn into panel series with the
// spike filter and smoothed, headless. Saving the loaded table and reading it again must give the
// same lines in the same encoding; its fields read from the file's bytes must give the values and
// errors of its loaded texts.
//
// Input: one byte choosing the regional settings, then the file's bytes.

#include "FuzzSupport.h"

#include "Acquisitions.h"
#include "OpenedMeasurements.h"
#include "ChartMath.h"
#include "MeasurementFile.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

QString scratchDir()
{
    // A memory-backed folder keeps the disk out of the loop when there is one.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/vro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vro-fuzz-XXXXXX"));
    return dir.path();
}

void checkPanel(const PanelSeries &p)
{
    FUZZ_CHECK(p.x.size() == p.y.size(), "panel x and y differ in size");
    for (size_t i = 1; i < p.x.size(); ++i)
        FUZZ_CHECK(p.x[i - 1] <= p.x[i], "panel times not ascending");
    const std::vector<double> smooth = Lissage(p.y);
    FUZZ_CHECK(smooth.size() == p.y.size(), "smoothed curve differs in size");
    if (!p.y.empty())
        FUZZ_CHECK(p.smallest <= p.largest, "smallest above largest");
}

struct Panel {
    int field;
    QuantityRule rule;
};

void drawAcquisitions(TableColumns &columns, const QList<int> &starts, const QList<Panel> &panels)
{
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime}};
    for (const Panel &panel : panels)
        requests.append({panel.field, panel.field == 1 ? TableColumns::Kind::Integer
                                                       : TableColumns::Kind::Decimal});
    columns.prepare(requests);
    // The first acquisitions and the last one: what a user reaches first, and the end of the table.
    QList<int> indexes;
    for (int k = 0; k < starts.size() && k < 3; ++k)
        indexes << k;
    if (starts.size() > 3)
        indexes << int(starts.size()) - 1;
    for (int k : indexes) {
        const auto [first, last] = AcquisitionRange(starts, k, columns.lineCount());
        FUZZ_CHECK(first >= 1 && first <= last && last < columns.lineCount(), "acquisition range");
        for (const Panel &panel : panels) {
            for (bool filter : {true, false}) {
                try {
                    checkPanel(BuildPanel(columns, first, last, panel.field, panel.rule, filter));
                } catch (const VroError &) {
                    // A value that does not convert: the window reports it.
                }
            }
        }
    }
}

// The two tables' fields first .. last give the same values, signs of zero included (unless
// `errorsOnly`: b's fields are only checked), and the same errors on every line (`what` names the
// difference).
void checkSameFields(const TableColumns &a, const TableColumns &b, int first, int last, const char *what,
                     bool errorsOnly = false)
{
    const auto errorOf = [](const TableColumns &columns, int field, int line) {
        try {
            columns.checkRange({field}, line, line);
        } catch (const VroError &e) {
            return e.message();
        }
        return QString();
    };
    for (int field = first; field <= last; ++field) {
        for (int line = 1; line < a.lineCount(); ++line) {
            if (!errorsOnly) {
                const double x = a.value(field, line), y = b.value(field, line);
                FUZZ_CHECK(x == y && std::signbit(x) == std::signbit(y), what);
            }
            FUZZ_CHECK(errorOf(a, field, line) == errorOf(b, field, line), what);
        }
    }
}

// Kept compact (in two bytes, four, or doubles when neither gives a value back), every field reads
// back as the same values, signs of zero included, and the same errors as kept in doubles; only
// checked, it gives the same errors.
void checkCompactColumns(const MeasurementLines &table, const RegionalSettings &rs, int lastField)
{
    QList<TableColumns::Request> asDoubles, asCompact, checkedOnly;
    for (int field = 1; field <= lastField; ++field) {
        const auto kind = field == 1 ? TableColumns::Kind::Integer : TableColumns::Kind::Decimal;
        asDoubles.append({field, kind});
        asCompact.append({field, kind, true});
        checkedOnly.append({field, kind, true, true});
    }
    TableColumns doubles(table, rs), compact(table, rs), checked(table, rs);
    doubles.prepare(asDoubles);
    compact.prepare(asCompact);
    checked.prepare(checkedOnly);
    checkSameFields(doubles, compact, 1, lastField, "compact value or error differs from its double's");
    checkSameFields(doubles, checked, 1, lastField, "error of a field only checked differs from its double's", true);
}

// Read as a chart reads a file (Windows-1252 lines converted from their bytes, those of the usual
// shape in one pass), the date-times and every field give the values, signs of zero included, and
// the errors of the loaded texts.
void checkLinesOfBytes(const QString &path, const QStringList &loaded, const RegionalSettings &rs, int lastField)
{
    MeasurementLines read;
    try {
        read = ReadMeasurementLines(path);
    } catch (const VroError &) {
        FUZZ_CHECK(false, "a loaded file refused when read again");
    }
    FUZZ_CHECK(read.size() == loaded.size(), "lines read again differ in number");
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime}};
    for (int field = 1; field <= lastField; ++field)
        requests.append({field, field == 1 ? TableColumns::Kind::Integer : TableColumns::Kind::Decimal});
    TableColumns bytes(read, rs), texts(MeasurementLines(loaded), rs);
    const auto refusal = [&](TableColumns &columns) {
        try {
            columns.prepare(requests);
        } catch (const VroError &e) {
            return e.message();
        }
        return QString();
    };
    const QString refused = refusal(bytes);
    FUZZ_CHECK(refused == refusal(texts), "refused differently from its bytes");
    if (!refused.isEmpty())
        return;
    checkSameFields(texts, bytes, 0, lastField, "value or error of its bytes differs from its text's");
}

void checkStarts(const QList<int> &starts, int lineCount)
{
    FUZZ_CHECK(!starts.isEmpty() && starts.first() == 1, "first acquisition not at line 1");
    for (qsizetype i = 1; i < starts.size(); ++i)
        FUZZ_CHECK(starts[i - 1] < starts[i], "acquisition starts not ascending");
    FUZZ_CHECK(starts.last() < lineCount, "acquisition start beyond the table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const RegionalSettings &rs = FuzzRegional(in.byte());
    ScopedRegional regional(rs);
    const QString path = scratchDir() + QStringLiteral("/input.csv");
    const QString copy = scratchDir() + QStringLiteral("/saved.csv");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(in.rest());
    }

    MeasurementsState state;
    LoadMeasurementTable(state, path);
    const QStringList loaded = state.MeasurementTable;
    const FileEncoding encoding = MeasurementTableEncoding(state);

    // Saved as loaded, read again: the same lines, the same encoding.
    SaveMeasurementTable(state, copy);
    MeasurementsState again;
    LoadMeasurementTable(again, copy);
    FUZZ_CHECK(again.MeasurementTable == loaded, "save and reload changed the table");
    FUZZ_CHECK(MeasurementTableEncoding(again) == encoding, "save and reload changed the encoding");

    const MeasurementFileKind kind = RecognizeMeasurementTable(loaded);
    if (kind == MeasurementFileKind::NotMeasurement)
        return 0;
    TableColumns columns(loaded, rs);
    try {
        if (kind == MeasurementFileKind::FirstGeneration) {
            const QList<int> starts = RechercheAcquisitions(columns);
            checkStarts(starts, columns.lineCount());
            FUZZ_CHECK(ListeAcquisitions(loaded, starts).size() == starts.size(), "listing size");
            drawAcquisitions(columns, starts,
                             {{1, QuantityRule::FromZero}, {2, QuantityRule::Temperature},
                              {3, QuantityRule::Generic}});
        } else {
            (void)GammaUnitLabelForHeader(loaded.first());
            const QList<int> starts = RechercheAcquisitionsV2(columns);
            checkStarts(starts, columns.lineCount());
            FUZZ_CHECK(ListeAcquisitionsV2(loaded, starts).size() == starts.size(), "listing size");
            drawAcquisitions(columns, starts,
                             {{2, QuantityRule::FromZero}, {3, QuantityRule::Temperature},
                              {5, QuantityRule::Generic}, {6, QuantityRule::FromZero},
                              {8, QuantityRule::FromZero}});
        }
    } catch (const VroError &) {
        // Refused table (no data line, a value that does not convert): reported to the user.
    }
    const int lastField = kind == MeasurementFileKind::FirstGeneration ? 5 : 9;
    checkCompactColumns(loaded, rs, lastField);
    checkLinesOfBytes(path, loaded, rs, lastField);
    return 0;
}
