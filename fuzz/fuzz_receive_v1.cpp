// The first-generation receive path: a serial port (a pseudo-terminal) delivering random bytes in
// random chunks after "RM", as a monitor streaming its records would.
// Properties: the buffer holds exactly the bytes received, RecordsReceived counts their CRs, the
// answer is complete exactly when a CR came and is cut at the first one; the record wait counts
// the non-empty lines ended by CR or LF as records, returns at once when that count is reached,
// and at once with Overflow when more than MaxLineBytes came after the last CR or LF; the
// read-out's split of the buffer (LF as CR, the text after the last line end left out) gives as
// many lines as the wait counted records.
//
// Input: chunks, each a length byte (0 counts as 1) followed by that many bytes.

#include "FuzzSupport.h"

#include "AppState.h"
#include "MonitorLink.h"
#include "PtyPort.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

struct Rig {
    AppState state;
    MonitorLink link{state};
    std::unique_ptr<PtyPort> pty;
};

Rig *rig = nullptr;

bool pumpUntilBuffered(qsizetype size)
{
    QElapsedTimer clock;
    clock.start();
    while (rig->state.ResponseBuffer.size() < size) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qunsetenv("VRO_FT260_TTY");
    rig = new Rig;
    QString error;
    rig->pty = PtyPort::open(&error);
    if (!rig->pty) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(error));
        std::abort();
    }
    rig->link.setPortName(rig->pty->devicePath());
    rig->link.openPort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AppState &state = rig->state;
    MonitorLink &link = rig->link;
    link.clearFault();
    link.EcrireCommandeV1(QStringLiteral("RM"));
    state.RecordsReceived = 0;

    FuzzInput in(data, size);
    QByteArray sent;
    while (!in.empty()) {
        const int length = qMax(1, int(in.byte()));
        const QByteArray chunk = in.bytes(size_t(length));
        if (chunk.isEmpty())
            break;
        FUZZ_CHECK(rig->pty->write(chunk), "pseudo-terminal write");
        sent += chunk;
        FUZZ_CHECK(pumpUntilBuffered(sent.size()), "bytes written did not arrive");
    }

    FUZZ_CHECK(state.ResponseBuffer == sent, "buffer differs from the bytes received");
    const int crs = int(sent.count('\r'));
    FUZZ_CHECK(state.RecordsReceived == crs, "RecordsReceived is not the count of CRs");
    FUZZ_CHECK(state.ResponseComplete == (crs > 0), "ResponseComplete without a CR or missing");
    const qsizetype firstCr = sent.indexOf('\r');
    FUZZ_CHECK(link.ReponseV1() == (firstCr < 0 ? QString() : QString::fromLatin1(sent.left(firstCr))),
               "answer not cut at the first CR");

    // The record wait: a record is a non-empty line ended by CR or LF; the count reached ends it
    // at once.
    QByteArray lineEnds = sent;
    lineEnds.replace('\n', '\r');
    const qsizetype lastEnd = lineEnds.lastIndexOf('\r');
    QStringList lines;
    SplitText(QString::fromLatin1(lineEnds.left(lastEnd + 1)), lines, QChar(u'\r'));
    const int records = int(lines.size());
    FUZZ_CHECK(link.AttendreEnregistrementsV1(records) == RecordWait::Complete, "record wait not complete");
    FUZZ_CHECK(state.RecordsReceived == records, "RecordsReceived is not the count of non-empty lines");
    const qsizetype tail = sent.size() - lastEnd - 1;
    if (tail > MonitorLink::MaxLineBytes) {
        FUZZ_CHECK(link.AttendreEnregistrementsV1(records + 1) == RecordWait::Overflow,
                   "endless line not reported");
        FUZZ_CHECK(link.fault() == LinkFault::EndlessAnswer, "endless line fault");
    }
    for (const QString &line : lines)
        FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\r')), "line with a CR or empty");
    return 0;
}
