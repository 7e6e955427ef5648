#pragma once

#include "AppState.h"
#include "LinkContext.h"
#include "Transport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

// How the wait for downloaded records ended.
enum class RecordWait {
    Complete,  // every record asked for arrived
    Silent,    // 2000 ms without any received byte
    Overflow,  // more than MaxLineBytes arrived without a line end: not records
    Deadline,  // bytes kept arriving past the time the records asked for may take
    LinkLost,  // write failure or device lost
    Cancelled, // the caller asked to stop
};

// A downloaded line is a record when it holds at least recordFields tab-separated non-empty
// fields (with recordFields 1 or less: any non-empty line). Other text (an acknowledgement, an
// error answer, noise) is not a record.
bool IsRecordLine(QByteArrayView line, int recordFields);

// Read-out support (first generation): after "RM" was sent, waits until count records
// (IsRecordLine with recordFields) are in ResponseBuffer, 2000 ms of silence, MaxLineBytes
// without a line end, TimeOutMs + count x MaxRecordMs after the wait began (Deadline), or a link
// fault. Lines end with CR or LF: extra CRs or LFs, LF-only line ends and lines that are not
// records neither add nor cost a record. RecordsReceived holds the records counted so far.
// onPump runs after each batch of events (progress display); false stops the wait.
RecordWait AttendreEnregistrementsV1(AppState &state, LinkContext &context, int count, int recordFields,
                                     const std::function<bool()> &onPump = {});

// Read-out support (second generation): the answer to one "RM", after its send and pause.
// Reads the bridge at least once, then again every few ms until a record line (IsRecordLine
// with recordFields) is complete, 2000 ms pass without any byte, more than MaxLineBytes wait
// without a CR, TimeOutMs + MaxRecordMs pass (Deadline), or the link fails. Prompts (">")
// and LFs are removed from `pending` as bytes arrive; every complete line, record or other
// text, is taken out without its CR and appended to `lines` in the order it came; empty
// lines are skipped. What follows the last CR stays in `pending`: the start of the next
// answer or, on any ending but Complete, a line cut short. onPump runs before each read;
// false stops the wait.
RecordWait LireEnregistrementV2(Transport &bridge, LinkContext &context, QByteArray &pending,
                                QList<QByteArray> &lines, int recordFields,
                                const std::function<bool()> &onPump = {});
