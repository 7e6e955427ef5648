// The three table builders on random raw records and parameter texts.
// Properties: a builder either converts every line with enough fields and inserts the header, or
// stops with a RecordConversionError at one line, leaving the lines before it raw and no header;
// lines with too few fields are kept as they are; a layout-1 or layout-2 date-time it writes reads
// back through the charts' reader under the same regional settings.
//
// Input: layout byte, regional byte, separator byte, then lines separated by LF: the texts of
// parameters 1, 2, 3, 17, 18 and 19, then the raw records (fields separated by tabs).

#include "FuzzSupport.h"

#include "AppState.h"
#include "Conversions.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TableColumns.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <cmath>

namespace {

int fieldCount(const QString &line)
{
    QStringList fields;
    SplitText(line, fields, QChar(u'\t'));
    return int(fields.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const int layoutByte = in.byte() % 3;
    const RegionalSettings &rs = FuzzRegional(in.byte());
    const QString separateur = (in.byte() & 1) ? QStringLiteral(";") : QStringLiteral("\t");
    ScopedRegional regional(rs);

    AppState state;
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

    // The date-times written for people read back as the same instant (layouts 1 and 2 write the
    // regional short date with a four-digit year and the long time).
    // Short date formats with a separator after the day ("yyyy. MM. dd.") are left out: their
    // texts do not read back (FileFaults round-trip test).
    if (layout != TableLayout::Layout3 && rs.shortDateFormat.contains(QLatin1String("yyyy"))
        && !rs.shortDateFormat.endsWith(rs.dateSeparator) && !rs.shortDateFormat.endsWith(QLatin1Char('/'))) {
        for (int line : converted) {
            const QStringView text = TableField(table.at(line), sep, 0);
            double back = 0;
            try {
                back = ReadTableDateTime(text, rs);
            } catch (const VroError &e) {
                std::fprintf(stderr, "date-time text \"%s\" (short date \"%s\", long time \"%s\"): %s\n",
                             qPrintable(text.toString()), qPrintable(rs.shortDateFormat),
                             qPrintable(rs.longTimeFormat), qPrintable(e.message()));
                FUZZ_CHECK(false, "written date-time does not read back");
            }
            if (layout == TableLayout::Layout2) {
                QStringList fields;
                SplitText(raw.at(line - 1), fields, QChar(u'\t'));
                const double expected = CalculTimeStamp2(fields.at(0));
                FUZZ_CHECK(std::fabs(back - expected) < 1e-7, "written date-time reads back as another instant");
            }
        }
    }
    return 0;
}
