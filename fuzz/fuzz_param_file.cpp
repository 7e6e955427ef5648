// The parameter file: any text read as a profile, the fields of either generation loaded from it,
// then fields written into it in place and the result read back.
// Properties: the profile gives back the text it was given; writing keeps every line that is not
// one of the written keys, in order; the file re-read gives back the values written, as a profile
// reader returns them (line breaks dropped, blanks around the value and enclosing quotes removed,
// characters outside the code page as "?"); combo indexes outside their list select nothing.
//
// Input: generation byte, then the file's bytes up to a byte 0x00, then the field values, each
// ended by a byte 0x01 (texts as UTF-8; indexes as decimal text, or else the first byte as a
// signed number; check boxes from the lowest bit of the first byte).

#include "FuzzSupport.h"

#include "ParamFields.h"
#include "ParamFile.h"
#include "ProfileFile.h"

#include <QSet>

namespace {

QString fileValue(const QString &written)
{
    QString v = written;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    v = DecodeWindows1252(EncodeWindows1252(v)).trimmed();
    if (v.size() >= 2 && v.front() == v.back()
        && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

int indexValue(int written, int count) { return written >= 0 && written < count ? written : -1; }

class FieldSource {
public:
    explicit FieldSource(FuzzInput &in) : m_in(in) {}
    QString text() { return QString::fromUtf8(m_in.until('\x01')); }
    int index()
    {
        const QByteArray b = m_in.until('\x01');
        bool ok = false;
        const int value = b.toInt(&ok);
        if (ok)
            return value;
        return b.isEmpty() ? -1 : int(qint8(b.at(0)));
    }
    bool flag()
    {
        const QByteArray b = m_in.until('\x01');
        return !b.isEmpty() && (b.at(0) & 1);
    }

private:
    FuzzInput &m_in;
};

ParamFieldsV1 fieldsV1(FieldSource &src)
{
    ParamFieldsV1 f;
    f.numero = src.text();
    f.radonCoef = src.text();
    f.radonBdf = src.text();
    f.period = src.index();
    f.dateLancement = src.text();
    f.dateMaint = src.text();
    f.seuilSmiley1 = src.text();
    f.seuilSmiley2 = src.text();
    f.seuilPile = src.text();
    for (QString &s : f.seuilSortie)
        s = src.text();
    f.seuilChauffage = src.text();
    f.seuilHumidite = src.text();
    f.modem = src.flag();
    f.blind = src.flag();
    f.hideLowRn = src.flag();
    f.reportUart = src.flag();
    return f;
}

ParamFieldsV1 expectedV1(ParamFieldsV1 f)
{
    for (QString *s : {&f.numero, &f.radonCoef, &f.radonBdf, &f.dateLancement, &f.dateMaint,
                       &f.seuilSmiley1, &f.seuilSmiley2, &f.seuilPile, &f.seuilChauffage,
                       &f.seuilHumidite})
        *s = fileValue(*s);
    for (QString &s : f.seuilSortie)
        s = fileValue(s);
    f.period = indexValue(f.period, PeriodItems().size());
    return f;
}

ParamFieldsV2 fieldsV2(FieldSource &src)
{
    ParamFieldsV2 f;
    f.langue = src.index();
    f.period = src.index();
    f.blind = src.flag();
    f.hideLowRn = src.flag();
    f.reportUart = src.flag();
    for (QString &s : f.seuilSortie)
        s = src.text();
    f.comments = src.text();
    f.seuilChauffage = src.text();
    f.seuilHumidite = src.text();
    f.seuil10V = src.text();
    f.type = src.text();
    f.numero = src.text();
    f.radonCoef = src.text();
    f.radonBdf = src.text();
    f.seuilSmiley = src.text();
    f.dateLancement = src.text();
    f.dateMaint = src.text();
    f.seuilPile = src.text();
    f.gammaUnite = src.index();
    f.gammaCoef = src.text();
    f.gammaOffset = src.text();
    f.gamma = src.flag();
    f.bluetooth = src.flag();
    f.out010V = src.flag();
    f.relais = src.flag();
    f.chauffage = src.flag();
    f.allowLora = src.flag();
    f.allowSigfox = src.flag();
    f.memoire = src.index();
    f.modemAucun = src.flag();
    f.enableSigfox = src.flag();
    f.enableLora = src.flag();
    f.sigfoxId = src.text();
    f.sigfoxPac = src.text();
    f.loraAppEui = src.text();
    f.loraDevEui = src.text();
    f.loraAppKey = src.text();
    return f;
}

ParamFieldsV2 expectedV2(ParamFieldsV2 f)
{
    for (QString *s : {&f.comments, &f.seuilChauffage, &f.seuilHumidite, &f.seuil10V, &f.type,
                       &f.numero, &f.radonCoef, &f.radonBdf, &f.seuilSmiley, &f.dateLancement,
                       &f.dateMaint, &f.seuilPile, &f.gammaCoef, &f.gammaOffset, &f.sigfoxId,
                       &f.sigfoxPac, &f.loraAppEui, &f.loraDevEui, &f.loraAppKey})
        *s = fileValue(*s);
    for (QString &s : f.seuilSortie)
        s = fileValue(s);
    f.period = indexValue(f.period, PeriodItems().size());
    f.langue = indexValue(f.langue, LanguageItems().size());
    f.gammaUnite = indexValue(f.gammaUnite, GammaUnitItems().size());
    f.memoire = indexValue(f.memoire, MemoryItems().size());
    // Not a key of the file: follows the two modem choices.
    f.modemAucun = !f.enableSigfox && !f.enableLora;
    return f;
}

const QSet<QString> &writtenKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> k;
        for (const char *key :
             {"PARAM_NUMERO", "PARAM_RADONCOEF", "PARAM_RADONBDF", "PARAM_RADONPERIODE",
              "PARAM_DATELANCEMENT", "PARAM_DATEMAINT", "PARAM_SEUILSMILEY1", "PARAM_SEUILSMILEY2",
              "PARAM_SEUILSORTIE1", "PARAM_SEUILSORTIE2", "PARAM_SEUILSORTIE3", "PARAM_SEUILSORTIE4",
              "PARAM_SEUILCHAUFFAGE", "PARAM_SEUILHUMIDITE", "PARAM_SEUILPILE", "PARAM_MODEM",
              "PARAM_BLIND", "PARAM_HIDELOWRN", "PARAM_TRAME", "PARAM_LANGUE", "PARAM_GAMMAUNITE",
              "PARAM_GAMMACOEF", "PARAM_GAMMAOFFSET", "PARAM_SIGFOXID", "PARAM_SIGFOXPAC",
              "PARAM_LORAAPPEUI", "PARAM_LORADEVEUI", "PARAM_LORAAPPKEY", "PARAM_MEMCONF",
              "PARAM_IDSTRING", "PARAM_COMMENTS", "PARAM_MODEMSIGFOX", "PARAM_MODEMLORA",
              "PARAM_GAMMA", "PARAM_BLUETOOTH", "PARAM_010V", "PARAM_RELAIS", "PARAM_CHAUFFAGE",
              "PARAM_ALLOWSIGFOX", "PARAM_ALLOWLORA"})
            k.insert(QString::fromLatin1(key));
        return k;
    }();
    return keys;
}

// Lines cut at CR LF, CR or LF, as the profile keeps them.
QStringList contents(const QString &text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

bool mayBeReplaced(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    const QString key = line.left(eq).trimmed();
    for (const QString &written : writtenKeys())
        if (key.compare(written, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const bool second = in.byte() & 1;
    const QString original = DecodeWindows1252(in.until('\0'));

    ProfileFile file;
    file.setText(original);
    FUZZ_CHECK(file.text() == original, "profile text changed by reading");

    // Any text loads; indexes are inside their lists or -1.
    const ParamFieldsV1 any1 = LoadParamsV1(file);
    const ParamFieldsV2 any2 = LoadParamsV2(file);
    FUZZ_CHECK(any1.period >= -1 && any1.period < PeriodItems().size(), "period index");
    FUZZ_CHECK(any2.memoire >= -1 && any2.memoire < MemoryItems().size(), "memory index");

    FieldSource src(in);
    ProfileFile back;
    if (second) {
        const ParamFieldsV2 fields = fieldsV2(src);
        StoreParamsV2(file, fields);
        back.setText(DecodeWindows1252(EncodeWindows1252(file.text())));
        FUZZ_CHECK(LoadParamsV2(back) == expectedV2(fields), "second-generation fields read back differ");
    } else {
        const ParamFieldsV1 fields = fieldsV1(src);
        StoreParamsV1(file, fields);
        back.setText(DecodeWindows1252(EncodeWindows1252(file.text())));
        FUZZ_CHECK(LoadParamsV1(back) == expectedV1(fields), "first-generation fields read back differ");
    }

    // Every other line stays, in order.
    const QStringList before = contents(original);
    const QStringList after = contents(file.text());
    qsizetype j = 0;
    for (const QString &line : before) {
        if (mayBeReplaced(line))
            continue;
        while (j < after.size() && after.at(j) != line)
            ++j;
        FUZZ_CHECK(j < after.size(), "a line of the file was lost by writing");
        ++j;
    }
    return 0;
}
