#include "ParamFile.h"

#include "ParamChecks.h"
#include "ShownText.h"

#include <QCoreApplication>
#include <QFileInfo>

const QString ParamFileSection = QStringLiteral("VRO Parameters");

namespace {

// Read counterpart of Writer, bound to a const profile so that loading cannot alter it.
class Reader {
public:
    explicit Reader(const ProfileFile &file) : m_file(file) {}
    QString text(const char *key, const QString &defaultValue = QString()) const
    {
        return m_file.readString(ParamFileSection, QLatin1String(key), defaultValue);
    }
    // A missing key reads as empty text and so counts as unchecked, like "true" or "01".
    bool flag(const char *key) const { return text(key) == QLatin1String("1"); }
    // An index outside the list selects nothing.
    int index(const char *key, int defaultValue, qsizetype count) const
    {
        const int value = m_file.readInteger(ParamFileSection, QLatin1String(key), defaultValue);
        // With a list of 4 items, 3 is kept while 4 and -1 both give -1. The default passes the
        // same test, so it too must be a valid item to take effect.
        return value >= 0 && value < count ? value : -1;
    }

private:
    const ProfileFile &m_file;
};

// Shared by storing, loading and the rule table, so the four names cannot drift apart. The
// position in the array is the position in seuilSortie.
const char *const kSortieKeys[4] = {"PARAM_SEUILSORTIE1", "PARAM_SEUILSORTIE2",
                                    "PARAM_SEUILSORTIE3", "PARAM_SEUILSORTIE4"};

SharedParamFields loadCommon(const Reader &r)
{
    SharedParamFields c;
    c.numero = r.text("PARAM_NUMERO");
    c.radonCoef = r.text("PARAM_RADONCOEF");
    c.radonBdf = r.text("PARAM_RADONBDF");
    // A missing period selects the first item, but one outside the list gives -1, which
    // WriteParametersV1 refuses to send.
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
    for (const auto &[key, value] : FileValuesV1(f))
        file.writeString(ParamFileSection, key, value);
}

ParamFieldsV1 LoadParamsV1(const ProfileFile &file)
{
    Reader r(file);
    ParamFieldsV1 f;
    // Fills only the part both generations share; the four check boxes have to be set separately
    // below.
    SetSharedFields(f, loadCommon(r));
    f.modem = r.flag("PARAM_MODEM");
    f.blind = r.flag("PARAM_BLIND");
    f.hideLowRn = r.flag("PARAM_HIDELOWRN");
    f.reportUart = r.flag("PARAM_TRAME");
    return f;
}

void StoreParamsV2(ProfileFile &file, const ParamFieldsV2 &f)
{
    for (const auto &[key, value] : FileValuesV2(f))
        file.writeString(ParamFileSection, key, value);
}

// Also copes with a file of the first generation: the keys it lacks take their defaults, and its
// PARAM_MODEM is not read, so such a file loads with neither modem enabled.
ParamFieldsV2 LoadParamsV2(const ProfileFile &file)
{
    Reader r(file);
    ParamFieldsV2 f;
    SetSharedFields(f, loadCommon(r));
    f.langue = r.index("PARAM_LANGUE", 0, LanguageItems().size());
    f.enableSigfox = r.flag("PARAM_MODEMSIGFOX");
    f.enableLora = r.flag("PARAM_MODEMLORA");
    // Must follow the two reads above. Flags "0" and "0" give true; a single "1" gives false.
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
    // The defaults stand in for a missing key, so a file without gamma settings loads with factor
    // 1.000 and offset 0.000 instead of empty fields.
    f.gammaCoef = r.text("PARAM_GAMMACOEF", QStringLiteral("1.000"));
    f.gammaOffset = r.text("PARAM_GAMMAOFFSET", QStringLiteral("0.000"));
    f.sigfoxId = r.text("PARAM_SIGFOXID");
    f.sigfoxPac = r.text("PARAM_SIGFOXPAC");
    f.loraAppEui = r.text("PARAM_LORAAPPEUI");
    f.loraDevEui = r.text("PARAM_LORADEVEUI");
    f.loraAppKey = r.text("PARAM_LORAAPPKEY");
    // The only list whose missing key does not select item 0: it selects the third item, provided
    // the list has at least three.
    f.memoire = r.index("PARAM_MEMCONF", 2, MemoryItems().size());
    f.type = r.text("PARAM_IDSTRING");
    f.comments = r.text("PARAM_COMMENTS");
    return f;
}

namespace {

QStringList problems(const ProfileFile &file, int generation)
{
    if (!file.hasSection(ParamFileSection))
        return {QCoreApplication::translate("ParamFile", "section [%1] absente").arg(ParamFileSection)};
    QStringList found;
    for (const QString &key : ParamFileKeys(generation)) {
        if (!file.hasKey(ParamFileSection, key)) {
            found << QCoreApplication::translate("ParamFile", "%1 absent").arg(key);
            continue;
        }
        const QString problem =
            ParamValueProblem(generation, key, file.readString(ParamFileSection, key, QString()));
        if (!problem.isEmpty())
            found << NamedProblem(key, problem);
    }
    return found;
}

} // namespace

QStringList ParamFileProblemsV1(const ProfileFile &file) { return problems(file, 1); }
QStringList ParamFileProblemsV2(const ProfileFile &file) { return problems(file, 2); }

QString WithParamFileExtension(const QString &fileName)
{
    // Only the last part of the path counts: "v1.2/site" becomes "v1.2/site.vro", while "site.txt"
    // and "site.1" stay. An empty name stays empty rather than turning into ".vro".
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    // A name ending in a dot already has its separator: "site." becomes "site.vro", not
    // "site..vro".
    return fileName + (fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("vro")
                                                          : QStringLiteral(".vro"));
}
