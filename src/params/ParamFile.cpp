#include "ParamFile.h"

#include <QFileInfo>

const QString ParamFileSection = QStringLiteral("VRO Parameters");

namespace {

QString boolText(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

class Writer {
public:
    explicit Writer(ProfileFile &file) : m_file(file) {}
    void text(const char *key, const QString &value)
    {
        m_file.writeString(ParamFileSection, QLatin1String(key), value);
    }
    void flag(const char *key, bool value) { text(key, boolText(value)); }
    void index(const char *key, int value)
    {
        m_file.writeInteger(ParamFileSection, QLatin1String(key), value);
    }

private:
    ProfileFile &m_file;
};

class Reader {
public:
    explicit Reader(const ProfileFile &file) : m_file(file) {}
    QString text(const char *key, const QString &defaultValue = QString()) const
    {
        return m_file.readString(ParamFileSection, QLatin1String(key), defaultValue);
    }
    bool flag(const char *key) const { return text(key) == QLatin1String("1"); }
    // An index outside the list selects nothing.
    int index(const char *key, int defaultValue, qsizetype count) const
    {
        const int value = m_file.readInteger(ParamFileSection, QLatin1String(key), defaultValue);
        return value >= 0 && value < count ? value : -1;
    }

private:
    const ProfileFile &m_file;
};

const char *const kSortieKeys[4] = {"PARAM_SEUILSORTIE1", "PARAM_SEUILSORTIE2",
                                    "PARAM_SEUILSORTIE3", "PARAM_SEUILSORTIE4"};

// The fifteen keys both generations write first, up to "PARAM_SEUILPILE".
struct CommonFields {
    QString numero, radonCoef, radonBdf;
    int period;
    QString dateLancement, dateMaint, smiley1, smiley2;
    std::array<QString, 4> sortie;
    QString chauffage, humidite, pile;
};

void storeCommon(Writer &w, const CommonFields &c)
{
    w.text("PARAM_NUMERO", c.numero);
    w.text("PARAM_RADONCOEF", c.radonCoef);
    w.text("PARAM_RADONBDF", c.radonBdf);
    w.index("PARAM_RADONPERIODE", c.period);
    w.text("PARAM_DATELANCEMENT", c.dateLancement);
    w.text("PARAM_DATEMAINT", c.dateMaint);
    w.text("PARAM_SEUILSMILEY1", c.smiley1);
    w.text("PARAM_SEUILSMILEY2", c.smiley2);
    for (int i = 0; i < 4; ++i)
        w.text(kSortieKeys[i], c.sortie[i]);
    w.text("PARAM_SEUILCHAUFFAGE", c.chauffage);
    w.text("PARAM_SEUILHUMIDITE", c.humidite);
    w.text("PARAM_SEUILPILE", c.pile);
}

CommonFields loadCommon(const Reader &r)
{
    CommonFields c;
    c.numero = r.text("PARAM_NUMERO");
    c.radonCoef = r.text("PARAM_RADONCOEF");
    c.radonBdf = r.text("PARAM_RADONBDF");
    c.period = r.index("PARAM_RADONPERIODE", 0, PeriodItems().size());
    c.dateLancement = r.text("PARAM_DATELANCEMENT");
    c.dateMaint = r.text("PARAM_DATEMAINT");
    c.smiley1 = r.text("PARAM_SEUILSMILEY1");
    c.smiley2 = r.text("PARAM_SEUILSMILEY2");
    for (int i = 0; i < 4; ++i)
        c.sortie[i] = r.text(kSortieKeys[i]);
    c.chauffage = r.text("PARAM_SEUILCHAUFFAGE");
    c.humidite = r.text("PARAM_SEUILHUMIDITE");
    c.pile = r.text("PARAM_SEUILPILE");
    return c;
}

} // namespace

void StoreParamsV1(ProfileFile &file, const ParamFieldsV1 &f)
{
    Writer w(file);
    storeCommon(w, {f.numero, f.radonCoef, f.radonBdf, f.period, f.dateLancement, f.dateMaint,
                    f.seuilSmiley1, f.seuilSmiley2, f.seuilSortie, f.seuilChauffage,
                    f.seuilHumidite, f.seuilPile});
    w.flag("PARAM_MODEM", f.modem);
    w.flag("PARAM_BLIND", f.blind);
    w.flag("PARAM_HIDELOWRN", f.hideLowRn);
    w.flag("PARAM_TRAME", f.reportUart);
}

ParamFieldsV1 LoadParamsV1(const ProfileFile &file)
{
    Reader r(file);
    const CommonFields c = loadCommon(r);
    ParamFieldsV1 f;
    f.numero = c.numero;
    f.radonCoef = c.radonCoef;
    f.radonBdf = c.radonBdf;
    f.period = c.period;
    f.dateLancement = c.dateLancement;
    f.dateMaint = c.dateMaint;
    f.seuilSmiley1 = c.smiley1;
    f.seuilSmiley2 = c.smiley2;
    f.seuilSortie = c.sortie;
    f.seuilChauffage = c.chauffage;
    f.seuilHumidite = c.humidite;
    f.seuilPile = c.pile;
    f.modem = r.flag("PARAM_MODEM");
    f.blind = r.flag("PARAM_BLIND");
    f.hideLowRn = r.flag("PARAM_HIDELOWRN");
    f.reportUart = r.flag("PARAM_TRAME");
    return f;
}

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &f)
{
    Writer w(file);
    storeCommon(w, {f.numero, f.radonCoef, f.radonBdf, f.period, f.dateLancement, f.dateMaint,
                    f.seuilSmiley, f.seuil10V, f.seuilSortie, f.seuilChauffage,
                    f.seuilHumidite, f.seuilPile});
    w.index("PARAM_LANGUE", f.langue);
    w.index("PARAM_GAMMAUNITE", f.gammaUnite);
    w.text("PARAM_GAMMACOEF", f.gammaCoef);
    w.text("PARAM_GAMMAOFFSET", f.gammaOffset);
    w.text("PARAM_SIGFOXID", f.sigfoxId);
    w.text("PARAM_SIGFOXPAC", f.sigfoxPac);
    w.text("PARAM_LORAAPPEUI", f.loraAppEui);
    w.text("PARAM_LORADEVEUI", f.loraDevEui);
    w.text("PARAM_LORAAPPKEY", f.loraAppKey);
    w.index("PARAM_MEMCONF", f.memoire);
    w.text("PARAM_IDSTRING", f.type);
    w.text("PARAM_COMMENTS", f.comments);
    w.flag("PARAM_MODEMSIGFOX", f.enableSigfox);
    w.flag("PARAM_MODEMLORA", f.enableLora);
    w.flag("PARAM_BLIND", f.blind);
    w.flag("PARAM_HIDELOWRN", f.hideLowRn);
    w.flag("PARAM_TRAME", f.reportUart);
    w.flag("PARAM_GAMMA", f.gamma);
    w.flag("PARAM_BLUETOOTH", f.bluetooth);
    w.flag("PARAM_010V", f.out010V);
    w.flag("PARAM_RELAIS", f.relais);
    w.flag("PARAM_CHAUFFAGE", f.chauffage);
    w.flag("PARAM_ALLOWSIGFOX", f.allowSigfox);
    w.flag("PARAM_ALLOWLORA", f.allowLora);
}

ParamFieldsV2 LoadParamsV2(const ProfileFile &file)
{
    Reader r(file);
    const CommonFields c = loadCommon(r);
    ParamFieldsV2 f;
    f.numero = c.numero;
    f.radonCoef = c.radonCoef;
    f.radonBdf = c.radonBdf;
    f.period = c.period;
    f.dateLancement = c.dateLancement;
    f.dateMaint = c.dateMaint;
    f.seuilSmiley = c.smiley1;
    f.seuil10V = c.smiley2;
    f.seuilSortie = c.sortie;
    f.seuilChauffage = c.chauffage;
    f.seuilHumidite = c.humidite;
    f.seuilPile = c.pile;
    f.langue = r.index("PARAM_LANGUE", 0, LanguageItems().size());
    f.enableSigfox = r.flag("PARAM_MODEMSIGFOX");
    f.enableLora = r.flag("PARAM_MODEMLORA");
    f.modemAucun = !f.enableSigfox && !f.enableLora;
    f.blind = r.flag("PARAM_BLIND");
    f.hideLowRn = r.flag("PARAM_HIDELOWRN");
    f.reportUart = r.flag("PARAM_TRAME");
    f.gamma = r.flag("PARAM_GAMMA");
    f.bluetooth = r.flag("PARAM_BLUETOOTH");
    f.out010V = r.flag("PARAM_010V");
    f.relais = r.flag("PARAM_RELAIS");
    f.chauffage = r.flag("PARAM_CHAUFFAGE");
    f.allowSigfox = r.flag("PARAM_ALLOWSIGFOX");
    f.allowLora = r.flag("PARAM_ALLOWLORA");
    f.gammaUnite = r.index("PARAM_GAMMAUNITE", 0, GammaUnitItems().size());
    f.gammaCoef = r.text("PARAM_GAMMACOEF", QStringLiteral("1.000"));
    f.gammaOffset = r.text("PARAM_GAMMAOFFSET", QStringLiteral("0.000"));
    f.sigfoxId = r.text("PARAM_SIGFOXID");
    f.sigfoxPac = r.text("PARAM_SIGFOXPAC");
    f.loraAppEui = r.text("PARAM_LORAAPPEUI");
    f.loraDevEui = r.text("PARAM_LORADEVEUI");
    f.loraAppKey = r.text("PARAM_LORAAPPKEY");
    f.memoire = r.index("PARAM_MEMCONF", 2, MemoryItems().size());
    f.type = r.text("PARAM_IDSTRING");
    f.comments = r.text("PARAM_COMMENTS");
    return f;
}

QString WithParamFileExtension(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("vro")
                                                          : QStringLiteral(".vro"));
}
