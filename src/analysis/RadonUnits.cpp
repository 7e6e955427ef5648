#include "RadonUnits.h"

#include "ProgramInfo.h"

#include <QSettings>
#include <cmath>
#include <memory>

namespace {

const char KeyUnit[] = "Charts/RadonUnit";
const char KeyReference[] = "Charts/ReferenceLevel";
const char KeyLineShown[] = "Charts/ReferenceLineShown";

// The program's store, as Settings opens it.
std::unique_ptr<QSettings> programStore()
{
    return std::make_unique<QSettings>(QString::fromLatin1(ApplicationTitle),
                                       QString::fromLatin1(ApplicationTitle));
}

} // namespace

double RadonFromBq(double bq, RadonUnit unit)
{
    return unit == RadonUnit::PicoCurie ? bq / BqPerPicoCurieL : bq;
}

double RadonToBq(double value, RadonUnit unit)
{
    return unit == RadonUnit::PicoCurie ? value * BqPerPicoCurieL : value;
}

QString RadonUnitSymbol(RadonUnit unit)
{
    return unit == RadonUnit::PicoCurie ? QStringLiteral("pCi/L") : QStringLiteral("Bq/m³");
}

QString RadonUnitSuffix(RadonUnit unit)
{
    return QStringLiteral(" (") + RadonUnitSymbol(unit) + QChar(')');
}

QString RadonUnitKey(RadonUnit unit)
{
    return unit == RadonUnit::PicoCurie ? QStringLiteral("pci") : QStringLiteral("bq");
}

std::optional<RadonUnit> RadonUnitFromKey(const QString &key)
{
    if (key == QLatin1String("bq"))
        return RadonUnit::Becquerel;
    if (key == QLatin1String("pci"))
        return RadonUnit::PicoCurie;
    return std::nullopt;
}

int RadonDecimals(RadonUnit unit) { return unit == RadonUnit::PicoCurie ? 1 : 0; }

QString FormatRadon(double bq, RadonUnit unit, const RegionalSettings &rs)
{
    if (unit == RadonUnit::Becquerel)
        return QString::number(RoundHalfEven(bq));
    return FormatFixed(RadonFromBq(bq, unit), RadonDecimals(unit), rs);
}

RadonSettings ReadRadonSettings(const QSettings &store)
{
    RadonSettings s;
    s.unit = RadonUnitFromKey(store.value(KeyUnit).toString()).value_or(RadonUnit::Becquerel);
    bool ok = false;
    const double reference = store.value(KeyReference).toDouble(&ok);
    if (ok && std::isfinite(reference) && reference > 0)
        s.referenceBq = reference;
    const QVariant shown = store.value(KeyLineShown);
    if (shown.isValid())
        s.referenceLineShown = shown.toBool();
    return s;
}

void WriteRadonSettings(QSettings &store, const RadonSettings &settings)
{
    store.setValue(KeyUnit, RadonUnitKey(settings.unit));
    store.setValue(KeyReference, settings.referenceBq);
    store.setValue(KeyLineShown, settings.referenceLineShown);
}

RadonSettings ReadRadonSettings()
{
    return ReadRadonSettings(*programStore());
}

void WriteRadonSettings(const RadonSettings &settings)
{
    WriteRadonSettings(*programStore(), settings);
}
