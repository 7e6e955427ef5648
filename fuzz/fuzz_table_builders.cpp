// The three table builders on random raw records and parameter texts.
// Properties: a builder either converts every line with enough fields and inserts the header, or
// stops with a RecordConversionError at one line, leaving the lines before it raw and no header;
// lines with too few fields are kept as they are; the date-times it writes read back through the
// charts' reader as the instants converted: under the writer's regional settings and under another
// one, whenever the records are in time order (and, under another setting, when the dates alone or
// their order decide day from month).
//
// Input: layout byte, regional byte (writer: the byte modulo the number of settings; reader: the
// byte divided by it), separator byte, then lines separated by LF: the texts of parameters 1, 2,
// 3, 17, 18 and 19, then the raw records (fields separated by tabs).

#include "FuzzSupport.h"

#include "OpenedMeasurements.h"
#include "Conversions.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TableColumns.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <cmath>
#include <vector>

namespace {

int fieldCount(const QString &line)
{
    QStringList fields;
    SplitText(line, fields, QChar(u'\t'));
    return int(fields.size());
}

QString firstField(const QString &line)
{
    QStringList fields;
    SplitText(line, fields, QChar(u'\t'));
    return fields.value(0);
}

// The instant each converted record stands for, as the builder computed it (layout 1: the year
// inferred walking back from the last record, in 2024).
std::vector<double> convertedInstants(TableLayout layout, const QStringList &raw, int minFields)
{
    std::vector<double> out;
    int yy = 24;
    double limit = 0;
    TryEncodeDateTime(2000 + yy, 12, 31, 23, 59, 59, 0, limit);
    for (qsizetype i = raw.size() - 1; i >= 0; --i) {
        if (fieldCount(raw.at(i)) < minFields)
            continue;
        const QString stamp = firstField(raw.at(i));
        if (layout == TableLayout::Layout1) {
            const double s0 = CalculTimeStamp(stamp, 0);
            if (limit < s0)
                --yy;
            limit = s0;
            out.push_back(CalculTimeStamp(stamp, yy));
        } else {
            out.push_back(CalculTimeStamp2(stamp));
        }
    }
    return {out.rbegin(), out.rend()};
}

// The converted lines' first column read back under `reader`: the instants, or false when the
// reader refuses the table (day/month order undecided, a text that does not read).
bool readBack(const QStringList &table, const RegionalSettings &reader, std::vector<double> &instants)
{
    TableColumns columns(table, reader);
    try {
        columns.prepare({{0, TableColumns::Kind::DateTime}});
        columns.checkRange({0}, 1, columns.lineCount() - 1);
    } catch (const VroError &) {
        return false;
    }
    const std::span<const double> values = columns.values(0);
    instants.assign(values.begin() + 1, values.end());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const int layoutByte = in.byte() % 3;
    const uint8_t regionalByte = in.byte();
    const RegionalSettings &rs = FuzzRegional(regionalByte);
    const RegionalSettings &reader = FuzzRegional(uint8_t(regionalByte / FuzzRegionalCount()));
    const QString separateur = (in.byte() & 1) ? QStringLiteral(";") : QStringLiteral("\t");
    ScopedRegional regional(rs);

    MeasurementsState state;
    for (int index : {1, 2, 3, 17, 18, 19})
        state.ParameterTexts[index] = DecodeWindows1252(in.until('\n'));
    state.GammaUnitLabel = state.ParameterTexts.value(17) == QLatin1String("0")
                               ? QStringLiteral(" (c/mn)")
                               : QStringLiteral(" (µSv/h)");
    while (!in.empty())
        state.MeasurementTable << DecodeWindows1252(in.until('\n'));
    const QStringList raw = state.MeasurementTable;

    const TableLayout layout = TableLayout(layoutByte);
    const int minFields = layout == TableLayout::Layout1 ? 5 : layout == TableLayout::Layout2 ? 6 : 11;

    int failedAt = -1;
    try {
        switch (layout) {
        case TableLayout::Layout1:
            TraiterMesures(state, separateur, 2024);
            break;
        case TableLayout::Layout2:
            TraiterMesuresAlt(state, separateur);
            break;
        case TableLayout::Layout3:
            TraiterMesuresV2(state, separateur);
            break;
        }
    } catch (const RecordConversionError &e) {
        failedAt = e.line();
        FUZZ_CHECK(failedAt >= 0 && failedAt < raw.size(), "error line outside the table");
        FUZZ_CHECK(e.record() == raw.at(failedAt), "error names another record");
        FUZZ_CHECK(fieldCount(raw.at(failedAt)) >= minFields, "error on a line with too few fields");
    }

    const QStringList &table = state.MeasurementTable;
    if (failedAt >= 0) {
        FUZZ_CHECK(table.size() == raw.size(), "header inserted after an error");
        for (int i = 0; i <= failedAt; ++i)
            FUZZ_CHECK(table.at(i) == raw.at(i), "line before the error changed");
        return 0;
    }

    FUZZ_CHECK(table.size() == raw.size() + 1, "table size after building");
    FUZZ_CHECK(table.first() == HeaderLine(layout, separateur, state.GammaUnitLabel), "header line");
    const QChar sep = separateur.at(0);
    QList<int> converted;
    for (int i = 0; i < raw.size(); ++i) {
        const QString &line = table.at(i + 1);
        if (fieldCount(raw.at(i)) < minFields) {
            FUZZ_CHECK(line == raw.at(i), "short line changed");
            continue;
        }
        // Converted: the layout's column count when no copied field holds the separator.
        bool found = false;
        TableField(line, sep, 0, &found);
        FUZZ_CHECK(found, "converted line without a first field");
        converted << i + 1;
    }

    // The date-times written read back as the instants converted.
    QStringList written{table.first()};
    for (int line : converted)
        written << table.at(line);
    const std::vector<double> expected = convertedInstants(layout, raw, minFields);
    FUZZ_CHECK(expected.size() == size_t(converted.size()), "converted record count");
    // Records in time order (as a monitor stores them): each within 28 days after the one before.
    bool inOrder = true, dateChanges = false;
    for (size_t i = 1; i < expected.size(); ++i) {
        const double step = expected[i] - expected[i - 1];
        inOrder = inOrder && step > 0 && step < 28;
        dateChanges = dateChanges || std::floor(expected[i]) != std::floor(expected[i - 1]);
    }
    const bool dayFirst = layout == TableLayout::Layout3;
    auto check = [&](const RegionalSettings &settings, const char *what) {
        std::vector<double> back;
        if (!readBack(written, settings, back)) {
            std::fprintf(stderr, "refused: first date-time \"%s\" under short date \"%s\"\n",
                         qPrintable(written.value(1)), qPrintable(settings.shortDateFormat));
            FUZZ_CHECK(false, what);
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            if (std::fabs(back[i] - expected[i]) >= 1e-7) {
                std::fprintf(stderr, "date-time \"%s\" read under short date \"%s\"\n",
                             qPrintable(TableField(written.at(int(i) + 1), sep, 0).toString()),
                             qPrintable(settings.shortDateFormat));
                FUZZ_CHECK(false, what);
            }
        }
    };
    if (inOrder || dayFirst)
        check(rs, "written date-time does not read back under the writer's settings");
    if (dayFirst || (inOrder && dateChanges))
        check(reader, "written date-time does not read back under other settings");
    return 0;
}
