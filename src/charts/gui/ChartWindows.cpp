#include "ChartWindows.h"

#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

void ChartWindows::showV1(MeasurementsState &state, const QString &fichier) { m_v1.showTable(state, fichier); }
void ChartWindows::showV2(MeasurementsState &state, const QString &fichier) { m_v2.showTable(state, fichier); }
void ChartWindows::clearV1Series() { m_v1.clearSeries(); }
void ChartWindows::setGammaUnitLabel(const QString &unitLabel) { m_v2.setGammaUnitLabel(unitLabel); }
