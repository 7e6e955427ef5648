#pragma once

#include "ChartDisplay.h"

class TFormGraphes;
class TFormGraphesV2;

// The chart display of the program: the two chart windows, created once and reused.
class ChartWindows : public ChartDisplay {
public:
    ChartWindows(TFormGraphes &v1, TFormGraphesV2 &v2) : m_v1(v1), m_v2(v2) {}

    void showV1(MeasurementsState &state, const QString &fichier) override;
    void showV2(MeasurementsState &state, const QString &fichier) override;
    void clearV1Series() override;
    void setGammaUnitLabel(const QString &unitLabel) override;

private:
    TFormGraphes &m_v1;
    TFormGraphesV2 &m_v2;
};
