#pragma once

#include "AppState.h"
#include "MeasurementLines.h"

#include <QList>
#include <memory>

class Dataset;

// The measurement table the program has open: read out of a monitor or loaded from a file, for
// the chart windows that show it and the writers that save it.
struct OpenedMeasurements {
    // Line 0 is the header of column titles, each further line one measurement.
    MeasurementLines MeasurementTable;
    // Text encoding of the file the table was last loaded from, kept so that a save writes it
    // back the same way (values of FileEncoding in the measurement file code; 0: Windows-1252).
    int MeasurementTableEncoding = 0;
    // Line numbers of MeasurementTable at which acquisitions begin.
    QList<int> AcquisitionStarts;
    // The dataset of the file just opened (its table is MeasurementTable), for the chart window
    // that shows it: the window takes it over (see TakeDataset).
    std::shared_ptr<const Dataset> OpenedDataset;
};

// The program-wide state with the measurements open: what the main window, vro-cli and the
// operations and windows that read or write a measurement table hold and receive.
struct MeasurementsState : AppState, OpenedMeasurements {};
