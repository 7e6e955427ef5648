#pragma once

#include "ChartWindowBase.h"

#include <QString>

class QAction;
class QMenu;
struct MeasurementsState;

// Second-generation chart window: three panels, each showing one of seven quantities of a
// layout-3 measurement table, chosen from the pop-up menu of the panel's title button.
class TFormGraphesV2 : public ChartWindowBase {
    Q_OBJECT
public:
    explicit TFormGraphesV2(QWidget *parent = nullptr);

    std::array<QPushButton *, 3> ButtonW{};
    QMenu *PopupMenu = nullptr;
    QAction *PopUpItemRadon = nullptr;
    QAction *PopUpItemTemperature = nullptr;
    QAction *PopUpItemHumidite = nullptr;
    QAction *PopUpItemPression = nullptr;
    QAction *PopUpItemIAQ = nullptr;
    QAction *PopUpItemBatt = nullptr;
    QAction *PopUpItemGamma = nullptr;

    // Table field shown by chart n (its tag): 2 radon, 3 temperature, 4 pressure, 5 humidity,
    // 6 IAQ, 7 gamma, 8 battery.
    int chartTag(int n) const { return m_chartTag[n - 1]; }

    // Caption of the gamma item: "Gamma" + unit label.
    void setGammaUnitLabel(const QString &unitLabel);

    // Fills the window with state.MeasurementTable (panels reset to radon, temperature and
    // humidity, first acquisition drawn with the spike filter and smoothed, caption = fichier)
    // and shows it. Everything is read before the window changes: on an error (VroError naming
    // the line) it stays as it was.
    void showTable(MeasurementsState &state, const QString &fichier);

    void RechercheAcquisitionsV2();
    void ListeAcquisitionsV2();
    // Draws acquisition `index` in chart `idxChart` from table field `idxData`; the spike filter
    // runs when `filtrage` is true and the panel's title contains "Radon". That chart's time
    // axis goes back to the automatic range.
    void AfficheAcquisitionV2(int index, bool filtrage, int idxChart, int idxData);
    void AfficheAcquisitionLissageV2();
    // "Moyenne " + each title up to its first " (".
    void UpdateAvgCaptions();

    // Title button of panel n clicked: the quantity menu at the mouse pointer.
    void LabelMesureClick(int n);
    // Quantity chosen for the panel noted by LabelMesureClick.
    void PopUpItemClick(QAction *item);
    void ButtonZoomPlusClick(int n);
    void ButtonZoomMoinsClick(int n);
    void ComboBoxAcquisitionsChange();
    void CheckBoxFilterClick();

protected:
    QString panelTitle(int n) const override;
    int panelField(int n) const override { return m_chartTag[n - 1]; }
    int generation() const override { return 2; }
    QString panelUnit(int n) const override;
    bool panelShowsRadon(int n) const override { return m_chartTag[n - 1] == 2; }
    void radonUnitChanged() override;

private:
    void FormCreate();
    PanelSeries buildPanel(const TableColumns &columns, const QList<int> &starts, int index,
                           bool filtrage, const QString &caption, int idxData,
                           PanelLines *sameLines = nullptr) const;
    void redrawAll(bool filtrage, bool radonPanelsOnly);

    std::array<int, 3> m_chartTag{2, 3, 5};
    QList<QAction *> m_items;
    int m_menuPanel = 1;
};
