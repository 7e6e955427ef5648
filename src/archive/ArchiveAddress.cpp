#include "ArchiveAddress.h"

#include "ShownText.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The libpq options a URL may carry; a password is never one of them.
const char *const kAllowedOptions[] = {
    "sslmode", "sslrootcert", "sslcert", "sslkey", "service", "connect_timeout",
    "application_name", "passfile", "host", "port", "target_session_attrs", "gssencmode",
};

} // namespace

QString ArchiveAddress::shown() const
{
    if (kind == Kind::SQLite)
        return ShownPath(path);
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    return text + QLatin1Char('/') + database;
}

ArchiveAddress ParseArchiveAddress(const QString &text)
{
    ArchiveAddress address;
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        && !trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        address.path = QDir::cleanPath(QFileInfo(QDir::current(), trimmed).absoluteFilePath());
        return address;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const auto refuse = [&](const QString &why) {
        return VroError(QCoreApplication::translate("Archive", "Adresse d'archive incorrecte : %1").arg(why));
    };
    if (!url.isValid())
        throw refuse(url.errorString());
    // The address is shown in messages and may be kept in the settings: a password there would
    // be written in the clear.
    if (!url.password().isEmpty())
        throw VroError(QCoreApplication::translate(
            "Archive", "L'adresse de l'archive ne doit pas contenir de mot de passe : le mettre dans "
                       "le fichier ~/.pgpass (ou PGPASSFILE), ou le taper quand le serveur le demande."));
    address.kind = ArchiveAddress::Kind::PostgreSQL;
    address.user = url.userName();
    address.host = url.host();
    address.port = url.port(-1);
    address.database = url.path().mid(1);
    if (address.database.isEmpty() || address.database.contains(QLatin1Char('/')))
        throw refuse(QCoreApplication::translate("Archive", "nom de base manquant (postgresql://utilisateur@serveur/base)."));
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        bool allowed = false;
        for (const char *name : kAllowedOptions)
            allowed = allowed || key == QLatin1String(name);
        if (!allowed)
            throw refuse(QCoreApplication::translate("Archive", "option inconnue : %1").arg(key));
        if (value.contains(QLatin1Char(';')))
            throw refuse(QCoreApplication::translate("Archive", "valeur incorrecte de l'option %1").arg(key));
        if (key == QLatin1String("host"))
            address.host = value;
        else if (key == QLatin1String("port"))
            address.port = value.toInt();
        else
            options.append(key + QLatin1Char('=') + value);
    }
    address.options = options.join(QLatin1Char(';'));
    return address;
}

QString DefaultArchivePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("archive.sqlite"));
}

ArchiveAddress ChosenArchiveAddress(const QString &option, const QString &setting)
{
    if (!option.isEmpty())
        return ParseArchiveAddress(option);
    const QString environment = qEnvironmentVariable("VRO_ARCHIVE");
    if (!environment.isEmpty())
        return ParseArchiveAddress(environment);
    if (!setting.isEmpty())
        return ParseArchiveAddress(setting);
    ArchiveAddress address;
    address.path = DefaultArchivePath();
    return address;
}
