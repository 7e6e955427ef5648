#include "ChartWindowBase.h"

#include "ChartWidgets.h"
#include "SpanMarks.h"
#include "Regional.h"

#include <QComboBox>
#include <algorithm>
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
    m_longestInterference = 0;
    for (const InterferenceFlag &flag : m_interference)
        m_longestInterference = std::max(m_longestInterference, flag.to - flag.from);
    std::vector<SpanMarks::Span> spans;
    spans.reserve(size_t(m_interference.size()));
    for (const InterferenceFlag &flag : m_interference)
        spans.push_back({DaysToChartKey(flag.from), DaysToChartKey(flag.to),
                         flag.kind == InterferenceFlag::Kind::Hole ? kHoleColour : kStepColour});
    std::stable_sort(spans.begin(), spans.end(),
                     [](const SpanMarks::Span &a, const SpanMarks::Span &b) { return a.from < b.from; });
    for (int i = 0; i < 3; ++i) {
        if (!m_interferenceMarks[i]) {
            m_interferenceMarks[i] = new SpanMarks(Chart[i]);
            m_interferenceMarks[i]->setObjectName(QStringLiteral("InterferenceMarks"));
        }
        m_interferenceMarks[i]->setSpans(spans);
        QueueReplot(Chart[i]);
    }
}

int ChartWindowBase::interferenceMarkCount(int n) const
{
    const SpanMarks *marks = m_interferenceMarks[n - 1];
    return marks ? int(marks->count()) : 0;
}

QString ChartWindowBase::interferenceTextAt(int n, int pixelX) const
{
    const QCPAxis *axis = Chart[n - 1]->xAxis;
    // The flags come in ascending time: those starting before the pointer's reach less the
    // longest flag cannot hold it.
    const double reach = ChartKeyToDays(axis->pixelToCoord(pixelX - kMarkReachPixels)) - m_longestInterference;
    const auto first = std::lower_bound(m_interference.cbegin(), m_interference.cend(), reach,
                                        [](const InterferenceFlag &f, double days) { return f.from < days; });
    for (auto it = first; it != m_interference.cend(); ++it) {
        const InterferenceFlag &flag = *it;
        const double left = axis->coordToPixel(DaysToChartKey(flag.from)) - kMarkReachPixels;
        if (left > pixelX)
            break;
        const double right = axis->coordToPixel(DaysToChartKey(flag.to)) + kMarkReachPixels;
        if (pixelX <= right)
            return tr("Perturbation possible du %1 au %2 : %3")
                .arg(DisplayDateTime(flag.from), DisplayDateTime(flag.to), flag.description);
    }
    return QString();
}
