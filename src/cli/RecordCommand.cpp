#include "RecordCommand.h"

#include "CliSession.h"
#include "MeasurementRecord.h"
#include "ReadOutMark.h"
#include "RecordTexts.h"
#include "Regional.h"
#include "ShownText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

struct Exclusion {
    QDateTime from;
    QDateTime to;
    QString reason;
};

// "FROM/TO:REASON". Dates hold "/" and ":" themselves: FROM ends at the first "/" after which
// the rest reads as TO, a ":" and a reason; TO is the longest text before a ":" that reads as a
// moment (a reason may hold ":" too).
std::optional<Exclusion> ParseExclusion(const QString &text)
{
    for (qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0;
         slash = text.indexOf(QLatin1Char('/'), slash + 1)) {
        const std::optional<QDateTime> from = ParseRecordMoment(text.left(slash));
        if (!from)
            continue;
        const QString rest = text.mid(slash + 1);
        for (qsizetype colon = rest.lastIndexOf(QLatin1Char(':')); colon > 0;
             colon = rest.lastIndexOf(QLatin1Char(':'), colon - 1)) {
            const std::optional<QDateTime> to = ParseRecordMoment(rest.left(colon));
            if (to)
                return Exclusion{*from, *to, rest.mid(colon + 1).trimmed()};
        }
    }
    return std::nullopt;
}

// "DATE TEXT": the date is the longest run of the first words (up to four: a date, a time and
// AM/PM) that reads as a moment.
std::optional<RecordNote> ParseNote(const QString &text)
{
    const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype count = std::min<qsizetype>(4, words.size() - 1); count >= 1; --count) {
        const std::optional<QDateTime> when = ParseRecordMoment(words.mid(0, count).join(QLatin1Char(' ')));
        if (when)
            return RecordNote{*when, words.mid(count).join(QLatin1Char(' ')), {}};
    }
    return std::nullopt;
}

} // namespace

int RunRecord(CliSession &session, const CliArguments &arguments)
{
    const QString file = QDir::cleanPath(QFileInfo(QDir::current(), arguments.file).absoluteFilePath());
    const QString recordPath = MeasurementRecordPath(file);
    const auto refuse = [&](const QString &text) {
        session.prompt.note(text);
        session.prompt.note(QCoreApplication::translate("VroCli", "Rien n'a été écrit."));
        return ExitFailure;
    };
    if (!QFileInfo(file).isFile())
        return refuse(QCoreApplication::translate("VroCli", "Fichier introuvable : %1").arg(ShownPath(file)));
    const RecordRead read = ReadMeasurementRecord(file);
    if (read.outcome == RecordRead::Unreadable)
        return refuse(QCoreApplication::translate("VroCli", "La fiche de mesure %1 ne se lit pas : %2").arg(ShownPath(recordPath), read.error));
    MeasurementRecord record = read.record;

    // Every argument is checked before the record changes.
    const RecordStamp stamp = StampNow(arguments.recordBy.isEmpty() ? CurrentUserName() : arguments.recordBy);
    QList<std::pair<QString, QString>> sets;
    for (const QString &set : arguments.recordSets) {
        const qsizetype equals = set.indexOf(QLatin1Char('='));
        const QString key = set.left(equals).trimmed();
        if (equals < 0 || !IsRecordFieldKey(key))
            return refuse(QCoreApplication::translate("VroCli", "--set %1 : clé inconnue ; les clés sont %2.").arg(set, RecordFieldKeys().join(QStringLiteral(", "))));
        const QString value = set.mid(equals + 1).trimmed();
        if (!IsRecordFieldValue(key, value))
            return refuse(QCoreApplication::translate("VroCli", "--set %1 : %2 prend l'une des valeurs %3.")
                              .arg(set, key, RecordFieldChoices(key).join(QStringLiteral(", "))));
        sets.append({key, value});
    }
    const QString dateHelp = QCoreApplication::translate("VroCli", "une date comme 2026-11-02T14:00 ou %1")
                                 .arg(RecordMomentText(QDateTime(QDate(2026, 11, 2), QTime(14, 0))));
    QList<RecordNote> notes;
    for (const QString &text : arguments.recordNotes) {
        std::optional<RecordNote> note = ParseNote(text);
        if (!note || note->text.isEmpty())
            return refuse(QCoreApplication::translate("VroCli", "--note \"%1\" : attendu %2, puis le texte de la note.").arg(text, dateHelp));
        note->stamp = stamp;
        notes.append(*note);
    }
    QList<RecordExclusion> exclusions;
    for (const QString &text : arguments.recordExclusions) {
        const std::optional<Exclusion> parsed = ParseExclusion(text);
        if (!parsed || parsed->reason.isEmpty())
            return refuse(QCoreApplication::translate("VroCli", "--exclude %1 : attendu DEBUT/FIN:RAISON, chaque date étant %2.").arg(text, dateHelp));
        if (!(parsed->from < parsed->to))
            return refuse(QCoreApplication::translate("VroCli", "--exclude %1 : le début doit précéder la fin.").arg(text));
        RecordExclusion e;
        e.from = parsed->from;
        e.to = parsed->to;
        e.reason = parsed->reason;
        e.stamp = stamp;
        exclusions.append(e);
    }
    QList<qsizetype> withdrawn;
    for (const QString &text : arguments.recordWithdrawals) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int number = text.left(colon).trimmed().toInt(&ok);
        const QString reason = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
        if (!ok || reason.isEmpty())
            return refuse(QCoreApplication::translate("VroCli", "--withdraw %1 : attendu N:RAISON, N étant le numéro de la période exclue.").arg(text));
        if (number < 1 || number > record.exclusions.size())
            return refuse(QCoreApplication::translate("VroCli", "--withdraw %1 : la fiche n'a pas de période exclue n° %2.").arg(text).arg(number));
        if (record.exclusions.at(number - 1).withdrawn || withdrawn.contains(number - 1))
            return refuse(QCoreApplication::translate("VroCli", "--withdraw %1 : la période exclue n° %2 est déjà retirée.").arg(text).arg(number));
        withdrawn.append(number - 1);
        record.exclusions[number - 1].withdrawnReason = reason;
    }
    QDate calibrationDate;
    if (!arguments.calibrationDate.isEmpty()) {
        calibrationDate = QDate::fromString(arguments.calibrationDate.trimmed(), Qt::ISODate);
        if (!calibrationDate.isValid())
            return refuse(QCoreApplication::translate("VroCli", "--calibration-date %1 : attendu une date AAAA-MM-JJ.").arg(arguments.calibrationDate));
    }
    const std::optional<double> uncertainty = arguments.calibrationUncertainty;
    const bool calibrates = calibrationDate.isValid() || uncertainty.has_value();
    const QString serial = record.monitor.serialNumber.isEmpty() ? SerialNumberFromFileName(file)
                                                                  : record.monitor.serialNumber;
    if (calibrates && serial.isEmpty())
        return refuse(QCoreApplication::translate("VroCli", "L'étalonnage se règle par numéro de série : ni la fiche ni le nom de %1 n'en donnent un.")
                          .arg(ShownPath(file)));

    // The changes, added.
    bool changed = false;
    for (const auto &[key, value] : sets)
        changed = record.setField(key, value, stamp) || changed;
    changed = changed || !notes.isEmpty() || !exclusions.isEmpty() || !withdrawn.isEmpty();
    record.notes.append(notes);
    record.exclusions.append(exclusions);
    for (qsizetype index : withdrawn) {
        record.exclusions[index].withdrawn = true;
        record.exclusions[index].withdrawnStamp = stamp;
    }
    if (changed) {
        if (const QString error = SaveMeasurementRecord(file, record); !error.isEmpty())
            return refuse(QCoreApplication::translate("VroCli", "La fiche de mesure %1 n'a pas pu être écrite : %2").arg(ShownPath(recordPath), error));
    }
    if (calibrationDate.isValid())
        session.settings.SetCalibrationDate(serial, calibrationDate);
    if (uncertainty)
        session.settings.SetCalibrationUncertainty(serial, *uncertainty);
    if (calibrates)
        session.settings.Sync();

    if (arguments.json) {
        session.out << QString::fromUtf8(MeasurementRecordJson(record)) << Qt::flush;
        return ExitSuccess;
    }
    if (record.isEmpty() && read.outcome == RecordRead::Missing && !changed)
        session.out << QCoreApplication::translate("VroCli", "Pas de fiche de mesure à côté de %1.").arg(ShownPath(file)) << Qt::endl;
    else
        session.out << MeasurementRecordText(record);
    if (!serial.isEmpty()) {
        const QDate date = session.settings.CalibrationDate(serial);
        const std::optional<double> u = session.settings.CalibrationUncertainty(serial);
        if (date.isValid() || u)
            session.out << QCoreApplication::translate("VroCli", "Étalonnage du moniteur %1 : le %2, incertitude relative %3 % (k = 1)")
                               .arg(serial,
                                    date.isValid() ? DisplayDate(DateTimeToDays(QDateTime(date, QTime(0, 0)))) : QStringLiteral("?"),
                                    u ? FormatFixed(*u * 100.0, 1) : QStringLiteral("?"))
                        << Qt::endl;
    }
    return ExitSuccess;
}
