#pragma once

#include "MeasurementRecord.h"

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Mesure…" of the chart window: the measurement record of the file shown, its fields edited,
// the monitor as the read-out found it (read-only) with its calibration (kept in the settings for
// its serial number), and the notes and excluded periods with who and when. Notes and exclusions
// are added for the period in "Période", which opens on the time range the charts show (zoom in
// on the charts to choose it); an exclusion is withdrawn with a reason, never deleted.
// "Enregistrer" writes the record beside the file (the fields changed are stamped then) and the
// calibration; a record that cannot be written is told, naming its file, and the form stays open.
class MeasurementRecordDialog : public QDialog {
    Q_OBJECT
public:
    // `record`: the record as read (empty when there is none); `serialNumber`: the monitor's
    // whose calibration the form shows (empty: none, the calibration fields are disabled);
    // `shownFrom` / `shownTo`: the charts' time range on the file's clock.
    MeasurementRecordDialog(const MeasurementRecord &record, const QString &measurementFile,
                            const QString &serialNumber, const QDateTime &shownFrom,
                            const QDateTime &shownTo, QWidget *parent = nullptr);

    QTabWidget *Tabs = nullptr;
    // The field editors by key: QLineEdit, QComboBox (choices) or QPlainTextEdit (comments).
    QMap<QString, QWidget *> FieldEditors;
    // The monitor as the read-out found it, by item: "generation", "serial", "firmware",
    // "coefficient", "background", "read_at".
    QMap<QString, QLineEdit *> MonitorFields;
    QDateEdit *EditCalibrationDate = nullptr;
    QLineEdit *EditUncertainty = nullptr;
    QDateTimeEdit *EditFrom = nullptr;
    QDateTimeEdit *EditTo = nullptr;
    QLineEdit *EditText = nullptr;
    QPushButton *ButtonAddNote = nullptr;
    QPushButton *ButtonAddExclusion = nullptr;
    QPushButton *ButtonWithdraw = nullptr;
    QTreeWidget *ListNotes = nullptr;
    QTreeWidget *ListExclusions = nullptr;
    QPushButton *ButtonSave = nullptr;

    // Who the changes are stamped with (the user's login name unless a test sets another).
    QString stampName = CurrentUserName();
    // The reason of a withdrawal, asked of the user (replaceable by tests); empty: cancelled.
    std::function<QString(QWidget &parent, const RecordExclusion &exclusion)> withdrawalReasonAsker;
    // Tells the user why something was not done (replaceable by tests): a warning box by default.
    std::function<void(const QString &text)> tellUser;

    // The record with what the form holds: the fields edited (stamped now), the notes and
    // exclusions added and withdrawn.
    MeasurementRecord editedRecord() const;
    // The record as read, or as last saved.
    const MeasurementRecord &record() const { return m_saved; }
    // Writes the record and the calibration; false (told to the user) when the record cannot be
    // written.
    bool save();

    void addNote();
    void addExclusion();
    void withdrawSelected();

private:
    QWidget *fieldsPage();
    QWidget *monitorPage();
    QWidget *notesPage();
    QString fieldValue(const QString &key) const;
    void listEntries();

    MeasurementRecord m_record; // with the notes and exclusions added and withdrawn
    MeasurementRecord m_saved;
    QString m_file;
    QString m_serial;
};
