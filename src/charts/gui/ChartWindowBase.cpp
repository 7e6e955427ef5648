#include "ChartWindowBase.h"

#include "Acquisitions.h"
#include "OpenedMeasurements.h"
#include "ChartTickers.h"
#include "ChartWidgets.h"
#include "LargeBuffers.h"
#include "MeasurementFile.h"
#include "MeasurementReport.h"
#include "MessageDlgCaptions.h"
#include "OutputGuard.h"
#include "ProgressBox.h"
#include "Regional.h"
#include "ReportPdf.h"
#include "RunBeside.h"
#include "Settings.h"
#include "ShownText.h"
#include "VroError.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <limits>
#include <qcustomplot.h>

namespace {

constexpr size_t kAntialiasedPoints = 5000;
// From this many points a panel's visible figures are read beside another's: below, starting a
// thread costs more than the figures it would take.
constexpr size_t kFiguresBesidePoints = 100000;

// The decimals are those QuantityDecimals gives for the quantity; without any, the value is first
// rounded to a whole number.
QString figureText(double value, int decimals)
{
    return decimals == 0 ? QString::number(RoundHalfEven(value)) : FormatFixed(value, decimals);
}

} // namespace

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
        const Settings calibrations;
        ReportOptions options;
        options.protocol = reportProtocol();
        options.settings = &calibrations;
        options.fileSha256 = true;
        const ReportData data =
            BuildReportData(*m_dataset, selectedAcquisition(), CheckBoxFilter->isChecked(), m_radon,
                            QDateTime::currentDateTime(), options, from, to);
        WriteReportPdf(data, target);
        QApplication::restoreOverrideCursor();
        announceSaved(tr("Le rapport"), target);
    } catch (const VroError &e) {
        QApplication::restoreOverrideCursor();
        reportError(e.message());
    }
}

void ChartWindowBase::presentFile(const QString &fichier)
{
    m_shownFile = fichier;
    setWindowTitle(captionFor(fichier));
    readRecord();
    if (!isVisible()) {
        fitToScreen();
        // A window that opens has the focus on its print button.
        ButtonImprimer->setFocus();
    }
    show();
    raise();
}

QString ChartWindowBase::captionFor(const QString &fichier) const
{
    if (!m_dataset->readOutMark().simulated)
        return fichier;
    return fichier + QStringLiteral(" – ") + SimulatedDataText();
}

QMessageBox *ChartWindowBase::savedNotice() const
{
    return m_savedNotice.data();
}

void ChartWindowBase::announceSaved(const QString &what, const QString &path)
{
    const QFileInfo saved(path);
    const QString folder = QDir::toNativeSeparators(saved.absolutePath());
    if (m_savedNotice)
        m_savedNotice->close();
    auto *box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                tr("%1 est enregistré dans le fichier « %2 »,\ndans le dossier %3.")
                                    .arg(what, saved.fileName(), folder),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *open = box->addButton(tr("&Ouvrir le dossier"), QMessageBox::ActionRole);
    // The folder opens and the note stays until OK.
    open->disconnect();
    connect(open, &QPushButton::clicked, this, [this, folder = saved.absolutePath()] {
        if (folderOpener)
            folderOpener(folder);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    m_savedNotice = box;
    box->setModal(false);
    box->show();
}

void ChartWindowBase::reportError(const QString &message)
{
    MessageDlgCaptions(message, MsgKind::Warning, MsgButton::Ok, windowTitle(), {}, this);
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
                m_tracer[i]->position->setCoords(pointKey, drawnPointValue(i + 1, k));
                const QString value = pointValueText(i + 1, k);
                const QString text = DisplayDateTime(p.x[k]) + QStringLiteral("   ") + value;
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

double ChartWindowBase::drawnPointValue(int n, size_t k) const
{
    const CurvePlottable *smoothed = SeriesWindowSmooth[n - 1];
    return smoothed->visible() && k < smoothed->pointCount() ? smoothed->drawnValue(k) : m_panels[n - 1].y[k];
}

QString ChartWindowBase::pointValueText(int n, size_t k) const
{
    const PanelSeries &p = m_panels[n - 1];
    const bool radon = panelShowsRadon(n);
    const auto number = [&](double v) {
        return radon ? FormatRadon(v, m_radon.unit) : PointValueText(v, QString());
    };
    const QString unit = radon ? RadonUnitSymbol(m_radon.unit) : panelUnit(n);
    const double drawn = drawnPointValue(n, k);
    const double measured = p.measured.empty() ? p.y[k] : p.measured[k];
    const QString drawnText = unit.isEmpty() ? number(drawn) : number(drawn) + QLatin1Char(' ') + unit;
    if (number(drawn) == number(measured))
        return drawnText;
    const bool smoothed = SeriesWindowSmooth[n - 1]->visible();
    return smoothed ? tr("%1 lissé · %2 mesuré").arg(drawnText, number(measured))
                    : tr("%1 filtré · %2 mesuré").arg(drawnText, number(measured));
}

void ChartWindowBase::hideValues()
{
    // Saves three overlay replots when nothing is shown.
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
    // Empty as well for a panel whose nearest point was out of view, since its text is then
    // hidden.
    return m_valuesShown && m_cursorText[n - 1]->visible() ? m_cursorText[n - 1]->text() : QString();
}

double ChartWindowBase::markedPointDays(int n) const { return m_markedDays[n - 1]; }

double ChartWindowBase::markedPointValue(int n) const { return m_tracer[n - 1]->position->value(); }

ChartWindowBase::PanelStatistics ChartWindowBase::ReadPanelStatistics(const Dataset &dataset, int generation,
                                                                      int index, bool screened)
{
    PanelStatistics prepared;
    prepared.index = index;
    TableColumns &columns = dataset.columns();
    try {
        const auto [first, last] = dataset.acquisitionLines(index);
        CheckStatisticsFields(columns, generation, first, last, true);
        prepared.records = &dataset.records(index);
        prepared.valid = true;
        if (screened) {
            // The screening reads the values of the quantities it looks at in place, as at opening.
            const QList<int> fields = InterferenceFields(generation);
            columns.prepare(StatisticsRequests(columns.table(), generation, false, &fields));
            prepared.interference = ScreenInterference(columns, generation, first, last);
        }
    } catch (const VroError &) {
        prepared.records = nullptr;
    }
    return prepared;
}

QList<InterferenceFlag> ChartWindowBase::ScreenPanel(const TableColumns &columns, const QList<int> &starts,
                                                     int generation, int index)
{
    try {
        const auto [first, last] = AcquisitionRange(starts, index, columns.lineCount());
        return ScreenInterference(columns, generation, first, last);
    } catch (const VroError &) {
        return {};
    }
}

void ChartWindowBase::readStatistics(int index)
{
    if (index != m_statisticsIndex)
        useStatistics(ReadPanelStatistics(*m_dataset, generation(), index));
}

void ChartWindowBase::useStatistics(PanelStatistics statistics)
{
    m_records = statistics.records;
    m_statisticsValid = statistics.valid;
    m_statisticsIndex = statistics.index;
    showInterference(std::move(statistics.interference));
    for (int n = 1; n <= 3; ++n)
        showAverage(n);
    scheduleVisibleFigures();
}

// Starting a running timer restarts it, so many changes in a row give one calculation, done when
// control returns to the event loop.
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
        if (!m_statisticsValid || !m_records || m_panels[i].x.empty())
            return;
        const QCPRange &r = ranges[size_t(i)];
        const double margin = 0.5 / 86400;
        visible[size_t(i)] = FiguresInRange(m_records->dates, m_panels[i].y, m_records->weights,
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

// Both curves hold the panel's values at all times, so switching is a matter of visibility and
// computes nothing here.
void ChartWindowBase::CheckBoxSmoothChange()
{
    const bool smooth = CheckBoxSmooth->isChecked();
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->setVisible(!smooth);
        SeriesWindowSmooth[i]->setVisible(smooth);
        QueueReplot(Chart[i]);
    }
}

// Sets visibility alone: it leaves the check box as it is and asks for no replot, which is up to
// the caller.
void ChartWindowBase::showSmoothedCurves()
{
    for (int i = 0; i < 3; ++i) {
        SeriesWindow[i]->setVisible(false);
        SeriesWindowSmooth[i]->setVisible(true);
    }
}

void ChartWindowBase::ButtonImprimerClick()
{
    // The picture printed is that of the window, so the cursor line and its values are taken off
    // first.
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

std::shared_ptr<const Dataset> ChartWindowBase::TakeDataset(MeasurementsState &state, const QString &fichier)
{
    std::shared_ptr<const Dataset> opened = std::exchange(state.OpenedDataset, nullptr);
    if (opened && opened->path() == fichier)
        return opened;
    return std::make_shared<const Dataset>(fichier, state.MeasurementTable, MeasurementTableEncoding(state));
}

void ChartWindowBase::setTable(std::shared_ptr<const Dataset> dataset, const QList<int> &starts,
                               const QStringList &entries)
{
    // The records held are those of the dataset let go.
    m_records = nullptr;
    m_statisticsValid = false;
    m_statisticsIndex = -1;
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

// `work` runs directly for a short table and behind a progress box for a long one. The box gets no
// parent while the window is not on screen yet.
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
        // The quantities the interference screening reads are converted in the same pass.
        const QList<int> screened = InterferenceFields(generation);
        columns.prepare(requests + StatisticsRequests(columns.table(), generation, false, &screened));
        opened.starts = dataset.acquisitionStarts();
        opened.entries = dataset.acquisitionEntries();
        QList<InterferenceFlag> interference;
        RunBeside(
            [&] {
                RunBeside([&] { interference = ScreenPanel(columns, opened.starts, generation, 0); },
                          [&] { opened.statistics = ReadPanelStatistics(dataset, generation, 0, false); });
            },
            [&] { opened.panels = build(columns, opened.starts); });
        opened.statistics.interference = std::move(interference);
    });
    return opened;
}

ChartWindowBase::RebuiltPanels ChartWindowBase::rebuildPanels(int index,
                                                              const std::function<std::array<PanelSeries, 3>()> &build)
{
    const int gen = generation();
    const QList<int> screened = InterferenceFields(gen);
    tableColumns().prepare(StatisticsRequests(tableColumns().table(), gen, false, &screened));
    RebuiltPanels rebuilt;
    // The periods weighing the visible figures depend on the acquisition only.
    const bool newSeries = index != m_statisticsIndex;
    PanelStatistics statistics;
    RunBeside(
        [&] {
            if (!newSeries)
                return;
            QList<InterferenceFlag> interference;
            RunBeside([&] { interference = ScreenPanel(tableColumns(), m_starts, gen, index); },
                      [&] { statistics = ReadPanelStatistics(*m_dataset, gen, index, false); });
            statistics.interference = std::move(interference);
        },
        [&] { rebuilt.panels = build(); });
    if (newSeries)
        rebuilt.statistics = std::move(statistics);
    return rebuilt;
}

void ChartWindowBase::useRebuilt(RebuiltPanels &rebuilt)
{
    // Empty when the acquisition is the same: the periods in use are kept.
    if (rebuilt.statistics)
        useStatistics(std::move(*rebuilt.statistics));
}

void ChartWindowBase::applyPanel(int n, PanelSeries series)
{
    const int i = n - 1;
    // Stored first: the curves, the average and the axes below are all set from m_panels.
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
    showAverage(n);
    if (auto ticker = qSharedPointerDynamicCast<ValueTicker>(Chart[i]->yAxis->ticker()))
        ticker->wholeNumbers = panelTitle(n).contains(QLatin1String("c/mn"));
    setValueAxis(n, m_panels[i].axis);
    if (m_timeAuto[i])
        setTimeAxisAutomatic(n);
    applyReferenceLine(n);
    timeRangeChanged();
}

void ChartWindowBase::showAverage(int n)
{
    PanelSeries &p = m_panels[n - 1];
    if (!p.y.empty()) {
        // The periods are those of the acquisition last read: the panel's records when it is
        // the one shown (useStatistics comes here again after a change of acquisition).
        if (m_statisticsValid && m_records && m_records->size() > 0) {
            p.mean = FiguresInRange(m_records->dates, p.y, m_records->weights,
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::infinity())
                         .mean;
        } else {
            p.mean = Dataset::MeanOfRecords(p.y.span());
        }
        p.average = AverageText(p.rule, p.mean);
    }
    AvgW[n - 1]->setText(p.average);
    showRadonUnit(n);
}

void ChartWindowBase::setValueAxis(int n, ValueAxis axis)
{
    const int i = n - 1;
    // The axis in use. The one that came with the series stays in m_panels, where
    // ButtonSerieEntiereClick finds it.
    m_valueAxis[i] = axis;
    // A flat or inverted range (all values 0, say) is shown one unit high.
    double lower = axis.min, upper = axis.max;
    // Both limits 0 give 0 to 1; a minimum of 5 with a maximum of 2 gives 2 to 3.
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
    m_records = nullptr;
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
    // An empty chooser has the index -1, which becomes the first acquisition.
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
    // In order: the lines of a file not held are read again a block at a time.
    MeasurementLines::Scanner scanner(tableColumns().table(), first);
    for (int line = first; line <= last; ++line) {
        if (dates[size_t(line)] >= from && dates[size_t(line)] <= to) {
            scanner.moveTo(line);
            lines.append(scanner.next().toString());
        }
    }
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
    // An excerpt of made-up data stays marked as such.
    if (m_dataset->readOutMark().simulated)
        WriteSimulatedNote(path, m_dataset->readOutMark().serialNumber);
    else
        RemoveSimulatedNote(path);
}

