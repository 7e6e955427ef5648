/*
 * Provides what the parameter tests share: a link cut off from real hardware, a scripted prompt,
 * helpers to attach a simulated monitor and read its command log, and fake views. An operation
 * reads its input from a fake view and leaves its results there, where the test inspects them. A
 * derived fixture that builds objects on the link must do so after this SetUp and release them
 * before this TearDown.
 */
#pragma once

#include "AppState.h"
#include "VroError.h"
#include "MonitorLink.h"
#include "ParamViews.h"
#include "ScriptedPrompt.h"
#include "SimulatedMonitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A link with no serial port and no bridge unless a test attaches a simulated monitor.
class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment is settled before the link is built, so variables of the machine running
        // the tests do not reach it.
        qunsetenv("VRO_FT260_TTY");
        qputenv("VRO_SERIAL_PORTS", "");
        link = std::make_unique<MonitorLink>(state);
    }
    void TearDown() override
    {
        link.reset();
        qunsetenv("VRO_SERIAL_PORTS");
    }

    // The caller owns the simulator; held as a local of the test body, it is gone before TearDown
    // destroys the link.
    std::unique_ptr<SimulatedMonitor> attach(int generation, const QString &firmware = {},
                                             int records = 5)
    {
        SimOptions options;
        options.generation = generation;
        options.firmware = firmware;
        options.records = records;
        return SimulatedMonitor::attach(*link, options);
    }

    // Command lines the monitor received, without the wake-up and identification commands.
    static QStringList work(const SimulatedMonitor &sim)
    {
        QStringList lines;
        for (const QByteArray &line : sim.commandLines())
            if (line != "RT" && line != "I")
                lines << QString::fromLatin1(line);
        return lines;
    }

public:
    // Public, so that constants outside the fixture can use it. Numbers get two digits: 3 gives
    // "RH03".
    static QStringList reads(std::initializer_list<int> indices, const char *command = "RH")
    {
        QStringList lines;
        for (int index : indices)
            lines << QString::asprintf("%s%.2d", command, index);
        return lines;
    }

protected:
    // Declared before the link that is constructed with it, so it is destroyed after it.
    AppState state;
    ScriptedPrompt prompt;
    std::unique_ptr<MonitorLink> link;
};

// Window state as the operations leave it.
struct FakeViewV1 : ParamViewV1 {
    ParamFieldsV1 fields;
    bool factoryEnabled = false;
    bool climateEnabled = false;
    // Starts true, so a test can see an operation switch it off.
    bool writeEnabled = true;
    bool hintShown = true;
    int shown = 0;

    ParamFieldsV1 fieldsV1() const override { return fields; }
    void showFieldsV1(const ParamFieldsV1 &f) override
    {
        fields = f;
        ++shown;
    }
    void setThresholdsEnabled(bool factory, bool climate) override
    {
        factoryEnabled = factory;
        climateEnabled = climate;
    }
    void setWriteEnabled(bool enabled) override { writeEnabled = enabled; }
    void setWriteHintShown(bool on) override { hintShown = on; }
};

struct FakeViewV2 : ParamViewV2 {
    ParamFieldsV2 fields;
    bool writeEnabled = true;
    bool hintShown = true;
    // Counts fillings, which tells a view left untouched from one filled with equal values.
    int shown = 0;

    ParamFieldsV2 fieldsV2() const override { return fields; }
    void showFieldsV2(const ParamFieldsV2 &f) override
    {
        fields = f;
        ++shown;
    }
    void setWriteEnabled(bool enabled) override { writeEnabled = enabled; }
    void setWriteHintShown(bool on) override { hintShown = on; }
};
