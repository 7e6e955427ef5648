#pragma once

#include "ParamFields.h"

// What the operations of the parameter windows need from a window: its field values and the
// controls whose state the operations decide. The busy state and the status line go through
// the Prompt given to each operation.

class ParamViewV1 {
public:
    virtual ~ParamViewV1() = default;
    virtual ParamFieldsV1 fieldsV1() const = 0;
    virtual void showFieldsV1(const ParamFieldsV1 &fields) = 0;
    // Smiley and output thresholds (factory), temperature and humidity thresholds (climate).
    virtual void setThresholdsEnabled(bool factory, bool climate) = 0;
    virtual void setWriteEnabled(bool enabled) = 0;
    virtual void setWriteHintShown(bool shown) = 0;
};

class ParamViewV2 {
public:
    virtual ~ParamViewV2() = default;
    virtual ParamFieldsV2 fieldsV2() const = 0;
    // Fills every control; the modem panels follow the modem choice.
    virtual void showFieldsV2(const ParamFieldsV2 &fields) = 0;
    virtual void setWriteEnabled(bool enabled) = 0;
    virtual void setWriteHintShown(bool shown) = 0;
};
