#include "MonitorLink.h"

MonitorLink::MonitorLink(AppState &state, QObject *parent)
    : QObject(parent), m_state(state), m_serial(m_context), m_bridge(m_context),
      m_protocol(state, m_context, m_serial, m_bridge), m_discovery(state, m_context, m_serial, m_bridge, m_protocol)
{
    m_context.setFaultListener([this](LinkFault fault) { emit faulted(fault); });
}

MonitorLink::~MonitorLink()
{
    m_context.setTrace(nullptr);
    closePort();
    HID_disconnect();
}
