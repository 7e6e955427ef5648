#include "ChartWindowBase.h"

#include "Regional.h"
#include "VroError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <qcustomplot.h>

#include "ChartPrint.h"
#include "MeasurementReport.h"
#include "ReportPdf.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>
#include <limits>

const std::array<QColor, 3> kPanelColours = {QColor(0, 206, 0), QColor(255, 119, 119),
                                             QColor(0, 128, 255)};

namespace {

constexpr double kEpochDays = 25569; // 1 January 1970 in days since 30 December 1899
constexpr int kStripHeight = 34;
constexpr size_t kAntialiasedPoints = 5000;
const QColor kStripColour(158, 213, 228);
const QColor kSilver(192, 192, 192);

QFont calibri(int pixels)
{
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(pixels);
    return f;
}

// Header strip of a panel: a gradient from light blue to white.
class GradientStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, kStripColour);
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};

// Value-axis labels "# ### ##0.###" under the regional decimal separator. With a divisor (Bq/m³
// per unit shown) the steps are round and the labels in the unit shown; the values stay as read.
class ValueTicker : public QCPAxisTicker {
public:
    double divisor = 1;

protected:
    double getTickStep(const QCPRange &range) override
    {
        if (divisor == 1)
            return QCPAxisTicker::getTickStep(range);
        return QCPAxisTicker::getTickStep(QCPRange(range.lower / divisor, range.upper / divisor))
               * divisor;
    }
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        return ValueAxisLabel(tick / divisor);
    }
};

// The chart windows of the program, which show the same radon settings.
QList<ChartWindowBase *> &chartWindows()
{
    static QList<ChartWindowBase *> windows;
    return windows;
}

QIcon reportIcon()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(15, 2), QPointF(19, 6), QPointF(19, 22),
                             QPointF(5, 22)}));
    p.setPen(QPen(QColor(0, 160, 0), 1.5));
    p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(10, 12), QPointF(13, 15), QPointF(17, 9)}));
    p.setPen(QPen(QColor(200, 30, 30), 1, Qt::DashLine));
    p.drawLine(QPointF(7, 11), QPointF(17, 11));
    return QIcon(pm);
}

QString chooseReportFile(QWidget &parent, const QString &proposed)
{
    QString file = QFileDialog::getSaveFileName(
        &parent, QCoreApplication::translate("ChartWindowBase", "Enregistrer le rapport"), proposed,
        QCoreApplication::translate("ChartWindowBase", "Rapport PDF (*.pdf)"));
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    return file;
}

// Time-axis labels "dd/MM hh:nn".
class TimeTicker : public QCPAxisTickerDateTime {
public:
    TimeTicker()
    {
        setDateTimeFormat(QStringLiteral("dd/MM hh:mm"));
        setDateTimeSpec(Qt::UTC);
    }
};

QIcon printerIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 10);
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(3, 12, 26, 12, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(8, 20, 16, 9);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(11, 23, 21, 23);
    p.drawLine(11, 26, 19, 26);
    return QIcon(pm);
}

void setupChart(QCustomPlot *chart)
{
    chart->legend->setVisible(false);
    chart->setBackground(Qt::white);
    chart->axisRect()->setBackground(Qt::NoBrush);
    chart->setInteractions(QCP::Interactions());
    chart->setNoAntialiasingOnDrag(true);
    // Wide pens on long polylines: one fast polyline instead of stroked joins.
    chart->setPlottingHint(QCP::phFastPolylines, true);
    for (QCPAxis *axis : {chart->xAxis, chart->yAxis}) {
        axis->setBasePen(QPen(kSilver, 1));
        axis->setTickPen(QPen(kSilver, 1));
        axis->setSubTickPen(QPen(kSilver, 1));
        axis->grid()->setPen(QPen(QColor(215, 215, 215), 1, Qt::SolidLine));
        axis->grid()->setSubGridVisible(true);
        axis->grid()->setSubGridPen(QPen(QColor(235, 235, 235), 1, Qt::SolidLine));
        axis->setTickLabelFont(calibri(11));
    }
    chart->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TimeTicker));
    chart->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new ValueTicker));
    // The value labels start right of the zoom buttons.
    chart->yAxis->setPadding(28);
    chart->setSelectionRectMode(QCP::srmCustom);
    chart->selectionRect()->setPen(QPen(Qt::black));
    chart->selectionRect()->setBrush(Qt::NoBrush);
}

QCPGraph *addLineSeries(QCustomPlot *chart, const QColor &colour, const QString &name)
{
    QCPGraph *graph = chart->addGraph();
    graph->setObjectName(name);
    graph->setPen(QPen(colour, 2));
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    graph->setAdaptiveSampling(true);
    return graph;
}

void setCurve(QCPGraph *graph, const std::vector<double> &days, const std::vector<double> &values)
{
    QVector<QCPGraphData> data;
    data.reserve(qsizetype(days.size()));
    for (size_t i = 0; i < days.size(); ++i)
        data.append(QCPGraphData(DaysToChartKey(days[i]), values[i]));
    graph->data()->set(data, true);
}

} // namespace

double DaysToChartKey(double days) { return (days - kEpochDays) * 86400.0; }
double ChartKeyToDays(double key) { return key / 86400.0 + kEpochDays; }

ChartWindowBase::ChartWindowBase(QWidget *parent, int comboWidth, int zoomButtonX,
                                 const char *stripName, const char *stripLabelName,
                                 const char *stripChartNames[2])
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Graphiques"));
    // The outer minimum of 720 x 576 less a usual frame (8-pixel borders, 30-pixel title bar).
    setMinimumSize(704, 538);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(calibri(11));

    ButtonImprimer = new QPushButton(this);
    ButtonImprimer->setObjectName("ButtonImprimer");
    ButtonImprimer->setGeometry(8, 8, 64, 40);
    ButtonImprimer->setIcon(printerIcon());
    ButtonImprimer->setIconSize(QSize(32, 32));
    ButtonImprimer->setStyleSheet(
        "QPushButton { background: rgb(248,248,248); border: 1px solid white; }"
        "QPushButton:pressed, QPushButton:disabled { background: rgb(244,244,244); }");
    ButtonImprimer->setToolTip(tr("Imprimer"));

    Label1 = new QLabel(tr("Plage de temps"), this);
    Label1->setObjectName("Label1");
    Label1->setFont(calibri(17));
    Label1->setGeometry(90, 14, 122, 22);

    ComboBoxAcquisitions = new QComboBox(this);
    ComboBoxAcquisitions->setObjectName("ComboBoxAcquisitions");
    ComboBoxAcquisitions->setEditable(false);
    ComboBoxAcquisitions->setFont(calibri(16));
    ComboBoxAcquisitions->setGeometry(216, 12, comboWidth, 26);

    CheckBoxSmooth = new QCheckBox(tr("Lisser les courbes"), this);
    CheckBoxSmooth->setObjectName("CheckBoxSmooth");
    CheckBoxFilter = new QCheckBox(tr("Filtrer les parasites"), this);
    CheckBoxFilter->setObjectName("CheckBoxFilter");

    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        QWidget *w = new QWidget(this);
        w->setObjectName(QStringLiteral("Window%1").arg(n));
        w->setAutoFillBackground(true);
        w->setPalette(pal);
        w->installEventFilter(this);
        Window[i] = w;

        m_strip[i] = new GradientStrip(w);

        LabelAvg[i] = new QLabel(m_strip[i]);
        LabelAvg[i]->setObjectName(QStringLiteral("LabelAvg%1").arg(n));
        LabelAvg[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelAvg[i]->setFont(calibri(16));

        AvgW[i] = new QLineEdit(m_strip[i]);
        AvgW[i]->setObjectName(QStringLiteral("AvgW%1").arg(n));
        AvgW[i]->setReadOnly(true);
        AvgW[i]->setAlignment(Qt::AlignRight);
        AvgW[i]->setFont(calibri(16));

        QCustomPlot *chart = new QCustomPlot(w);
        chart->setObjectName(QStringLiteral("Chart%1").arg(n));
        setupChart(chart);
        Chart[i] = chart;
        SeriesWindow[i] = addLineSeries(chart, kPanelColours[i], QStringLiteral("SeriesWindow%1").arg(n));
        SeriesWindowSmooth[i] =
            addLineSeries(chart, kPanelColours[i], QStringLiteral("SeriesWindow%1Smooth").arg(n));
        connect(chart->selectionRect(), &QCPSelectionRect::accepted, this,
                [this, n](const QRect &rect, QMouseEvent *) { rectDragged(n, rect); });

        ButtonZoomPlusW[i] = new QPushButton(QStringLiteral("+"), chart);
        ButtonZoomPlusW[i]->setObjectName(QStringLiteral("ButtonZoomPlusW%1").arg(n));
        ButtonZoomPlusW[i]->setGeometry(zoomButtonX, 7, 18, 35);
        ButtonZoomPlusW[i]->setProperty("tag", n);
        ButtonZoomMoinsW[i] = new QPushButton(QStringLiteral("-"), chart);
        ButtonZoomMoinsW[i]->setObjectName(QStringLiteral("ButtonZoomMoinsW%1").arg(n));
        ButtonZoomMoinsW[i]->setGeometry(zoomButtonX, 47, 18, 36);
        ButtonZoomMoinsW[i]->setProperty("tag", n);
    }

    StripWindow = new QWidget(this);
    StripWindow->setObjectName(stripName);
    StripWindow->setFixedHeight(63);
    auto *stripLabel = new QLabel(tr("Titre 4"), StripWindow);
    stripLabel->setObjectName(stripLabelName);
    stripLabel->setGeometry(8, 2, 200, 16);
    const QString stripTexts[2] = {tr("Alarme #1"), tr("Chocs")};
    for (int k = 0; k < 2; ++k) {
        auto *label = new QLabel(stripTexts[k], StripWindow);
        label->setGeometry(8, 20 + 20 * k, 70, 15);
        QCustomPlot *c = new QCustomPlot(StripWindow);
        c->setObjectName(stripChartNames[k]);
        c->setGeometry(80, 20 + 20 * k, 600, 15);
        c->setInteractions(QCP::Interactions());
        c->xAxis->setTickLabels(false);
        c->yAxis->setTickLabels(false);
        c->yAxis->setRange(0, 1);
        QCPGraph *g = c->addGraph();
        g->setObjectName(QStringLiteral("SeriesWindow%1").arg(QString::fromLatin1(stripChartNames[k]).mid(5)));
        g->setLineStyle(QCPGraph::lsStepLeft);
        g->setPen(QPen(kSilver));
        g->setBrush(kSilver);
        StripChart[k] = c;
    }
    StripWindow->hide();

    connect(CheckBoxSmooth, &QCheckBox::toggled, this, [this] { CheckBoxSmoothChange(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, [this] { ButtonImprimerClick(); });
    printAction = [](QWidget &w) { ::ButtonImprimerClick(w); };

    ButtonRapport = new QToolButton(this);
    ButtonRapport->setObjectName("ButtonRapport");
    ButtonRapport->setText(tr("Rapport"));
    ButtonRapport->setToolTip(tr("Enregistrer le rapport de mesure (PDF)"));
    ButtonRapport->setIcon(reportIcon());
    ButtonRapport->setIconSize(QSize(24, 24));
    ButtonRapport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ButtonRapport->setPopupMode(QToolButton::MenuButtonPopup);
    ButtonRapport->setFont(calibri(14));
    auto *menu = new QMenu(ButtonRapport);
    menu->setObjectName("MenuRapport");
    menu->addSection(tr("Unité du radon"));
    m_unitBq = menu->addAction(RadonUnitSymbol(RadonUnit::Becquerel));
    m_unitPci = menu->addAction(RadonUnitSymbol(RadonUnit::PicoCurie));
    auto *units = new QActionGroup(menu);
    for (QAction *a : {m_unitBq, m_unitPci}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    menu->addSeparator();
    QAction *reference = menu->addAction(tr("Niveau de référence..."));
    m_referenceLine = menu->addAction(tr("Afficher le niveau de référence"));
    m_referenceLine->setCheckable(true);
    ButtonRapport->setMenu(menu);
    connect(ButtonRapport, &QToolButton::clicked, this, [this] { ButtonRapportClick(); });
    connect(m_unitBq, &QAction::triggered, this, [this] {
        RadonSettings s = m_radon;
        s.unit = RadonUnit::Becquerel;
        setRadonSettings(s);
    });
    connect(m_unitPci, &QAction::triggered, this, [this] {
        RadonSettings s = m_radon;
        s.unit = RadonUnit::PicoCurie;
        setRadonSettings(s);
    });
    connect(reference, &QAction::triggered, this, [this] { chooseReferenceLevel(); });
    connect(m_referenceLine, &QAction::triggered, this, [this](bool shown) {
        RadonSettings s = m_radon;
        s.referenceLineShown = shown;
        setRadonSettings(s);
    });
    reportFileChooser = chooseReportFile;

    chartWindows().append(this);
    m_radon = ReadRadonSettings();
    m_unitBq->setChecked(m_radon.unit == RadonUnit::Becquerel);
    m_unitPci->setChecked(m_radon.unit == RadonUnit::PicoCurie);
    m_referenceLine->setChecked(m_radon.referenceLineShown);
}

ChartWindowBase::~ChartWindowBase()
{
    chartWindows().removeAll(this);
}

QString ChartWindowBase::radonSuffix(const QString &bqSuffix) const
{
    return m_radon.unit == RadonUnit::Becquerel ? bqSuffix : RadonUnitSuffix(m_radon.unit);
}

void ChartWindowBase::setRadonSettings(const RadonSettings &settings)
{
    WriteRadonSettings(settings);
    for (ChartWindowBase *w : chartWindows())
        w->applyRadonSettings(settings);
}

void ChartWindowBase::applyRadonSettings(const RadonSettings &settings)
{
    const bool unitChanged = settings.unit != m_radon.unit;
    m_radon = settings;
    m_unitBq->setChecked(settings.unit == RadonUnit::Becquerel);
    m_unitPci->setChecked(settings.unit == RadonUnit::PicoCurie);
    m_referenceLine->setChecked(settings.referenceLineShown);
    if (unitChanged) {
        radonUnitChanged();
        for (int n = 1; n <= 3; ++n)
            showRadonUnit(n);
    }
    emit radonSettingsChanged();
}

void ChartWindowBase::showRadonUnit(int n)
{
    const int i = n - 1;
    const bool radon = panelShowsRadon(n);
    if (auto ticker = qSharedPointerDynamicCast<ValueTicker>(Chart[i]->yAxis->ticker()))
        ticker->divisor = radon ? RadonToBq(1, m_radon.unit) : 1;
    const PanelSeries &p = m_panels[i];
    if (radon && !p.y.empty())
        AvgW[i]->setText(FormatRadon(p.mean, m_radon.unit));
    Chart[i]->replot(QCustomPlot::rpQueuedReplot);
}

void ChartWindowBase::chooseReferenceLevel()
{
    const RadonUnit unit = m_radon.unit;
    bool ok = false;
    const double value = QInputDialog::getDouble(
        this, tr("Niveau de référence"),
        tr("Niveau de référence du radon (%1) :").arg(RadonUnitSymbol(unit)),
        RadonFromBq(m_radon.referenceBq, unit), unit == RadonUnit::PicoCurie ? 0.1 : 1, 1000000,
        RadonDecimals(unit), &ok);
    if (!ok || !(value > 0))
        return;
    RadonSettings s = m_radon;
    s.referenceBq = RadonToBq(value, unit);
    setRadonSettings(s);
}

void ChartWindowBase::ButtonRapportClick()
{
    if (m_columns.lineCount() < 2)
        return;
    const QString source = windowTitle();
    const QFileInfo info(source);
    const QString proposed =
        info.dir().filePath(info.completeBaseName() + QChar('_') + tr("rapport") + QStringLiteral(".pdf"));
    const QString target = reportFileChooser ? reportFileChooser(*this, proposed) : QString();
    if (target.isEmpty())
        return;
    // A zoomed time axis: the range shown.
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (!m_timeAuto[0])
        std::tie(from, to) = timeAxisDays(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const ReportData data =
            BuildReportData(m_columns.table(), source, selectedAcquisition(),
                            CheckBoxFilter->isChecked(), m_radon, QDateTime::currentDateTime(), from, to);
        WriteReportPdf(data, target);
        QApplication::restoreOverrideCursor();
    } catch (const VroError &e) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ChartWindowBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void ChartWindowBase::FormResize()
{
    const int outer = frameGeometry().height();
    const int h = (outer - kTopMargin - kBottomMargin - kFrameMargin) / 3;
    for (int i = 0; i < 3; ++i)
        Window[i]->setGeometry(0, kTopMargin + i * h, width(), h);
    CheckBoxSmooth->setGeometry(width() - 170, 6, 165, 20);
    CheckBoxFilter->setGeometry(width() - 170, 28, 165, 20);
    StripWindow->setGeometry(0, height() - 63, width(), 63);
    ButtonRapport->setGeometry(8, height() - 46, 118, 36);
}

bool ChartWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (int i = 0; i < 3; ++i)
            if (watched == Window[i])
                layoutPanel(i + 1);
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
    Chart[i]->setGeometry(0, kStripHeight, w, std::max(0, h - kStripHeight));
}

void ChartWindowBase::rectDragged(int n, const QRect &rect)
{
    // The rectangle runs from where the drag started to where it ended.
    const int from = rect.left();
    const int to = rect.right();
    if (std::abs(to - from) < 3)
        return;
    if (to < from) {
        ChartUndoZoom();
        return;
    }
    QCPAxis *x = Chart[n - 1]->xAxis;
    ChartZoom(n, x->pixelToCoord(from), x->pixelToCoord(to));
}

void ChartWindowBase::ChartZoom(int, double lower, double upper)
{
    for (int i = 0; i < 3; ++i) {
        m_timeAuto[i] = false;
        Chart[i]->xAxis->setRange(lower, upper);
        Chart[i]->replot(QCustomPlot::rpQueuedReplot);
    }
}

void ChartWindowBase::ChartUndoZoom()
{
    for (int n = 1; n <= 3; ++n)
        setTimeAxisAutomatic(n);
}

void ChartWindowBase::setTimeAxisAutomatic(int n)
{
    const int i = n - 1;
    m_timeAuto[i] = true;
    const PanelSeries &p = m_panels[i];
    if (!p.x.empty())
        Chart[i]->xAxis->setRange(DaysToChartKey(p.x.front()), DaysToChartKey(p.x.back()));
    Chart[i]->replot(QCustomPlot::rpQueuedReplot);
}

std::pair<double, double> ChartWindowBase::timeAxisDays(int n) const
{
    const QCPRange r = Chart[n - 1]->xAxis->range();
    return {ChartKeyToDays(r.lower), ChartKeyToDays(r.upper)};
}

void ChartWindowBase::CheckBoxSmoothChange()
{
    const bool smooth = CheckBoxSmooth->isChecked();
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->setVisible(!smooth);
        SeriesWindowSmooth[i]->setVisible(smooth);
        // The hidden curve gives its points back (the window keeps the values and rebuilds it
        // when shown): on long acquisitions the curves' points are most of the window's memory.
        QCPGraph *hidden = smooth ? SeriesWindow[i] : SeriesWindowSmooth[i];
        if (!hidden->data()->isEmpty()) {
            hidden->data()->clear();
            (smooth ? m_measuredDirty[i] : m_smoothDirty[i]) = true;
        }
        syncCurves(i + 1);
        Chart[i]->replot(QCustomPlot::rpQueuedReplot);
    }
}

void ChartWindowBase::ButtonImprimerClick()
{
    try {
        if (printAction)
            printAction(*this);
    } catch (const VroError &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    } catch (const std::exception &e) {
        QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

void ChartWindowBase::setTable(TableColumns columns, const QList<int> &starts,
                               const QStringList &entries)
{
    m_columns = std::move(columns);
    m_starts = starts;
    ComboBoxAcquisitions->clear();
    ComboBoxAcquisitions->addItems(entries);
}

void ChartWindowBase::applyPanel(int n, PanelSeries series)
{
    const int i = n - 1;
    m_panels[i] = std::move(series);
    const PanelSeries &p = m_panels[i];
    SeriesWindow[i]->data()->clear();
    m_measuredDirty[i] = true;
    syncCurves(n);
    // Long curves are drawn without antialiasing, which costs most of a repaint there.
    Chart[i]->setNotAntialiasedElement(QCP::aePlottables, p.x.size() > kAntialiasedPoints);
    AvgW[i]->setText(p.average);
    showRadonUnit(n);
    setValueAxis(n, p.axis);
    if (m_timeAuto[i])
        setTimeAxisAutomatic(n);
}

void ChartWindowBase::setValueAxis(int n, ValueAxis axis)
{
    const int i = n - 1;
    m_valueAxis[i] = axis;
    // A flat or inverted range (all values 0, say) is shown one unit high.
    double lower = axis.min, upper = axis.max;
    if (!(upper > lower)) {
        lower = std::min(axis.min, axis.max);
        upper = lower + 1;
    }
    Chart[i]->yAxis->setRange(lower, upper);
    Chart[i]->replot(QCustomPlot::rpQueuedReplot);
}

void ChartWindowBase::smoothAll()
{
    for (int i = 0; i < 3; ++i) {
        SeriesWindowSmooth[i]->data()->clear();
        m_smoothed[i] = Lissage(m_panels[i].y);
        m_smoothDirty[i] = true;
        syncCurves(i + 1);
        Chart[i]->replot(QCustomPlot::rpQueuedReplot);
    }
}

void ChartWindowBase::clearAllSeries()
{
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->data()->clear();
        SeriesWindowSmooth[i]->data()->clear();
        m_panels[i] = PanelSeries{};
        m_smoothed[i].clear();
        m_measuredDirty[i] = m_smoothDirty[i] = false;
        Chart[i]->replot(QCustomPlot::rpQueuedReplot);
    }
}

void ChartWindowBase::syncCurves(int n)
{
    const int i = n - 1;
    if (m_measuredDirty[i] && SeriesWindow[i]->visible()) {
        setCurve(SeriesWindow[i], m_panels[i].x, m_panels[i].y);
        m_measuredDirty[i] = false;
    }
    if (m_smoothDirty[i] && SeriesWindowSmooth[i]->visible()) {
        setCurve(SeriesWindowSmooth[i], m_panels[i].x, m_smoothed[i]);
        m_smoothDirty[i] = false;
    }
}

int ChartWindowBase::selectedAcquisition() const
{
    return std::max(0, ComboBoxAcquisitions->currentIndex());
}

void ChartWindowBase::replotAll()
{
    for (QCustomPlot *c : Chart)
        c->replot(QCustomPlot::rpQueuedReplot);
}
