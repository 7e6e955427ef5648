#pragma once

#include <QString>

struct MeasurementsState;

// The two chart windows as the operations see them. The loaders hand over a loaded, recognised
// measurement table (MeasurementsState::MeasurementTable) and, for a file opened, its dataset
// (MeasurementsState::OpenedDataset, which the window keeps); the window lists the acquisitions,
// draws the first one with the spike filter on, smooths it, takes the file path as caption and
// shows itself.
//
// A table whose values do not convert makes showV1 / showV2 throw a VroError (ConversionError or
// ListIndexError) whose text names the table line; the window is then neither shown nor changed:
// a window that was already open keeps its earlier drawing.
class ChartDisplay {
public:
    virtual ~ChartDisplay() = default;

    // First-generation window (header with "Date VRO", layouts 1 and 2).
    virtual void showV1(MeasurementsState &state, const QString &fichier) = 0;
    // Second-generation window (header with "Date (VRO2)", layout 3). Uses
    // state.GammaUnitLabel for the caption of the gamma item of the quantity menu.
    virtual void showV2(MeasurementsState &state, const QString &fichier) = 0;

    // Empties the measured and smoothed series of the first-generation window (done by the
    // read-out before it saves a newly read table).
    virtual void clearV1Series() = 0;
    // Caption of the gamma item of the second-generation quantity menu: "Gamma" + unit label.
    virtual void setGammaUnitLabel(const QString &unitLabel) = 0;
};
