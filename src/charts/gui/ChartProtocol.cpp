#include "ChartWindowBase.h"

#include "ChartWidgets.h"
#include "Regional.h"

#include <QComboBox>
#include <QMouseEvent>
#include <qcustomplot.h>

namespace {

// The pointer finds a mark this many pixels beside it: a mark of one hour in a week's chart is
// a line of a pixel or two.
constexpr int kMarkReachPixels = 4;

const QColor kStepColour(230, 120, 0);  // a step with a radon drop: orange
const QColor kHoleColour(110, 110, 110); // a hole: grey

} // namespace

void ChartWindowBase::setupProtocolChoice()
{
    ComboBoxProtocole = new QComboBox(this);
    ComboBoxProtocole->setObjectName("ComboBoxProtocole");
    ComboBoxProtocole->setToolTip(tr("Protocole du rapport : les heures retenues pour la moyenne"));
    ComboBoxProtocole->setAccessibleName(tr("Protocole du rapport"));
    for (const MeasurementProtocol p : {MeasurementProtocol::None, MeasurementProtocol::Mah,
                                        MeasurementProtocol::French, MeasurementProtocol::HealthCanada})
        ComboBoxProtocole->addItem(ProtocolTitle(p), ProtocolName(p));
    ComboBoxProtocole->setFont(CalibriFont(14));
    ComboBoxProtocole->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxProtocole->setMinimumContentsLength(12);

    for (int i = 0; i < 3; ++i) {
        connect(Chart[i], &QCustomPlot::mouseMove, this, [this, i](QMouseEvent *event) {
            Chart[i]->setToolTip(interferenceTextAt(i + 1, event->pos().x()));
        });
    }
}

MeasurementProtocol ChartWindowBase::reportProtocol() const
{
    return ProtocolFromName(ComboBoxProtocole->currentData().toString()).value_or(MeasurementProtocol::None);
}

void ChartWindowBase::showInterference(QList<InterferenceFlag> flags)
{
    m_interference = std::move(flags);
    for (int i = 0; i < 3; ++i) {
        for (QCPItemRect *mark : m_interferenceMarks[i])
            Chart[i]->removeItem(mark);
        m_interferenceMarks[i].clear();
        for (const InterferenceFlag &flag : m_interference) {
            const QColor colour = flag.kind == InterferenceFlag::Kind::Hole ? kHoleColour : kStepColour;
            auto *mark = new QCPItemRect(Chart[i]);
            mark->setObjectName(QStringLiteral("InterferenceMark"));
            mark->setSelectable(false);
            mark->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
            mark->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
            mark->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
            mark->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
            mark->topLeft->setCoords(DaysToChartKey(flag.from), 0);
            mark->bottomRight->setCoords(DaysToChartKey(flag.to), 1);
            mark->setPen(QPen(colour, 2));
            QColor fill = colour;
            fill.setAlpha(50);
            mark->setBrush(fill);
            m_interferenceMarks[i].append(mark);
        }
        QueueReplot(Chart[i]);
    }
}

QString ChartWindowBase::interferenceTextAt(int n, int pixelX) const
{
    const QCPAxis *axis = Chart[n - 1]->xAxis;
    for (const InterferenceFlag &flag : m_interference) {
        const double left = axis->coordToPixel(DaysToChartKey(flag.from)) - kMarkReachPixels;
        const double right = axis->coordToPixel(DaysToChartKey(flag.to)) + kMarkReachPixels;
        if (pixelX >= left && pixelX <= right)
            return tr("Perturbation possible du %1 au %2 : %3")
                .arg(DisplayDateTime(flag.from), DisplayDateTime(flag.to), flag.description);
    }
    return QString();
}
