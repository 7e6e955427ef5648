#include "ChartExports.h"

#include "ChartWidgets.h"
#include "ChartWindowBase.h"
#include "OutputGuard.h"
#include "PngFile.h"
#include "VroError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPdfWriter>
#include <qcustomplot.h>

namespace {

// An export that could not be written, naming the file and the system's reason.
QString cannotWrite(const OutputGuard &output)
{
    QString text = QCoreApplication::translate("ChartWindowBase", "Le fichier « %1 » n'a pas pu être écrit.")
                       .arg(QDir::toNativeSeparators(output.path()));
    if (!output.errorString().isEmpty())
        text += QLatin1Char('\n') + output.errorString();
    return text;
}

} // namespace

QString ChooseReportFile(QWidget &parent, const QString &proposed)
{
    QString file = QFileDialog::getSaveFileName(
        &parent, QCoreApplication::translate("ChartWindowBase", "Enregistrer le rapport"), proposed,
        QCoreApplication::translate("ChartWindowBase", "Rapport PDF (*.pdf)"));
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    return file;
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
    painter.setFont(CalibriFont(15));
    painter.drawText(QRect(8, 0, width - 16, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFileInfo(m_shownFile).fileName() + QStringLiteral("   ")
                         + ComboBoxAcquisitions->currentText()
                         + (dataset()->readOutMark().simulated ? QStringLiteral("   ") + SimulatedDataText()
                                                               : QString()));
    for (int i = 0; i < 3; ++i) {
        const int top = headerHeight + i * panelHeight;
        QLinearGradient g(0, top, 0, top + kStripHeight);
        g.setColorAt(0, kStripColour);
        g.setColorAt(1, Qt::white);
        painter.fillRect(QRect(0, top, width, kStripHeight), g);
        painter.setPen(Qt::black);
        painter.setFont(CalibriFont(19));
        painter.drawText(QRect(62, top, width / 3, kStripHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         panelTitle(i + 1));
        painter.setFont(CalibriFont(16));
        const QString average = LabelAvg[i]->text() + QStringLiteral(" : ") + AvgW[i]->text();
        painter.drawText(QRect(width / 3, top, width * 2 / 3 - 8, kStripHeight),
                         Qt::AlignRight | Qt::AlignVCenter, average);
        painter.setPen(QColor(70, 70, 70));
        painter.setFont(CalibriFont(14));
        const int averageWidth = QFontMetrics(CalibriFont(16)).horizontalAdvance(average);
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
    // Encoded in memory, then written: the same PNG writer as the chart command's, and a file
    // that cannot be written is only a failed write of bytes.
    const QByteArray bytes = PngFileBytes(image);
    OutputGuard output(path);
    QIODevice *device = output.open();
    if (bytes.isEmpty() || !device || device->write(bytes) != bytes.size() || !output.commit())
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
    writer.setTitle(captionFor(QFileInfo(m_shownFile).fileName()));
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
    const QFileInfo shown(m_shownFile);
    const QString proposed = (shown.exists() ? shown.absolutePath() : QDir::currentPath()) + QLatin1Char('/')
        + shown.completeBaseName() + QStringLiteral("_visible") + QLatin1String(extensions[kind]);
    const QString path =
        exportFileChooser ? exportFileChooser(tr("Exporter la partie visible"), filters[kind], proposed)
                          : QString();
    if (path.isEmpty())
        return;
    // The file dialog asked before replacing a file.
    if (const QString refusal = OutputGuard(path).refusalFor({m_shownFile}, true); !refusal.isEmpty()) {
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
        announceSaved(tr("L'export"), path);
    } catch (const VroError &e) {
        reportError(e.message());
    }
}
