// The first-generation receive path: a serial port (a pseudo-terminal) delivering random bytes in
// random chunks after "RM", as a monitor streaming its records would.
// Properties: the buffer holds exactly the bytes received, the receive handler's RecordsReceived
// counts their CRs, the answer is complete exactly when a CR came and is cut at the first one; the
// record wait counts as records the lines (ended by CR or LF) with at least the layout's fields
// (1, 5, 6, 11), returns at once when that count is reached and leaves it in RecordsReceived, and
// returns at once with Overflow when more than MaxLineBytes came after the last line end; the
// read-out's split of the buffer into lines holds.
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

    // The record wait: records are the lines with enough tab-separated non-empty fields; the
    // count reached ends it at once.
    QByteArray ended = sent;
    ended.replace('\n', '\r');
    QList<QByteArray> pieces = ended.split('\r');
    const QByteArray tail = pieces.takeLast();
    int records = 0;
    for (const int fields : {1, 5, 6, 11}) {
        records = 0;
        for (const QByteArray &piece : std::as_const(pieces)) {
            QStringList parts;
            SplitText(QString::fromLatin1(piece), parts, QChar(u'\t'));
            if (parts.size() >= fields)
                ++records;
        }
        state.RecordsReceived = -1;
        FUZZ_CHECK(link.AttendreEnregistrementsV1(records, fields) == RecordWait::Complete, "record wait not complete");
        FUZZ_CHECK(state.RecordsReceived == records, "RecordsReceived is not the count of record lines");
    }
    if (tail.size() > MonitorLink::MaxLineBytes) {
        FUZZ_CHECK(link.AttendreEnregistrementsV1(records + 1, 11) == RecordWait::Overflow,
                   "endless line not reported");
        FUZZ_CHECK(link.fault() == LinkFault::EndlessAnswer, "endless line fault");
    }

    // The read-out's lines: LF removed, split at CR, empty pieces dropped.
    QString text = QString::fromLatin1(state.ResponseBuffer);
    text.remove(QLatin1Char('\n'));
    QStringList lines;
    SplitText(text, lines, QChar(u'\r'));
    FUZZ_CHECK(lines.size() <= crs + 1, "more lines than records");
    for (const QString &line : lines)
        FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\r')), "line with a CR or empty");
    return 0;
}
