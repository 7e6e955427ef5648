#include "RecordWaits.h"

#include "LinkWaits.h"
#include "ProtocolLimits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

using namespace ProtocolLimits;

bool IsRecordLine(QByteArrayView line, int recordFields)
{
    int fields = 0;
    bool inField = false;
    for (const char c : line) {
        if (c == '\t') {
            inField = false;
        } else if (!inField) {
            inField = true;
            if (++fields >= recordFields)
                return true;
        }
    }
    return fields >= qMax(recordFields, 1);
}

RecordWait AttendreEnregistrementsV1(AppState &state, LinkContext &context, int count, int recordFields,
                                     const std::function<bool()> &onPump)
{
    const qint64 deadline = context.elapsedMs() + TimeOutMs + qint64(qMax(count, 0)) * MaxRecordMs;
    QTimer guard;
    guard.setInterval(20);
    guard.start();
    // The receive handler counts CRs; records are counted here as record lines instead.
    qsizetype scanned = 0;
    qsizetype lineStart = 0;
    int records = 0;
    const auto countRecords = [&] {
        const QByteArray &buffer = state.ResponseBuffer;
        for (; scanned < buffer.size(); ++scanned) {
            const char c = buffer.at(scanned);
            if (c == '\r' || c == '\n') {
                if (IsRecordLine(QByteArrayView(buffer).sliced(lineStart, scanned - lineStart), recordFields))
                    ++records;
                lineStart = scanned + 1;
            }
        }
        state.RecordsReceived = records;
    };
    for (;;) {
        countRecords();
        if (records >= count)
            return RecordWait::Complete;
        if (context.failed())
            return RecordWait::LinkLost;
        if (scanned - lineStart > MaxLineBytes) {
            context.setFault(LinkFault::EndlessAnswer);
            return RecordWait::Overflow;
        }
        if (state.TimeoutExpired)
            return RecordWait::Silent;
        if (context.elapsedMs() >= deadline)
            return RecordWait::Deadline;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        countRecords();
        if (onPump && !onPump())
            return RecordWait::Cancelled;
    }
}

namespace {

// Prompts and LFs out; every complete line (empty ones skipped) moved from pending to lines.
// Returns whether one of them is a record.
bool takeLines(QByteArray &pending, QList<QByteArray> &lines, int recordFields)
{
    pending.replace('>', QByteArray());
    pending.replace('\n', QByteArray());
    bool record = false;
    qsizetype start = 0;
    for (qsizetype cr = pending.indexOf('\r'); cr >= 0; cr = pending.indexOf('\r', start)) {
        if (cr > start) {
            const QByteArray line = pending.sliced(start, cr - start);
            record = record || IsRecordLine(line, recordFields);
            lines << line;
        }
        start = cr + 1;
    }
    pending.remove(0, start);
    return record;
}

// Pause between two reads of the bridge while a record answer is incomplete (ms).
constexpr int RecordReadPauseMs = 10;
// A record answer is read in reads of this many bytes.
constexpr int RecordReadBytes = 64;

} // namespace

RecordWait LireEnregistrementV2(Transport &bridge, LinkContext &context, QByteArray &pending,
                                QList<QByteArray> &lines, int recordFields, const std::function<bool()> &onPump)
{
    QElapsedTimer silence;
    silence.start();
    QElapsedTimer exchange;
    exchange.start();
    for (;;) {
        if (context.failed())
            return RecordWait::LinkLost;
        if (onPump && !onPump())
            return RecordWait::Cancelled;
        const QByteArray bytes = bridge.read(RecordReadBytes);
        if (!bytes.isEmpty()) {
            pending.append(bytes);
            silence.restart();
        }
        if (takeLines(pending, lines, recordFields))
            return RecordWait::Complete;
        if (context.failed())
            return RecordWait::LinkLost;
        if (pending.size() > MaxLineBytes) {
            context.setFault(LinkFault::EndlessAnswer);
            return RecordWait::Overflow;
        }
        if (silence.elapsed() >= TimeOutMs)
            return RecordWait::Silent;
        if (exchange.elapsed() >= TimeOutMs + MaxRecordMs)
            return RecordWait::Deadline;
        if (bytes.isEmpty())
            Pause(RecordReadPauseMs);
    }
}
