#include "ChartWindowBase.h"

#include "ChartWidgets.h"
#include "MeasurementRecordDialog.h"
#include "ReadOutMark.h"
#include "RecordTexts.h"
#include "Regional.h"

#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <qcustomplot.h>

namespace {

const QColor kExclusionColour(255, 140, 0, 45);
const QColor kNoteColour(40, 60, 160);
// A note's marker answers the pointer this many pixels either side, in the band of this height
// at the top of the plot where the markers stand.
constexpr int kMarkerReach = 6;
constexpr int kMarkerBand = 20;

double ChartKeyOf(const QDateTime &moment) { return DaysToChartKey(DateTimeToDays(moment)); }

// A moment of the charts (days) on the file's clock, to the minute.
QDateTime FileClockMoment(double days)
{
    const QDateTime t = DaysToDateTime(days);
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), Qt::LocalTime);
}

} // namespace

void ChartWindowBase::setupRecordButton()
{
    ButtonMesure = new QPushButton(tr("&Mesure…"), this);
    ButtonMesure->setObjectName("ButtonMesure");
    ButtonMesure->setToolTip(tr("Fiche de mesure : client, site, opérateur, conditions, notes et périodes exclues"));
    ButtonMesure->setFont(CalibriFont(14));
    connect(ButtonMesure, &QPushButton::clicked, this, [this] { ButtonMesureClick(); });
    for (int i = 0; i < 3; ++i) {
        QCustomPlot *chart = Chart[i];
        connect(chart, &QCustomPlot::mouseMove, this, [this, chart, n = i + 1](QMouseEvent *event) {
            const QPoint at = event->position().toPoint();
            const QRect plot = chart->axisRect()->rect();
            const QString text = at.y() >= plot.top() && at.y() < plot.top() + kMarkerBand
                                     ? recordTextAt(n, at.x())
                                     : QString();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(event->globalPosition().toPoint(), text, chart);
        });
    }
}

void ChartWindowBase::readRecord()
{
    const RecordRead read = ReadMeasurementRecord(m_shownFile);
    m_record = read.record;
    drawRecordMarks();
}

void ChartWindowBase::drawRecordMarks()
{
    for (int i = 0; i < 3; ++i) {
        QCustomPlot *chart = Chart[i];
        for (QCPAbstractItem *item : m_recordSpans[i] + m_recordMarkers[i])
            chart->removeItem(item);
        m_recordSpans[i].clear();
        m_recordMarkers[i].clear();
        // Spans under the curves.
        for (const RecordExclusion &e : m_record.activeExclusions()) {
            auto *span = new QCPItemRect(chart);
            span->setLayer(QStringLiteral("grid"));
            span->setSelectable(false);
            span->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
            span->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
            span->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
            span->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
            span->topLeft->setCoords(ChartKeyOf(e.from), 0);
            span->bottomRight->setCoords(ChartKeyOf(e.to), 1);
            span->setPen(Qt::NoPen);
            span->setBrush(kExclusionColour);
            m_recordSpans[i].append(span);
        }
        for (const RecordNote &note : std::as_const(m_record.notes)) {
            auto *marker = new QCPItemText(chart);
            marker->setSelectable(false);
            marker->position->setTypeX(QCPItemPosition::ptPlotCoords);
            marker->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
            marker->position->setCoords(ChartKeyOf(note.when), 0);
            marker->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
            marker->setText(QStringLiteral("▼"));
            marker->setFont(CalibriFont(12));
            marker->setColor(kNoteColour);
            marker->setPadding(QMargins(0, 1, 0, 0));
            m_recordMarkers[i].append(marker);
        }
        QueueReplot(chart);
    }
}

int ChartWindowBase::recordSpanCount(int n) const { return int(m_recordSpans[n - 1].size()); }
int ChartWindowBase::recordMarkerCount(int n) const { return int(m_recordMarkers[n - 1].size()); }

QString ChartWindowBase::recordTextAt(int n, int pixelX) const
{
    const QCPAxis *x = Chart[n - 1]->xAxis;
    const double key = x->pixelToCoord(pixelX);
    QStringList lines;
    for (const RecordNote &note : m_record.notes)
        if (std::abs(x->coordToPixel(ChartKeyOf(note.when)) - pixelX) <= kMarkerReach)
            lines << RecordMomentText(note.when) + QStringLiteral("  ") + note.text;
    for (const RecordExclusion &e : m_record.activeExclusions())
        if (key >= ChartKeyOf(e.from) && key <= ChartKeyOf(e.to))
            lines << tr("Période exclue du %1 au %2 : %3").arg(RecordMomentText(e.from), RecordMomentText(e.to), e.reason);
    return lines.join(QLatin1Char('\n'));
}

void ChartWindowBase::ButtonMesureClick()
{
    if (m_shownFile.isEmpty())
        return;
    // Read again: a change made meanwhile (vro-cli record) is kept.
    const RecordRead read = ReadMeasurementRecord(m_shownFile);
    if (read.outcome == RecordRead::Unreadable) {
        reportError(tr("La fiche de mesure %1 ne se lit pas : %2\nElle n'est pas modifiée.")
                        .arg(QDir::toNativeSeparators(MeasurementRecordPath(m_shownFile)), read.error));
        return;
    }
    m_record = read.record;
    const QString serial = m_record.monitor.serialNumber.isEmpty() ? m_dataset->readOutMark().serialNumber
                                                                   : m_record.monitor.serialNumber;
    const auto [from, to] = timeAxisDays(1);
    MeasurementRecordDialog dialog(m_record, m_shownFile, serial, FileClockMoment(from), FileClockMoment(to), this);
    if (recordDialogRunner)
        recordDialogRunner(dialog);
    else
        dialog.exec();
    m_record = dialog.record();
    drawRecordMarks();
}
