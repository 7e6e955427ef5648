#include "TableBuilders.h"

#include "OpenedMeasurements.h"
#include "Conversions.h"
#include "MeasurementTexts.h"
#include "Regional.h"
#include "ShownText.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QDate>

namespace {

const QChar kTab(u'\t');

// Runs convert(fields) -> line for each line from the last to the first, leaving lines with
// fewer than minFields fields, then inserts the header.
template <typename Convert>
void Walk(MeasurementsState &state, int minFields, const QString &header, Convert convert)
{
    QStringList &table = state.MeasurementTable.lines();
    QStringList fields;
    for (qsizetype i = table.size() - 1; i >= 0; --i) {
        SplitText(table.at(i), fields, kTab);
        if (fields.size() < minFields)
            continue;
        try {
            table[i] = convert(fields);
        } catch (const RecordConversionError &) {
            throw;
        } catch (const VroError &e) {
            throw RecordConversionError(e.message(), int(i), table.at(i));
        }
    }
    table.prepend(header);
}

// The separator goes between parts, also around an empty part, so the columns keep their places.
// The reserved size counts one separator more than is written, which is enough for a single
// allocation.
QString Join(std::initializer_list<QString> parts, const QString &separateur)
{
    QString out;
    qsizetype size = 0;
    for (const QString &p : parts)
        size += p.size() + separateur.size();
    out.reserve(size);
    bool first = true;
    for (const QString &p : parts) {
        if (!first)
            out += separateur;
        out += p;
        first = false;
    }
    return out;
}

// "dd/mm/yyyy hh:nn" with the date and time separators of the file, whatever the date order.
QString DayFirstDateTime(double days, const RegionalSettings &written)
{
    return FormatDatePattern(DecodeDateTime(days), QStringLiteral("dd/MM/yyyy HH:mm"), written);
}

} // namespace

RecordConversionError::RecordConversionError(const QString &cause, int line, const QString &record)
    : ConversionError(QCoreApplication::translate("TraiterMesures", "%1\nEnregistrement n° %2 : %3")
                          .arg(cause)
                          .arg(line + 1)
                          .arg(QuotedExcerpt(record))),
      m_cause(cause), m_line(line), m_record(record)
{
}

// The limits are exclusive and tested from the highest down: "2.0.0" gives Layout3, "1.99.99" and
// "1.1.0" give Layout2, "1.0.9" gives Layout1.
TableLayout LayoutForVersion(const QString &firmwareVersion)
{
    if (VersionGreater(firmwareVersion, QStringLiteral("1.99.99")))
        return TableLayout::Layout3;
    if (VersionGreater(firmwareVersion, QStringLiteral("1.0.9")))
        return TableLayout::Layout2;
    return TableLayout::Layout1;
}

int RecordFieldCount(TableLayout layout)
{
    switch (layout) {
    case TableLayout::Layout1:
        return 5;
    case TableLayout::Layout2:
        return 6;
    case TableLayout::Layout3:
        break;
    }
    return 11;
}

// The titles must stay in the order in which the builder of the same layout joins its values. The
// first title also identifies the file when it is opened again: "Date VRO" for the first
// generation, "Date (VRO2)" for the second. The gamma unit is used by layout 3 alone.
QString HeaderLine(TableLayout layout, const QString &separateur, const QString &gammaUnitLabel)
{
    const QString radon = QCoreApplication::translate("TraiterMesures", "Radon") + QCoreApplication::translate("TraiterMesures", " (Bq/m³)");
    const QString temperature = QCoreApplication::translate("TraiterMesures", "Température") + QCoreApplication::translate("TraiterMesures", " (°C)");
    const QString humidity = QCoreApplication::translate("TraiterMesures", "Humidité") + QCoreApplication::translate("TraiterMesures", " (%)");
    const QString period = QCoreApplication::translate("TraiterMesures", "Période(mn)");
    switch (layout) {
    case TableLayout::Layout1:
        return Join({QCoreApplication::translate("TraiterMesures", "Heure/Date VRO"), radon, temperature, humidity, QCoreApplication::translate("TraiterMesures", "Statut")}, separateur);
    case TableLayout::Layout2:
        return Join({QCoreApplication::translate("TraiterMesures", "Heure/Date VRO"), radon, temperature, humidity, QCoreApplication::translate("TraiterMesures", "Statut"), period},
                    separateur);
    case TableLayout::Layout3:
        break;
    }
    return Join({QCoreApplication::translate("TraiterMesures", "Heure/Date (VRO2)"), QCoreApplication::translate("TraiterMesures", "Numéro de mesure"), radon, temperature,
                 QCoreApplication::translate("TraiterMesures", "Pression") + QCoreApplication::translate("TraiterMesures", " (mbar)"), humidity, QCoreApplication::translate("TraiterMesures", "IAQ") + QCoreApplication::translate("TraiterMesures", " (0-500)"),
                 QCoreApplication::translate("TraiterMesures", "Gamma") + gammaUnitLabel, QCoreApplication::translate("TraiterMesures", "Batterie") + QCoreApplication::translate("TraiterMesures", " (V)"), period},
                separateur);
}

void TraiterMesures(MeasurementsState &state, const QString &separateur)
{
    TraiterMesures(state, separateur, QDate::currentDate().year());
}

void TraiterMesures(MeasurementsState &state, const QString &separateur, int currentYear)
{
    // Records are oldest first: walking back from the last one (in the current year), the year
    // drops each time a record's month-day-time is later than that of the record after it.
    int yy = currentYear % 100;
    double limit = 0;
    TryEncodeDateTime(2000 + yy, 12, 31, 23, 59, 59, 0, limit);
    const QString header = HeaderLine(TableLayout::Layout1, separateur, state.GammaUnitLabel);
    const RegionalSettings written = MeasurementFileRegional(CurrentRegional());
    Walk(state, RecordFieldCount(TableLayout::Layout1), header, [&](const QStringList &f) {
        const double s0 = CalculTimeStamp(f.at(0), 0);
        if (limit < s0)
            --yy;
        limit = s0;
        const double when = CalculTimeStamp(f.at(0), yy);
        const int radon = CalculRadon(state.ParameterTexts, f.at(1), state.ParameterTexts.value(ParamPeriod));
        const QString temperature = FormatFixed(CalculTemperature(f.at(2)), 1, written);
        const int humidity = CalculHumidite(f.at(3));
        return Join({DateTimeToText(when, written), QString::number(radon), temperature,
                     QString::number(humidity), f.at(4)},
                    separateur);
    });
}

void TraiterMesuresAlt(MeasurementsState &state, const QString &separateur)
{
    const QString header = HeaderLine(TableLayout::Layout2, separateur, state.GammaUnitLabel);
    const RegionalSettings written = MeasurementFileRegional(CurrentRegional());
    Walk(state, RecordFieldCount(TableLayout::Layout2), header, [&](const QStringList &f) {
        const double when = CalculTimeStamp2(f.at(0));
        const int radon = CalculRadon(state.ParameterTexts, f.at(1), f.at(5));
        const QString temperature = FormatFixed(CalculTemperature(f.at(2)), 1, written);
        const int humidity = CalculHumidite(f.at(3));
        return Join({DateTimeToText(when, written), QString::number(radon), temperature,
                     QString::number(humidity), f.at(4), f.at(5)},
                    separateur);
    });
}

void TraiterMesuresV2(MeasurementsState &state, const QString &separateur)
{
    const QString header = HeaderLine(TableLayout::Layout3, separateur, state.GammaUnitLabel);
    const RegionalSettings written = MeasurementFileRegional(CurrentRegional());
    Walk(state, RecordFieldCount(TableLayout::Layout3), header, [&](const QStringList &f) {
        const double when = CalculTimeStamp2(f.at(0));
        const int radon = CalculRadon(state.ParameterTexts, f.at(2), f.at(10));
        const QString gamma = CalculGamma(state.ParameterTexts, f.at(8), f.at(10), written);
        return Join({DayFirstDateTime(when, written), f.at(1), QString::number(radon), f.at(3), f.at(4),
                     f.at(5), f.at(7), gamma, f.at(9), f.at(10)},
                    separateur);
    });
}

void BuildMeasurementTable(MeasurementsState &state, TableLayout layout, const QString &separateur)
{
    switch (layout) {
    case TableLayout::Layout1:
        TraiterMesures(state, separateur);
        break;
    case TableLayout::Layout2:
        TraiterMesuresAlt(state, separateur);
        break;
    case TableLayout::Layout3:
        TraiterMesuresV2(state, separateur);
        break;
    }
}
