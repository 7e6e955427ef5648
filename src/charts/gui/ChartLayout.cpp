#include "ChartWindowBase.h"

#include "ChartTickers.h"
#include "ChartWidgets.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <qcustomplot.h>

namespace {

// Value labels at least 20 % of their height apart.
constexpr double kValueLabelSeparation = 0.2;

} // namespace

void ChartWindowBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

bool ChartWindowBase::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // The window's frame is known only once the window system has placed it, after the first
    // resize: the layout rule counts the outer height, so it runs again when the frame arrives.
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The settings may have changed while the window was in the background.
        updateReferenceLines();
        break;
    case QEvent::Show:
        fitToScreen();
        // The window manager tells the frame margins a moment after mapping.
        QTimer::singleShot(250, this, [this] {
            if (isVisible() && WindowFrameMargins(this) != m_fittedMargins)
                fitToScreen();
            if (frameGeometry().height() != m_laidOutHeight)
                FormResize();
        });
        [[fallthrough]];
    case QEvent::Move:
        if (isVisible() && WindowFrameMargins(this) != m_fittedMargins)
            fitToScreen();
        [[fallthrough]];
    case QEvent::WindowStateChange:
        if (frameGeometry().height() != m_laidOutHeight)
            FormResize();
        break;
    case QEvent::ScreenChangeInternal:
        fitToScreen();
        break;
    default:
        break;
    }
    return result;
}

void ChartWindowBase::fitToScreen()
{
    const QRect available = AvailableScreenArea(this);
    const QMargins frame = WindowFrameMargins(this);
    m_fittedMargins = frame;
    if (!m_designedSize.isValid())
        m_designedSize = size();
    setMinimumSize(ClientSizeFitting(kMinimumClient, QSize(0, 0), available, frame, 0));
    // A size the user chose is kept as far as it fits; the one fitted before (for other frame
    // margins or another screen) makes way for the designed size again.
    const QSize wanted = size() == m_fittedSize ? m_designedSize : size();
    const QSize client = ClientSizeFitting(wanted, QSize(0, 0), available, frame, 0);
    if (client != size())
        resize(client);
    m_fittedSize = client;
    const QRect outer(pos(), size().grownBy(frame)); // pos(): the frame's top left
    if (!isVisible() || !available.contains(outer))
        CentreOnScreen(this);
}

void ChartWindowBase::FormResize()
{
    const int outer = frameGeometry().height();
    m_laidOutHeight = outer;
    const int h = (outer - kTopMargin - kBottomMargin - kFrameMargin) / 3;
    for (int i = 0; i < 3; ++i)
        Window[i]->setGeometry(0, kTopMargin + i * h, width(), h);
    const int boxWidth = std::max(CheckBoxSmooth->sizeHint().width(),
                                  CheckBoxFilter->sizeHint().width()) + 4;
    const int boxLeft = width() - 5 - boxWidth;
    CheckBoxSmooth->setGeometry(boxLeft, 6, boxWidth, 20);
    CheckBoxFilter->setGeometry(boxLeft, 28, boxWidth, 20);
    // The chooser is anchored left, top and right (175 pixels from the right edge, as designed);
    // an entry longer than that (English dates with AM/PM) takes the room up to the check boxes.
    const QRect combo = ComboBoxAcquisitions->geometry();
    const int anchored = width() - combo.left() - 175;
    const int room = boxLeft - 6 - combo.left();
    ComboBoxAcquisitions->setGeometry(combo.left(), combo.top(),
                                      std::max({120, anchored, std::min(m_chooserNeeded, room)}),
                                      combo.height());
    const int rowTop = kTopMargin + 3 * h + 6;
    const QSize serie = ButtonSerieEntiere->sizeHint();
    const QSize exporter = ButtonExporter->sizeHint();
    const QSize rapport = ButtonRapport->sizeHint();
    ButtonRapport->setGeometry(8, rowTop, rapport.width() + 8, 30);
    int x = 8 + rapport.width() + 8 + 8;
    const int protocolWidth = std::min(ComboBoxProtocole->sizeHint().width(), 230);
    ComboBoxProtocole->setGeometry(x, rowTop, protocolWidth, 30);
    x += protocolWidth + 8;
    ButtonSerieEntiere->setGeometry(x, rowTop, serie.width() + 12, 30);
    x += serie.width() + 12 + 8;
    ButtonExporter->setGeometry(x, rowTop, exporter.width() + 12, 30);
    x += exporter.width() + 12 + 8;
    const int mesure = ButtonMesure->sizeHint().width() + 12;
    ButtonMesure->setGeometry(std::max(x, width() - 8 - mesure), rowTop, mesure, 30);
    StripWindow->setGeometry(0, height() - 63, width(), 63);
}

bool ChartWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (int i = 0; i < 3; ++i)
            if (watched == Window[i])
                layoutPanel(i + 1);
    } else if (event->type() == QEvent::Leave) {
        for (QCustomPlot *chart : Chart)
            if (watched == chart && m_panPanel == 0)
                hideValues();
    }
    return QWidget::eventFilter(watched, event);
}

void ChartWindowBase::layoutPanel(int n)
{
    const int i = n - 1;
    const int w = Window[i]->width();
    const int h = Window[i]->height();
    m_strip[i]->setGeometry(0, 0, w, kStripHeight);
    AvgW[i]->setGeometry(w - 8 - 55, 6, 55, 21);
    LabelAvg[i]->setGeometry(w - 8 - 55 - 8 - 260, 6, 260, 21);
    // The visible figures end left of the average's label, after the title.
    const int avgLeft = LabelAvg[i]->geometry().right() + 1
        - LabelAvg[i]->fontMetrics().horizontalAdvance(LabelAvg[i]->text());
    const int titleRight = std::max(231, 62 + QFontMetrics(CalibriFont(19)).horizontalAdvance(panelTitle(n)) + 16);
    const int room = std::max(0, avgLeft - 20 - titleRight);
    LabelVisible[i]->setGeometry(titleRight, 6, room, 21);
    // Without room for the whole text, the figures alone (the whole text stays in the tooltip).
    const QString full = LabelVisible[i]->toolTip();
    const QString shown = LabelVisible[i]->fontMetrics().horizontalAdvance(full) <= room
        ? full
        : LabelVisible[i]->property("figures").toString();
    if (LabelVisible[i]->text() != shown)
        LabelVisible[i]->setText(shown);
    const int chartHeight = std::max(0, h - kStripHeight);
    // As many value labels as fit with their separation (the time axis and the top margin take
    // about 45 pixels). Set before the chart takes its size: the resize replots it at once.
    const int labelHeight = QFontMetrics(Chart[i]->yAxis->tickLabelFont()).height();
    const int plotHeight = chartHeight - 45;
    if (auto *ticker = dynamic_cast<ValueTicker *>(Chart[i]->yAxis->ticker().data()))
        ticker->setMaximumLabels(int(plotHeight / (labelHeight * (1 + kValueLabelSeparation))) + 1);
    Chart[i]->setGeometry(0, kStripHeight, w, chartHeight);
}

void ChartWindowBase::alignMargins(int n)
{
    // The margin group spans three plots: one that laid itself out with other margins than the
    // others is drawn again (this settles after one round).
    const QMargins m = Chart[n - 1]->axisRect()->margins();
    for (int i = 0; i < 3; ++i) {
        const QMargins other = Chart[i]->axisRect()->margins();
        if (i != n - 1 && (other.left() != m.left() || other.right() != m.right()))
            QueueReplot(Chart[i]);
    }
}
