#include "Settings.h"

#include "ProgramInfo.h"

#include <QSettings>

namespace {

// QSettings takes the slash as the group separator, so the prefix puts each key inside the group.
const char Group[] = "VRO/";

// Defaults of the access phrases; a value in the store replaces them.
const char DefaultAccessPhraseLevel1[] = "Pl4n3tsSp1nS10wlyK7q9zM";
const char DefaultAccessPhraseLevel2[] = "Gr4ssH0pp3rD4nc1ngXy";

QString Key(const char *name) { return QString::fromLatin1(Group) + QString::fromLatin1(name); }

} // namespace

Settings::Settings()
    : m_store(std::make_unique<QSettings>(QString::fromLatin1(ApplicationTitle),
                                          QString::fromLatin1(ApplicationTitle)))
{
}

Settings::Settings(const QString &iniFile)
    : m_store(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
Settings::~Settings() = default;

int Settings::Language() const
{
    // The flag tells a stored 0, which is returned, from an absent or non-numeric value, which
    // gives the default.
    bool ok = false;
    const int code = m_store->value(Key("Language")).toInt(&ok);
    return ok ? code : DefaultLanguage;
}

void Settings::SetLanguage(int code) { m_store->setValue(Key("Language"), code); }

QString Settings::AccessPhraseLevel1() const
{
    return Text("AccessPhraseLevel1", QString::fromLatin1(DefaultAccessPhraseLevel1));
}

QString Settings::AccessPhraseLevel2() const
{
    return Text("AccessPhraseLevel2", QString::fromLatin1(DefaultAccessPhraseLevel2));
}

QString Settings::MakerWebAddress() const
{
    return Text("MakerWebAddress", QString());
}

QString Settings::ArchiveAddress() const
{
    return Text("Archive", QString());
}

QString Settings::LastFolder(const QString &kind) const
{
    // The kind becomes the last part of the key: "csv" is kept under "VRO/LastFolder/csv".
    // SetLastFolder must build the same key.
    return m_store->value(QString::fromLatin1(Group) + QStringLiteral("LastFolder/") + kind).toString();
}

void Settings::SetLastFolder(const QString &kind, const QString &folder)
{
    m_store->setValue(QString::fromLatin1(Group) + QStringLiteral("LastFolder/") + kind, folder);
}

namespace {
QString CalibrationKey(const QString &serialNumber, const char *item)
{
    return QString::fromLatin1(Group) + QStringLiteral("Calibration/%1/%2").arg(serialNumber, QLatin1String(item));
}
} // namespace

QDate Settings::CalibrationDate(const QString &serialNumber) const
{
    return QDate::fromString(m_store->value(CalibrationKey(serialNumber, "Date")).toString(), Qt::ISODate);
}

void Settings::SetCalibrationDate(const QString &serialNumber, const QDate &date)
{
    if (date.isValid())
        m_store->setValue(CalibrationKey(serialNumber, "Date"), date.toString(Qt::ISODate));
    else
        m_store->remove(CalibrationKey(serialNumber, "Date"));
}

std::optional<double> Settings::CalibrationUncertainty(const QString &serialNumber) const
{
    bool ok = false;
    const double value = m_store->value(CalibrationKey(serialNumber, "Uncertainty")).toString().toDouble(&ok);
    if (!ok || !(value >= 0 && value <= 1))
        return std::nullopt;
    return value;
}

void Settings::SetCalibrationUncertainty(const QString &serialNumber, std::optional<double> relative)
{
    if (relative)
        m_store->setValue(CalibrationKey(serialNumber, "Uncertainty"), QString::number(*relative, 'g', 17));
    else
        m_store->remove(CalibrationKey(serialNumber, "Uncertainty"));
}

void Settings::Sync() { m_store->sync(); }

QString Settings::Text(const char *key, const QString &defaultValue) const
{
    return m_store->value(Key(key), defaultValue).toString();
}
