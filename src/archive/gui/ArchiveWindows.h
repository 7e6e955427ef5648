#pragma once

#include "Archive.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QLabel;
class Prompt;
class ChartDisplay;
struct MeasurementsState;

// "Historique": the choice of a monitor of the archive and of a time range (the monitor's
// clock), shown then in the chart window.
class THistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit THistoryWindow(const QList<Archive::MonitorSummary> &monitors, QWidget *parent = nullptr);

    QString serial() const;
    // The range chosen, inclusive, as the archive keys its records.
    qint64 fromLocalMs() const;
    qint64 toLocalMs() const;

    QComboBox *ComboMoniteur = nullptr;
    QDateTimeEdit *EditDebut = nullptr;
    QDateTimeEdit *EditFin = nullptr;
    QLabel *LabelResume = nullptr;
    QDialogButtonBox *Buttons = nullptr;

private:
    // The range and the summary of the monitor chosen: its whole history.
    void showMonitor(int index);

    QList<Archive::MonitorSummary> m_monitors;
};

// "Archiver...": measurement files chosen in the open dialog (several at once) added to the
// archive; `files` stands for the dialog's choice when given (the tests).
void ArchiverClick(QWidget *parent, Prompt &prompt, const ArchiveAddress &address,
                   const QStringList &files = QStringList());

// "Historique...": the window above over the archive's monitors, then the history of the one
// chosen in the chart window. `choose` stands for the window's answer when given (the tests):
// it gets the window before it is shown and returns whether the user pressed "Afficher".
void HistoriqueClick(QWidget *parent, Prompt &prompt, MeasurementsState &state, ChartDisplay &charts,
                     const ArchiveAddress &address, const std::function<bool(THistoryWindow &)> &choose = {});
