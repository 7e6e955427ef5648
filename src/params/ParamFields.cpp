/*
 * Converts the parameter windows' field values to and from the forms exchanged with a monitor:
 * item texts, options words and a map keyed by parameter index. On the way out, SharedFields
 * reduces either generation's fields to one common struct and SharedParamValues turns that into
 * the map; on the way back, SharedParamsFromValues rebuilds the struct and SetSharedFields copies
 * it into the generation's own fields. The check boxes take a separate path through the options
 * words. The item lists are built once, on first use, and handed out by reference.
 */
#include "ParamFields.h"

#include <QCoreApplication>

const QStringList &PeriodItems()
{
    static const QStringList items{QStringLiteral("15"), QStringLiteral("30"),
                                   QStringLiteral("60"), QStringLiteral("120"),
                                   QStringLiteral("240")};
    return items;
}

QString PeriodText(int index)
{
    // Index 2 gives "60"; -1 (none selected) and 5 (past the end) both give the empty text instead
    // of an out-of-range access.
    return index >= 0 && index < PeriodItems().size() ? PeriodItems().at(index) : QString();
}

int PeriodIndex(const QString &text)
{
    return PeriodItems().indexOf(text);
}

const QStringList &LanguageItems()
{
    // The captions are translated at the first call and then kept, so a translator installed later
    // does not change them. The order matters too, since the index is what the monitor gets.
    static const QStringList items{QCoreApplication::translate("TFormParamV2", "Francais"),
                                   QCoreApplication::translate("TFormParamV2", "Anglais")};
    return items;
}

const QStringList &GammaUnitItems()
{
    static const QStringList items{QStringLiteral("c/mn"), QStringLiteral("usv/h")};
    return items;
}

const QStringList &MemoryItems()
{
    static const QStringList items{QCoreApplication::translate("TFormParamV2", "Aucune"),
                                   QStringLiteral("2 Mb"), QStringLiteral("4 Mb")};
    return items;
}

ParamFieldsV1 ParamFieldsV1::designDefaults()
{
    // Fields not assigned below keep their member initializers, so the four check boxes start
    // cleared. Period 0 selects the first item, "15".
    ParamFieldsV1 f;
    f.numero = QStringLiteral("100");
    f.radonCoef = QStringLiteral("1.0");
    f.radonBdf = QStringLiteral("1.0");
    f.period = 0;
    f.dateLancement = QStringLiteral("01/07/16");
    f.dateMaint = QStringLiteral("07/16");
    f.seuilSmiley1 = QStringLiteral("300");
    f.seuilSmiley2 = QStringLiteral("300");
    f.seuilPile = QStringLiteral("140");
    f.seuilSortie = {QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("600"),
                     QStringLiteral("800")};
    f.seuilChauffage = QStringLiteral("0");
    f.seuilHumidite = QStringLiteral("80");
    return f;
}

unsigned OptionsWordV1(const ParamFieldsV1 &f)
{
    // Each flag adds its own bit: modem and hideLowRn alone give 1 + 4 = 5.
    return (f.modem ? 1u : 0u) | (f.blind ? 2u : 0u) | (f.hideLowRn ? 4u : 0u)
           | (f.reportUart ? 8u : 0u);
}

void ApplyOptionsWordV1(ParamFieldsV1 &f, unsigned word)
{
    // Every flag is overwritten, so a clear bit also unticks its box. A word of 5 sets modem and
    // hideLowRn and clears the other two.
    f.modem = word & 1u;
    f.blind = word & 2u;
    f.hideLowRn = word & 4u;
    f.reportUart = word & 8u;
}

ParamFieldsV2 ParamFieldsV2::designDefaults()
{
    // The numbers are item indices: memoire 2 selects "4 Mb". The option flags keep their
    // initializers, with modemAucun true.
    ParamFieldsV2 f;
    f.langue = 0;
    f.period = 0;
    f.seuilSortie = {QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("600"),
                     QStringLiteral("800")};
    f.comments = QStringLiteral("chgmt Pile 06-2022");
    f.seuilChauffage = QStringLiteral("0");
    f.seuilHumidite = QStringLiteral("80");
    f.seuil10V = QStringLiteral("300");
    f.type = QStringLiteral("Basique");
    f.numero = QStringLiteral("100");
    f.radonCoef = QStringLiteral("1.0");
    f.radonBdf = QStringLiteral("1.0");
    f.seuilSmiley = QStringLiteral("300");
    f.dateLancement = QStringLiteral("01/01/22");
    f.dateMaint = QStringLiteral("01/22");
    f.seuilPile = QStringLiteral("1.5");
    f.gammaUnite = 0;
    f.gammaCoef = QStringLiteral("1.000");
    f.gammaOffset = QStringLiteral("0.000");
    f.memoire = 2;
    f.sigfoxId = QStringLiteral("02A45BB3");
    f.sigfoxPac = QStringLiteral("0123456789ABCDEF");
    f.loraAppEui = QStringLiteral("01 01 01 01 01 01 01 01");
    f.loraDevEui = QStringLiteral("00 80 E1 15 00 4E 1F 8D");
    f.loraAppKey = QStringLiteral("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    return f;
}

unsigned OptionsWordV2(const ParamFieldsV2 &f)
{
    // The position in this array is the bit number, which differs from the order of the members in
    // the struct. ApplyOptionsWordV2 must list the same flags in the same order, or a word read
    // back would set other boxes. Blind (bit 1) and chauffage (bit 8) give 2 + 256 = 258.
    const bool bits[12] = {f.enableSigfox, f.blind,   f.hideLowRn, f.reportUart,
                           f.gamma,        f.bluetooth, f.out010V, f.relais,
                           f.chauffage,    f.enableLora, f.allowLora, f.allowSigfox};
    unsigned word = 0;
    for (int i = 0; i < 12; ++i)
        if (bits[i])
            word |= 1u << i;
    return word;
}

void ApplyOptionsWordV2(ParamFieldsV2 &f, unsigned word)
{
    // Pointers let the loop write the members themselves. modemAucun has no bit and keeps the
    // value it had.
    bool *bits[12] = {&f.enableSigfox, &f.blind,   &f.hideLowRn, &f.reportUart,
                      &f.gamma,        &f.bluetooth, &f.out010V, &f.relais,
                      &f.chauffage,    &f.enableLora, &f.allowLora, &f.allowSigfox};
    for (int i = 0; i < 12; ++i)
        *bits[i] = word & (1u << i);
}

SharedParamFields SharedFields(const ParamFieldsV1 &f)
{
    // Values are matched to the struct by position, not by name. Many neighbours are QStrings, so
    // a swapped pair would still compile and exchange two parameters.
    return {f.numero,      f.radonCoef,   f.radonBdf,       f.period,
            f.dateLancement, f.dateMaint, f.seuilSmiley1,   f.seuilSmiley2,
            f.seuilSortie, f.seuilChauffage, f.seuilHumidite, f.seuilPile};
}

SharedParamFields SharedFields(const ParamFieldsV2 &f)
{
    // The 0-10 V maximum takes the smiley2 place, and so travels under index 7.
    return {f.numero,      f.radonCoef,   f.radonBdf,       f.period,
            f.dateLancement, f.dateMaint, f.seuilSmiley,    f.seuil10V,
            f.seuilSortie, f.seuilChauffage, f.seuilHumidite, f.seuilPile};
}

namespace {

// The fields both generations name alike.
template <class Fields>
void setAlikeFields(Fields &f, const SharedParamFields &s)
{
    // Works for both structs because these members have the same names and types in each. The
    // smiley pair differs and is left to the callers.
    f.numero = s.numero;
    f.radonCoef = s.radonCoef;
    f.radonBdf = s.radonBdf;
    f.period = s.period;
    f.dateLancement = s.dateLancement;
    f.dateMaint = s.dateMaint;
    f.seuilSortie = s.seuilSortie;
    f.seuilChauffage = s.seuilChauffage;
    f.seuilHumidite = s.seuilHumidite;
    f.seuilPile = s.seuilPile;
}

} // namespace

void SetSharedFields(ParamFieldsV1 &f, const SharedParamFields &shared)
{
    // Only the shared fields change; the option flags, and for the second generation the language,
    // gamma, memory and modem fields, stay as they were.
    setAlikeFields(f, shared);
    f.seuilSmiley1 = shared.smiley1;
    f.seuilSmiley2 = shared.smiley2;
}

void SetSharedFields(ParamFieldsV2 &f, const SharedParamFields &shared)
{
    setAlikeFields(f, shared);
    f.seuilSmiley = shared.smiley1;
    f.seuil10V = shared.smiley2;
}

QMap<int, QString> SharedParamValues(const SharedParamFields &s)
{
    // Yields 15 entries, indices 0 to 15 without 8, which is the options word.
    QMap<int, QString> v;
    v[ParamIndex::Numero] = s.numero;
    v[ParamIndex::RadonCoef] = s.radonCoef;
    v[ParamIndex::RadonBdf] = s.radonBdf;
    v[ParamIndex::Period] = PeriodText(s.period);
    v[ParamIndex::DateLancement] = s.dateLancement;
    v[ParamIndex::DateMaint] = s.dateMaint;
    v[ParamIndex::SeuilSmiley1] = s.smiley1;
    v[ParamIndex::SeuilSmiley2] = s.smiley2;
    // Relies on the four output thresholds having consecutive indices: i = 3 lands on 14.
    for (int i = 0; i < 4; ++i)
        v[ParamIndex::SeuilSortie1 + i] = s.seuilSortie[i];
    v[ParamIndex::SeuilChauffage] = s.seuilChauffage;
    v[ParamIndex::SeuilHumidite] = s.seuilHumidite;
    v[ParamIndex::SeuilPile] = s.seuilPile;
    return v;
}

SharedParamFields SharedParamsFromValues(const QMap<int, QString> &v)
{
    SharedParamFields s;
    // value() returns an empty text for an index absent from the map. A partial map therefore
    // blanks the missing fields once SetSharedFields copies the result, rather than leaving their
    // old contents.
    s.numero = v.value(ParamIndex::Numero);
    s.radonCoef = v.value(ParamIndex::RadonCoef);
    s.radonBdf = v.value(ParamIndex::RadonBdf);
    // The text must match an item exactly: "60" gives 2, while "060", or an index absent from the
    // map, gives -1, no selection.
    s.period = PeriodIndex(v.value(ParamIndex::Period));
    s.dateLancement = v.value(ParamIndex::DateLancement);
    s.dateMaint = v.value(ParamIndex::DateMaint);
    s.smiley1 = v.value(ParamIndex::SeuilSmiley1);
    s.smiley2 = v.value(ParamIndex::SeuilSmiley2);
    for (int i = 0; i < 4; ++i)
        s.seuilSortie[i] = v.value(ParamIndex::SeuilSortie1 + i);
    s.seuilChauffage = v.value(ParamIndex::SeuilChauffage);
    s.seuilHumidite = v.value(ParamIndex::SeuilHumidite);
    s.seuilPile = v.value(ParamIndex::SeuilPile);
    return s;
}
