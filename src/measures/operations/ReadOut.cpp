#include "ReadOut.h"

#include "AppState.h"
#include "ChartDisplay.h"
#include "MeasurementFile.h"
#include "MonitorLink.h"
#include "OpenMeasurementFile.h"
#include "Prompt.h"
#include "Regional.h"
#include "TableBuilders.h"
#include "TextHelpers.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace {

// Parameters read before a download: serial number, radon coefficient and background, period,
// gamma unit, gamma coefficient and offset.
constexpr int kParameterIndices[] = {0, 1, 2, 3, 17, 18, 19};
// Pause of the protocol after the version, each parameter, "SN" and each "RM" (ms).
constexpr int kPauseMs = 50;
// A second-generation record answer is read with this byte count.
constexpr int kRecordReadBytes = 64;

enum class DownloadEnd { Complete, Silent, LinkLost };

class ReadOut {
public:
    ReadOut(Prompt &prompt, MonitorLink &link, AppState &state, ChartDisplay &charts)
        : m_prompt(prompt), m_link(link), m_state(state), m_charts(charts)
    {
    }

    void run();

private:
    void readMonitor(int generation);
    DownloadEnd downloadV1(int count);
    DownloadEnd downloadV2(int count);
    void splitRecords(int generation, DownloadEnd end, int count);
    bool chooseFinalName(QString &finalName);
    void buildSaveAndShow(int generation, const QString &finalName);
    void setProgress(int percent);

    Prompt &m_prompt;
    MonitorLink &m_link;
    AppState &m_state;
    ChartDisplay &m_charts;
    QString m_chosenName;
    int m_progress = 0;
};

int Percent(int done, int total)
{
    return int(RoundHalfEven(double(done) * 100.0 / double(total)));
}

} // namespace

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

void ButtonLireClick(Prompt &prompt, MonitorLink &link, AppState &state, ChartDisplay &charts)
{
    ReadOut(prompt, link, state, charts).run();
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
    m_prompt.message(QCoreApplication::translate("ReadOut", "Choisissez un nom de fichier et un emplacement pour sauver les mesures."),
                     MsgKind::Information, MsgButton::Ok);

    FileRequest request;
    request.fileName = ProposedFileName(QDateTime::currentDateTime());
    request.filter = MeasurementFileFilter();
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    m_chosenName = m_prompt.chooseSaveFile(request);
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
    m_link.Pause(kPauseMs);
    for (int index : kParameterIndices) {
        m_state.ParameterTexts[index] = v1 ? m_link.VROLireParametreV1(index) : m_link.VROLireParametreV2(index);
        m_link.Pause(kPauseMs);
    }
    m_state.GammaUnitLabel = m_state.ParameterTexts.value(17) == QLatin1String("0")
                                 ? QCoreApplication::translate("TraiterMesures", " (c/mn)")
                                 : QCoreApplication::translate("TraiterMesures", " (µSv/h)");
    m_charts.setGammaUnitLabel(m_state.GammaUnitLabel);

    const int count = v1 ? m_link.VROLireNmesuresV1() : m_link.VROLireNmesuresV2();
    m_state.MeasurementCount = count;
    if (count <= 0) {
        m_prompt.message(QCoreApplication::translate("ReadOut", "Il n'y a pas de mesures en mémoire."), MsgKind::Information, MsgButton::Ok);
        return;
    }

    m_prompt.status(QCoreApplication::translate("ReadOut", "Lecture des mesures..."));
    const DownloadEnd end = v1 ? downloadV1(count) : downloadV2(count);
    setProgress(100);
    splitRecords(generation, end, count);

    const int received = int(m_state.MeasurementTable.size());
    if (end != DownloadEnd::Complete) {
        QString text = end == DownloadEnd::LinkLost
                           ? QCoreApplication::translate("ReadOut", "La liaison avec le VRO a été interrompue pendant la lecture : "
                                "%1 mesures reçues sur %2.")
                           : QCoreApplication::translate("ReadOut", "Le VRO n'a envoyé que %1 mesures sur %2.");
        text = text.arg(received).arg(count);
        if (received > 0)
            text += QLatin1Char('\n') + QCoreApplication::translate("ReadOut", "Les mesures reçues sont enregistrées.");
        m_prompt.message(text, MsgKind::Warning, MsgButton::Ok);
        if (received == 0)
            return;
    }

    m_charts.clearV1Series();
    QString finalName = InsertSerialNumber(m_chosenName, m_state.ParameterTexts.value(0));
    if (!chooseFinalName(finalName))
        return;
    buildSaveAndShow(generation, finalName);
}

DownloadEnd ReadOut::downloadV1(int count)
{
    m_state.RecordsReceived = 0;
    m_link.EcrireCommandeV1(QStringLiteral("RM"));
    const RecordWait wait = m_link.AttendreEnregistrementsV1(count, [this, count] {
        setProgress(Percent(qMin(m_state.RecordsReceived, count), count));
    });
    switch (wait) {
    case RecordWait::Complete:
        return DownloadEnd::Complete;
    case RecordWait::LinkLost:
        return DownloadEnd::LinkLost;
    case RecordWait::Silent:
    case RecordWait::Overflow:
        break;
    }
    return DownloadEnd::Silent;
}

DownloadEnd ReadOut::downloadV2(int count)
{
    m_state.RecordsReceived = 0;
    m_state.ResponseBuffer.clear();
    // "SN" restarts the monitor's record pointer; its answer is read with the first record.
    m_link.EcrireCommandeV2(QStringLiteral("SN"));
    m_link.Pause(kPauseMs);
    while (m_state.RecordsReceived < count) {
        m_link.EcrireCommandeV2(QStringLiteral("RM"));
        m_link.Pause(kPauseMs);
        QString answer = m_link.HID_readResponse(kRecordReadBytes);
        // The monitor's prompt: ">" before a CR, and any other ">".
        answer.remove(QStringLiteral(">\r"));
        answer.remove(QLatin1Char('>'));
        if (m_link.linkFailed()) {
            m_state.ResponseBuffer.append(answer.toLatin1());
            return DownloadEnd::LinkLost;
        }
        // A monitor with no record left answers with its prompt alone: the records announced
        // but not sent are missing.
        if (answer.trimmed().isEmpty())
            return DownloadEnd::Silent;
        m_state.ResponseBuffer.append(answer.toLatin1());
        ++m_state.RecordsReceived;
        const int percent = Percent(m_state.RecordsReceived, count);
        setProgress(percent);
        m_prompt.status(QCoreApplication::translate("ReadOut", "Lecture des mesures...") + QLatin1Char(' ') + QString::number(percent)
                        + QLatin1Char('%'));
        QCoreApplication::processEvents();
    }
    return DownloadEnd::Complete;
}

// One record per line; lines end with CR (LFs removed). A complete first-generation stream is
// followed by the monitor's prompt: the text after the count-th CR is not a record. On a
// shortened download the text after the last CR is a record cut short and is dropped too.
void ReadOut::splitRecords(int generation, DownloadEnd end, int count)
{
    QByteArray &buffer = m_state.ResponseBuffer;
    buffer.replace("\n", "");
    qsizetype cut = buffer.size();
    if (end != DownloadEnd::Complete) {
        cut = buffer.lastIndexOf('\r') + 1;
    } else if (generation == 1) {
        qsizetype pos = -1;
        for (int n = 0; n < count; ++n) {
            const qsizetype next = buffer.indexOf('\r', pos + 1);
            if (next < 0)
                break;
            pos = next;
        }
        cut = pos + 1;
    }
    m_state.MeasurementTable.clear();
    SplitText(DecodeWindows1252(QByteArrayView(buffer).first(cut)), m_state.MeasurementTable, QChar(u'\r'));
}

bool ReadOut::chooseFinalName(QString &finalName)
{
    // The dialog asked about the chosen name; the name with the serial number may exist too.
    if (!QFileInfo::exists(finalName))
        return true;
    const int answer = m_prompt.message(
        QCoreApplication::translate("ReadOut", "Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?").arg(finalName),
        MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel);
    if (answer == mrYes)
        return true;

    FileRequest request;
    request.fileName = finalName;
    request.filter = MeasurementFileFilter();
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    const QString other = m_prompt.chooseSaveFile(request);
    if (other.isEmpty()) {
        m_prompt.message(QCoreApplication::translate("ReadOut", "Les mesures lues n'ont pas été enregistrées."), MsgKind::Warning, MsgButton::Ok);
        return false;
    }
    finalName = other;
    return true;
}

void ReadOut::buildSaveAndShow(int generation, const QString &finalName)
{
    const QString separator = SeparatorForFileName(finalName);
    const TableLayout layout = generation == 2 ? TableLayout::Layout3 : LayoutForVersion(m_state.FirmwareVersion);
    const QStringList raw = m_state.MeasurementTable;
    try {
        BuildMeasurementTable(m_state, layout, separator);
    } catch (const RecordConversionError &e) {
        const QString rawName = RawDownloadFileName(finalName);
        WriteMeasurementFile(rawName, raw);
        throw VroError(e.message() + QLatin1Char('\n')
                       + QCoreApplication::translate("ReadOut", "Les mesures lues sont gardées sans conversion dans le fichier %1.").arg(rawName));
    }
    SaveMeasurementTable(m_state, finalName);
    if (layout == TableLayout::Layout3)
        ChargerFichierV2(m_state, finalName, m_charts);
    else
        ChargerFichier(m_state, finalName, m_charts);
}

} // namespace
