#include "MeasurementFile.h"

#include "OpenedMeasurements.h"
#include "LargeBuffers.h"
#include "ShownText.h"
#include "VroError.h"
#include "WholeFile.h"
#include "WholeFileRead.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

QStringList SplitLines(QStringView text)
{
    return MeasurementLines::fromText(text.toString()).list();
}

namespace {

[[noreturn]] void refuseLongLine(qsizetype line, const QString &path)
{
    throw VroError(QCoreApplication::translate("MeasurementFile",
                                               "Ligne %1 du fichier \"%2\" : plus de %3 "
                                               "caractères. Ce n'est pas un fichier de mesures.")
                       .arg(line)
                       .arg(ShownPath(path))
                       .arg(MaxMeasurementLineChars));
}

[[noreturn]] void refuseLineCount(const QString &path)
{
    throw VroError(QCoreApplication::translate("MeasurementFile",
                                               "Le fichier \"%1\" a plus de %2 lignes. Ce "
                                               "n'est pas un fichier de mesures.")
                       .arg(ShownPath(path))
                       .arg(MaxMeasurementFileLines));
}

// The encoding that a file's first bytes (its byte-order mark) give; Windows-1252 without one.
FileEncoding markedEncoding(QByteArrayView start)
{
    // A file shorter than a mark cannot match it, so an empty file counts as Windows-1252.
    if (start.startsWith("\xEF\xBB\xBF"))
        return FileEncoding::Utf8;
    if (start.startsWith("\xFF\xFE"))
        return FileEncoding::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return FileEncoding::Utf16BE;
    return FileEncoding::Ansi;
}

// Splits the file's text into its lines, refusing a file of more lines than the limit or with a
// line longer than the limit, whichever comes first. Lines beyond the limit are not split, so
// that a file of millions of empty lines costs no more than the limit allows.
template <typename Split, typename Text>
MeasurementLines limitedLines(Split split, Text text, const QString &path)
{
    // One line more than the limit, whole, tells a file that has too many; the one after it runs
    // to the end of the text.
    const MeasurementLines lines = split(std::move(text), MaxMeasurementFileLines + 2);
    const qsizetype whole = std::min(lines.size(), MaxMeasurementFileLines + 1);
    for (qsizetype i = 0; i < whole; ++i)
        if (lines.length(i) > MaxMeasurementLineChars)
            refuseLongLine(i + 1, path);
    if (lines.size() > MaxMeasurementFileLines)
        refuseLineCount(path);
    return lines;
}

} // namespace

void RefuseChangedFile(const QString &path)
{
    throw VroError(QCoreApplication::translate("MeasurementFile",
                                               "Le fichier \"%1\" a été modifié pendant sa lecture. "
                                               "L'ouvrir à nouveau quand il ne change plus.")
                       .arg(ShownPath(path)));
}

namespace {

[[noreturn]] void refuseRead(const WholeFileRead &read, const QString &path)
{
    switch (read.outcome) {
    case WholeFileRead::Read:
    case WholeFileRead::NotOpened:
        break;
    case WholeFileRead::NotRegular:
        throw VroError(QCoreApplication::translate("MeasurementFile",
                                                   "Impossible d'ouvrir le fichier \"%1\". Ce n'est pas "
                                                   "un fichier ordinaire (dossier, tube ou périphérique).")
                           .arg(ShownPath(path)));
    case WholeFileRead::TooLarge:
        throw VroError(QCoreApplication::translate("MeasurementFile",
                                                   "Le fichier \"%1\" fait plus de %2 Mo. Ce "
                                                   "n'est pas un fichier de mesures.")
                           .arg(ShownPath(path))
                           .arg(MaxMeasurementFileBytes / (1024 * 1024)));
    case WholeFileRead::NotRead:
        throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible de lire le fichier \"%1\". %2")
                           .arg(ShownPath(path), read.error));
    case WholeFileRead::Changed:
        RefuseChangedFile(path);
    }
    throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible d'ouvrir le fichier \"%1\". %2").arg(ShownPath(path), read.error));
}

// Bytes read at a time from a file that is not held.
constexpr qint64 kReadBlockBytes = 1024 * 1024;

} // namespace

MeasurementLines ReadMeasurementLines(const QString &path, FileEncoding *encoding)
{
    WholeFileRead read;
    std::shared_ptr<ReadOnceFile> file = ReadOnceFile::open(path, MaxMeasurementFileBytes, read);
    if (!file)
        refuseRead(read, path);
    // The first block tells the encoding (its byte-order mark).
    const qint64 size = file->size();
    QByteArray bytes(std::min(size, kReadBlockBytes), Qt::Uninitialized);
    qint64 got = file->readNext(bytes.data(), bytes.size());
    if (got < 0)
        refuseRead(WholeFileRead{WholeFileRead::NotRead, {}, qt_error_string(errno)}, path);
    const FileEncoding found = markedEncoding(QByteArrayView(bytes).first(got));
    if (found == FileEncoding::Ansi && size > HeldMeasurementFileBytes) {
        // One line more than the limit, whole, tells a file that has too many; the one after it
        // runs to the end of the file.
        MeasurementLines::FileSplitter splitter(size, MaxMeasurementFileLines + 2, MaxMeasurementLineChars);
        for (; got > 0; got = file->readNext(bytes.data(), bytes.size()))
            splitter.add(bytes.constData(), got);
        if (got < 0)
            refuseRead(WholeFileRead{WholeFileRead::NotRead, {}, qt_error_string(errno)}, path);
        if (file->finish(read) != WholeFileRead::Read)
            refuseRead(read, path);
        if (splitter.firstLongLine() >= 0)
            refuseLongLine(splitter.firstLongLine() + 1, path);
        if (splitter.lines() > MaxMeasurementFileLines)
            refuseLineCount(path);
        if (encoding)
            *encoding = found;
        return splitter.finish(std::move(file));
    }
    if (got == bytes.size() && got < size) {
        bytes.resize(size);
        AdviseLargeBuffer(bytes.data() + got, size_t(size - got));
        const qint64 rest = file->readNext(bytes.data() + got, size - got);
        if (rest < 0)
            refuseRead(WholeFileRead{WholeFileRead::NotRead, {}, qt_error_string(errno)}, path);
        got += rest;
    }
    if (got != size)
        RefuseChangedFile(path);
    if (file->finish(read) != WholeFileRead::Read)
        refuseRead(read, path);
    file.reset();

    QString text;
    if (found == FileEncoding::Utf8) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (found != FileEncoding::Ansi) {
        QStringDecoder decoder(found == FileEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    MeasurementLines lines;
    if (found == FileEncoding::Ansi) {
        lines = limitedLines(&MeasurementLines::fromWindows1252, std::move(bytes), path);
    } else {
        QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        bytes = QByteArray();
        lines = limitedLines(
            [&digest](QString decoded, qsizetype maxLines) {
                return MeasurementLines::fromDecodedFile(std::move(decoded), maxLines, std::move(digest));
            },
            std::move(text), path);
    }
    if (encoding)
        *encoding = found;
    return lines;
}

QStringList ReadMeasurementFile(const QString &path, FileEncoding *encoding)
{
    return ReadMeasurementLines(path, encoding).list();
}

void WriteMeasurementFile(const QString &path, const QStringList &lines, FileEncoding encoding)
{
    qsizetype chars = 0;
    for (const QString &line : lines)
        chars += line.size() + 2;

    QByteArray bytes;
    switch (encoding) {
    case FileEncoding::Ansi: {
        bytes.resize(chars);
        char *d = bytes.data();
        for (const QString &line : lines) {
            for (QChar c : line)
                *d++ = EncodeWindows1252Char(c.unicode());
            *d++ = '\r';
            *d++ = '\n';
        }
        break;
    }
    case FileEncoding::Utf8: {
        bytes.reserve(chars + chars / 8 + 3);
        bytes.append("\xEF\xBB\xBF");
        for (const QString &line : lines) {
            bytes.append(line.toUtf8());
            bytes.append("\r\n", 2);
        }
        break;
    }
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE: {
        const bool le = encoding == FileEncoding::Utf16LE;
        QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        bytes.reserve(2 * chars + 2);
        bytes.append(le ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (const QString &line : lines) {
            bytes.append(encoder.encode(line));
            bytes.append(encoder.encode(u"\r\n"));
        }
        break;
    }
    }

    const WholeFileWrite written = WriteWholeFile(path, bytes);
    if (written.outcome == WholeFileWrite::NotCreated)
        throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible de créer le fichier \"%1\". %2").arg(ShownPath(path), written.error));
    if (!written.ok())
        throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible d'écrire le fichier \"%1\". %2").arg(ShownPath(path), written.error));
}

FileEncoding MeasurementTableEncoding(const OpenedMeasurements &state)
{
    return static_cast<FileEncoding>(state.MeasurementTableEncoding);
}

void SetMeasurementTableEncoding(OpenedMeasurements &state, FileEncoding encoding)
{
    state.MeasurementTableEncoding = static_cast<int>(encoding);
}

void LoadMeasurementTable(OpenedMeasurements &state, const QString &path)
{
    FileEncoding encoding = FileEncoding::Ansi;
    state.MeasurementTable = ReadMeasurementLines(path, &encoding);
    SetMeasurementTableEncoding(state, encoding);
}

void SaveMeasurementTable(const OpenedMeasurements &state, const QString &path)
{
    WriteMeasurementFile(path, state.MeasurementTable, MeasurementTableEncoding(state));
}

MeasurementFileKind RecognizeMeasurementTable(const MeasurementLines &table)
{
    if (table.isEmpty())
        return MeasurementFileKind::NotMeasurement;
    const QString header = table.first();
    // The order of the two tests does not matter: "Date (VRO2)" does not contain "Date VRO",
    // because of the parenthesis.
    if (header.contains(QLatin1String("Date VRO")))
        return MeasurementFileKind::FirstGeneration;
    if (header.contains(QLatin1String("Date (VRO2)")))
        return MeasurementFileKind::SecondGeneration;
    return MeasurementFileKind::NotMeasurement;
}

QString GammaUnitLabelForHeader(const QString &header)
{
    // µSv/h is the fallback: a header that names no gamma unit gets it too.
    return header.contains(QLatin1String("c/mn"))
               ? QCoreApplication::translate("TraiterMesures", " (c/mn)")
               : QCoreApplication::translate("TraiterMesures", " (µSv/h)");
}

QChar TableSeparator(const MeasurementLines &table)
{
    // One semicolon anywhere in the first line is enough; an empty table gives a tab.
    return !table.isEmpty() && table.first().contains(QLatin1Char(';')) ? QChar(u';')
                                                                         : QChar(u'\t');
}

QString ProposedFileName(const QDateTime &now)
{
    // Digits from year to second make names sort in time order, and avoid the colons that Windows
    // does not accept in a file name.
    return QStringLiteral("VRO_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"))
           + QStringLiteral(".csv");
}

QString InsertSerialNumber(const QString &fileName, const QString &serial)
{
    // Position of the last path delimiter, -1 for a bare name. All three kinds are looked for on
    // every system.
    qsizetype delimiter = -1;
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u':')})
        delimiter = std::max(delimiter, fileName.lastIndexOf(c));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString insert = QStringLiteral("_") + serial;
    // A dot before the last delimiter belongs to a folder: with serial 12, "C:\a.b\data" becomes
    // "C:\a.b\data_12", while "mes.csv" becomes "mes_12.csv". With neither dot nor delimiter both
    // are -1, and the serial goes at the end.
    if (dot <= delimiter)
        return fileName + insert;
    return fileName.left(dot) + insert + fileName.mid(dot);
}

QString SafeFileNamePart(const QString &text)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Cut first; the replacements are one for one, so the length stays within the limit. "A/12:3"
    // becomes "A_12_3".
    QString safe = text.left(MaxFileNamePartLength);
    for (QChar &c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            c = QLatin1Char('_');
    return safe;
}

QString SeparatorForFileName(const QString &path)
{
    // Found anywhere in the path and in lower case only: "a.csv.bak" gives a semicolon, "A.CSV" a
    // tab.
    return path.contains(QLatin1String(".csv"), Qt::CaseSensitive) ? QStringLiteral(";")
                                                                   : QStringLiteral("\t");
}

QString NotMeasurementFileText(bool emptyFile, const QString &header)
{
    const QString title = QCoreApplication::translate("OpenMeasurementFile", "Fichier incorrect !");
    if (emptyFile)
        return title + QLatin1Char('\n')
               + QCoreApplication::translate("OpenMeasurementFile",
                                             "Le fichier est vide : il n'a pas de ligne 1 de titres de colonnes.");
    constexpr qsizetype shownCharacters = 80;
    const QString shown = header.size() > shownCharacters ? header.left(shownCharacters) + QChar(0x2026) : header;
    return title + QLatin1Char('\n')
           + QCoreApplication::translate("OpenMeasurementFile",
                                         "Ligne 1 : les titres de colonnes « %1 » ne contiennent ni « Date VRO » "
                                         "ni « Date (VRO2) » ; ce n'est pas un fichier de mesures d'un VRO.")
                 .arg(QuotedExcerpt(shown));
}

QString NotMeasurementFileText(const MeasurementLines &table)
{
    return NotMeasurementFileText(table.isEmpty(), table.isEmpty() ? QString() : table.first());
}
