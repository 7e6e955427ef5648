// The USB bridge layer's input-report parsing: an emulated HID device hands the bridge random
// input reports (data reports 0xF0..0xFE with a length byte, status reports, short reports, a
// lost device) while the link reads answers of random sizes and empties the queue.
// Properties: the bytes the link returns are exactly, in order, the payloads of the data reports
// (length byte bounded by the report); no read returns more than asked; a flush is bounded; a lost
// device is reported as such.
//
// Input: operations, each a selector byte: 0-2 queue one input report (its length byte then the
// report's bytes), 3 the device disappears, 4 a flush, anything else a read of (byte % 129) bytes.

#include "FuzzSupport.h"

#include "AppState.h"
#include "HidApi.h"
#include "MonitorLink.h"

#include <QCoreApplication>
#include <QList>
#include <deque>
#include <memory>

namespace {

struct Reports {
    std::deque<QByteArray> queue;
    bool lost = false;
};

class FakeDevice : public HidDevice {
public:
    explicit FakeDevice(std::shared_ptr<Reports> r) : m_r(std::move(r)) {}
    int write(const QByteArray &report) override { return m_r->lost ? -1 : int(report.size()); }
    int readTimeout(quint8 *buffer, int length, int) override
    {
        // A device that is gone answers every read with an error; its pending reports are lost.
        if (m_r->lost)
            return -1;
        if (m_r->queue.empty())
            return 0;
        const QByteArray report = m_r->queue.front();
        m_r->queue.pop_front();
        const int n = qMin(length, int(report.size()));
        memcpy(buffer, report.constData(), size_t(n));
        return n;
    }
    int sendFeatureReport(const QByteArray &report) override
    {
        return m_r->lost ? -1 : int(report.size());
    }

private:
    std::shared_ptr<Reports> m_r;
};

class FakeHid : public HidApi {
public:
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override
    {
        if (vendorId != 0x0403 || productId != 0x6030)
            return {};
        return {HidDeviceInfo{"fake-i2c", 0x0403, 0x6030, 0}, HidDeviceInfo{"fake-uart", 0x0403, 0x6030, 1}};
    }
    std::unique_ptr<HidDevice> open(const QByteArray &, bool *permissionDenied) override
    {
        if (permissionDenied)
            *permissionDenied = false;
        return std::make_unique<FakeDevice>(reports);
    }
};

// The payload of a data report as the chip defines it: id 0xF0..0xFE, length byte, bytes.
QByteArray payload(const QByteArray &report)
{
    const QByteArray r = report.left(64); // the reader's buffer
    if (r.size() < 2 || quint8(r.at(0)) < 0xF0 || quint8(r.at(0)) > 0xFE)
        return {};
    return r.mid(2, qMin(int(quint8(r.at(1))), int(r.size()) - 2));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qunsetenv("VRO_FT260_TTY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FakeHid hid;
    AppState state;
    MonitorLink link(state);
    link.setHidApi(&hid);
    FUZZ_CHECK(link.HID_connect() == 0, "bridge did not open");

    FuzzInput in(data, size);
    QByteArray expected; // every payload queued so far
    QByteArray received; // every byte the link returned or dropped
    while (!in.empty()) {
        const uint8_t op = in.byte();
        if (op % 8 <= 2) {
            const QByteArray report = in.bytes(in.byte() % 80);
            hid.reports->queue.push_back(report);
            if (!hid.reports->lost)
                expected += payload(report);
        } else if (op % 8 == 3) {
            hid.reports->lost = true;
        } else if (op % 8 == 4) {
            QByteArray dropped;
            link.setTrace([&](const LinkEvent &e) {
                if (e.kind == LinkEvent::BridgeFlush)
                    dropped = e.bytes;
            });
            link.HID_FlushUART();
            link.setTrace({});
            FUZZ_CHECK(dropped.size() <= MonitorLink::MaxFlushReads * 64, "flush not bounded");
            received += dropped;
        } else {
            const int n = in.byte() % 129;
            const QString answer = link.HID_readResponse(n);
            FUZZ_CHECK(answer.size() <= n, "read returned more than asked");
            for (QChar c : answer)
                FUZZ_CHECK(c.unicode() <= 0xFF, "read produced a character above 0xFF");
            received += answer.toLatin1();
        }
        FUZZ_CHECK(expected.startsWith(received), "bytes returned differ from the report payloads");
    }
    if (hid.reports->lost) {
        link.HID_readResponse(64);
        FUZZ_CHECK(link.fault() == LinkFault::DeviceLost, "lost device not reported");
    }
    return 0;
}
