#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

// The per-user settings of the program: organisation and application "VRO", every key in the
// group "VRO". The program writes "Language" and the last folder of each kind of file
// ("LastFolder/<kind>"); the others are read with their defaults and may be changed by an
// administrator in the store.
class Settings {
public:
    // The user's own settings store.
    Settings();
    // An INI file instead of the user's store (tests, portable installations).
    explicit Settings(const QString &iniFile);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    static constexpr int DefaultLanguage = 2057;

    // Language code (1036 French, 2057 English); 2057 when absent or not an integer.
    int Language() const;
    void SetLanguage(int code);

    // Phrases looked for in the first line of the access marker file.
    QString AccessPhraseLevel1() const;
    QString AccessPhraseLevel2() const;

    // The maker's web address: opened by a click on the logo and printed at the foot of a chart
    // page. Empty unless set (then the click opens nothing and the foot stays blank).
    QString MakerWebAddress() const;

    // Where the archive of measurements is kept: an SQLite file or a "postgresql://" URL
    // (without a password); empty for the file in the user's data folder.
    QString ArchiveAddress() const;

    // The folder the file dialogs of one kind of file (FileRequest::folderKey) were last used in;
    // empty when none was.
    QString LastFolder(const QString &kind) const;
    void SetLastFolder(const QString &kind, const QString &folder);

    // The calibration of one monitor, by serial number ("Calibration/<serial>/Date" and
    // ".../Uncertainty"): the date of its last calibration (invalid when not set) and the relative
    // standard uncertainty (k = 1) of its radon coefficient as a fraction (0.05 for 5 %), nothing
    // when not set or not a number from 0 to 1.
    QDate CalibrationDate(const QString &serialNumber) const;
    void SetCalibrationDate(const QString &serialNumber, const QDate &date);
    std::optional<double> CalibrationUncertainty(const QString &serialNumber) const;
    void SetCalibrationUncertainty(const QString &serialNumber, std::optional<double> relative);

    // Writes pending changes to the store.
    void Sync();

private:
    QString Text(const char *key, const QString &defaultValue) const;

    std::unique_ptr<QSettings> m_store;
};
