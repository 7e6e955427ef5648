/*
 * Connects the master side of a pseudo-terminal to the Qt event loop without blocking it. Incoming
 * bytes are drained by onReadable() and handed to onBytes. Outgoing bytes pass through m_outgoing,
 * which flushOutgoing() empties as far as the terminal accepts them, with the write notifier
 * resuming the rest. close() sets the descriptors to -1, the state the other methods check before
 * they go on.
 */
#include "PtyPort.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

std::unique_ptr<PtyPort> PtyPort::open(QString *error)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    struct termios raw;
    memset(&raw, 0, sizeof raw);
    // Raw mode stops the terminal from echoing bytes or translating CR and LF, which would alter
    // the protocol.
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return nullptr;
    }
    // The read and write loops rely on EAGAIN to end; a blocking descriptor would stall the
    // thread.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Child processes must not inherit the descriptors, or they would keep the terminal open after
    // close().
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    std::unique_ptr<PtyPort> port(new PtyPort);
    port->m_master = master;
    port->m_slave = slave;
    port->m_path = QString::fromLocal8Bit(name);
    port->m_notifier = new QSocketNotifier(master, QSocketNotifier::Read, port.get());
    QObject::connect(port->m_notifier, &QSocketNotifier::activated, port.get(), [p = port.get()] { p->onReadable(); });
    port->m_writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, port.get());
    // Enabled only while bytes wait, since a writable descriptor would otherwise fire
    // continuously.
    port->m_writeNotifier->setEnabled(false);
    QObject::connect(port->m_writeNotifier, &QSocketNotifier::activated, port.get(),
                     [p = port.get()] { p->flushOutgoing(); });
    return port;
}

PtyPort::~PtyPort()
{
    close();
}

void PtyPort::onReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            if (onBytes)
                onBytes(QByteArray(buffer, int(n)));
            if (m_master < 0)
                return; // closed by the handler
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // EIO: nobody has the other side open; the kept descriptor normally prevents it.
        m_notifier->setEnabled(false);
        return;
    }
}

// True means queued, not yet delivered; false means the port is closed.
bool PtyPort::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    m_outgoing += bytes;
    flushOutgoing();
    return true;
}

void PtyPort::flushOutgoing()
{
    while (m_master >= 0 && !m_outgoing.isEmpty()) {
        const ssize_t n = ::write(m_master, m_outgoing.constData(), size_t(m_outgoing.size()));
        if (n > 0) {
            // A write may take only part: of 100 bytes with 60 taken, 40 stay for the next round.
            m_outgoing.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        m_outgoing.clear(); // the other side is gone
    }
    // The notifier is null once the port is closed.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_outgoing.isEmpty());
}

// May run repeatedly, as the destructor calls it again after an explicit close. The notifiers stop
// before their descriptor is closed, so they never watch a closed one.
void PtyPort::close()
{
    for (QSocketNotifier **notifier : {&m_notifier, &m_writeNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater(); // may be inside its own signal
            *notifier = nullptr;
        }
    }
    m_outgoing.clear();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = -1;
    m_master = -1;
}
