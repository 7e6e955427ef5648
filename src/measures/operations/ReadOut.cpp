#include "ReadOut.h"

#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "MeasurementFile.h"
#include "MeasurementRecord.h"
#include "MonitorLink.h"
#include "OpenMeasurementFile.h"
#include "OutputGuard.h"
#include "Prompt.h"
#include "ReadOutMark.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Parameters read before a download: serial number, radon coefficient and background, period,
// gamma unit, gamma coefficient and offset.
constexpr int kParameterIndices[] = {0, 1, 2, 3, 17, 18, 19};
// Pause of the protocol after the version, each parameter, "SN" and each "RM" (ms).
constexpr int kPauseMs = 50;

enum class DownloadEnd { Complete, Silent, LinkLost, Endless, Deadline, Cancelled };

DownloadEnd EndOf(RecordWait wait)
{
    switch (wait) {
    case RecordWait::Complete:
        return DownloadEnd::Complete;
    case RecordWait::LinkLost:
        return DownloadEnd::LinkLost;
    case RecordWait::Overflow:
        return DownloadEnd::Endless;
    case RecordWait::Deadline:
        return DownloadEnd::Deadline;
    case RecordWait::Cancelled:
        return DownloadEnd::Cancelled;
    case RecordWait::Silent:
        break;
    }
    return DownloadEnd::Silent;
}

class ReadOut {
public:
    ReadOut(Prompt &prompt, MonitorLink &link, MeasurementsState &state, ChartDisplay &charts)
        : m_prompt(prompt), m_link(link), m_state(state), m_charts(charts)
    {
    }

    void run();
    // The measurement file this read-out saved; empty when none was.
    const QString &savedFile() const { return m_savedFile; }

private:
    void readMonitor(int generation);
    int readCount(bool v1);
    DownloadEnd downloadV1(int count);
    DownloadEnd downloadV2(int count);
    void showDownloadProgress(int done, int count);
    void splitDownload(DownloadEnd end, int count);
    void reportShortDownload(DownloadEnd end, int received, int count, const QString &tableName);
    void reportOtherText(const QString &tableName);
    QString chooseFinalName(const QString &finalName);
    QString buildAndSave(TableLayout layout, QString finalName);
    void buildTable(TableLayout layout, const QString &fileName, const QStringList &raw);
    QString keepRawDownload(const QString &tableName);
    QString keepInDataFolder(const QString &finalName);
    void writeRecord(const QString &tableName, int generation, const QString &serialNumber);
    void setProgress(int percent);

    Prompt &m_prompt;
    MonitorLink &m_link;
    MeasurementsState &m_state;
    ChartDisplay &m_charts;
    QString m_chosenName;
    QString m_savedFile;
    int m_progress = 0;
    int m_statusPercent = 0;
    QElapsedTimer m_downloadClock;
    // Fields a record of the monitor's layout has at least.
    int m_recordFields = 0;
    // Every line of the download that is not a prompt, records and other text in the order
    // they came, and a line cut short at its end: what the monitor sent, kept as it came.
    QStringList m_rawLines;
    // Lines of m_rawLines that are not records (a line cut short included).
    int m_otherLines = 0;
    // Where m_rawLines were written (empty: not written).
    QString m_rawName;
    // A record arrived cut short at the end of the download: reported, kept in the raw download only.
    bool m_cutShort = false;
    // The endless answer was named in the download report already.
    bool m_endlessReported = false;
    // When the monitor was asked its version and parameters.
    QDateTime m_readAt;
};

int Percent(int done, int total)
{
    return int(RoundHalfEven(double(done) * 100.0 / double(total)));
}

// "reste environ 5 s", "reste environ 2 min 05 s", "reste environ 1 h 07 min".
QString RemainingTimeText(qint64 ms)
{
    const qint64 seconds = qMax<qint64>(1, (ms + 999) / 1000);
    if (seconds < 60)
        return QCoreApplication::translate("ReadOut", "reste environ %1 s").arg(seconds);
    if (seconds < 3600)
        return QCoreApplication::translate("ReadOut", "reste environ %1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QCoreApplication::translate("ReadOut", "reste environ %1 h %2 min").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

// path itself when no file has that name, else path with "_2", "_3"... before the extension.
QString UnusedFileName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(info.completeBaseName() + QLatin1Char('_')
                                                      + QString::number(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The save dialog of the read-out, proposing fileName; it asks before replacing a file.
FileRequest MeasurementSaveRequest(const QString &fileName)
{
    FileRequest request;
    request.fileName = fileName;
    request.filter = MeasurementFileFilter();
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    request.folderKey = QString::fromLatin1(MeasurementFolderKey);
    return request;
}

QString NoCompleteAnswerText()
{
    return QCoreApplication::translate("ReadOut", "Le VRO n'envoie pas de réponse complète : des données arrivent sans fin de ligne.");
}

// A line made of prompt characters alone.
bool IsPromptLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '>'; });
}

} // namespace

QString KeptDownloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString MeasurementFileFilter()
{
    return QCoreApplication::translate("ReadOut", "Fichier csv (séparateur = point-virgule) (*.csv)")
           + QStringLiteral("|*.csv|")
           + QCoreApplication::translate("ReadOut", "Fichier texte (séparateur = tabulation) (*.txt)")
           + QStringLiteral("|*.txt");
}

QString RawDownloadFileName(const QString &finalName)
{
    qsizetype delimiter = -1;
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u':')})
        delimiter = std::max(delimiter, finalName.lastIndexOf(c));
    const qsizetype dot = finalName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > delimiter ? finalName.left(dot) : finalName;
    return base + QStringLiteral("_brut.txt");
}

void ButtonLireClick(Prompt &prompt, MonitorLink &link, MeasurementsState &state, ChartDisplay &charts, ReadOutSink *sink)
{
    ReadOut readOut(prompt, link, state, charts);
    readOut.run();
    // The file is written first; its records then go to the archive.
    if (sink && !readOut.savedFile().isEmpty())
        sink->saved(prompt, readOut.savedFile(), state.ReadOutSerialNumber);
}

namespace {

void ReadOut::setProgress(int percent)
{
    if (percent == m_progress)
        return;
    m_progress = percent;
    m_prompt.progress(percent);
}

void ReadOut::run()
{
    m_progress = 0;
    m_prompt.progress(0);
    if (m_prompt.choosesFilesInDialogs())
        m_prompt.message(QCoreApplication::translate("ReadOut", "Choisissez un nom de fichier et un emplacement pour sauver les mesures."),
                         MsgKind::Information, MsgButton::Ok);

    m_chosenName = m_prompt.chooseSaveFile(MeasurementSaveRequest(ProposedFileName(QDateTime::currentDateTime())));
    if (m_chosenName.isEmpty())
        return;

    m_prompt.busy(true);
    m_prompt.status(QCoreApplication::translate("ReadOut", "Recherche VRO..."));
    int generation = 0;
    QString error;
    try {
        generation = m_link.ChercheSonde();
        if (generation == 1 || generation == 2) {
            readMonitor(generation);
        } else {
            QString text = QCoreApplication::translate("ReadOut", "VRO introuvable");
            const QString detail = m_link.openFailureDetail();
            if (!detail.isEmpty())
                text += QLatin1Char('\n') + detail;
            m_prompt.message(text, MsgKind::Error, MsgButton::Ok);
        }
    } catch (const VroError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    m_prompt.setCancellable(false);
    // A monitor that streams bytes without a line end leaves empty answers behind; the error
    // they cause (an empty count, an identification that failed) is named for what it is.
    if ((generation == 1 || generation == 2) && m_link.fault() == LinkFault::EndlessAnswer
        && !m_endlessReported)
        error = NoCompleteAnswerText();
    // The serial port is opened by the read-out itself; the bridge stays open after discovery.
    if (generation == 1)
        m_link.closePort();
    m_prompt.busy(false);
    m_prompt.status(QString());
    if (!error.isEmpty()) {
        m_progress = 0;
        m_prompt.progress(0);
        m_prompt.message(error, MsgKind::Error, MsgButton::Ok);
    }
}

void ReadOut::readMonitor(int generation)
{
    const bool v1 = generation == 1;
    m_prompt.status(QCoreApplication::translate("ReadOut", "Connexion en cours..."));
    if (v1)
        m_link.openPort();
    if ((v1 ? m_link.ConnectSondeV1() : m_link.ConnectSondeV2()) != 0)
        return;

    QString version = v1 ? m_link.VROLireVersionV1() : m_link.VROLireVersionV2();
    // First-generation monitors without a version answer have the oldest firmware.
    if (v1 && version.isEmpty())
        version = QStringLiteral("1.0.0");
    m_state.FirmwareVersion = version;
    m_readAt = StampNow(QString()).at;
    m_link.Pause(kPauseMs);
    for (int index : kParameterIndices) {
        m_state.ParameterTexts[index] = v1 ? m_link.VROLireParametreV1(index) : m_link.VROLireParametreV2(index);
        m_link.Pause(kPauseMs);
    }
    m_state.GammaUnitLabel = m_state.ParameterTexts.value(17) == QLatin1String("0")
                                 ? QCoreApplication::translate("TraiterMesures", " (c/mn)")
                                 : QCoreApplication::translate("TraiterMesures", " (µSv/h)");
    m_charts.setGammaUnitLabel(m_state.GammaUnitLabel);

    const int count = readCount(v1);
    m_state.MeasurementCount = count;
    if (count < 0 || count > MaxStoredMeasurements) {
        m_prompt.message(QCoreApplication::translate("ReadOut", "Le VRO annonce %1 mesures en mémoire, plus qu'il ne peut en contenir "
                            "(%2 au plus) : la lecture n'est pas faite.")
                             .arg(count)
                             .arg(MaxStoredMeasurements),
                         MsgKind::Error, MsgButton::Ok);
        return;
    }
    if (count == 0) {
        m_prompt.message(QCoreApplication::translate("ReadOut", "Il n'y a pas de mesures en mémoire."), MsgKind::Information, MsgButton::Ok);
        return;
    }

    // Where file names are given beforehand (the command line), the answer about an existing
    // final file cannot change during the download: it is settled first, and a refusal costs
    // no download.
    const QString serial = SafeFileNamePart(m_state.ParameterTexts.value(0));
    QString finalName = InsertSerialNumber(m_chosenName, serial);
    bool finalNameSettled = false;
    if (!m_prompt.choosesFilesInDialogs() && QFileInfo::exists(finalName)) {
        finalName = chooseFinalName(finalName);
        if (finalName.isEmpty())
            return;
        finalNameSettled = true;
    }

    const TableLayout layout = v1 ? LayoutForVersion(m_state.FirmwareVersion) : TableLayout::Layout3;
    m_recordFields = RecordFieldCount(layout);
    m_prompt.status(QCoreApplication::translate("ReadOut", "Lecture des mesures..."));
    m_cutShort = false;
    m_rawName.clear();
    m_statusPercent = 0;
    m_downloadClock.start();
    m_prompt.setCancellable(true);
    const DownloadEnd end = v1 ? downloadV1(count) : downloadV2(count);
    m_prompt.setCancellable(false);
    // The rest of an answer cut off would come first in the next exchange.
    if (!v1 && end != DownloadEnd::Complete && end != DownloadEnd::LinkLost)
        m_link.HID_FlushUART();
    splitDownload(end, count);

    const int received = int(m_state.MeasurementTable.size());
    const bool shortened = end != DownloadEnd::Complete || received < count;
    if (!shortened) {
        setProgress(100);
    } else {
        // The bar and the status show the share of the records kept.
        const int percent = Percent(received, count);
        setProgress(percent);
        m_prompt.status(QCoreApplication::translate("ReadOut", "Lecture des mesures...") + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%'));
    }
    if (received == 0) {
        if (!m_rawLines.isEmpty())
            keepRawDownload(finalName);
        reportShortDownload(end, received, count, QString());
        return;
    }

    m_charts.clearV1Series();
    const QString tableName = buildAndSave(layout, finalNameSettled ? finalName : chooseFinalName(finalName));
    if (m_otherLines > 0 && m_rawName.isEmpty())
        keepRawDownload(tableName);
    if (shortened)
        reportShortDownload(end, received, count, tableName);
    else if (m_otherLines > 0)
        reportOtherText(tableName);
    // Made-up records are marked beside the file; a real read-out over an earlier demonstration
    // file takes that mark away.
    const QString serialNumber = m_state.ParameterTexts.value(0).trimmed();
    if (m_state.SimulatedMonitor)
        WriteSimulatedNote(tableName, serialNumber);
    else
        RemoveSimulatedNote(tableName);
    writeRecord(tableName, generation, serialNumber);
    m_state.ReadOutFile = tableName;
    m_state.ReadOutSerialNumber = serialNumber;
    m_savedFile = tableName;
    if (layout == TableLayout::Layout3)
        ChargerFichierV2(m_state, tableName, m_charts);
    else
        ChargerFichier(m_state, tableName, m_charts);
}

// A new record beside the table saved, with the monitor as it answered: a measurement file that
// replaced an earlier one (the replacement was confirmed) describes other measurements than the
// earlier record did. A record that cannot be written costs the read-out nothing but a message.
void ReadOut::writeRecord(const QString &tableName, int generation, const QString &serialNumber)
{
    MeasurementRecord record;
    record.monitor.generation = generation;
    record.monitor.serialNumber = serialNumber;
    record.monitor.firmware = m_state.FirmwareVersion;
    record.monitor.coefficientText = m_state.ParameterTexts.value(1).trimmed();
    record.monitor.backgroundText = m_state.ParameterTexts.value(2).trimmed();
    record.monitor.readAt = m_readAt;
    record.monitor.readBy = CurrentUserName();
    const QString error = SaveMeasurementRecord(tableName, record);
    if (!error.isEmpty())
        m_prompt.message(QCoreApplication::translate("ReadOut", "Les mesures sont enregistrées, mais leur fiche de mesure %1 "
                                                                "n'a pas été écrite :\n%2")
                             .arg(QDir::toNativeSeparators(MeasurementRecordPath(tableName)), error),
                         MsgKind::Information, MsgButton::Ok);
}

// The count of stored measurements. A monitor that stopped answering (silent, unplugged) is a
// lost link, not a count that does not convert.
int ReadOut::readCount(bool v1)
{
    try {
        return v1 ? m_link.VROLireNmesuresV1() : m_link.VROLireNmesuresV2();
    } catch (const ConversionError &) {
        if (!m_link.answerMissing() || m_link.fault() == LinkFault::EndlessAnswer)
            throw;
    }
    throw VroError(QCoreApplication::translate("ReadOut", "La liaison avec le VRO a été perdue : il n'a pas répondu à la "
                                                          "demande du nombre de mesures en mémoire.\nVérifiez qu'il est "
                                                          "branché, puis recommencez."));
}

void ReadOut::reportShortDownload(DownloadEnd end, int received, int count, const QString &tableName)
{
    QString text;
    switch (end) {
    case DownloadEnd::LinkLost:
        text = QCoreApplication::translate("ReadOut", "La liaison avec le VRO a été interrompue pendant la lecture : %1 mesures reçues sur %2.");
        break;
    case DownloadEnd::Endless:
        text = NoCompleteAnswerText() + QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "%1 mesures reçues sur %2.");
        m_endlessReported = true;
        break;
    case DownloadEnd::Deadline:
        text = QCoreApplication::translate("ReadOut", "Le VRO envoie sans fin des données qui ne sont pas des mesures : "
                                                      "la lecture est arrêtée après %3 s, %1 mesures reçues sur %2.");
        break;
    case DownloadEnd::Cancelled:
        text = QCoreApplication::translate("ReadOut", "Lecture arrêtée à votre demande : %1 mesures reçues sur %2.");
        break;
    case DownloadEnd::Complete:
    case DownloadEnd::Silent:
        text = QCoreApplication::translate("ReadOut", "Le VRO n'a envoyé que %1 mesures sur %2.");
        break;
    }
    text = text.arg(received).arg(count);
    if (end == DownloadEnd::Deadline)
        text = text.arg((m_downloadClock.elapsed() + 500) / 1000);
    if (m_cutShort)
        text += QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "La dernière mesure est arrivée incomplète : elle n'est pas dans le tableau.");
    if (received > 0)
        text += QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "Le fichier %1 contient les %2 mesures reçues.")
                                         .arg(QDir::toNativeSeparators(tableName))
                                         .arg(received);
    else
        text += QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "Aucune mesure n'est enregistrée.");
    if (!m_rawName.isEmpty())
        text += QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "Tout ce que le VRO a envoyé est gardé tel quel dans le fichier %1.")
                                         .arg(QDir::toNativeSeparators(m_rawName));
    m_prompt.message(text, MsgKind::Warning, MsgButton::Ok);
}

// A complete download that held text besides the records: the table holds the records, the
// raw download everything.
void ReadOut::reportOtherText(const QString &tableName)
{
    m_prompt.message(QCoreApplication::translate("ReadOut", "Le VRO a envoyé, en plus de ses mesures, %1 lignes qui ne sont pas des "
                                                            "mesures : elles ne sont pas dans le fichier %2.\nTout ce que le VRO "
                                                            "a envoyé est gardé tel quel dans le fichier %3.")
                         .arg(m_otherLines)
                         .arg(QDir::toNativeSeparators(tableName), QDir::toNativeSeparators(m_rawName)),
                     MsgKind::Information, MsgButton::Ok);
}

void ReadOut::showDownloadProgress(int done, int count)
{
    const int percent = Percent(qMin(done, count), count);
    setProgress(percent);
    if (percent == m_statusPercent)
        return;
    m_statusPercent = percent;
    QString text = QCoreApplication::translate("ReadOut", "Lecture des mesures...") + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%');
    if (done > 0 && done < count)
        text += QStringLiteral(" (") + RemainingTimeText(m_downloadClock.elapsed() * (count - done) / done)
                + QLatin1Char(')');
    m_prompt.status(text);
}

DownloadEnd ReadOut::downloadV1(int count)
{
    m_state.RecordsReceived = 0;
    m_link.EcrireCommandeV1(QStringLiteral("RM"));
    return EndOf(m_link.AttendreEnregistrementsV1(count, m_recordFields, [this, count] {
        showDownloadProgress(m_state.RecordsReceived, count);
        return !m_prompt.cancelRequested();
    }));
}

DownloadEnd ReadOut::downloadV2(int count)
{
    m_state.RecordsReceived = 0;
    m_state.ResponseBuffer.clear();
    // "SN" restarts the monitor's record pointer; its answer is read with the first record.
    m_link.EcrireCommandeV2(QStringLiteral("SN"));
    m_link.Pause(kPauseMs);
    const auto keepGoing = [this] { return !m_prompt.cancelRequested(); };
    QByteArray pending;
    while (m_state.RecordsReceived < count) {
        if (!keepGoing())
            return DownloadEnd::Cancelled;
        m_link.EcrireCommandeV2(QStringLiteral("RM"));
        m_link.Pause(kPauseMs);
        // Each answer is read before the next "RM"; a late answer, or one longer than a read,
        // is read on until its record is complete. What the monitor sends besides records (its
        // answers to "SN" and to the second CR of each command) comes in the lines too. A
        // monitor with no record left answers with its prompt alone and then stays silent.
        QList<QByteArray> lines;
        const RecordWait wait = m_link.LireEnregistrementV2(pending, lines, m_recordFields, keepGoing);
        for (const QByteArray &line : std::as_const(lines)) {
            m_state.ResponseBuffer.append(line);
            m_state.ResponseBuffer.append('\r');
            if (IsRecordLine(line, m_recordFields))
                ++m_state.RecordsReceived;
        }
        showDownloadProgress(m_state.RecordsReceived, count);
        if (wait != RecordWait::Complete) {
            // A line cut short stays after the last CR.
            m_state.ResponseBuffer.append(pending);
            return EndOf(wait);
        }
        QCoreApplication::processEvents();
    }
    return DownloadEnd::Complete;
}

// The download's lines end with CR or LF; empty lines and lines of prompts alone are dropped.
// Every other line goes to the raw download; the records (IsRecordLine) to the table, in the
// order they came. The text after the last line end is the monitor's prompt or, on a shortened
// download, a record cut short, kept in the raw download only. A monitor that sent more records
// than it announced is read up to the announced count.
void ReadOut::splitDownload(DownloadEnd end, int count)
{
    QByteArray bytes = m_state.ResponseBuffer;
    bytes.replace('\n', '\r');
    const qsizetype complete = bytes.lastIndexOf('\r') + 1;
    QStringList records;
    m_rawLines.clear();
    m_otherLines = 0;
    for (qsizetype start = 0, cr = bytes.indexOf('\r'); cr >= 0 && cr < complete;
         start = cr + 1, cr = bytes.indexOf('\r', start)) {
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, cr - start);
        if (line.isEmpty() || IsPromptLine(line))
            continue;
        const QString text = DecodeWindows1252(line);
        m_rawLines << text;
        if (IsRecordLine(line, m_recordFields))
            records << text;
        else
            ++m_otherLines;
    }
    if (end != DownloadEnd::Complete) {
        QByteArray rest = bytes.mid(complete);
        rest.replace('>', QByteArray());
        if (!rest.trimmed().isEmpty()) {
            m_cutShort = true;
            m_rawLines << DecodeWindows1252(rest);
            ++m_otherLines;
        }
    }
    if (records.size() > count)
        records.resize(count);
    m_state.MeasurementTable = records;
}

// The final name, or the empty text when the user kept an existing file of that name and chose
// no other.
QString ReadOut::chooseFinalName(const QString &finalName)
{
    // The dialog asked about the chosen name; the name with the serial number may exist too.
    const OutputGuard output(finalName);
    const OutputGuard::Refusal refusal = output.check({}, false);
    if (refusal == OutputGuard::Refusal::None)
        return finalName;
    if (refusal != OutputGuard::Refusal::Exists) {
        // A folder, a device or a pipe of that name is never replaced: another name is asked.
        m_prompt.message(output.refusalText(refusal), MsgKind::Warning, MsgButton::Ok);
        return m_prompt.chooseSaveFile(MeasurementSaveRequest(finalName));
    }
    const int answer = m_prompt.message(
        QCoreApplication::translate("ReadOut", "Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?").arg(finalName),
        MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel);
    if (answer == mrYes)
        return finalName;

    return m_prompt.chooseSaveFile(MeasurementSaveRequest(finalName));
}

void ReadOut::buildTable(TableLayout layout, const QString &fileName, const QStringList &raw)
{
    m_state.MeasurementTable = raw;
    try {
        BuildMeasurementTable(m_state, layout, SeparatorForFileName(fileName));
    } catch (const RecordConversionError &e) {
        const QString rawName = keepRawDownload(fileName);
        throw VroError(e.message() + QLatin1Char('\n')
                       + QCoreApplication::translate("ReadOut", "Les mesures lues sont gardées sans conversion dans le fichier %1.").arg(rawName));
    }
}

// The download as it came (m_rawLines) beside the table's name, or in the data folder when that
// cannot be written. Returns the name written.
QString ReadOut::keepRawDownload(const QString &tableName)
{
    QString rawName = RawDownloadFileName(tableName);
    try {
        WriteMeasurementFile(rawName, m_rawLines);
    } catch (const VroError &) {
        rawName = UnusedFileName(QDir(KeptDownloadsFolder()).filePath(QFileInfo(rawName).fileName()));
        QDir().mkpath(KeptDownloadsFolder());
        WriteMeasurementFile(rawName, m_rawLines);
    }
    m_rawName = rawName;
    return rawName;
}

// Builds the table and saves it; returns the name of the file saved.
QString ReadOut::buildAndSave(TableLayout layout, QString finalName)
{
    const QStringList raw = m_state.MeasurementTable;
    const QString firstName = InsertSerialNumber(m_chosenName, SafeFileNamePart(m_state.ParameterTexts.value(0)));
    // Each failed save offers the save dialog again; without another name, the download is
    // kept in the user's data folder.
    while (!finalName.isEmpty()) {
        buildTable(layout, finalName, raw);
        QString error;
        try {
            SaveMeasurementTable(m_state, finalName);
            break;
        } catch (const VroError &e) {
            error = e.message();
        }
        m_prompt.message(QCoreApplication::translate("ReadOut", "Les mesures lues n'ont pas pu être enregistrées :") + QLatin1Char('\n') + error
                             + QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "Choisissez un autre nom ou un autre dossier."),
                         MsgKind::Warning, MsgButton::Ok);
        finalName = m_prompt.chooseSaveFile(MeasurementSaveRequest(finalName));
    }
    if (finalName.isEmpty()) {
        buildTable(layout, firstName, raw);
        finalName = keepInDataFolder(firstName);
    }
    return finalName;
}

// The converted table and the records as they came, under unused names in the user's data
// folder; the user is told where. Returns the table's file name.
QString ReadOut::keepInDataFolder(const QString &finalName)
{
    const QDir folder(KeptDownloadsFolder());
    QDir().mkpath(folder.path());
    const QString tableName = UnusedFileName(folder.filePath(QFileInfo(finalName).fileName()));
    const QString rawName = UnusedFileName(RawDownloadFileName(tableName));
    SaveMeasurementTable(m_state, tableName);
    WriteMeasurementFile(rawName, m_rawLines);
    m_rawName = rawName;
    m_prompt.message(QCoreApplication::translate("ReadOut", "Les mesures lues n'ont pas été enregistrées à l'endroit choisi.") + QLatin1Char('\n')
                         + QCoreApplication::translate("ReadOut", "Elles sont gardées dans le fichier %1\net telles que reçues dans le fichier %2.")
                               .arg(QDir::toNativeSeparators(tableName), QDir::toNativeSeparators(rawName)),
                     MsgKind::Warning, MsgButton::Ok);
    return tableName;
}

} // namespace
