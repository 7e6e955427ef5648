#pragma once

#include "ArchiveAddress.h"
#include "ArchivedRecord.h"
#include "MeasurementLines.h"
#include "ReadOut.h"

#include <QString>
#include <QStringList>
#include <vector>

class Prompt;
class ChartDisplay;
struct MeasurementsState;

// The archive's operations, shared by the windows and vro-cli; they talk to the user through
// the Prompt only.

// Adds measurement files ("Archiver...", `vro-cli archive add`), each in its own transaction,
// after the files a read-out could not add before (the pending list of this archive). One
// message at the end tells, per file, how many records were new, stored already, or in
// conflict (a warning when there are conflicts, an error for files that could not be added).
// `serial` stands in for files that name no serial number. Returns true when every file was
// added.
bool AddFilesToArchive(Prompt &prompt, const ArchiveAddress &address, const QStringList &files,
                       const QString &serial = QString());

// The archive's side of "Lire": adds the file just saved. When the archive cannot be reached
// (or the addition fails) the read-out still stands: the user is told, and the file goes to the
// pending list, added by the next read-out or addition.
// The archive is ChosenArchiveAddress(option, setting), resolved once the file is saved: an
// address that does not read is told then, and does not stop the read-out.
class ArchiveReadOut : public ReadOutSink {
public:
    explicit ArchiveReadOut(ArchiveAddress address) : m_address(std::move(address)), m_resolved(true) {}
    ArchiveReadOut(QString option, QString setting) : m_option(std::move(option)), m_setting(std::move(setting)) {}
    void saved(Prompt &prompt, const QString &file, const QString &serialNumber) override;

private:
    ArchiveAddress m_address;
    QString m_option, m_setting;
    bool m_resolved = false;
};

// The files waiting for the archive at `address` (absolute paths, with the serial number the
// read-out gave), kept in the user's data folder ("archive-pending.txt").
struct PendingFile {
    QString path;
    QString serial;
};
QList<PendingFile> PendingFiles(const ArchiveAddress &address);
void SetPendingFiles(const ArchiveAddress &address, const QList<PendingFile> &files);
QString PendingListPath();

// A measurement table of the records of one monitor, in the form the read-out writes (the
// header of the generation's layout, ";" separated, dates and numbers the chart window reads),
// with the records of the generation of the last one, in time order. Second generation: the
// measurement numbers count 1, 2, ... over the whole history, which makes it one series across
// the monitor's erasures. `leftOut`: records of the other generation, not in the table.
MeasurementLines HistoryTable(const std::vector<ArchivedRecord> &records, int *leftOut = nullptr);

// "Historique": the records of `serial` between two local times shown in the chart window
// (as "Visualiser" shows a file), captioned "Historique <serial>".
void ShowHistory(Prompt &prompt, MeasurementsState &state, ChartDisplay &charts, const ArchiveAddress &address,
                 const QString &serial, qint64 fromLocalMs, qint64 toLocalMs);

// The caption of a monitor's history in the chart window.
QString HistoryName(const QString &serial);
