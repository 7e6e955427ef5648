#pragma once

#include "ChartWindowBase.h"

#include <QString>

struct MeasurementsState;

// First-generation chart window: radon, temperature and relative humidity of one acquisition of
// a layout-1 or layout-2 measurement table.
class TFormGraphes : public ChartWindowBase {
    Q_OBJECT
public:
    explicit TFormGraphes(QWidget *parent = nullptr);

    std::array<QLabel *, 3> LabelMesureW{};

    // Fills the window with state.MeasurementTable (discovery, listing, the first acquisition
    // drawn with the spike filter and smoothed, caption = fichier) and shows it. Everything is
    // read before the window changes: on an error (VroError naming the line) it stays as it was.
    void showTable(MeasurementsState &state, const QString &fichier);

    // Rebuilds the acquisitions from the table and lists them.
    void RechercheAcquisitions();
    void ListeAcquisitions();
    // Draws acquisition `index` in the three panels, with the spike filter on radon when
    // `filtrage` is true. The time axes keep a zoomed range.
    void AfficheAcquisition(int index, bool filtrage);
    void AfficheAcquisitionLissage();

    void ComboBoxAcquisitionsChange();
    void CheckBoxFilterClick();
    void ButtonZoomPlusW1Click();
    void ButtonZoomMoinsW1Click();
    void ButtonZoomPlusW2Click();
    void ButtonZoomMoinsW2Click();
    void ButtonZoomPlusW3Click();
    void ButtonZoomMoinsW3Click();

    // Empties the three measured and the three smoothed series.
    void clearSeries();

protected:
    QString panelTitle(int n) const override;
    int panelField(int n) const override;
    int generation() const override { return 1; }
    bool panelShowsRadon(int n) const override { return n == 1; }
    void radonUnitChanged() override;

private:
    void FormCreate();
    std::array<PanelSeries, 3> buildAcquisition(const TableColumns &columns,
                                                const QList<int> &starts, int index,
                                                bool filtrage) const;
    void zoom(int panel, bool zoomIn);
};
