#include "AccessLevel.h"

#include "ProgramInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

QString WithTrailingSeparator(const QString &directory)
{
    if (directory.endsWith(QLatin1Char('/')))
        return directory;
    return directory + QLatin1Char('/');
}

QString MarkerFilePath(const QString &directory)
{
    return WithTrailingSeparator(directory) + QString::fromLatin1(MarkerFileName);
}

int AccessLevelFromLine(const QString &firstLine, const AccessPhrases &phrases)
{
    int level = 0;
    if (!phrases.level2.isEmpty() && firstLine.contains(phrases.level2))
        level = 2;
    if (!phrases.level1.isEmpty() && firstLine.contains(phrases.level1))
        level = 1;
    return level;
}

std::optional<QString> ReadFirstLine(const QString &path)
{
    // A pipe or a device would block the open or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the start of the file is read: a large file costs no more than a small one.
    const QByteArray data = file.read(MaxFirstLineBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    // A byte-order mark chooses the encoding; without one the text is taken as UTF-8.
    // The decoder drops the mark itself.
    QStringDecoder decoder(
        QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(data);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
            return text.left(i);
    }
    return text;
}

AccessDecision DecideAccess(bool markerExists, const std::optional<QString> &firstLine,
                            const AccessPhrases &phrases)
{
    AccessDecision decision;
    decision.markerPresent = markerExists;
    if (markerExists && firstLine)
        decision.level = AccessLevelFromLine(*firstLine, phrases);
    return decision;
}

AccessDecision DecideAccessLevel(const QString &directory, const AccessPhrases &phrases)
{
    const QString path = MarkerFilePath(directory);
    const bool exists = QFileInfo(path).isFile();
    return DecideAccess(exists, exists ? ReadFirstLine(path) : std::nullopt, phrases);
}
