#include "ChartWindowBase.h"

#include "ChartExports.h"
#include "ChartIcons.h"
#include "ChartPrint.h"
#include "ChartTickers.h"
#include "ChartWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <qcustomplot.h>

const std::array<QColor, 3> kPanelColours = {QColor(0, 206, 0), QColor(255, 119, 119),
                                             QColor(0, 128, 255)};

namespace {

// Zoom buttons (left of the value labels), then the value labels' width of 30 pixels and their
// distance to the axis: the left edge of every plot, the same in the three panels.
constexpr int kValueAxisPadding = 28;
constexpr int kValueLabelWidth = 30;
constexpr int kValueLabelGap = 5;
const QColor kSilver(192, 192, 192);
const QColor kReferenceColour(192, 0, 0);
const char *const kOverlayLayer = "overlay";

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
        axis->setTickLabelFont(CalibriFont(11));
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

} // namespace

QFont CalibriFont(int pixels)
{
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(pixels);
    return f;
}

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

ChartWindowBase::ChartWindowBase(QWidget *parent, int comboWidth, int zoomButtonX,
                                 const char *stripName, const char *stripLabelName,
                                 const char *stripChartNames[2])
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Graphiques"));
    setMinimumSize(kMinimumClient);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(CalibriFont(11));

    ButtonImprimer = new QPushButton(this);
    ButtonImprimer->setObjectName("ButtonImprimer");
    ButtonImprimer->setGeometry(8, 8, 64, 40);
    ButtonImprimer->setIcon(PrinterIcon());
    ButtonImprimer->setIconSize(QSize(32, 32));
    ButtonImprimer->setStyleSheet(
        "QPushButton { background: rgb(248,248,248); border: 1px solid white; }"
        "QPushButton:pressed, QPushButton:disabled { background: rgb(244,244,244); }"
        "QPushButton:focus { border: 1px solid rgb(0, 120, 215); }");
    ButtonImprimer->setToolTip(tr("Imprimer (Ctrl+P)"));

    Label1 = new QLabel(tr("&Plage de temps"), this);
    Label1->setObjectName("Label1");
    Label1->setFont(CalibriFont(17));
    Label1->setGeometry(90, 14, 122, 22);

    ComboBoxAcquisitions = new QComboBox(this);
    ComboBoxAcquisitions->setObjectName("ComboBoxAcquisitions");
    ComboBoxAcquisitions->setEditable(false);
    ComboBoxAcquisitions->setFont(CalibriFont(16));
    ComboBoxAcquisitions->setGeometry(216, 12, comboWidth, 26);
    Label1->setBuddy(ComboBoxAcquisitions);

    CheckBoxSmooth = new QCheckBox(tr("&Lisser les courbes"), this);
    CheckBoxSmooth->setObjectName("CheckBoxSmooth");
    CheckBoxFilter = new QCheckBox(tr("&Filtrer les parasites"), this);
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
        LabelAvg[i]->setFont(CalibriFont(16));

        AvgW[i] = new QLineEdit(m_strip[i]);
        AvgW[i]->setObjectName(QStringLiteral("AvgW%1").arg(n));
        AvgW[i]->setReadOnly(true);
        // A figure to read, not to edit: out of the Tab chain (it can still be selected with
        // the mouse and copied).
        AvgW[i]->setFocusPolicy(Qt::ClickFocus);
        AvgW[i]->setAlignment(Qt::AlignRight);
        AvgW[i]->setFont(CalibriFont(16));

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
        m_cursorText[i]->setFont(CalibriFont(13));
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
        m_levelText[i]->setFont(CalibriFont(12));
        m_levelText[i]->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_levelText[i]->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        m_levelText[i]->position->setTypeY(QCPItemPosition::ptPlotCoords);

        LabelVisible[i] = new QLabel(m_strip[i]);
        LabelVisible[i]->setObjectName(QStringLiteral("LabelVisible%1").arg(n));
        LabelVisible[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelVisible[i]->setFont(CalibriFont(14));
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

    ButtonSerieEntiere = new QPushButton(tr("&Série entière"), this);
    ButtonSerieEntiere->setObjectName("ButtonSerieEntiere");
    ButtonSerieEntiere->setToolTip(tr("Revenir à la série entière (touche Début)"));
    ButtonSerieEntiere->setFont(CalibriFont(14));
    MenuExporter = new QMenu(this);
    MenuExporter->setObjectName("MenuExporter");
    const QString exportItems[3] = {tr("Image PNG…"), tr("Document PDF…"),
                                    tr("Fichier de mesures CSV…")};
    for (int k = 0; k < 3; ++k)
        connect(MenuExporter->addAction(exportItems[k]), &QAction::triggered, this,
                [this, k] { exportTo(k); });
    ButtonExporter = new QPushButton(tr("&Exporter"), this);
    ButtonExporter->setObjectName("ButtonExporter");
    ButtonExporter->setToolTip(tr("Exporter la partie visible des graphiques"));
    ButtonExporter->setFont(CalibriFont(14));
    ButtonExporter->setMenu(MenuExporter);
    auto *home = new QShortcut(QKeySequence(Qt::Key_Home), this);
    home->setObjectName("ShortcutSerieEntiere");
    connect(home, &QShortcut::activated, this, [this] { ButtonSerieEntiereClick(); });
    connect(ButtonSerieEntiere, &QPushButton::clicked, this, [this] { ButtonSerieEntiereClick(); });
    auto *print = new QShortcut(QKeySequence::Print, this);
    print->setObjectName("ShortcutImprimer");
    connect(print, &QShortcut::activated, this, [this] { ButtonImprimerClick(); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName("ShortcutFermer");
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The visible figures follow the zoom once per burst of wheel steps or pan moves.
    m_figuresTimer = new QTimer(this);
    m_figuresTimer->setSingleShot(true);
    m_figuresTimer->setInterval(0);
    connect(m_figuresTimer, &QTimer::timeout, this, [this] { updateVisibleFigures(); });

    connect(CheckBoxSmooth, &QCheckBox::toggled, this, [this] { CheckBoxSmoothChange(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, [this] { ButtonImprimerClick(); });
    printAction = [this](QWidget &w) { PrintChartWindow(w, m_shownFile); };
    exportFileChooser = [this](const QString &title, const QString &filter, const QString &proposed) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    radonSettingsSource = [] { return ReadRadonSettings(); };

    ButtonRapport = new QToolButton(this);
    ButtonRapport->setObjectName("ButtonRapport");
    ButtonRapport->setText(tr("&Rapport"));
    ButtonRapport->setToolTip(tr("Enregistrer le rapport de mesure (PDF)"));
    ButtonRapport->setIcon(ReportIcon());
    ButtonRapport->setIconSize(QSize(24, 24));
    ButtonRapport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ButtonRapport->setPopupMode(QToolButton::MenuButtonPopup);
    ButtonRapport->setFont(CalibriFont(14));
    setupRadonMenu();
    setupProtocolChoice();
    connect(ButtonRapport, &QToolButton::clicked, this, [this] { ButtonRapportClick(); });
    reportFileChooser = ChooseReportFile;
    setupRecordButton();
}

void ChartWindowBase::orderTabChain(const std::array<QWidget *, 3> &panelTitles)
{
    // Top to bottom, left to right within a row: the controls above the panels, each panel's
    // title button then its zoom buttons, the row of buttons below the panels.
    QList<QWidget *> chain{ButtonImprimer, ComboBoxAcquisitions, CheckBoxSmooth, CheckBoxFilter};
    for (int i = 0; i < 3; ++i) {
        if (panelTitles[i])
            chain << panelTitles[i];
        chain << ButtonZoomPlusW[i] << ButtonZoomMoinsW[i];
    }
    chain << ButtonRapport << ComboBoxProtocole << ButtonSerieEntiere << ButtonExporter << ButtonMesure;
    for (qsizetype k = 1; k < chain.size(); ++k)
        setTabOrder(chain[k - 1], chain[k]);
    ButtonImprimer->setFocusPolicy(Qt::StrongFocus);
}
