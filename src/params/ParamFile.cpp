#include "ParamFile.h"

#include "MonitorLink.h"
#include "ShownText.h"
#include "WireText.h"

#include <QCoreApplication>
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
void storeCommon(Writer &w, const SharedParamFields &c)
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
        w.text(kSortieKeys[i], c.seuilSortie[i]);
    w.text("PARAM_SEUILCHAUFFAGE", c.seuilChauffage);
    w.text("PARAM_SEUILHUMIDITE", c.seuilHumidite);
    w.text("PARAM_SEUILPILE", c.seuilPile);
}

SharedParamFields loadCommon(const Reader &r)
{
    SharedParamFields c;
    c.numero = r.text("PARAM_NUMERO");
    c.radonCoef = r.text("PARAM_RADONCOEF");
    c.radonBdf = r.text("PARAM_RADONBDF");
    c.period = r.index("PARAM_RADONPERIODE", 0, PeriodItems().size());
    c.dateLancement = r.text("PARAM_DATELANCEMENT");
    c.dateMaint = r.text("PARAM_DATEMAINT");
    c.smiley1 = r.text("PARAM_SEUILSMILEY1");
    c.smiley2 = r.text("PARAM_SEUILSMILEY2");
    for (int i = 0; i < 4; ++i)
        c.seuilSortie[i] = r.text(kSortieKeys[i]);
    c.seuilChauffage = r.text("PARAM_SEUILCHAUFFAGE");
    c.seuilHumidite = r.text("PARAM_SEUILHUMIDITE");
    c.seuilPile = r.text("PARAM_SEUILPILE");
    return c;
}

} // namespace

void StoreParamsV1(ProfileFile &file, const ParamFieldsV1 &f)
{
    Writer w(file);
    storeCommon(w, SharedFields(f));
    w.flag("PARAM_MODEM", f.modem);
    w.flag("PARAM_BLIND", f.blind);
    w.flag("PARAM_HIDELOWRN", f.hideLowRn);
    w.flag("PARAM_TRAME", f.reportUart);
}

ParamFieldsV1 LoadParamsV1(const ProfileFile &file)
{
    Reader r(file);
    ParamFieldsV1 f;
    SetSharedFields(f, loadCommon(r));
    f.modem = r.flag("PARAM_MODEM");
    f.blind = r.flag("PARAM_BLIND");
    f.hideLowRn = r.flag("PARAM_HIDELOWRN");
    f.reportUart = r.flag("PARAM_TRAME");
    return f;
}

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &f)
{
    Writer w(file);
    storeCommon(w, SharedFields(f));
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
    ParamFieldsV2 f;
    SetSharedFields(f, loadCommon(r));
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

namespace {

// How a key's value is checked: free text, a check box, or the item index of a list.
enum class KeyKind { Text, Flag, Item };

struct KeyRule {
    const char *key;
    KeyKind kind;
    int index;      // parameter index the value is sent as; -1: kept in the window only
    int items = 0;  // KeyKind::Item: number of items of the list
};

QList<KeyRule> commonRules()
{
    return {
        {"PARAM_NUMERO", KeyKind::Text, ParamIndex::Numero},
        {"PARAM_RADONCOEF", KeyKind::Text, ParamIndex::RadonCoef},
        {"PARAM_RADONBDF", KeyKind::Text, ParamIndex::RadonBdf},
        {"PARAM_RADONPERIODE", KeyKind::Item, ParamIndex::Period, int(PeriodItems().size())},
        {"PARAM_DATELANCEMENT", KeyKind::Text, ParamIndex::DateLancement},
        {"PARAM_DATEMAINT", KeyKind::Text, ParamIndex::DateMaint},
        {"PARAM_SEUILSMILEY1", KeyKind::Text, ParamIndex::SeuilSmiley1},
        {"PARAM_SEUILSMILEY2", KeyKind::Text, ParamIndex::SeuilSmiley2},
        {kSortieKeys[0], KeyKind::Text, ParamIndex::SeuilSortie1},
        {kSortieKeys[1], KeyKind::Text, ParamIndex::SeuilSortie1 + 1},
        {kSortieKeys[2], KeyKind::Text, ParamIndex::SeuilSortie1 + 2},
        {kSortieKeys[3], KeyKind::Text, ParamIndex::SeuilSortie1 + 3},
        {"PARAM_SEUILCHAUFFAGE", KeyKind::Text, ParamIndex::SeuilChauffage},
        {"PARAM_SEUILHUMIDITE", KeyKind::Text, ParamIndex::SeuilHumidite},
        {"PARAM_SEUILPILE", KeyKind::Text, ParamIndex::SeuilPile},
        {"PARAM_BLIND", KeyKind::Flag, -1},
        {"PARAM_HIDELOWRN", KeyKind::Flag, -1},
        {"PARAM_TRAME", KeyKind::Flag, -1},
    };
}

const QList<KeyRule> &rulesV1()
{
    static const QList<KeyRule> rules = commonRules() << KeyRule{"PARAM_MODEM", KeyKind::Flag, -1};
    return rules;
}

const QList<KeyRule> &rulesV2()
{
    static const QList<KeyRule> rules = commonRules() << QList<KeyRule>{
        {"PARAM_LANGUE", KeyKind::Item, ParamIndex::Langue, int(LanguageItems().size())},
        {"PARAM_GAMMAUNITE", KeyKind::Item, ParamIndex::GammaUnite, int(GammaUnitItems().size())},
        {"PARAM_GAMMACOEF", KeyKind::Text, ParamIndex::GammaCoef},
        {"PARAM_GAMMAOFFSET", KeyKind::Text, ParamIndex::GammaOffset},
        {"PARAM_SIGFOXID", KeyKind::Text, -1},
        {"PARAM_SIGFOXPAC", KeyKind::Text, -1},
        {"PARAM_LORAAPPEUI", KeyKind::Text, -1},
        {"PARAM_LORADEVEUI", KeyKind::Text, -1},
        {"PARAM_LORAAPPKEY", KeyKind::Text, -1},
        {"PARAM_MEMCONF", KeyKind::Item, ParamIndex::Memoire, int(MemoryItems().size())},
        {"PARAM_IDSTRING", KeyKind::Text, ParamIndex::Type},
        {"PARAM_COMMENTS", KeyKind::Text, ParamIndex::Comments},
        {"PARAM_MODEMSIGFOX", KeyKind::Flag, -1},
        {"PARAM_MODEMLORA", KeyKind::Flag, -1},
        {"PARAM_GAMMA", KeyKind::Flag, -1},
        {"PARAM_BLUETOOTH", KeyKind::Flag, -1},
        {"PARAM_010V", KeyKind::Flag, -1},
        {"PARAM_RELAIS", KeyKind::Flag, -1},
        {"PARAM_CHAUFFAGE", KeyKind::Flag, -1},
        {"PARAM_ALLOWSIGFOX", KeyKind::Flag, -1},
        {"PARAM_ALLOWLORA", KeyKind::Flag, -1},
    };
    return rules;
}

QString unsendableChar(const QString &key, const QString &value)
{
    const qsizetype bad = FirstNonWireChar(value);
    if (bad < 0)
        return QString();
    return QCoreApplication::translate("ParamFile", "%1 : caractère %2 que le VRO ne peut pas recevoir")
        .arg(key, DescribeChar(value[bad]));
}

QString firstUnsendableKey(const ProfileFile &file, const QList<KeyRule> &rules)
{
    for (const KeyRule &rule : rules) {
        const QString key = QLatin1String(rule.key);
        const QString problem = unsendableChar(key, file.readString(ParamFileSection, key, QString()));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QStringList problems(const ProfileFile &file, const QList<KeyRule> &rules, int generation)
{
    if (!file.hasSection(ParamFileSection))
        return {QCoreApplication::translate("ParamFile", "section [%1] absente").arg(ParamFileSection)};
    QStringList found;
    for (const KeyRule &rule : rules) {
        const QString key = QLatin1String(rule.key);
        if (!file.hasKey(ParamFileSection, key)) {
            found << QCoreApplication::translate("ParamFile", "%1 absent").arg(key);
            continue;
        }
        const QString value = file.readString(ParamFileSection, key, QString());
        QString problem;
        switch (rule.kind) {
        case KeyKind::Flag:
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                problem = QCoreApplication::translate("ParamFile", "%1 : « %2 » au lieu de 0 ou 1")
                              .arg(key, QuotedExcerpt(value));
            break;
        case KeyKind::Item: {
            bool ok = false;
            const int item = value.toInt(&ok, 10);
            if (!ok || item < 0 || item >= rule.items)
                problem = QCoreApplication::translate("ParamFile",
                                                      "%1 : « %2 » au lieu d'un numéro de 0 à %3")
                              .arg(key, QuotedExcerpt(value))
                              .arg(rule.items - 1);
            break;
        }
        case KeyKind::Text:
            problem = rule.index >= 0 ? UnsendableParamValue(generation, rule.index, value)
                                      : unsendableChar(key, value);
            break;
        }
        if (!problem.isEmpty())
            found << problem;
    }
    return found;
}

} // namespace

QString ParamFileKey(int index)
{
    for (const KeyRule &rule : rulesV2())
        if (rule.index == index)
            return QLatin1String(rule.key);
    return QString::asprintf("RH%.2d", index);
}

QString UnsendableParamValue(int generation, int index, const QString &value)
{
    const QString key = ParamFileKey(index);
    const QString problem = unsendableChar(key, value);
    if (!problem.isEmpty())
        return problem;
    if (generation == 2 && value.size() > MonitorLink::MaxParameterValueV2(index))
        return QCoreApplication::translate("ParamFile", "%1 : %2 caractères, au plus %3")
            .arg(key)
            .arg(value.size())
            .arg(MonitorLink::MaxParameterValueV2(index));
    return QString();
}

QString UnsendableParamValues(int generation, const QMap<int, QString> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString problem = UnsendableParamValue(generation, it.key(), it.value());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString UnsendableParamKeyV1(const ProfileFile &file) { return firstUnsendableKey(file, rulesV1()); }
QString UnsendableParamKeyV2(const ProfileFile &file) { return firstUnsendableKey(file, rulesV2()); }
QStringList ParamFileProblemsV1(const ProfileFile &file) { return problems(file, rulesV1(), 1); }
QStringList ParamFileProblemsV2(const ProfileFile &file) { return problems(file, rulesV2(), 2); }

QString WithParamFileExtension(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("vro")
                                                          : QStringLiteral(".vro"));
}
