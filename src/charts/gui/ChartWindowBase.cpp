#include "ChartWindowBase.h"

#include "Acquisitions.h"
#include "AppState.h"
#include "LargeBuffers.h"
#include "MessageDlgCaptions.h"
#include "ProgressBox.h"
#include "RunBeside.h"
#include "ShownText.h"
#include "WindowPlacement.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "VroError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <cmath>
#include <qcustomplot.h>

#include "ChartPrint.h"
#include "MeasurementReport.h"
#include "OutputGuard.h"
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
#include <memory>

const std::array<QColor, 3> kPanelColours = {QColor(0, 206, 0), QColor(255, 119, 119),
                                             QColor(0, 128, 255)};

namespace {

// Asks for a replot of `chart` when control returns to the event loop, unless the chart is
// replotted before (a resize replots at once). QCustomPlot's own queued replot would draw a
// chart that a resize just drew a second time: a window opened on a million points drew each
// of its curves twice.
void QueueReplot(QCustomPlot *chart)
{
    static const char *const kQueued = "vroReplotQueued";
    static const char *const kWatched = "vroReplotWatched";
    if (chart->property(kQueued).toBool())
        return;
    if (!chart->property(kWatched).toBool()) {
        chart->setProperty(kWatched, true);
        QObject::connect(chart, &QCustomPlot::beforeReplot, chart, [chart] { chart->setProperty(kQueued, false); });
    }
    chart->setProperty(kQueued, true);
    QTimer::singleShot(0, chart, [chart] {
        if (chart->property(kQueued).toBool())
            chart->replot();
    });
}

constexpr int kStripHeight = 34;
constexpr size_t kAntialiasedPoints = 5000;
// From this many points a panel's visible figures are read beside another's: below, starting a
// thread costs more than the figures it would take.
constexpr size_t kFiguresBesidePoints = 100000;
// Zoom buttons (left of the value labels), then the value labels' width of 30 pixels and their
// distance to the axis: the left edge of every plot, the same in the three panels.
constexpr int kValueAxisPadding = 28;
constexpr int kValueLabelWidth = 30;
constexpr int kValueLabelGap = 5;
// Value labels at least 20 % of their height apart.
constexpr double kValueLabelSeparation = 0.2;
// The shortest time range the wheel and the pan give: five minutes.
constexpr double kShortestSpanSeconds = 300;
const QColor kStripColour(158, 213, 228);
const QColor kSilver(192, 192, 192);
const QColor kReferenceColour(192, 0, 0);
const char *const kOverlayLayer = "overlay";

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

// Value-axis labels "# ### ##0.###" under the regional decimal separator, on a round step
// (1, 2, 2.5 or 5 times a power of ten, in the unit shown) that keeps them at least 20 % of
// their height apart. With a divisor (Bq/m³ per unit shown) the labels are in the unit shown;
// the values stay as read.
class ValueTicker : public QCPAxisTicker {
public:
    double divisor = 1;
    // How many labels fit on the axis with their separation.
    void setMaximumLabels(int count) { m_maximum = std::max(2, count); }

protected:
    double getTickStep(const QCPRange &range) override
    {
        const double least = range.size() / divisor / double(m_maximum - 1);
        if (!(least > 0))
            return divisor;
        const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
        for (double mantissa : {1.0, 2.0, 2.5, 5.0})
            if (mantissa * magnitude >= least * (1 - 1e-9))
                return mantissa * magnitude * divisor;
        return 10 * magnitude * divisor;
    }
    int getSubTickCount(double tickStep) override
    {
        const double shown = tickStep / divisor;
        const double mantissa = shown / std::pow(10.0, std::floor(std::log10(shown)));
        return std::abs(mantissa - 2) < 0.1 ? 1 : 4;
    }
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        return ValueAxisLabel(tick / divisor);
    }

private:
    int m_maximum = 5;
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

// An export that could not be written, naming the file and the system's reason.
QString cannotWrite(const OutputGuard &output)
{
    QString text = QCoreApplication::translate("ChartWindowBase", "Le fichier « %1 » n'a pas pu être écrit.")
                       .arg(QDir::toNativeSeparators(output.path()));
    if (!output.errorString().isEmpty())
        text += QLatin1Char('\n') + output.errorString();
    return text;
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

// Time-axis labels: "dd/MM hh:nn" as a rule, adapted to the distance between ticks, with the
// year whenever the visible ticks fall in more than one year (TimeTickFormat).
class TimeTicker : public QCPAxisTickerDateTime {
public:
    TimeTicker()
    {
        setDateTimeFormat(QStringLiteral("dd/MM hh:mm"));
        setDateTimeSpec(Qt::UTC);
    }

protected:
    double getTickStep(const QCPRange &range) override
    {
        m_step = QCPAxisTickerDateTime::getTickStep(range);
        return m_step;
    }
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &, QChar,
                                       int) override
    {
        QVector<QString> labels;
        labels.reserve(ticks.size());
        if (ticks.isEmpty())
            return labels;
        const bool severalYears = at(ticks.first()).date().year() != at(ticks.last()).date().year();
        const QString format = TimeTickFormat(m_step, severalYears);
        for (double tick : ticks)
            labels.append(at(tick).toString(format));
        return labels;
    }

private:
    static QDateTime at(double key)
    {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)), Qt::UTC);
    }
    double m_step = 0;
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
    chart->yAxis->setPadding(kValueAxisPadding);
    chart->yAxis->setTickLabelPadding(kValueLabelGap);
    chart->axisRect()->setMinimumMargins(
        QMargins(kValueAxisPadding + kValueLabelWidth + kValueLabelGap, 15, 15, 15));
    chart->setMouseTracking(true);
    chart->setSelectionRectMode(QCP::srmCustom);
    chart->selectionRect()->setPen(QPen(Qt::black));
    chart->selectionRect()->setBrush(Qt::NoBrush);
}

CurvePlottable *addLineSeries(QCustomPlot *chart, const QColor &colour, const QString &name)
{
    auto *curve = new CurvePlottable(chart->xAxis, chart->yAxis);
    curve->setObjectName(name);
    curve->setName(name);
    curve->setPen(QPen(colour, 2));
    return curve;
}

QString figureText(double value, int decimals)
{
    return decimals == 0 ? QString::number(RoundHalfEven(value)) : FormatFixed(value, decimals);
}

} // namespace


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
        SeriesWindowSmooth[i]->setSmoothed(true);
        connect(chart->selectionRect(), &QCPSelectionRect::accepted, this,
                [this, n](const QRect &rect, QMouseEvent *) { rectDragged(n, rect); });
        // One left edge and one right edge for the three plots: one instant, one x.
        if (!m_marginGroup)
            m_marginGroup = new QCPMarginGroup(chart);
        chart->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, m_marginGroup);
        connect(chart, &QCustomPlot::afterLayout, this, [this, n] { alignMargins(n); });
        setupNavigation(n);

        // The values under the pointer and the reference level; the pointer's items are on the
        // buffered overlay layer, redrawn alone as the pointer moves.
        m_cursorLine[i] = new QCPItemStraightLine(chart);
        m_tracer[i] = new QCPItemTracer(chart);
        m_cursorText[i] = new QCPItemText(chart);
        m_overlay[i] = chart->layer(QString::fromLatin1(kOverlayLayer));
        for (QCPAbstractItem *item : {static_cast<QCPAbstractItem *>(m_cursorLine[i]),
                                      static_cast<QCPAbstractItem *>(m_tracer[i]),
                                      static_cast<QCPAbstractItem *>(m_cursorText[i])}) {
            item->setLayer(QString::fromLatin1(kOverlayLayer));
            item->setSelectable(false);
            item->setVisible(false);
        }
        m_cursorLine[i]->setPen(QPen(QColor(80, 80, 80), 1, Qt::DashLine));
        m_tracer[i]->setStyle(QCPItemTracer::tsCircle);
        m_tracer[i]->setSize(8);
        m_tracer[i]->setPen(QPen(kPanelColours[i].darker(150), 2));
        m_tracer[i]->setBrush(Qt::white);
        m_cursorText[i]->position->setType(QCPItemPosition::ptAbsolute);
        m_cursorText[i]->setClipToAxisRect(false);
        m_cursorText[i]->setFont(calibri(13));
        m_cursorText[i]->setPadding(QMargins(4, 1, 4, 1));
        m_cursorText[i]->setPen(QPen(QColor(150, 150, 150)));
        m_cursorText[i]->setBrush(QColor(255, 255, 255, 235));

        m_levelLine[i] = new QCPItemStraightLine(chart);
        m_levelLine[i]->setPen(QPen(kReferenceColour, 1.5, Qt::DashLine));
        m_levelLine[i]->setSelectable(false);
        m_levelLine[i]->setVisible(false);
        m_levelText[i] = new QCPItemText(chart);
        m_levelText[i]->setSelectable(false);
        m_levelText[i]->setVisible(false);
        m_levelText[i]->setColor(kReferenceColour);
        m_levelText[i]->setFont(calibri(12));
        m_levelText[i]->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_levelText[i]->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        m_levelText[i]->position->setTypeY(QCPItemPosition::ptPlotCoords);

        LabelVisible[i] = new QLabel(m_strip[i]);
        LabelVisible[i]->setObjectName(QStringLiteral("LabelVisible%1").arg(n));
        LabelVisible[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelVisible[i]->setFont(calibri(14));
        LabelVisible[i]->setStyleSheet(QStringLiteral("color: rgb(70, 70, 70);"));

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

    ButtonSerieEntiere = new QPushButton(tr("Série entière"), this);
    ButtonSerieEntiere->setObjectName("ButtonSerieEntiere");
    ButtonSerieEntiere->setToolTip(tr("Revenir à la série entière (touche Début)"));
    ButtonSerieEntiere->setFont(calibri(14));
    MenuExporter = new QMenu(this);
    MenuExporter->setObjectName("MenuExporter");
    const QString exportItems[3] = {tr("Image PNG…"), tr("Document PDF…"),
                                    tr("Fichier de mesures CSV…")};
    for (int k = 0; k < 3; ++k)
        connect(MenuExporter->addAction(exportItems[k]), &QAction::triggered, this,
                [this, k] { exportTo(k); });
    ButtonExporter = new QPushButton(tr("Exporter"), this);
    ButtonExporter->setObjectName("ButtonExporter");
    ButtonExporter->setToolTip(tr("Exporter la partie visible des graphiques"));
    ButtonExporter->setFont(calibri(14));
    ButtonExporter->setMenu(MenuExporter);
    auto *home = new QShortcut(QKeySequence(Qt::Key_Home), this);
    home->setObjectName("ShortcutSerieEntiere");
    connect(home, &QShortcut::activated, this, [this] { ButtonSerieEntiereClick(); });
    connect(ButtonSerieEntiere, &QPushButton::clicked, this, [this] { ButtonSerieEntiereClick(); });

    // The visible figures follow the zoom once per burst of wheel steps or pan moves.
    m_figuresTimer = new QTimer(this);
    m_figuresTimer->setSingleShot(true);
    m_figuresTimer->setInterval(0);
    connect(m_figuresTimer, &QTimer::timeout, this, [this] { updateVisibleFigures(); });

    connect(CheckBoxSmooth, &QCheckBox::toggled, this, [this] { CheckBoxSmoothChange(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, [this] { ButtonImprimerClick(); });
    printAction = [](QWidget &w) { PrintChartWindow(w); };
    exportFileChooser = [this](const QString &title, const QString &filter, const QString &proposed) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    radonSettingsSource = [] { return ReadRadonSettings(); };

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
    for (int n = 1; n <= 3; ++n)
        applyReferenceLine(n);
    // The visible figures name radon in the unit shown, and nothing else of these settings; every
    // activation of the window comes here.
    if (unitChanged)
        scheduleVisibleFigures();
    if (m_valuesShown)
        showValuesAt(m_hoverPanel, m_hoverX);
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
    QueueReplot(Chart[i]);
}

void ChartWindowBase::chooseReferenceLevel()
{
    const RadonUnit unit = m_radon.unit;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ReferenceLevelDialog"));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setWindowTitle(tr("Niveau de référence"));
    dialog.setLabelText(tr("Niveau de référence du radon (%1) :").arg(RadonUnitSymbol(unit)));
    dialog.setDoubleDecimals(RadonDecimals(unit));
    dialog.setDoubleRange(unit == RadonUnit::PicoCurie ? 0.1 : 1, 1000000);
    dialog.setDoubleValue(RadonFromBq(m_radon.referenceBq, unit));
    CentreOnScreenWhenShown(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double value = dialog.doubleValue();
    if (!(value > 0))
        return;
    RadonSettings s = m_radon;
    s.referenceBq = RadonToBq(value, unit);
    setRadonSettings(s);
}

void ChartWindowBase::ButtonRapportClick()
{
    if (m_dataset->lineCount() < 2)
        return;
    const QString source = m_dataset->path();
    const QFileInfo info(source);
    const QString proposed =
        info.dir().filePath(info.completeBaseName() + QChar('_') + tr("rapport") + QStringLiteral(".pdf"));
    const QString target = reportFileChooser ? reportFileChooser(*this, proposed) : QString();
    if (target.isEmpty())
        return;
    // The file dialog asked before replacing a file.
    if (const QString refusal = OutputGuard(target).refusalFor({source}, true); !refusal.isEmpty()) {
        reportError(refusal);
        return;
    }
    // A zoomed time axis: the range shown.
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    if (!m_timeAuto[0])
        std::tie(from, to) = timeAxisDays(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const ReportData data =
            BuildReportData(*m_dataset, selectedAcquisition(), CheckBoxFilter->isChecked(), m_radon,
                            QDateTime::currentDateTime(), from, to);
        WriteReportPdf(data, target);
        QApplication::restoreOverrideCursor();
    } catch (const VroError &e) {
        QApplication::restoreOverrideCursor();
        reportError(e.message());
    }
}

void ChartWindowBase::presentFile(const QString &fichier)
{
    setWindowTitle(fichier);
    if (!isVisible())
        CentreOnScreen(this);
    show();
    raise();
}

void ChartWindowBase::reportError(const QString &message)
{
    MessageDlgCaptions(message, MsgKind::Warning, MsgButton::Ok, windowTitle(), {}, this);
}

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
        QTimer::singleShot(100, this, [this] {
            if (frameGeometry().height() != m_laidOutHeight)
                FormResize();
        });
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::WindowStateChange:
        if (frameGeometry().height() != m_laidOutHeight)
            FormResize();
        break;
    default:
        break;
    }
    return result;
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
    ButtonSerieEntiere->setGeometry(x, rowTop, serie.width() + 12, 30);
    x += serie.width() + 12 + 8;
    ButtonExporter->setGeometry(x, rowTop, exporter.width() + 12, 30);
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
    const int titleRight = std::max(231, 62 + QFontMetrics(calibri(19)).horizontalAdvance(panelTitle(n)) + 16);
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

void ChartWindowBase::rectDragged(int n, const QRect &rect)
{
    // The rectangle runs from where the drag started to where it ended.
    const int from = rect.left();
    const int to = rect.right();
    if (std::abs(to - from) < 3)
        return;
    if (to < from) {
        const PanelSeries &p = m_panels[n - 1];
        if (p.x.empty()) {
            ChartUndoZoom();
            return;
        }
        animateTimeZoom(n, DaysToChartKey(p.x.front()), DaysToChartKey(p.x.back()),
                        [this] { ChartUndoZoom(); });
        return;
    }
    QCPAxis *x = Chart[n - 1]->xAxis;
    const double lower = x->pixelToCoord(from);
    const double upper = x->pixelToCoord(to);
    animateTimeZoom(n, lower, upper, [this, n, lower, upper] { ChartZoom(n, lower, upper); });
}

bool ChartWindowBase::zoomAnimating() const { return m_zoomTimer && m_zoomTimer->isActive(); }

void ChartWindowBase::animateTimeZoom(int n, double lower, double upper,
                                      std::function<void()> done)
{
    // The dragged chart moves to its new time range in kZoomSteps steps, the last of which is
    // the zoom itself, given to all three charts.
    QCustomPlot *chart = Chart[n - 1];
    const QCPRange start = chart->xAxis->range();
    if (!m_zoomTimer) {
        m_zoomTimer = new QTimer(this);
        m_zoomTimer->setInterval(kZoomStepMs);
    }
    m_zoomTimer->stop();
    m_zoomTimer->disconnect();
    auto step = std::make_shared<int>(0);
    connect(m_zoomTimer, &QTimer::timeout, this,
            [this, chart, start, lower, upper, step, done = std::move(done)] {
                const int k = ++*step;
                if (k >= kZoomSteps) {
                    m_zoomTimer->stop();
                    done();
                    return;
                }
                const double t = double(k) / kZoomSteps;
                m_settingRange = true;
                chart->xAxis->setRange(start.lower + (lower - start.lower) * t,
                                       start.upper + (upper - start.upper) * t);
                m_settingRange = false;
                QueueReplot(chart);
            });
    m_zoomTimer->start();
}

void ChartWindowBase::ChartZoom(int, double lower, double upper)
{
    applyTimeRange(lower, upper, false);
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
    if (!p.x.empty()) {
        m_settingRange = true;
        Chart[i]->xAxis->setRange(DaysToChartKey(p.x.front()), DaysToChartKey(p.x.back()));
        m_settingRange = false;
    }
    QueueReplot(Chart[i]);
    timeRangeChanged();
}

void ChartWindowBase::applyTimeRange(double lower, double upper, bool automatic)
{
    m_settingRange = true;
    for (int i = 0; i < 3; ++i) {
        m_timeAuto[i] = automatic;
        Chart[i]->xAxis->setRange(lower, upper);
        QueueReplot(Chart[i]);
    }
    m_settingRange = false;
    timeRangeChanged();
}

void ChartWindowBase::setTimeRange(double lower, double upper)
{
    const PanelSeries *p = nullptr;
    for (const PanelSeries &panel : m_panels)
        if (!panel.x.empty()) {
            p = &panel;
            break;
        }
    if (!p) {
        applyTimeRange(lower, upper, false);
        return;
    }
    const double first = DaysToChartKey(p->x.front());
    const double last = DaysToChartKey(p->x.back());
    const double whole = last - first;
    double span = upper - lower;
    if (!(whole > 0) || span >= whole) {
        ChartUndoZoom();
        return;
    }
    span = std::max(span, std::min(whole, kShortestSpanSeconds));
    if (lower < first)
        lower = first;
    upper = lower + span;
    if (upper > last) {
        upper = last;
        lower = upper - span;
    }
    applyTimeRange(lower, upper, false);
}

void ChartWindowBase::timeRangeChanged()
{
    scheduleVisibleFigures();
    if (m_valuesShown)
        showValuesAt(m_hoverPanel, m_hoverX);
}

void ChartWindowBase::ButtonSerieEntiereClick()
{
    ChartUndoZoom();
    for (int n = 1; n <= 3; ++n)
        if (!m_panels[n - 1].x.empty())
            setValueAxis(n, m_panels[n - 1].axis);
}

void ChartWindowBase::setupNavigation(int n)
{
    QCustomPlot *chart = Chart[n - 1];
    // The wheel zooms the time axis around the pointer (QCustomPlot's own range zoom); the
    // other two charts follow through rangeChanged.
    chart->setInteractions(QCP::iRangeZoom);
    chart->axisRect()->setRangeZoom(Qt::Horizontal);
    chart->axisRect()->setRangeZoomAxes(chart->xAxis, nullptr);
    connect(chart->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this, n](const QCPRange &range) {
                if (!m_settingRange)
                    wheelRangeChanged(n, range);
            });
    connect(chart, &QCustomPlot::mousePress, this, [this, n](QMouseEvent *e) { chartMousePress(n, e); });
    connect(chart, &QCustomPlot::mouseMove, this, [this, n](QMouseEvent *e) { chartMouseMove(n, e); });
    connect(chart, &QCustomPlot::mouseRelease, this,
            [this, n](QMouseEvent *e) { chartMouseRelease(n, e); });
    chart->installEventFilter(this);
}

void ChartWindowBase::wheelRangeChanged(int, const QCPRange &range)
{
    setTimeRange(range.lower, range.upper);
}

void ChartWindowBase::chartMousePress(int n, QMouseEvent *event)
{
    // Middle button, or Shift with the left one: pan instead of the zoom rectangle.
    const bool pan = event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier));
    if (!pan)
        return;
    QCustomPlot *chart = Chart[n - 1];
    m_panPanel = n;
    m_panStartX = event->position().toPoint().x();
    m_panLower = chart->xAxis->range().lower;
    m_panUpper = chart->xAxis->range().upper;
    chart->setSelectionRectMode(QCP::srmNone);
    chart->setCursor(Qt::ClosedHandCursor);
}

void ChartWindowBase::chartMouseMove(int n, QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_panPanel == n) {
        const double perPixel =
            (m_panUpper - m_panLower) / std::max(1, Chart[n - 1]->axisRect()->width());
        const double shift = (x - m_panStartX) * perPixel;
        setTimeRange(m_panLower - shift, m_panUpper - shift);
        return;
    }
    showValuesAt(n, x);
}

void ChartWindowBase::chartMouseRelease(int n, QMouseEvent *)
{
    if (m_panPanel != n)
        return;
    m_panPanel = 0;
    Chart[n - 1]->setSelectionRectMode(QCP::srmCustom);
    Chart[n - 1]->unsetCursor();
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

void ChartWindowBase::showValuesAt(int panel, int pixelX)
{
    QCustomPlot *source = Chart[panel - 1];
    const QRect area = source->axisRect()->rect();
    if (pixelX < area.left() || pixelX > area.right()) {
        hideValues();
        return;
    }
    const double key = source->xAxis->pixelToCoord(pixelX);
    const double days = ChartKeyToDays(key);
    m_valuesShown = true;
    m_hoverPanel = panel;
    m_hoverX = pixelX;
    for (int i = 0; i < 3; ++i) {
        QCustomPlot *chart = Chart[i];
        m_cursorLine[i]->point1->setCoords(key, 0);
        m_cursorLine[i]->point2->setCoords(key, 1);
        m_cursorLine[i]->setVisible(true);
        const PanelSeries &p = m_panels[i];
        bool marked = false;
        if (!p.x.empty()) {
            const size_t k = NearestIndex(p.x, days);
            const double pointKey = DaysToChartKey(p.x[k]);
            if (chart->xAxis->range().contains(pointKey)) {
                marked = true;
                m_markedDays[i] = p.x[k];
                m_tracer[i]->position->setCoords(pointKey, p.y[k]);
                const QString value = panelShowsRadon(i + 1)
                    ? FormatRadon(p.y[k], m_radon.unit) + QLatin1Char(' ') + RadonUnitSymbol(m_radon.unit)
                    : PointValueText(p.y[k], panelUnit(i + 1));
                const QString text = PointDateText(p.x[k]) + QStringLiteral("   ") + value;
                m_cursorText[i]->setText(text);
                const QRect r = chart->axisRect()->rect();
                const int lineX = int(chart->xAxis->coordToPixel(key));
                const int textWidth =
                    QFontMetrics(m_cursorText[i]->font()).horizontalAdvance(text) + 10;
                const bool right = lineX + 8 + textWidth <= r.right();
                m_cursorText[i]->setPositionAlignment(Qt::AlignTop
                                                      | (right ? Qt::AlignLeft : Qt::AlignRight));
                m_cursorText[i]->position->setCoords(right ? lineX + 8 : lineX - 8, r.top() + 3);
            }
        }
        if (!marked)
            m_markedDays[i] = qQNaN();
        m_tracer[i]->setVisible(marked);
        m_cursorText[i]->setVisible(marked);
        m_overlay[i]->replot();
    }
}

void ChartWindowBase::hideValues()
{
    if (!m_valuesShown)
        return;
    m_valuesShown = false;
    for (int i = 0; i < 3; ++i) {
        m_cursorLine[i]->setVisible(false);
        m_tracer[i]->setVisible(false);
        m_cursorText[i]->setVisible(false);
        m_overlay[i]->replot();
    }
}

bool ChartWindowBase::valuesShown() const { return m_valuesShown; }

QString ChartWindowBase::valuesText(int n) const
{
    return m_valuesShown && m_cursorText[n - 1]->visible() ? m_cursorText[n - 1]->text() : QString();
}

double ChartWindowBase::markedPointDays(int n) const { return m_markedDays[n - 1]; }

void ChartWindowBase::updateReferenceLines()
{
    applyRadonSettings(radonSettingsSource ? radonSettingsSource() : m_radon);
}

void ChartWindowBase::applyReferenceLine(int n)
{
    const int i = n - 1;
    const bool shown = panelShowsRadon(n) && m_radon.referenceLineShown && !m_panels[i].x.empty();
    // The curves keep Bq/m³ whatever the unit shown; the label names the level in that unit.
    const RadonUnit unit = m_radon.unit;
    const double level = m_radon.referenceBq;
    const QString label = tr("Niveau de référence %1")
                              .arg(FormatRadon(level, unit) + QLatin1Char(' ') + RadonUnitSymbol(unit));
    if (shown == m_levelLine[i]->visible()
        && (!shown || (referenceLineLevel(n) == level && m_levelText[i]->text() == label)))
        return;
    m_levelLine[i]->point1->setCoords(0, level);
    m_levelLine[i]->point2->setCoords(1, level);
    m_levelLine[i]->setVisible(shown);
    m_levelText[i]->position->setCoords(0.995, level);
    m_levelText[i]->setText(label);
    m_levelText[i]->setVisible(shown);
    QueueReplot(Chart[i]);
}

bool ChartWindowBase::referenceLineShown(int n) const { return m_levelLine[n - 1]->visible(); }

double ChartWindowBase::referenceLineLevel(int n) const
{
    return m_levelLine[n - 1]->point1->coords().y();
}

ChartWindowBase::PanelStatistics ChartWindowBase::ReadPanelStatistics(TableColumns &columns,
                                                                      const QList<int> &starts,
                                                                      int generation, int index)
{
    PanelStatistics prepared;
    prepared.index = index;
    try {
        const auto [first, last] = AcquisitionRange(starts, index, columns.lineCount());
        prepared.periods = ReadStatisticsPeriods(columns, generation, first, last);
        prepared.valid = true;
    } catch (const VroError &) {
        prepared.periods = RecordPeriods{};
    }
    return prepared;
}

void ChartWindowBase::readStatistics(int index)
{
    if (index != m_statisticsIndex)
        useStatistics(ReadPanelStatistics(tableColumns(), m_starts, generation(), index));
}

void ChartWindowBase::useStatistics(PanelStatistics statistics)
{
    m_periods = std::move(statistics.periods);
    m_statisticsValid = statistics.valid;
    m_statisticsIndex = statistics.index;
    scheduleVisibleFigures();
}

void ChartWindowBase::scheduleVisibleFigures()
{
    m_figuresTimer->start();
}

void ChartWindowBase::updateVisibleFigures()
{
    m_figuresTimer->stop();
    const int gen = generation();
    const QString header = tableColumns().lineCount() > 0 ? tableColumns().table().first() : QString();
    const QList<QuantityField> fields = QuantityFields(gen);
    // The panel's curve holds the acquisition's records in ascending time, as the statistics read
    // them (its radon through the same spike filter): weighed by their periods they give the
    // report's figures. Half a second either side: date-times are kept to the second.
    std::array<QCPRange, 3> ranges;
    for (int i = 0; i < 3; ++i)
        ranges[size_t(i)] = Chart[i]->xAxis->range();
    std::array<RangeFigures, 3> visible;
    const auto figuresOf = [&](int i) {
        if (!m_statisticsValid || m_panels[i].x.empty())
            return;
        const QCPRange &r = ranges[size_t(i)];
        const double margin = 0.5 / 86400;
        visible[size_t(i)] = FiguresInRange(m_panels[i].x, m_panels[i].y, m_periods,
                                            ChartKeyToDays(r.lower) - margin, ChartKeyToDays(r.upper) + margin);
    };
    // Long curves: the third panel's figures beside the first two.
    if (m_panels[2].x.size() >= kFiguresBesidePoints)
        RunBeside([&] { figuresOf(2); },
                  [&] {
                      figuresOf(0);
                      figuresOf(1);
                  });
    else
        for (int i = 0; i < 3; ++i)
            figuresOf(i);
    for (int n = 1; n <= 3; ++n) {
        const int i = n - 1;
        QString figures;
        if (m_statisticsValid && !m_panels[i].x.empty()) {
            const RangeFigures &st = visible[size_t(i)];
            const int field = panelField(n);
            bool found = false;
            double mean = st.mean, minimum = st.minimum, maximum = st.maximum;
            int decimals = 0;
            if (field == RadonField(gen)) {
                found = true;
            } else {
                for (const QuantityField &f : fields) {
                    if (f.field != field)
                        continue;
                    found = true;
                    decimals = QuantityDecimals(f.quantity, header);
                }
            }
            // Radon in the unit shown; the others with the decimals of the report.
            const auto figure = [&](double v) {
                return field == RadonField(gen) ? FormatRadon(v, m_radon.unit) : figureText(v, decimals);
            };
            if (st.count == 0)
                figures = tr("aucune mesure");
            else if (found)
                figures = tr("moy. %1, min. %2, max. %3").arg(figure(mean), figure(minimum), figure(maximum));
        }
        LabelVisible[i]->setProperty("figures", figures);
        LabelVisible[i]->setToolTip(figures.isEmpty() ? QString() : tr("Zone visible : %1").arg(figures));
        layoutPanel(n);
    }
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
        QueueReplot(Chart[i]);
    }
}

void ChartWindowBase::showSmoothedCurves()
{
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->setVisible(false);
        SeriesWindowSmooth[i]->setVisible(true);
    }
}

void ChartWindowBase::ButtonImprimerClick()
{
    hideValues();
    try {
        if (printAction)
            printAction(*this);
    } catch (const VroError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

std::shared_ptr<const Dataset> ChartWindowBase::TakeDataset(AppState &state, const QString &fichier)
{
    std::shared_ptr<const Dataset> opened = std::exchange(state.OpenedDataset, nullptr);
    if (opened && opened->path() == fichier)
        return opened;
    return std::make_shared<const Dataset>(fichier, state.MeasurementTable, MeasurementTableEncoding(state));
}

void ChartWindowBase::setTable(std::shared_ptr<const Dataset> dataset, const QList<int> &starts,
                               const QStringList &entries)
{
    m_dataset = std::move(dataset);
    m_starts = starts;
    fillChooser(entries);
    FormResize();
}

void ChartWindowBase::fillChooser(const QStringList &entries)
{
    ComboBoxAcquisitions->clear();
    ComboBoxAcquisitions->addItems(entries);
    const QFontMetrics fm(ComboBoxAcquisitions->font());
    m_chooserNeeded = 0;
    for (const QString &entry : entries)
        m_chooserNeeded = std::max(m_chooserNeeded, fm.horizontalAdvance(entry) + 44);
}

void ChartWindowBase::runPreparation(int lines, const std::function<void()> &work)
{
    // Below this a table is read in well under a tenth of a second.
    constexpr int kBackgroundLines = 100000;
    if (lines < kBackgroundLines) {
        work();
        return;
    }
    RunBehindProgressBox(isVisible() ? this : nullptr, windowTitle(),
                         tr("Lecture du fichier de mesures..."), work);
}

ChartWindowBase::OpenedTable ChartWindowBase::readOpenedTable(const Dataset &dataset,
                                                              QList<TableColumns::Request> requests,
                                                              const FirstPanelsBuilder &build)
{
    OpenedTable opened;
    TableColumns &columns = dataset.columns();
    const int generation = dataset.generation();
    runPreparation(columns.lineCount(), [&] {
        columns.prepare(requests + StatisticsRequests(columns.table(), generation));
        opened.starts = dataset.acquisitionStarts();
        opened.entries = dataset.acquisitionEntries();
        RunBeside(
            [&] {
                opened.statistics = ReadPanelStatistics(columns, opened.starts, generation, 0);
            },
            [&] { opened.panels = build(columns, opened.starts); });
    });
    return opened;
}

ChartWindowBase::RebuiltPanels ChartWindowBase::rebuildPanels(int index,
                                                              const std::function<std::array<PanelSeries, 3>()> &build)
{
    const int gen = generation();
    tableColumns().prepare(StatisticsRequests(tableColumns().table(), gen));
    RebuiltPanels rebuilt;
    // The periods weighing the visible figures depend on the acquisition only.
    const bool newSeries = index != m_statisticsIndex;
    PanelStatistics statistics;
    RunBeside(
        [&] {
            if (newSeries)
                statistics = ReadPanelStatistics(tableColumns(), m_starts, gen, index);
        },
        [&] { rebuilt.panels = build(); });
    if (newSeries)
        rebuilt.statistics = std::move(statistics);
    return rebuilt;
}

void ChartWindowBase::useRebuilt(RebuiltPanels &rebuilt)
{
    if (rebuilt.statistics)
        useStatistics(std::move(*rebuilt.statistics));
}

void ChartWindowBase::applyPanel(int n, PanelSeries series)
{
    const int i = n - 1;
    m_panels[i] = std::move(series);
    // Both curves draw the panel's own values (the smoothed one their moving average).
    SeriesWindow[i]->setCurve(m_panels[i].x, m_panels[i].y, m_panels[i].gaps);
    SeriesWindowSmooth[i]->setCurve(m_panels[i].x, m_panels[i].y, m_panels[i].gaps);
    // Long curves are drawn without antialiasing, which costs most of a repaint there.
    Chart[i]->setNotAntialiasedElement(QCP::aePlottables, m_panels[i].x.size() > kAntialiasedPoints);
    reapplyPanel(n);
}

void ChartWindowBase::reapplyPanel(int n)
{
    const int i = n - 1;
    AvgW[i]->setText(m_panels[i].average);
    showRadonUnit(n);
    setValueAxis(n, m_panels[i].axis);
    if (m_timeAuto[i])
        setTimeAxisAutomatic(n);
    applyReferenceLine(n);
    timeRangeChanged();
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
    QueueReplot(Chart[i]);
}

void ChartWindowBase::smoothAll()
{
    for (int n = 1; n <= 3; ++n)
        smoothPanel(n);
}

void ChartWindowBase::smoothPanel(int n)
{
    // applyPanel gave the smoothed curve the panel's values, whose average it draws: the curve
    // follows as soon as it is drawn again.
    QueueReplot(Chart[n - 1]);
}

void ChartWindowBase::clearAllSeries()
{
    hideValues();
    m_periods = RecordPeriods{};
    m_statisticsValid = false;
    m_statisticsIndex = -1;
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->clearCurve();
        SeriesWindowSmooth[i]->clearCurve();
        m_panels[i] = PanelSeries{};
        LabelVisible[i]->clear();
        LabelVisible[i]->setToolTip(QString());
        LabelVisible[i]->setProperty("figures", QString());
        m_levelLine[i]->setVisible(false);
        m_levelText[i]->setVisible(false);
        QueueReplot(Chart[i]);
    }
}

int ChartWindowBase::selectedAcquisition() const
{
    return std::max(0, ComboBoxAcquisitions->currentIndex());
}

void ChartWindowBase::replotAll()
{
    for (QCustomPlot *c : Chart)
        QueueReplot(c);
}

QStringList ChartWindowBase::visibleTableLines() const
{
    QStringList lines;
    if (tableColumns().lineCount() < 2 || m_starts.isEmpty() || !tableColumns().isPrepared(0))
        return lines;
    // Lines shown in any of the three charts.
    double lower = Chart[0]->xAxis->range().lower, upper = Chart[0]->xAxis->range().upper;
    for (QCustomPlot *chart : Chart) {
        lower = std::min(lower, chart->xAxis->range().lower);
        upper = std::max(upper, chart->xAxis->range().upper);
    }
    const double margin = 0.5 / 86400;
    const double from = ChartKeyToDays(lower) - margin, to = ChartKeyToDays(upper) + margin;
    const auto [first, last] = AcquisitionRange(m_starts, selectedAcquisition(), tableColumns().lineCount());
    const std::span<const double> dates = tableColumns().values(0);
    lines.append(tableColumns().table().first());
    for (int line = first; line <= last; ++line)
        if (dates[size_t(line)] >= from && dates[size_t(line)] <= to)
            lines.append(tableColumns().table().at(line));
    return lines;
}

void ChartWindowBase::exportCsv(const QString &path)
{
    QStringList lines = visibleTableLines();
    const QString separator = SeparatorForFileName(path);
    if (separator != QString(tableColumns().separator()))
        for (QString &line : lines)
            line.replace(tableColumns().separator(), separator);
    WriteMeasurementFile(path, lines);
}

void ChartWindowBase::renderPanels(QCPPainter &painter, int width, int height)
{
    if (m_figuresTimer->isActive())
        updateVisibleFigures();
    const bool shown = m_valuesShown;
    for (int i = 0; i < 3; ++i) {
        m_cursorLine[i]->setVisible(false);
        m_tracer[i]->setVisible(false);
        m_cursorText[i]->setVisible(false);
    }
    const int headerHeight = 30;
    const int panelHeight = (height - headerHeight) / 3;
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(calibri(15));
    painter.drawText(QRect(8, 0, width - 16, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFileInfo(windowTitle()).fileName() + QStringLiteral("   ")
                         + ComboBoxAcquisitions->currentText());
    for (int i = 0; i < 3; ++i) {
        const int top = headerHeight + i * panelHeight;
        QLinearGradient g(0, top, 0, top + kStripHeight);
        g.setColorAt(0, kStripColour);
        g.setColorAt(1, Qt::white);
        painter.fillRect(QRect(0, top, width, kStripHeight), g);
        painter.setPen(Qt::black);
        painter.setFont(calibri(19));
        painter.drawText(QRect(62, top, width / 3, kStripHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         panelTitle(i + 1));
        painter.setFont(calibri(16));
        const QString average = LabelAvg[i]->text() + QStringLiteral(" : ") + AvgW[i]->text();
        painter.drawText(QRect(width / 3, top, width * 2 / 3 - 8, kStripHeight),
                         Qt::AlignRight | Qt::AlignVCenter, average);
        painter.setPen(QColor(70, 70, 70));
        painter.setFont(calibri(14));
        const int averageWidth = QFontMetrics(calibri(16)).horizontalAdvance(average);
        painter.drawText(QRect(230, top, std::max(0, width - 8 - averageWidth - 20 - 230), kStripHeight),
                         Qt::AlignRight | Qt::AlignVCenter, LabelVisible[i]->toolTip());
        painter.save();
        painter.translate(0, top + kStripHeight);
        Chart[i]->toPainter(&painter, width, panelHeight - kStripHeight);
        painter.restore();
    }
    // The charts laid themselves out for the export: back to the screen.
    replotAll();
    if (shown)
        showValuesAt(m_hoverPanel, m_hoverX);
}

void ChartWindowBase::exportPng(const QString &path)
{
    const int panelsHeight = Window[2]->geometry().bottom() + 1 - Window[0]->y();
    const QSize size(width(), 30 + panelsHeight);
    // Twice the screen's pixels, for print and slides.
    QImage image(size * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderPanels(painter, size.width(), size.height());
    }
    OutputGuard output(path);
    QIODevice *device = output.open();
    if (!device || !image.save(device, "PNG") || !output.commit())
        throw VroError(cannotWrite(output));
}

void ChartWindowBase::exportPdf(const QString &path)
{
    OutputGuard output(path);
    QIODevice *device = output.open();
    if (!device)
        throw VroError(cannotWrite(output));
    QPdfWriter writer(device);
    writer.setCreator(QStringLiteral("VROsoft"));
    writer.setTitle(windowTitle());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    writer.setResolution(96);
    QCPPainter painter;
    if (!painter.begin(&writer))
        throw VroError(cannotWrite(output));
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    renderPanels(painter, page.width(), page.height());
    if (!painter.end() || !output.commit())
        throw VroError(cannotWrite(output));
}

void ChartWindowBase::exportTo(int kind)
{
    static const char *const extensions[3] = {".png", ".pdf", ".csv"};
    const QString filters[3] = {tr("Images PNG (*.png)"), tr("Documents PDF (*.pdf)"),
                                tr("Fichiers de mesures (*.csv *.txt)")};
    const QFileInfo shown(windowTitle());
    const QString proposed = (shown.exists() ? shown.absolutePath() : QDir::currentPath()) + QLatin1Char('/')
        + shown.completeBaseName() + QStringLiteral("_visible") + QLatin1String(extensions[kind]);
    const QString path =
        exportFileChooser ? exportFileChooser(tr("Exporter la partie visible"), filters[kind], proposed)
                          : QString();
    if (path.isEmpty())
        return;
    // The file dialog asked before replacing a file.
    if (const QString refusal = OutputGuard(path).refusalFor({windowTitle()}, true); !refusal.isEmpty()) {
        reportError(refusal);
        return;
    }
    try {
        switch (kind) {
        case 0:
            exportPng(path);
            break;
        case 1:
            exportPdf(path);
            break;
        default:
            exportCsv(path);
            break;
        }
    } catch (const VroError &e) {
        reportError(e.message());
    }
}
