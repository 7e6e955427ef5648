#include "ParamChecks.h"

#include "MonitorLink.h"
#include "ShownText.h"
#include "WireText.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

namespace {

enum class Rule {
    DeviceNumber,
    Decimal,
    SignedDecimal,
    WholeNumber,
    Percent,
    Date,
    Text,
    Flag,
    Item,
};

struct Field {
    const char *key;
    Rule rule;
    int index;            // parameter index the value is sent as; -1: kept in the window only
    int generations;      // bit 0: first generation window, bit 1: second
    const char *captionV1; // context "TFormParam"
    const char *captionV2; // context "TFormParamV2"
    int sortie = 0;       // output thresholds: their number, put into the caption
};

constexpr int kV1 = 1;
constexpr int kV2 = 2;
constexpr int kBoth = kV1 | kV2;

#define V1(text) QT_TRANSLATE_NOOP("TFormParam", text)
#define V2(text) QT_TRANSLATE_NOOP("TFormParamV2", text)

// In the order the second-generation window saves them; the first-generation window saves the
// fifteen common keys, then "PARAM_MODEM", "PARAM_BLIND", "PARAM_HIDELOWRN", "PARAM_TRAME".
const Field kFields[] = {
    {"PARAM_NUMERO", Rule::DeviceNumber, ParamIndex::Numero, kBoth, V1("N° appareil"), V2("N° appareil")},
    {"PARAM_RADONCOEF", Rule::Decimal, ParamIndex::RadonCoef, kBoth, V1("Coefficient radon"), V2("Coefficient Radon")},
    {"PARAM_RADONBDF", Rule::Decimal, ParamIndex::RadonBdf, kBoth, V1("Bruit de fond radon (c/h)"),
     V2("Bruit de fond Radon (c/h)")},
    {"PARAM_RADONPERIODE", Rule::Item, ParamIndex::Period, kBoth, V1("Période de mesure (mn)"),
     V2("Période de mesure (mn)")},
    {"PARAM_DATELANCEMENT", Rule::Date, ParamIndex::DateLancement, kBoth, V1("Mise en service"), V2("Mise en service")},
    {"PARAM_DATEMAINT", Rule::Date, ParamIndex::DateMaint, kBoth, V1("Dernière maintenance"), V2("Dernière maintenance")},
    {"PARAM_SEUILSMILEY1", Rule::WholeNumber, ParamIndex::SeuilSmiley1, kBoth, V1("Seuil Smiley 1 (Bq/m3)"),
     V2("Seuil Smiley (Bq/m3)")},
    {"PARAM_SEUILSMILEY2", Rule::WholeNumber, ParamIndex::SeuilSmiley2, kBoth, V1("Seuil Smiley 2 (Bq/m3)"),
     V2("Valeur maximum (Bq/m3)")},
    {"PARAM_SEUILSORTIE1", Rule::WholeNumber, ParamIndex::SeuilSortie1, kBoth, V1("Seuil Sortie %1 (Bq/m3)"),
     V2("Seuil Sortie %1 (Bq/m3)"), 1},
    {"PARAM_SEUILSORTIE2", Rule::WholeNumber, ParamIndex::SeuilSortie1 + 1, kBoth, V1("Seuil Sortie %1 (Bq/m3)"),
     V2("Seuil Sortie %1 (Bq/m3)"), 2},
    {"PARAM_SEUILSORTIE3", Rule::WholeNumber, ParamIndex::SeuilSortie1 + 2, kBoth, V1("Seuil Sortie %1 (Bq/m3)"),
     V2("Seuil Sortie %1 (Bq/m3)"), 3},
    {"PARAM_SEUILSORTIE4", Rule::WholeNumber, ParamIndex::SeuilSortie1 + 3, kBoth, V1("Seuil Sortie %1 (Bq/m3)"),
     V2("Seuil Sortie %1 (Bq/m3)"), 4},
    {"PARAM_SEUILCHAUFFAGE", Rule::SignedDecimal, ParamIndex::SeuilChauffage, kBoth, V1("Seuil de température (°C)"),
     V2("Seuil de température (°C)")},
    {"PARAM_SEUILHUMIDITE", Rule::Percent, ParamIndex::SeuilHumidite, kBoth, V1("Seuil d'humidité (%)"),
     V2("Seuil d'humidité (%)")},
    {"PARAM_SEUILPILE", Rule::Decimal, ParamIndex::SeuilPile, kBoth, V1("Seuil pile basse (num)"),
     V2("Seuil pile basse (V)")},
    {"PARAM_MODEM", Rule::Flag, -1, kV1, V1("Modem IOT"), nullptr},
    {"PARAM_LANGUE", Rule::Item, ParamIndex::Langue, kV2, nullptr, V2("Langue d'affichage")},
    {"PARAM_GAMMAUNITE", Rule::Item, ParamIndex::GammaUnite, kV2, nullptr, V2("Unité de la mesure gamma")},
    {"PARAM_GAMMACOEF", Rule::Decimal, ParamIndex::GammaCoef, kV2, nullptr, V2("Coefficient gamma")},
    {"PARAM_GAMMAOFFSET", Rule::SignedDecimal, ParamIndex::GammaOffset, kV2, nullptr, V2("Offset gamma")},
    {"PARAM_SIGFOXID", Rule::Text, -1, kV2, nullptr, V2("Sigfox ID")},
    {"PARAM_SIGFOXPAC", Rule::Text, -1, kV2, nullptr, V2("PAC")},
    {"PARAM_LORAAPPEUI", Rule::Text, -1, kV2, nullptr, V2("AppEUI")},
    {"PARAM_LORADEVEUI", Rule::Text, -1, kV2, nullptr, V2("DevEUI")},
    {"PARAM_LORAAPPKEY", Rule::Text, -1, kV2, nullptr, V2("AppKey")},
    {"PARAM_MEMCONF", Rule::Item, ParamIndex::Memoire, kV2, nullptr, V2("Mémoire")},
    {"PARAM_IDSTRING", Rule::Text, ParamIndex::Type, kV2, nullptr, V2("Type d'appareil")},
    {"PARAM_COMMENTS", Rule::Text, ParamIndex::Comments, kV2, nullptr, V2("Commentaires divers")},
    {"PARAM_MODEMSIGFOX", Rule::Flag, -1, kV2, nullptr, V2("Sigfox")},
    {"PARAM_MODEMLORA", Rule::Flag, -1, kV2, nullptr, V2("LoRa")},
    {"PARAM_BLIND", Rule::Flag, -1, kBoth, V1("Mode aveugle"), V2("Mode aveugle")},
    {"PARAM_HIDELOWRN", Rule::Flag, -1, kBoth, V1("Masquer valeurs faibles"), V2("Masquer valeurs faibles")},
    {"PARAM_TRAME", Rule::Flag, -1, kBoth, V1("Envoi Trame Mesure"), V2("Envoi Trame Mesure")},
    {"PARAM_GAMMA", Rule::Flag, -1, kV2, nullptr, V2("Détecteur Gamma")},
    {"PARAM_BLUETOOTH", Rule::Flag, -1, kV2, nullptr, V2("Bluetooth")},
    {"PARAM_010V", Rule::Flag, -1, kV2, nullptr, V2("Sortie 0-10V")},
    {"PARAM_RELAIS", Rule::Flag, -1, kV2, nullptr, V2("Sorties relais")},
    {"PARAM_CHAUFFAGE", Rule::Flag, -1, kV2, nullptr, V2("Chauffage")},
    {"PARAM_ALLOWSIGFOX", Rule::Flag, -1, kV2, nullptr, V2("Sigfox")},
    {"PARAM_ALLOWLORA", Rule::Flag, -1, kV2, nullptr, V2("LoRa")},
};

#undef V1
#undef V2

const Field *findField(const QString &key)
{
    for (const Field &field : kFields)
        if (key.compare(QLatin1String(field.key), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

const QStringList &listItems(int index)
{
    static const QStringList none;
    switch (index) {
    case ParamIndex::Period:
        return PeriodItems();
    case ParamIndex::Langue:
        return LanguageItems();
    case ParamIndex::GammaUnite:
        return GammaUnitItems();
    case ParamIndex::Memoire:
        return MemoryItems();
    }
    return none;
}

bool matches(const char *pattern, const QString &value)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)))
        .match(value)
        .hasMatch();
}

// Day (optional), month and year as typed; two-digit years are of this century.
bool isCalendarDate(const QString &value)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:([0-9]{1,2})/)?([0-9]{1,2})/([0-9]{2}|[0-9]{4})")));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return false;
    const int day = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
    const int year = m.captured(3).size() == 2 ? 2000 + m.captured(3).toInt() : m.captured(3).toInt();
    return QDate(year, m.captured(2).toInt(), day).isValid();
}

QString formProblem(Rule rule, const QString &value)
{
    const bool needsValue = rule != Rule::Text && rule != Rule::Flag && rule != Rule::Item;
    if (needsValue && value.isEmpty())
        return QCoreApplication::translate("ParamChecks", "vide");
    switch (rule) {
    case Rule::DeviceNumber:
        return matches("[0-9]+", value) ? QString() : QCoreApplication::translate("ParamChecks", "« %1 » : des chiffres seulement").arg(QuotedExcerpt(value));
    case Rule::Decimal:
        return matches("[0-9]+\\.?[0-9]*|\\.[0-9]+", value)
                   ? QString()
                   : QCoreApplication::translate("ParamChecks", "« %1 » : un nombre, avec un point décimal (1.5)").arg(QuotedExcerpt(value));
    case Rule::SignedDecimal:
        return matches("-?([0-9]+\\.?[0-9]*|\\.[0-9]+)", value)
                   ? QString()
                   : QCoreApplication::translate("ParamChecks", "« %1 » : un nombre, avec un point décimal (-1.5)").arg(QuotedExcerpt(value));
    case Rule::WholeNumber:
        return matches("[0-9]+", value) ? QString() : QCoreApplication::translate("ParamChecks", "« %1 » : un nombre entier (300)").arg(QuotedExcerpt(value));
    case Rule::Percent: {
        bool ok = false;
        const uint percent = value.toUInt(&ok, 10);
        return matches("[0-9]+", value) && ok && percent <= 100
                   ? QString()
                   : QCoreApplication::translate("ParamChecks", "« %1 » : un nombre entier de 0 à 100").arg(QuotedExcerpt(value));
    }
    case Rule::Date:
        return isCalendarDate(value)
                   ? QString()
                   : QCoreApplication::translate("ParamChecks", "« %1 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)").arg(QuotedExcerpt(value));
    case Rule::Text:
        return QString();
    case Rule::Flag:
        return value == QLatin1String("0") || value == QLatin1String("1")
                   ? QString()
                   : QCoreApplication::translate("ParamFile", "« %1 » au lieu de 0 ou 1").arg(QuotedExcerpt(value));
    case Rule::Item:
        break;
    }
    return QString();
}

QString itemProblem(const Field &field, const QString &value)
{
    const QStringList &items = listItems(field.index);
    bool ok = false;
    const int item = value.toInt(&ok, 10);
    if (ok && item >= 0 && item < items.size())
        return QString();
    if (ok && item == -1)
        return QCoreApplication::translate("ParamChecks", "aucune valeur de la liste (%1)").arg(items.join(QStringLiteral(", ")));
    return QCoreApplication::translate("ParamFile", "« %1 » au lieu d'un numéro de 0 à %2")
        .arg(QuotedExcerpt(value))
        .arg(items.size() - 1);
}

} // namespace

QString ParamValueProblem(int generation, const QString &key, const QString &value)
{
    const Field *field = findField(key);
    if (!field)
        return QString();
    const qsizetype bad = FirstNonWireChar(value);
    if (bad >= 0)
        return QCoreApplication::translate("ParamFile", "caractère %1 que le VRO ne peut pas recevoir")
            .arg(DescribeChar(value[bad]));
    if (field->rule == Rule::Item)
        return itemProblem(*field, value);
    if (generation == 2 && field->index >= 0 && field->rule != Rule::Flag
        && value.size() > MonitorLink::MaxParameterValueV2(field->index))
        return QCoreApplication::translate("ParamFile", "%1 caractères, au plus %2")
            .arg(value.size())
            .arg(MonitorLink::MaxParameterValueV2(field->index));
    return formProblem(field->rule, value);
}

QString ParamFieldCaption(int generation, const QString &key)
{
    const Field *field = findField(key);
    if (!field)
        return key;
    QString caption = generation == 1 && field->captionV1
                          ? QCoreApplication::translate("TFormParam", field->captionV1)
                      : field->captionV2 ? QCoreApplication::translate("TFormParamV2", field->captionV2)
                                         : QLatin1String(field->key);
    if (field->sortie > 0)
        caption = caption.arg(field->sortie);
    return caption;
}

QStringList ParamFileKeys(int generation)
{
    QStringList keys;
    const int bit = generation == 1 ? kV1 : kV2;
    for (const Field &field : kFields)
        if (field.generations & bit)
            keys << QLatin1String(field.key);
    return keys;
}

namespace {

QString flagText(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

// The fifteen keys both generations save first, up to "PARAM_SEUILPILE".
ParamFileValues commonValues(const SharedParamFields &c)
{
    ParamFileValues v{
        {QStringLiteral("PARAM_NUMERO"), c.numero},
        {QStringLiteral("PARAM_RADONCOEF"), c.radonCoef},
        {QStringLiteral("PARAM_RADONBDF"), c.radonBdf},
        {QStringLiteral("PARAM_RADONPERIODE"), QString::number(c.period)},
        {QStringLiteral("PARAM_DATELANCEMENT"), c.dateLancement},
        {QStringLiteral("PARAM_DATEMAINT"), c.dateMaint},
        {QStringLiteral("PARAM_SEUILSMILEY1"), c.smiley1},
        {QStringLiteral("PARAM_SEUILSMILEY2"), c.smiley2},
    };
    for (int i = 0; i < 4; ++i)
        v.append({QStringLiteral("PARAM_SEUILSORTIE%1").arg(i + 1), c.seuilSortie[i]});
    v.append({QStringLiteral("PARAM_SEUILCHAUFFAGE"), c.seuilChauffage});
    v.append({QStringLiteral("PARAM_SEUILHUMIDITE"), c.seuilHumidite});
    v.append({QStringLiteral("PARAM_SEUILPILE"), c.seuilPile});
    return v;
}

} // namespace

ParamFileValues FileValuesV1(const ParamFieldsV1 &f)
{
    return commonValues(SharedFields(f)) + ParamFileValues{
        {QStringLiteral("PARAM_MODEM"), flagText(f.modem)},
        {QStringLiteral("PARAM_BLIND"), flagText(f.blind)},
        {QStringLiteral("PARAM_HIDELOWRN"), flagText(f.hideLowRn)},
        {QStringLiteral("PARAM_TRAME"), flagText(f.reportUart)},
    };
}

ParamFileValues FileValuesV2(const ParamFieldsV2 &f)
{
    return commonValues(SharedFields(f)) + ParamFileValues{
        {QStringLiteral("PARAM_LANGUE"), QString::number(f.langue)},
        {QStringLiteral("PARAM_GAMMAUNITE"), QString::number(f.gammaUnite)},
        {QStringLiteral("PARAM_GAMMACOEF"), f.gammaCoef},
        {QStringLiteral("PARAM_GAMMAOFFSET"), f.gammaOffset},
        {QStringLiteral("PARAM_SIGFOXID"), f.sigfoxId},
        {QStringLiteral("PARAM_SIGFOXPAC"), f.sigfoxPac},
        {QStringLiteral("PARAM_LORAAPPEUI"), f.loraAppEui},
        {QStringLiteral("PARAM_LORADEVEUI"), f.loraDevEui},
        {QStringLiteral("PARAM_LORAAPPKEY"), f.loraAppKey},
        {QStringLiteral("PARAM_MEMCONF"), QString::number(f.memoire)},
        {QStringLiteral("PARAM_IDSTRING"), f.type},
        {QStringLiteral("PARAM_COMMENTS"), f.comments},
        {QStringLiteral("PARAM_MODEMSIGFOX"), flagText(f.enableSigfox)},
        {QStringLiteral("PARAM_MODEMLORA"), flagText(f.enableLora)},
        {QStringLiteral("PARAM_BLIND"), flagText(f.blind)},
        {QStringLiteral("PARAM_HIDELOWRN"), flagText(f.hideLowRn)},
        {QStringLiteral("PARAM_TRAME"), flagText(f.reportUart)},
        {QStringLiteral("PARAM_GAMMA"), flagText(f.gamma)},
        {QStringLiteral("PARAM_BLUETOOTH"), flagText(f.bluetooth)},
        {QStringLiteral("PARAM_010V"), flagText(f.out010V)},
        {QStringLiteral("PARAM_RELAIS"), flagText(f.relais)},
        {QStringLiteral("PARAM_CHAUFFAGE"), flagText(f.chauffage)},
        {QStringLiteral("PARAM_ALLOWSIGFOX"), flagText(f.allowSigfox)},
        {QStringLiteral("PARAM_ALLOWLORA"), flagText(f.allowLora)},
    };
}

QStringList FieldProblems(int generation, const ParamFileValues &values)
{
    QStringList found;
    for (const auto &[key, value] : values) {
        const QString problem = ParamValueProblem(generation, key, value);
        if (!problem.isEmpty())
            found << NamedProblem(ParamFieldCaption(generation, key), problem);
    }
    return found;
}

QString NamedProblem(const QString &name, const QString &problem)
{
    return QCoreApplication::translate("ParamChecks", "%1 : %2").arg(name, problem);
}

int ListItemIndex(const QStringList &items, const QString &shown)
{
    const QString text = shown.trimmed();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
