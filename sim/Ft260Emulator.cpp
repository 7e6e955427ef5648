/*
 * Emulates in memory an FT260 chip, which links USB HID reports to a serial line, so that the link
 * code can run without the hardware. The emulator and the devices it opens share one State:
 * reports written by the host are checked and their bytes handed to onBytes, while bytes given to
 * deliver() wait as input reports until a device reads them. The chip mode decides how many
 * interfaces are listed and which one carries serial data. Everything runs in the caller's thread
 * without locks or waiting, so calls from several threads would race.
 */
#include "Ft260Emulator.h"

#include <cstring>

namespace {
constexpr int MaxQueuedReports = 16384; // what the emulator holds before dropping, as a chip would
}

// Held through a shared pointer by the emulator and each open device, so a device that outlives
// the emulator still reads valid memory and finds the unplugged flag set.
struct Ft260Emulator::State {
    Ft260Emulator *owner = nullptr;
    bool unplugged = false;
    bool numbered = true;
    int chipMode = Ft260Emulator::I2cAndUart;
    bool statusReadable = true;
    int openDevices = 0;
    bool permissionDenied = false;
    UartSettings settings;
    int malformed = 0;
    int opens = 0;
    QList<QByteArray> outputReports;
    QList<QByteArray> inputReports;
};

namespace {

// The serial role is fixed when the device is opened; a later change of chip mode alters the
// status it reports but not whether it carries data.
class EmulatedDevice : public HidDevice {
public:
    EmulatedDevice(std::shared_ptr<Ft260Emulator::State> state, bool uart)
        : m_state(std::move(state)), m_uart(uart)
    {
        ++m_state->openDevices;
    }
    ~EmulatedDevice() override { --m_state->openDevices; }

    int write(const QByteArray &report) override
    {
        if (m_state->unplugged)
            return -1;
        // Logged before the checks, so the list also holds the reports counted as malformed.
        m_state->outputReports << report;
        const quint8 id = report.isEmpty() ? 0 : quint8(report.at(0));
        if (!m_uart || report.size() < 3 || id < 0xF0 || id > 0xFE) {
            ++m_state->malformed;
            return -1;
        }
        const int n = quint8(report.at(1));
        // The report id must match the payload length in steps of four: 1 to 4 bytes take 0xF0, 5
        // to 8 take 0xF1, 57 to 60 take 0xFE. A report may be longer than n + 2; the padding is
        // accepted and not passed on.
        if (n < 1 || n > 60 || id != 0xF0 + (n - 1) / 4 || report.size() < n + 2) {
            ++m_state->malformed;
            return -1;
        }
        const QByteArray payload = report.mid(2, n);
        // The callback runs inside the write, so an answer it gives through deliver() is already
        // queued when the write returns.
        if (m_state->owner && m_state->owner->onBytes)
            m_state->owner->onBytes(payload);
        return int(report.size());
    }

    // The timeout is ignored: an empty queue gives 0 at once, and -1 is kept for an unplugged
    // chip. A report longer than the buffer is cut, and its rest is lost because the report has
    // already left the queue.
    int readTimeout(quint8 *buffer, int length, int) override
    {
        if (m_state->unplugged)
            return -1;
        if (!m_uart || m_state->inputReports.isEmpty())
            return 0;
        const QByteArray report = m_state->inputReports.takeFirst();
        const int n = qMin(length, int(report.size()));
        memcpy(buffer, report.constData(), size_t(n));
        return n;
    }

    // System status: [0xA1, chip_mode, clock_ctl, suspend_status, pwren_status, i2c_enable,
    // uart_mode, ...]; the bytes after uart_mode read zero.
    int getFeatureReport(quint8 *buffer, int length) override
    {
        // The caller puts the report id in the first byte of the buffer before the call; the
        // length is tested first so that an empty buffer is not read.
        if (m_state->unplugged || !m_state->statusReadable || length < 1 || buffer[0] != 0xA1)
            return -1;
        const int mode = m_state->chipMode;
        const int flow = m_state->settings.flowControl;
        quint8 status[16] = {0xA1, quint8(mode), 2 /* 48 MHz */, 0, 0,
                             quint8(mode == Ft260Emulator::UartOnly ? 0 : 1), quint8(flow < 0 ? 0 : flow)};
        const int n = qMin(length, int(sizeof status));
        memcpy(buffer, status, size_t(n));
        return n;
    }

    int sendFeatureReport(const QByteArray &report) override
    {
        if (m_state->unplugged)
            return -1;
        if (report.size() < 2 || quint8(report.at(0)) != 0xA1)
            return -1;
        // A byte absent from the request reads as -1, which tells it apart from a real 0.
        const auto byte = [&report](int i) { return i < report.size() ? int(quint8(report.at(i))) : -1; };
        Ft260Emulator::UartSettings &s = m_state->settings;
        switch (byte(1)) {
        case 0x40: ++s.resets; break;
        case 0x41:
            s.flowControl = byte(2);
            s.baudRate = quint32(byte(3)) | quint32(byte(4)) << 8 | quint32(byte(5)) << 16 | quint32(byte(6)) << 24;
            s.dataBits = byte(7);
            s.parity = byte(8);
            s.stopBits = byte(9);
            s.breakOn = byte(10);
            break;
        case 0x42:
            // The rate comes low byte first: 0x80 0x25 0x00 0x00 gives 0x2580, which is 9600.
            s.baudRate = quint32(byte(2)) | quint32(byte(3)) << 8 | quint32(byte(4)) << 16 | quint32(byte(5)) << 24;
            break;
        case 0x43: s.dataBits = byte(2); break;
        case 0x44: s.parity = byte(2); break;
        case 0x45: s.stopBits = byte(2); break;
        case 0x46: s.breakOn = byte(2); break;
        case 0x03: s.flowControl = byte(2); break;
        default: return -1;
        }
        return int(report.size());
    }

private:
    std::shared_ptr<Ft260Emulator::State> m_state;
    bool m_uart;
};

} // namespace

Ft260Emulator::Ft260Emulator() : m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

Ft260Emulator::~Ft260Emulator()
{
    // Devices the link still holds see a vanished chip.
    m_state->owner = nullptr;
    m_state->unplugged = true;
}

namespace {

bool twoInterfaces(int chipMode)
{
    return chipMode == Ft260Emulator::I2cAndUart || chipMode == Ft260Emulator::I2cAndUartAlt;
}

} // namespace

QList<HidDeviceInfo> Ft260Emulator::enumerate(quint16 vendorId, quint16 productId)
{
    // A vendor or product id of 0 matches any.
    if (m_state->unplugged || (vendorId && vendorId != 0x0403) || (productId && productId != 0x6030))
        return {};
    // The path carries the interface number even when the number field is -1, because open()
    // chooses the interface by the path's ending.
    const auto entry = [this](int interface) {
        return HidDeviceInfo{"emulated-ft260:" + QByteArray::number(interface), 0x0403, 0x6030,
                             m_state->numbered ? interface : -1};
    };
    if (twoInterfaces(m_state->chipMode))
        return {entry(0), entry(1)};
    return {entry(0)};
}

std::unique_ptr<HidDevice> Ft260Emulator::open(const QByteArray &path, bool *permissionDenied)
{
    // Cleared first, so that a null result with the flag still false means the device is absent
    // rather than refused.
    if (permissionDenied)
        *permissionDenied = false;
    if (m_state->unplugged || !path.startsWith("emulated-ft260:"))
        return nullptr;
    const bool second = path.endsWith(":1");
    if (second && !twoInterfaces(m_state->chipMode))
        return nullptr;
    if (m_state->permissionDenied) {
        if (permissionDenied)
            *permissionDenied = true;
        return nullptr;
    }
    ++m_state->opens;
    // With two interfaces the second is the serial one. A single interface is serial only in
    // UartOnly mode; in another mode it opens, but its writes fail and its reads give nothing.
    const bool uart = twoInterfaces(m_state->chipMode) ? second : m_state->chipMode == UartOnly;
    return std::make_unique<EmulatedDevice>(m_state, uart);
}

// Cuts the bytes into reports of at most 60, built by the same id rule that write() checks: 130
// bytes become 60, 60 and 10, with ids 0xFE, 0xFE and 0xF2.
void Ft260Emulator::deliver(const QByteArray &bytes)
{
    if (m_state->unplugged)
        return;
    for (qsizetype done = 0; done < bytes.size();) {
        const int n = int(qMin<qsizetype>(60, bytes.size() - done));
        // A full queue drops the rest of the bytes; the reports already queued stay, so the reader
        // loses the end and not the middle.
        if (m_state->inputReports.size() >= MaxQueuedReports)
            return;
        QByteArray report;
        report.append(char(0xF0 + (n - 1) / 4));
        report.append(char(n));
        report.append(bytes.mid(done, n));
        m_state->inputReports << report;
        done += n;
    }
}

// Pending input is discarded too. Open devices stay counted until they are destroyed, and their
// calls return -1 from here on.
void Ft260Emulator::unplug() { m_state->unplugged = true; m_state->inputReports.clear(); }
bool Ft260Emulator::unplugged() const { return m_state->unplugged; }
void Ft260Emulator::setChipMode(int mode) { m_state->chipMode = mode; }
void Ft260Emulator::setStatusReadable(bool on) { m_state->statusReadable = on; }
void Ft260Emulator::setReportsInterfaceNumbers(bool on) { m_state->numbered = on; }
void Ft260Emulator::setPermissionDenied(bool on) { m_state->permissionDenied = on; }
Ft260Emulator::UartSettings Ft260Emulator::settings() const { return m_state->settings; }
int Ft260Emulator::malformedReports() const { return m_state->malformed; }
QList<QByteArray> Ft260Emulator::outputReports() const { return m_state->outputReports; }
int Ft260Emulator::opens() const { return m_state->opens; }
int Ft260Emulator::openDevices() const { return m_state->openDevices; }
