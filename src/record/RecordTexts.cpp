#include "RecordTexts.h"

#include <QCoreApplication>

namespace {

const char *const kPurposes[] = {"initial", "follow-up", "post-mitigation"};
const char *const kYesNo[] = {"yes", "no"};

// A pattern of RegionalSettings ("/" and ":" standing for the regional separators) as a Qt
// date-time format: the separators quoted, quoted text kept.
QString QtFormatOf(const QString &pattern, const RegionalSettings &rs)
{
    QString format;
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char('/') || c == QLatin1Char(':'))) {
            const QChar separator = c == QLatin1Char('/') ? rs.dateSeparator : rs.timeSeparator;
            if (separator == QLatin1Char('\''))
                format += QStringLiteral("''");
            else
                format += QLatin1Char('\'') + QString(separator) + QLatin1Char('\'');
        } else {
            format += c;
        }
    }
    return format;
}

QString StampText(const RecordStamp &stamp, const RegionalSettings &rs)
{
    const QString by = stamp.by.isEmpty() ? QStringLiteral("?") : stamp.by;
    if (!stamp.at.isValid())
        return by;
    return QCoreApplication::translate("MeasurementRecord", "%1, le %2").arg(by, RecordMomentText(stamp.at, rs));
}

} // namespace

QString RecordFieldLabel(const QString &key)
{
    static const struct {
        const char *key;
        const char *label;
    } labels[] = {
        {"client", QT_TRANSLATE_NOOP("MeasurementRecord", "Client")},
        {"site", QT_TRANSLATE_NOOP("MeasurementRecord", "Adresse du site")},
        {"location", QT_TRANSLATE_NOOP("MeasurementRecord", "Emplacement (étage, pièce)")},
        {"operator", QT_TRANSLATE_NOOP("MeasurementRecord", "Opérateur")},
        {"certification", QT_TRANSLATE_NOOP("MeasurementRecord", "N° de certification")},
        {"company", QT_TRANSLATE_NOOP("MeasurementRecord", "Société")},
        {"purpose", QT_TRANSLATE_NOOP("MeasurementRecord", "Objet de la mesure")},
        {"conditions", QT_TRANSLATE_NOOP("MeasurementRecord", "Bâtiment fermé (conditions)")},
        {"heating", QT_TRANSLATE_NOOP("MeasurementRecord", "Chauffage et ventilation")},
        {"mitigation", QT_TRANSLATE_NOOP("MeasurementRecord", "Système de remédiation")},
        {"mitigation_running", QT_TRANSLATE_NOOP("MeasurementRecord", "Remédiation en marche")},
        {"comments", QT_TRANSLATE_NOOP("MeasurementRecord", "Commentaires")},
    };
    for (const auto &l : labels)
        if (key == QLatin1String(l.key))
            return QCoreApplication::translate("MeasurementRecord", l.label);
    return key;
}

QStringList RecordFieldChoices(const QString &key)
{
    QStringList choices;
    if (key == QLatin1String("purpose"))
        for (const char *p : kPurposes)
            choices << QString::fromLatin1(p);
    else if (key == QLatin1String("mitigation_running"))
        for (const char *p : kYesNo)
            choices << QString::fromLatin1(p);
    return choices;
}

QString RecordValueText(const QString &key, const QString &value)
{
    static const struct {
        const char *key;
        const char *value;
        const char *text;
    } texts[] = {
        {"purpose", "initial", QT_TRANSLATE_NOOP("MeasurementRecord", "Mesure initiale")},
        {"purpose", "follow-up", QT_TRANSLATE_NOOP("MeasurementRecord", "Mesure de suivi")},
        {"purpose", "post-mitigation", QT_TRANSLATE_NOOP("MeasurementRecord", "Après remédiation")},
        {"mitigation_running", "yes", QT_TRANSLATE_NOOP("MeasurementRecord", "oui")},
        {"mitigation_running", "no", QT_TRANSLATE_NOOP("MeasurementRecord", "non")},
    };
    for (const auto &t : texts)
        if (key == QLatin1String(t.key) && value == QLatin1String(t.value))
            return QCoreApplication::translate("MeasurementRecord", t.text);
    return value;
}

bool IsRecordFieldValue(const QString &key, const QString &value)
{
    const QStringList choices = RecordFieldChoices(key);
    return choices.isEmpty() || value.isEmpty() || choices.contains(value);
}

std::optional<QDateTime> ParseRecordMoment(const QString &text, const RegionalSettings &rs)
{
    const QString t = text.trimmed();
    const QStringList formats{
        QStringLiteral("yyyy-MM-dd'T'HH:mm"),
        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        RecordMomentFormat(true, rs),
        RecordMomentFormat(false, rs),
    };
    for (const QString &format : formats) {
        QDateTime moment = QDateTime::fromString(t, format);
        if (moment.isValid()) {
            moment.setTimeSpec(Qt::LocalTime);
            return moment;
        }
    }
    return std::nullopt;
}

QString RecordMomentFormat(bool withSeconds, const RegionalSettings &rs)
{
    return QtFormatOf(DisplayDatePattern(rs), rs) + QLatin1Char(' ') + QtFormatOf(DisplayTimePattern(withSeconds, rs), rs);
}

QString RecordMomentText(const QDateTime &moment, const RegionalSettings &rs)
{
    return moment.isValid() ? DisplayDateTime(DateTimeToDays(moment), rs) : QString();
}

QString MeasurementRecordText(const MeasurementRecord &record, const RegionalSettings &rs)
{
    QString out;
    const QMap<QString, QString> fields = record.fields();
    for (const QString &key : RecordFieldKeys())
        if (!fields.value(key).isEmpty())
            out += RecordFieldLabel(key) + QStringLiteral(" : ") + RecordValueText(key, fields.value(key))
                   + QLatin1Char('\n');
    const MonitorIdentity &m = record.monitor;
    if (m.generation != 0 || !m.serialNumber.isEmpty()) {
        out += QCoreApplication::translate("MeasurementRecord", "Moniteur : génération %1, n° de série %2, logiciel %3").arg(m.generation).arg(m.serialNumber, m.firmware)
               + QLatin1Char('\n');
        out += QCoreApplication::translate("MeasurementRecord", "Coefficient d'étalonnage : %1 ; bruit de fond : %2").arg(m.coefficientText, m.backgroundText)
               + QLatin1Char('\n');
        if (m.readAt.isValid())
            out += QCoreApplication::translate("MeasurementRecord", "Lu le %1").arg(RecordMomentText(m.readAt, rs))
                   + (m.readBy.isEmpty() ? QString() : QCoreApplication::translate("MeasurementRecord", " par %1").arg(m.readBy))
                   + QLatin1Char('\n');
    }
    if (!record.notes.isEmpty()) {
        out += QCoreApplication::translate("MeasurementRecord", "Notes :") + QLatin1Char('\n');
        for (qsizetype i = 0; i < record.notes.size(); ++i) {
            const RecordNote &n = record.notes.at(i);
            out += QStringLiteral("  %1. %2  %3  (%4)\n")
                       .arg(i + 1)
                       .arg(RecordMomentText(n.when, rs), n.text, StampText(n.stamp, rs));
        }
    }
    if (!record.exclusions.isEmpty()) {
        out += QCoreApplication::translate("MeasurementRecord", "Périodes exclues :") + QLatin1Char('\n');
        for (qsizetype i = 0; i < record.exclusions.size(); ++i) {
            const RecordExclusion &e = record.exclusions.at(i);
            out += QStringLiteral("  %1. %2 – %3  %4  (%5)\n")
                       .arg(i + 1)
                       .arg(RecordMomentText(e.from, rs), RecordMomentText(e.to, rs), e.reason, StampText(e.stamp, rs));
            if (e.withdrawn)
                out += QStringLiteral("     ") + QCoreApplication::translate("MeasurementRecord", "retirée : %1  (%2)").arg(e.withdrawnReason, StampText(e.withdrawnStamp, rs))
                       + QLatin1Char('\n');
        }
    }
    return out;
}
