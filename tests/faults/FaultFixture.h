#pragma once

// Shared set-up of the fault-injection tests: a link with no port and no bridge unless a simulated
// monitor is attached, a scripted prompt, chart and parameter windows that only record, a scratch
// folder, and the checks every ending must pass.

#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "MeasurementFile.h"
#include "MonitorLink.h"
#include "ParamViews.h"
#include "Regional.h"
#include "ScriptedPrompt.h"
#include "SimulatedMonitor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class RecordingCharts : public ChartDisplay {
public:
    QStringList shown;
    void showV1(MeasurementsState &, const QString &fichier) override { shown << fichier; }
    void showV2(MeasurementsState &, const QString &fichier) override { shown << fichier; }
    void clearV1Series() override {}
    void setGammaUnitLabel(const QString &) override {}
};

// Fields shown are the fields read back later, so a save after a load writes what was loaded. The
// design defaults give a known starting point.
struct RecordingViewV1 : ParamViewV1 {
    ParamFieldsV1 fields = ParamFieldsV1::designDefaults();
    bool writeEnabled = true;
    ParamFieldsV1 fieldsV1() const override { return fields; }
    void showFieldsV1(const ParamFieldsV1 &f) override { fields = f; }
    void setThresholdsEnabled(bool, bool) override {}
    void setWriteEnabled(bool enabled) override { writeEnabled = enabled; }
    void setWriteHintShown(bool) override {}
};

struct RecordingViewV2 : ParamViewV2 {
    ParamFieldsV2 fields = ParamFieldsV2::designDefaults();
    bool writeEnabled = true;
    ParamFieldsV2 fieldsV2() const override { return fields; }
    void showFieldsV2(const ParamFieldsV2 &f) override { fields = f; }
    void setWriteEnabled(bool enabled) override { writeEnabled = enabled; }
    void setWriteHintShown(bool) override {}
};

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("VRO_FT260_TTY");
        qputenv("VRO_SERIAL_PORTS", "");
        link = std::make_unique<MonitorLink>(state);
        SetMeasurementTableEncoding(state, FileEncoding::Ansi);
        // Downloads that cannot be saved where chosen are kept under the test folder.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    // The simulator is attached to *link and therefore goes first. The variables are removed, not
    // put back to the values they had before the test.
    void TearDown() override
    {
        sim.reset();
        link.reset();
        qunsetenv("VRO_SERIAL_PORTS");
        qunsetenv("XDG_DATA_HOME");
    }

    // The reference is valid until the next attach() or TearDown(). The serial number stays at its
    // default, which appears as "_100" in the names of saved files.
    SimulatedMonitor &attach(int generation, int records = 5)
    {
        SimOptions options;
        options.generation = generation;
        options.records = records;
        sim = SimulatedMonitor::attach(*link, options);
        return *sim;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // An absent or unreadable file gives the same empty array as an empty one, so comparisons need
    // a non-empty expectation to tell them apart.
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT leaves this helper alone; the calling test goes on.
    static void writeAll(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Every ending: buttons enabled again, status line empty, serial port closed.
    void expectIdle() const
    {
        EXPECT_FALSE(prompt.busyNow) << "busy state left on";
        if (!prompt.statuses.isEmpty()) {
            EXPECT_EQ(prompt.statuses.last(), QString()) << "status line not emptied";
        }
        EXPECT_FALSE(link->isPortOpen()) << "serial port left open";
    }

    // The messages the user saw, for failure output.
    QString shownMessages() const { return prompt.messageTexts().join(QStringLiteral(" | ")); }

    bool anyMessageOfKind(std::initializer_list<MsgKind> kinds) const
    {
        for (const ScriptedPrompt::Message &m : prompt.messages)
            for (MsgKind k : kinds)
                if (m.kind == k)
                    return true;
        return false;
    }

    ScopedRegional french{QLocale(QStringLiteral("fr_FR"))};
    QTemporaryDir dir;
    MeasurementsState state;
    ScriptedPrompt prompt;
    RecordingCharts charts;
    RecordingViewV1 viewV1;
    RecordingViewV2 viewV2;
    std::unique_ptr<MonitorLink> link;
    std::unique_ptr<SimulatedMonitor> sim;
};
