/*
 * Gives a test its own MonitorLink, whose trace events collect in a list, with helpers to attach
 * simulated monitors and open their ports. Environment variables steer which devices the link
 * sees, so they are reset before and after a test.
 */
#pragma once

#include "AppState.h"
#include "MonitorLink.h"
#include "SimulatedMonitor.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

// A link with an empty port list and no bridge unless a test attaches simulated monitors.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("VRO_SERIAL_PORTS");
        qunsetenv("VRO_FT260_TTY");
        qputenv("VRO_SERIAL_PORTS", "");
        link = std::make_unique<MonitorLink>(state);
        link->setTrace([this](const LinkEvent &event) { events << event; });
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, events before link. Ending the link here keeps
        // its trace callback from outliving the list it writes to.
        link.reset();
        qunsetenv("VRO_SERIAL_PORTS");
        qunsetenv("VRO_FT260_TTY");
    }

    std::unique_ptr<SimulatedMonitor> attach(int generation, SimTransport transport = SimTransport::Auto,
                                             const QString &firmware = {}, int records = 5)
    {
        SimOptions options;
        options.generation = generation;
        options.transport = transport;
        options.firmware = firmware;
        options.records = records;
        // The caller owns the simulator and must hold on to it while the link talks to it.
        return SimulatedMonitor::attach(*link, options);
    }

    // Opens the port of a first-generation monitor directly, without discovery.
    void openOn(const SimulatedMonitor &sim)
    {
        link->setPortName(sim.devicePath());
        link->openPort();
    }

    QList<LinkEvent> eventsOf(LinkEvent::Kind kind) const
    {
        QList<LinkEvent> result;
        for (const LinkEvent &event : events)
            if (event.kind == kind)
                result << event;
        return result;
    }

    // Declared before link, which is built on it.
    AppState state;
    std::unique_ptr<MonitorLink> link;
    QList<LinkEvent> events;
};
