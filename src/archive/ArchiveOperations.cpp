#include "ArchiveOperations.h"

#include "Archive.h"
#include "OpenedMeasurements.h"
#include "MeasurementTexts.h"
#include "OpenMeasurementFile.h"
#include "Prompt.h"
#include "ReadOutMark.h"
#include "Regional.h"
#include "ShownText.h"
#include "TableBuilders.h"
#include "VroError.h"
#include "WholeFile.h"
#include "WholeFileRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

QString outcomeLine(const Archive::FileOutcome &o)
{
    QString line = QCoreApplication::translate("Archive", "%1 (moniteur %2) : %3 mesures, %4 nouvelles, %5 déjà archivées")
                       .arg(ShownPath(o.path), o.serial)
                       .arg(o.records)
                       .arg(o.added)
                       .arg(o.alreadyStored);
    if (o.conflicts > 0)
        line += QCoreApplication::translate("Archive", ", %1 en conflit").arg(o.conflicts);
    if (o.unreadValues > 0)
        line += QCoreApplication::translate("Archive", ", %1 valeurs illisibles laissées vides").arg(o.unreadValues);
    return line;
}

QString conflictsText()
{
    return QCoreApplication::translate("Archive", "Des mesures ont la même heure qu'une mesure déjà archivée du même moniteur, avec "
              "d'autres valeurs : elles sont gardées à part, comme conflits, et la mesure archivée "
              "n'est pas changée (vro-cli archive list les compte).");
}

// Adds `files`, after the pending ones; returns the lines of the outcomes and the errors.
struct Additions {
    QStringList lines;
    QStringList errors;
    QList<PendingFile> failed;
    bool conflicts = false;
};

Additions addAll(Prompt &prompt, Archive &archive, const QList<PendingFile> &files)
{
    Additions result;
    for (const PendingFile &file : files) {
        prompt.status(QCoreApplication::translate("Archive", "Ajout à l'archive : %1").arg(QFileInfo(file.path).fileName()));
        try {
            const Archive::FileOutcome outcome = archive.addFile(file.path, file.serial, prompt);
            result.lines.append(outcomeLine(outcome));
            result.conflicts = result.conflicts || outcome.conflicts > 0;
        } catch (const VroError &e) {
            result.errors.append(e.message());
            result.failed.append(file);
        }
    }
    prompt.status(QString());
    prompt.progress(0);
    return result;
}

QString pendingKey(const ArchiveAddress &address)
{
    return address.kind == ArchiveAddress::Kind::SQLite ? address.path : address.shown();
}

// The pending files still there (one that is gone cannot be added), then `files`, once each.
QList<PendingFile> withPending(const ArchiveAddress &address, const QList<PendingFile> &files)
{
    QList<PendingFile> all;
    const auto add = [&all](const PendingFile &file) {
        for (const PendingFile &known : all)
            if (known.path == file.path)
                return;
        all.append(file);
    };
    for (const PendingFile &file : PendingFiles(address))
        if (QFileInfo(file.path).isFile())
            add(file);
    for (const PendingFile &file : files)
        add(file);
    return all;
}

QString notAddedText(const QString &file)
{
    return QCoreApplication::translate("Archive", "Les mesures sont enregistrées dans le fichier %1, mais n'ont pas pu être "
                                                  "ajoutées à l'archive :")
        .arg(ShownPath(file));
}

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::current(), path).absoluteFilePath());
}

} // namespace

QString PendingListPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("archive-pending.txt"));
}

QList<PendingFile> PendingFiles(const ArchiveAddress &address)
{
    QList<PendingFile> files;
    const WholeFileRead read = ReadWholeFile(PendingListPath(), 16 * 1024 * 1024);
    if (!read.ok())
        return files;
    const QString key = pendingKey(address);
    for (const QString &line : QString::fromUtf8(read.bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 3 && parts.at(0) == key)
            files.append({parts.at(2), parts.at(1)});
    }
    return files;
}

void SetPendingFiles(const ArchiveAddress &address, const QList<PendingFile> &files)
{
    const QString key = pendingKey(address);
    QStringList lines;
    const WholeFileRead read = ReadWholeFile(PendingListPath(), 16 * 1024 * 1024);
    if (read.ok())
        for (const QString &line : QString::fromUtf8(read.bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.section(QLatin1Char('\t'), 0, 0) != key)
                lines.append(line);
    for (const PendingFile &file : files)
        lines.append(QStringList{key, file.serial, file.path}.join(QLatin1Char('\t')));
    if (lines.isEmpty() && !read.ok())
        return;
    QDir().mkpath(QFileInfo(PendingListPath()).absolutePath());
    WriteWholeFile(PendingListPath(), lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool AddFilesToArchive(Prompt &prompt, const ArchiveAddress &address, const QStringList &files, const QString &serial)
{
    QList<PendingFile> asked;
    for (const QString &file : files)
        asked.append({absolute(file), serial});
    std::unique_ptr<Archive> archive;
    prompt.busy(true);
    try {
        archive = Archive::open(address, prompt);
    } catch (const VroError &e) {
        prompt.busy(false);
        prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
        return false;
    }
    const QList<PendingFile> pending = PendingFiles(address);
    prompt.setCancellable(true);
    const Additions result = addAll(prompt, *archive, withPending(address, asked));
    prompt.setCancellable(false);
    // The pending files that were added (or are gone) leave the list; the others stay.
    QList<PendingFile> still;
    for (const PendingFile &file : pending)
        for (const PendingFile &failed : result.failed)
            if (failed.path == file.path) {
                still.append(file);
                break;
            }
    if (!pending.isEmpty())
        SetPendingFiles(address, still);
    prompt.busy(false);

    const QString head = QCoreApplication::translate("Archive", "Archive %1").arg(address.shown());
    if (!result.lines.isEmpty())
        prompt.message(head + QLatin1Char('\n') + result.lines.join(QLatin1Char('\n'))
                           + (result.conflicts ? QStringLiteral("\n") + conflictsText() : QString()),
                       result.conflicts ? MsgKind::Warning : MsgKind::Information, MsgButton::Ok);
    if (!result.errors.isEmpty())
        prompt.message(QCoreApplication::translate("Archive", "Fichiers non ajoutés à l'archive :") + QLatin1Char('\n') + result.errors.join(QLatin1Char('\n')),
                       MsgKind::Error, MsgButton::Ok);
    return result.errors.isEmpty();
}

void ArchiveReadOut::saved(Prompt &prompt, const QString &file, const QString &serialNumber)
{
    if (!m_resolved) {
        try {
            m_address = ChosenArchiveAddress(m_option, m_setting);
            m_resolved = true;
        } catch (const VroError &e) {
            prompt.message(notAddedText(file) + QLatin1Char('\n') + e.message(),
                           MsgKind::Information, MsgButton::Ok);
            return;
        }
    }
    const PendingFile saved{absolute(file), serialNumber};
    const QList<PendingFile> all = withPending(m_address, {saved});
    QString failure;
    QList<PendingFile> still;
    int added = 0;
    bool conflicts = false;
    try {
        std::unique_ptr<Archive> archive = Archive::open(m_address, prompt);
        // A Cancel pressed during the download does not stop the addition.
        prompt.setCancellable(true);
        for (const PendingFile &one : all) {
            try {
                const Archive::FileOutcome outcome = archive->addFile(one.path, one.serial, prompt);
                added += outcome.added;
                conflicts = conflicts || outcome.conflicts > 0;
            } catch (const VroError &e) {
                if (failure.isEmpty())
                    failure = e.message();
                still.append(one);
            }
        }
        prompt.setCancellable(false);
    } catch (const VroError &e) {
        prompt.setCancellable(false);
        failure = e.message();
        still = all;
    }
    SetPendingFiles(m_address, still);
    prompt.progress(0);
    if (!failure.isEmpty()) {
        prompt.message(notAddedText(file) + QLatin1Char('\n') + failure + QLatin1Char('\n')
                           + QCoreApplication::translate("Archive", "Elles y seront ajoutées à la prochaine lecture ou avec \"Archiver...\"."),
                       MsgKind::Information, MsgButton::Ok);
        return;
    }
    // The read-out itself went well: the conflicts are told, the read-out not made a failure
    // (vro-cli read keeps its exit status for the download).
    if (conflicts)
        prompt.message(conflictsText(), MsgKind::Information, MsgButton::Ok);
    prompt.status(QCoreApplication::translate("Archive", "%1 nouvelles mesures ajoutées à l'archive.").arg(added));
}

QString HistoryName(const QString &serial)
{
    return QCoreApplication::translate("Archive", "Historique %1").arg(serial);
}

MeasurementLines HistoryTable(const std::vector<ArchivedRecord> &records, int *leftOut)
{
    const int generation = records.empty() ? 2 : records.back().generation;
    const RegionalSettings written = MeasurementFileRegional(CurrentRegional());
    const QString separator = QStringLiteral(";");
    // A value the archive holds none of is written as a text that reads as no number: the
    // chart window names its line rather than drawing a value that was never measured.
    const auto number = [](double v) {
        return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', QLocale::FloatingPointShortest);
    };
    bool periods = true;
    QString gammaUnit;
    int other = 0;
    for (const ArchivedRecord &r : records) {
        if (r.generation != generation) {
            ++other;
            continue;
        }
        periods = periods && !std::isnan(r.values[ArchivedRecord::Period]);
        gammaUnit = r.gammaUnit;
    }
    if (leftOut)
        *leftOut = other;
    QStringList lines;
    lines.reserve(qsizetype(records.size()) + 1);
    const TableLayout layout = generation == 2 ? TableLayout::Layout3 : periods ? TableLayout::Layout2 : TableLayout::Layout1;
    lines.append(HeaderLine(layout, separator,
                            gammaUnit == QLatin1String("c/mn") ? QCoreApplication::translate("TraiterMesures", " (c/mn)")
                                                               : QCoreApplication::translate("TraiterMesures", " (µSv/h)")));
    // Days since 30 December 1899 of 1 January 1970.
    constexpr double kUnixEpochDays = 25569;
    int counter = 0;
    for (const ArchivedRecord &r : records) {
        if (r.generation != generation)
            continue;
        const double days = kUnixEpochDays + double(r.localMs) / 86400000.0;
        const auto &v = r.values;
        QStringList fields;
        if (generation == 2) {
            fields = {FormatDatePattern(DecodeDateTime(days), QStringLiteral("dd/MM/yyyy HH:mm"), written),
                      QString::number(++counter), number(v[ArchivedRecord::Radon]),
                      number(v[ArchivedRecord::Temperature]), number(v[ArchivedRecord::Pressure]),
                      number(v[ArchivedRecord::Humidity]), number(v[ArchivedRecord::Iaq]),
                      number(v[ArchivedRecord::Gamma]), number(v[ArchivedRecord::Battery]),
                      number(v[ArchivedRecord::Period])};
        } else {
            fields = {DateTimeToText(days, written), number(v[ArchivedRecord::Radon]),
                      number(v[ArchivedRecord::Temperature]), number(v[ArchivedRecord::Humidity]),
                      r.status.isEmpty() ? QStringLiteral("-") : r.status};
            if (layout == TableLayout::Layout2)
                fields.append(number(v[ArchivedRecord::Period]));
        }
        lines.append(fields.join(separator));
    }
    return MeasurementLines(std::move(lines));
}

void ShowHistory(Prompt &prompt, MeasurementsState &state, ChartDisplay &charts, const ArchiveAddress &address,
                 const QString &serial, qint64 fromLocalMs, qint64 toLocalMs)
{
    std::vector<ArchivedRecord> records;
    try {
        records = Archive::open(address, prompt)->records(serial, fromLocalMs, toLocalMs);
    } catch (const VroError &e) {
        prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
        return;
    }
    if (records.empty()) {
        prompt.message(QCoreApplication::translate("Archive", "L'archive ne contient aucune mesure du moniteur %1 dans cette période.").arg(serial),
                       MsgKind::Information, MsgButton::Ok);
        return;
    }
    int leftOut = 0;
    MeasurementLines table = HistoryTable(records, &leftOut);
    if (leftOut > 0)
        prompt.message(QCoreApplication::translate("Archive", "%1 mesures d'une autre génération de moniteur sous le même numéro de série ne "
                          "sont pas dans ces graphiques (vro-cli archive export les donne toutes).")
                           .arg(leftOut),
                       MsgKind::Information, MsgButton::Ok);
    // Made-up records say so in the window's title, as a simulated read-out's file does.
    const bool simulated = std::any_of(records.begin(), records.end(), [](const ArchivedRecord &r) { return r.simulated; });
    const QString name = simulated ? HistoryName(serial) + QStringLiteral(" – ") + SimulatedDataText() : HistoryName(serial);
    OuvrirTable(prompt, state, name, std::move(table), FileEncoding::Utf8, charts, serial);
}
