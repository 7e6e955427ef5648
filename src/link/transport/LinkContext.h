#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

// Why the link stopped working during an operation. Cleared by opening the serial port or the
// bridge.
enum class LinkFault {
    None,
    WriteFailed,   // bytes could not be handed to the port or the bridge
    DeviceLost,    // the port or the bridge disappeared (unplugged)
    EndlessAnswer, // bytes kept arriving without an end of line beyond the bounds below
    CommandRefused, // a command held a character the monitor cannot take: nothing of it sent
};

// One exchange on the wire, for tests and diagnostics.
struct LinkEvent {
    enum Kind { SerialWrite, BridgeWrite, BridgeRead, BridgeFlush, PortOpen, PortClose, BridgeOpen };
    Kind kind;
    QByteArray bytes;   // bytes written (traced once written) or read
    int requested = 0;  // bytes asked for by a bridge read
    qint64 atMs = 0;    // milliseconds since the link was created
};

// What the transports, the protocol and discovery of one link share: its clock, the trace of
// its exchanges and the first fault of the running operation (later faults do not replace it,
// so the message names the cause).
class LinkContext {
public:
    LinkContext() { m_clock.start(); }

    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // Every write, read, open and close (no-op when unset).
    void setTrace(std::function<void(const LinkEvent &)> trace) { m_trace = std::move(trace); }
    void trace(LinkEvent::Kind kind, const QByteArray &bytes, int requested = 0) const
    {
        if (m_trace)
            m_trace(LinkEvent{kind, bytes, requested, m_clock.elapsed()});
    }

    LinkFault fault() const { return m_fault; }
    bool failed() const { return m_fault != LinkFault::None; }
    void clearFault() { m_fault = LinkFault::None; }
    // Keeps the first fault and tells the listener of it.
    void setFault(LinkFault fault)
    {
        if (m_fault != LinkFault::None || fault == LinkFault::None)
            return;
        m_fault = fault;
        if (m_onFault)
            m_onFault(fault);
    }
    void setFaultListener(std::function<void(LinkFault)> listener) { m_onFault = std::move(listener); }

private:
    QElapsedTimer m_clock;
    LinkFault m_fault = LinkFault::None;
    std::function<void(const LinkEvent &)> m_trace;
    std::function<void(LinkFault)> m_onFault;
};
