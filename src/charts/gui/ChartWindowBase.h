#pragma once

#include "ChartWindowMath.h"
#include "CurvePlottable.h"
#include "Dataset.h"
#include "MeasurementProtocol.h"
#include "MeasurementRecord.h"
#include "RadonUnits.h"
#include "Statistics.h"
#include "TableColumns.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;
class QCPMarginGroup;
class QCPRange;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QMouseEvent;
class QPushButton;
class QTimer;
class QToolButton;
class QAction;
class QCPAbstractItem;
class MeasurementRecordDialog;
struct MeasurementsState;

// Series colours by panel, whatever the quantity: green, light red, blue.
extern const std::array<QColor, 3> kPanelColours;

// What the two chart windows share: the operating controls at the top, three stacked panels
// (gradient header strip, title, average, chart with its two zoom buttons and its measured and
// smoothed curves), the hidden strip panel at the bottom, the layout rule, the time zoom shared
// by the three charts, smoothing, and the table being shown (its parsed columns and acquisitions,
// kept by the window itself so that every redraw describes the table it shows).
//
// Beyond the drawing itself: the values under the mouse pointer in the three panels, the wheel
// zoom and the pan of the shared time axis, the whole-series button (and the Home key), the
// figures of the visible part of each panel, the radon reference level, and the export of the
// visible part as a picture, a PDF document or a measurement file.
//
// Controls are members named as in the design and carry the same objectName. Panels are
// numbered 1 to 3 in the method arguments.
//
// Its parts: construction of the controls in ChartWidgets.cpp, the layout rule in ChartLayout.cpp,
// zoom, pan and the zoom animation in ChartNavigation.cpp, the radon settings in
// ChartRadonSettings.cpp, the PNG and PDF exports in ChartExports.cpp; the handlers, the table
// shown and its CSV export, the values under the pointer and the visible figures in
// ChartWindowBase.cpp.
class ChartWindowBase : public QWidget {
    Q_OBJECT
public:
    // Top margin, bottom margin and the outer frame's share of the layout rule.
    static constexpr int kTopMargin = 55;
    static constexpr int kBottomMargin = 65;
    static constexpr int kFrameMargin = 40;
    // The outer minimum of 720 x 576 less a usual frame (8-pixel borders, 30-pixel title bar);
    // smaller where the screen has less room.
    static constexpr QSize kMinimumClient{704, 538};

    ~ChartWindowBase() override;

    QPushButton *ButtonImprimer = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBoxAcquisitions = nullptr;
    QCheckBox *CheckBoxSmooth = nullptr;
    QCheckBox *CheckBoxFilter = nullptr;
    std::array<QWidget *, 3> Window{};
    std::array<QLabel *, 3> LabelAvg{};
    std::array<QLineEdit *, 3> AvgW{};
    std::array<QCustomPlot *, 3> Chart{};
    std::array<QPushButton *, 3> ButtonZoomPlusW{};
    std::array<QPushButton *, 3> ButtonZoomMoinsW{};
    std::array<CurvePlottable *, 3> SeriesWindow{};
    std::array<CurvePlottable *, 3> SeriesWindowSmooth{};
    // The hidden strip panel (Window4 / Window0) and its two charts.
    QWidget *StripWindow = nullptr;
    std::array<QCustomPlot *, 2> StripChart{};
    // Mean, minimum and maximum of the visible part of each panel, in its header strip.
    std::array<QLabel *, 3> LabelVisible{};
    // Below the panels: back to the whole series, and the export menu.
    QPushButton *ButtonSerieEntiere = nullptr;
    QPushButton *ButtonExporter = nullptr;
    QMenu *MenuExporter = nullptr;

    // "Rapport", at the bottom left: a click saves the PDF report of the acquisition shown (of
    // the time range shown when the time axis is zoomed); its menu sets the radon unit, the
    // reference level and whether the charts draw that level.
    QToolButton *ButtonRapport = nullptr;
    // Beside it, the protocol the report applies (none, mah, fr, hc, in that order).
    QComboBox *ComboBoxProtocole = nullptr;
    MeasurementProtocol reportProtocol() const;
    // The hours of the acquisition drawn where the building or the monitor may have disturbed
    // the measurement (ScreenInterference), marked on the three charts; the pointer over a
    // mark shows what it is (the chart's tool tip).
    const QList<InterferenceFlag> &interferenceFlags() const { return m_interference; }
    int interferenceMarkCount(int n) const;
    // What the mark under pixel x of chart n says; empty where there is none.
    QString interferenceTextAt(int n, int pixelX) const;

    // "Mesure…", at the right of the row below the panels: the form of the measurement record
    // of the file shown (MeasurementRecordDialog), its period the time range shown. The record's
    // exclusions are drawn as shaded spans and its notes as small markers at the top of each
    // chart; the pointer over one shows its text.
    QPushButton *ButtonMesure = nullptr;
    // Runs the record's form (replaceable by tests); the default shows it modally.
    std::function<void(MeasurementRecordDialog &)> recordDialogRunner;
    void ButtonMesureClick();
    // The record of the file shown, as read when the file was shown or as last saved.
    const MeasurementRecord &measurementRecord() const { return m_record; }
    // What panel n draws of the record: a span per exclusion not withdrawn, a marker per note.
    int recordSpanCount(int n) const;
    int recordMarkerCount(int n) const;
    // The text the pointer at pixel x of chart n shows: the notes marked there and the reasons of
    // the exclusions it is in; empty elsewhere.
    QString recordTextAt(int n, int pixelX) const;

    // Printing of the window (replaceable by tests); errors reach the user as a message.
    std::function<void(QWidget &)> printAction;
    // Name of the file an export writes to, empty when the user cancels (replaceable by tests).
    std::function<QString(const QString &title, const QString &filter, const QString &proposed)>
        exportFileChooser;
    // The radon settings the window draws the reference level from (replaceable by tests).
    std::function<RadonSettings()> radonSettingsSource;
    // The report's file, chosen from a proposed path (replaceable by tests); empty: cancelled.
    std::function<QString(QWidget &parent, const QString &proposed)> reportFileChooser;
    // Opens a folder in the desktop's file manager (replaceable by tests).
    std::function<void(const QString &folder)> folderOpener;

    // The note shown after a report or an export was saved: where the file went, with a button
    // that opens its folder. Not modal; the window keeps the last one (null before the first).
    QMessageBox *savedNotice() const;

    // Layout rule: h = (outer height - 55 - 65 - 40) / 3, panels at 55, 55 + h, 55 + 2h.
    void FormResize();

    // Time zoom: a rectangle dragged in chart `panel` gives all three charts its time range
    // (fixed); undoing it sets all three back to the automatic range.
    void ChartZoom(int panel, double lower, double upper);
    void ChartUndoZoom();

    // Wheel and pan: the time range of all three charts, kept within the series; a range that
    // covers the whole series is the automatic one. Chart keys (seconds, see DaysToChartKey).
    void setTimeRange(double lower, double upper);
    // Whole-series button and Home key: automatic time range, value axes as drawn.
    void ButtonSerieEntiereClick();

    // Values under the pointer: the vertical line at pixel x of chart `panel` in the three
    // charts, and for each the nearest measured point. Hidden when the pointer leaves.
    void showValuesAt(int panel, int pixelX);
    void hideValues();
    bool valuesShown() const;
    // Text shown for panel n beside the line ("date time  value unit"), empty when hidden. The
    // value is that of the curve drawn; where smoothing or the spike filter changed it, the
    // measured value follows ("280 Bq/m³ lissé · 400 mesuré").
    QString valuesText(int n) const;
    // Date-time (days) of the point the tracer of panel n marks, and the value it marks it at.
    double markedPointDays(int n) const;
    double markedPointValue(int n) const;

    // Radon reference level: the settings read again and the line of every radon panel redrawn.
    void updateReferenceLines();
    // Level line of panel n is shown (radon panels only, when the settings ask for it).
    bool referenceLineShown(int n) const;
    double referenceLineLevel(int n) const;

    // Exports of the visible part of the three panels. Throw VroError when the file cannot be
    // written.
    void exportPng(const QString &path);
    void exportPdf(const QString &path);
    // The header line and the lines of the chosen acquisition within the visible time range,
    // as they stand in the table, separated for the file's extension (".csv" ";", else a tab).
    void exportCsv(const QString &path);
    QStringList visibleTableLines() const;

    // Measured curves hidden and smoothed ones shown when CheckBoxSmooth is ticked, the reverse
    // otherwise.
    void CheckBoxSmoothChange();

    void ButtonImprimerClick();
    void ButtonRapportClick();

    // Path of the measurement file the window shows, as presentFile was given it (empty before
    // the first file): the exports, the print and the report name and guard this file.
    const QString &shownFile() const { return m_shownFile; }
    // The window's caption: the file shown, and the words that say its data are made up when a
    // simulated monitor's read-out wrote it.
    QString captionFor(const QString &fichier) const;

    // Radon unit, reference level and reference line of the charts and reports.
    const RadonSettings &radonSettings() const { return m_radon; }
    // Stores new settings and shows them in every chart window of the program.
    void setRadonSettings(const RadonSettings &settings);

    // The dataset shown (of the file in the window's title), its table and its acquisition starts.
    const std::shared_ptr<const Dataset> &dataset() const { return m_dataset; }
    const TableColumns &columns() const { return m_dataset->columns(); }
    const QList<int> &acquisitionStarts() const { return m_starts; }
    // The curve of panel n as last drawn (after the spike filter).
    const PanelSeries &panelSeries(int n) const { return m_panels[n - 1]; }
    ValueAxis valueAxis(int n) const { return m_valueAxis[n - 1]; }
    bool timeAxisAutomatic(int n) const { return m_timeAuto[n - 1]; }
    // True while a dragged zoom rectangle is being played.
    bool zoomAnimating() const;
    // Time axis range of chart n, in days since 30 December 1899.
    std::pair<double, double> timeAxisDays(int n) const;
    // The smoothed curve of panel n (computed from the measured one when asked for: the curve
    // shown computes it as it draws).
    std::vector<double> smoothedValues(int n) const { return Lissage(m_panels[n - 1].y); }
    // Figures of the visible part of panel n are computed again (they are otherwise updated
    // when the event loop next runs).
    void updateVisibleFigures();

signals:
    // The radon settings changed (unit, reference level, reference line shown).
    void radonSettingsChanged();

protected:
    ChartWindowBase(QWidget *parent, int comboWidth, int zoomButtonX, const char *stripName,
                    const char *stripLabelName, const char *stripChartNames[2]);

    // Whether panel n shows radon (its average and value axis then follow the radon unit).
    virtual bool panelShowsRadon(int n) const = 0;
    // The radon unit changed: the window renames its radon titles.
    virtual void radonUnitChanged() {}
    // The unit part of a radon title: `bqSuffix` (" (Bq/m³)" in the interface language) or
    // " (pCi/L)".
    QString radonSuffix(const QString &bqSuffix) const;

    // The Tab chain from top to bottom; `panelTitles`: the title button of each panel, or null.
    void orderTabChain(const std::array<QWidget *, 3> &panelTitles);

    // The header strip of panel n, where the window puts the panel's title.
    QWidget *headerStrip(int n) const { return m_strip[n - 1]; }
    // The panel's title (quantity and unit), its table field and the table's generation.
    virtual QString panelTitle(int n) const = 0;
    virtual int panelField(int n) const = 0;
    virtual int generation() const = 0;
    // Unit of the values of panel n: that of its title.
    virtual QString panelUnit(int n) const { return UnitOfCaption(panelTitle(n)); }
    // The value of point k of panel n's curve as drawn (smoothed or not), and its text under the
    // pointer.
    double drawnPointValue(int n, size_t k) const;
    QString pointValueText(int n, size_t k) const;
    // The periods of the records of acquisition `index`, which weigh the visible figures, read
    // again when the acquisition drawn is another one.
    void readStatistics(int index);
    // The acquisition whose periods the window holds (-1: none).
    int statisticsIndex() const { return m_statisticsIndex; }
    // The same, read apart from the window (no widget is touched, so it may run on another
    // thread). Reading them checks every quantity of the table over the acquisition: a quantity
    // that does not read (which the panels may not show) leaves the figures out.
    struct PanelStatistics {
        // The dataset's records of the acquisition (null when they do not read).
        const Dataset::Records *records = nullptr;
        bool valid = false;
        int index = -1;
        QList<InterferenceFlag> interference;
    };
    // With `screened`, the interference flags too; without, ScreenPanel gives them apart.
    static PanelStatistics ReadPanelStatistics(const Dataset &dataset, int generation, int index,
                                               bool screened = true);
    // The interference flags of acquisition `index`, from columns prepared with the screened
    // quantities' values (InterferenceFields): read only, beside the other preparations.
    static QList<InterferenceFlag> ScreenPanel(const TableColumns &columns, const QList<int> &starts,
                                               int generation, int index);
    void useStatistics(PanelStatistics statistics);

    // What a window shows of a table it opens, read apart from the window (see runPreparation):
    // the acquisitions and their list, the panels of the first one and their statistics.
    struct OpenedTable {
        QList<int> starts;
        QStringList entries;
        std::array<PanelSeries, 3> panels;
        PanelStatistics statistics;
    };
    // The three panels of the first acquisition, from prepared columns and the acquisition starts.
    using FirstPanelsBuilder = std::function<std::array<PanelSeries, 3>(const TableColumns &, const QList<int> &starts)>;
    // The panels of acquisition `index` drawn again: `build` makes them from the prepared columns
    // beside the reading of that acquisition's periods (only when it is another series than the
    // one drawn).
    struct RebuiltPanels {
        std::array<PanelSeries, 3> panels;
        std::optional<PanelStatistics> statistics;
    };
    RebuiltPanels rebuildPanels(int index, const std::function<std::array<PanelSeries, 3>()> &build);
    // Gives the window what rebuildPanels read besides the panels (after they are applied).
    void useRebuilt(RebuiltPanels &rebuilt);

    // Converts the `requests` and the statistics' fields of the dataset's generation in one pass
    // over the lines, finds and lists the acquisitions, then builds the first one's panels beside
    // its statistics; behind the progress box for a large table.
    OpenedTable readOpenedTable(const Dataset &dataset, QList<TableColumns::Request> requests,
                                const FirstPanelsBuilder &build);

    // The dataset of `fichier` as the opening of the file built it (state.OpenedDataset, taken
    // over), or one built from state.MeasurementTable (a table read out of a monitor).
    static std::shared_ptr<const Dataset> TakeDataset(MeasurementsState &state, const QString &fichier);
    // Empties the window's series and makes `dataset` / `starts` the table shown.
    void setTable(std::shared_ptr<const Dataset> dataset, const QList<int> &starts, const QStringList &entries);
    // Fills ComboBoxAcquisitions with `entries` and notes the width its widest entry needs.
    void fillChooser(const QStringList &entries);
    // Runs `work` (reading and converting a table, no widget) on another thread when the table
    // has `lines` lines or more than a short wait's worth, the user interface kept alive meanwhile
    // behind a modal progress box; its exception, if any, is raised here once it has ended.
    void runPreparation(int lines, const std::function<void()> &work);
    // Shows a computed curve in panel n: data, average, value axis, and the time axis when it is
    // automatic.
    void applyPanel(int n, PanelSeries series);
    // Shows panel n's curve as it stands again: average, value axis, automatic time axis.
    void reapplyPanel(int n);
    // Shows panel n's average: the mean of its whole curve weighted by the records' periods, the
    // figure of the visible figures and of the report (the plain mean while the periods are not
    // known).
    void showAverage(int n);
    void setValueAxis(int n, ValueAxis axis);
    // The smoothed curves drawn again from the measured ones (of all three panels, of panel n).
    void smoothAll();
    void smoothPanel(int n);
    // A table opens with its smoothed curves shown.
    void showSmoothedCurves();
    void clearAllSeries();
    void setTimeAxisAutomatic(int n);
    // Selected acquisition, 0 when none is selected.
    int selectedAcquisition() const;
    void replotAll();

    // The window shows `fichier`: noted as the file shown, the window titled with it and brought
    // to the front; centred on the screen when it was hidden.
    void presentFile(const QString &fichier);
    // A warning titled with the window's title, centred on the screen.
    void reportError(const QString &message);

    // Keeps the window within the available area of its screen: its minimum and its size are
    // reduced to that area (the panels shrink with the height), and a window that opens or
    // leaves the area is centred on it. Sizes that fit are kept.
    void fitToScreen();

    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

    // The table's columns, converted on request (the dataset's).
    TableColumns &tableColumns() const { return m_dataset->columns(); }

    // An empty table until a file is shown.
    std::shared_ptr<const Dataset> m_dataset = std::make_shared<const Dataset>(QString(), MeasurementLines());
    QList<int> m_starts;
    std::array<PanelSeries, 3> m_panels;
    std::array<ValueAxis, 3> m_valueAxis;
    std::array<bool, 3> m_timeAuto{true, true, true};

private:
    // The radon part of ButtonRapport's menu (unit, reference level, reference line), the
    // settings read, and the window among those that show the same settings.
    void setupRadonMenu();
    // The protocol chooser beside ButtonRapport and the hover of the interference marks
    // (ChartProtocol.cpp).
    void setupProtocolChoice();
    void showInterference(QList<InterferenceFlag> flags);
    void applyRadonSettings(const RadonSettings &settings);
    // Average and value-axis labels of panel n in the radon unit when it shows radon.
    void showRadonUnit(int n);
    void chooseReferenceLevel();
    void rectDragged(int n, const QRect &rect);
    // Steps the time axis of chart n from its range to [lower, upper] (chart keys), then runs
    // `done`.
    void animateTimeZoom(int n, double lower, double upper, std::function<void()> done);
    void layoutPanel(int n);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setupNavigation(int n);
    void wheelRangeChanged(int n, const QCPRange &range);
    void chartMousePress(int n, QMouseEvent *event);
    void chartMouseMove(int n, QMouseEvent *event);
    void chartMouseRelease(int n, QMouseEvent *event);
    // All three time axes to [lower, upper] (chart keys), automatic or not.
    void applyTimeRange(double lower, double upper, bool automatic);
    void timeRangeChanged();
    void scheduleVisibleFigures();
    void alignMargins(int n);
    void exportTo(int kind);
    // The reference line of panel n from the settings last read.
    void applyReferenceLine(int n);
    // Draws the visible part of the three panels, with the file and acquisition above them.
    void renderPanels(class QCPPainter &painter, int width, int height);

    // The record: read for the file shown, its marks drawn again (ChartRecordMarks.cpp).
    void setupRecordButton();
    void readRecord();
    void drawRecordMarks();

    QString m_shownFile;
    MeasurementRecord m_record;
    std::array<QList<QCPAbstractItem *>, 3> m_recordSpans;
    std::array<QList<QCPAbstractItem *>, 3> m_recordMarkers;
    QPointer<QMessageBox> m_savedNotice;
    void announceSaved(const QString &what, const QString &path);
    std::array<QWidget *, 3> m_strip{};
    QCPMarginGroup *m_marginGroup = nullptr;
    std::array<class QCPLayer *, 3> m_overlay{};
    std::array<QCPItemStraightLine *, 3> m_cursorLine{};
    std::array<QCPItemTracer *, 3> m_tracer{};
    std::array<QCPItemText *, 3> m_cursorText{};
    std::array<QCPItemStraightLine *, 3> m_levelLine{};
    std::array<QCPItemText *, 3> m_levelText{};
    std::array<double, 3> m_markedDays{};
    bool m_valuesShown = false;
    int m_hoverPanel = 0;
    int m_hoverX = 0;
    bool m_settingRange = false;
    int m_panPanel = 0;
    int m_panStartX = 0;
    double m_panLower = 0, m_panUpper = 0;
    int m_laidOutHeight = -1;
    // The frame margins the window was last fitted with (the window manager tells the real
    // ones after the window is mapped).
    QMargins m_fittedMargins;
    // The size the window opens with where it fits, and the size it was last fitted to.
    QSize m_designedSize;
    QSize m_fittedSize;
    // The chooser's width for its widest entry (measured once per filling: a file can list a
    // million series, and the window is laid out again at each resize).
    int m_chooserNeeded = 0;
    QTimer *m_figuresTimer = nullptr;
    // A zoom rectangle is played in 16 steps, about a quarter of a second.
    static constexpr int kZoomSteps = 16;
    static constexpr int kZoomStepMs = 15;
    QTimer *m_zoomTimer = nullptr;
    // The dataset's records of the acquisition drawn (index m_statisticsIndex), in ascending time
    // as the panels' curves, with the weights of the visible figures.
    const Dataset::Records *m_records = nullptr;
    bool m_statisticsValid = false;
    int m_statisticsIndex = -1;
    RadonSettings m_radon;
    QList<InterferenceFlag> m_interference;
    std::array<class SpanMarks *, 3> m_interferenceMarks{};
    double m_longestInterference = 0; // days
    QAction *m_unitBq = nullptr;
    QAction *m_unitPci = nullptr;
    QAction *m_referenceLine = nullptr;
};

