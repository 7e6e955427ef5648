#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// The state and answers of a simulated radon monitor of either generation. Pure logic: one
// command line in (without its CR), the answer bytes out. Answers put the value before a CR;
// the text that follows (LF, "OK", the ">" prompt) is what the monitor adds around it.
class MonitorModel {
public:
    MonitorModel(int generation, const QString &firmware, int records);

    int generation() const { return m_generation; }

    // Identity and firmware.
    QString firmware;
    // Parameters 00 to 28 as texts; entry 0 is the serial number, 8 the options word.
    QMap<int, QString> parameters;
    // Modem keys 0 Sigfox ID, 1 Sigfox PAC, 2 LoRa AppEUI, 3 LoRa DevEUI, 4 LoRa AppKey.
    QMap<int, QString> modemKeys;
    // Modem selected with "SJ" ("S", "L" or empty).
    QString modemMode;
    // Stored records (raw lines without end of line) in the layout of the firmware version.
    QStringList records;
    // Whether the monitor is measuring; "SR" sets it, "SM" stops it and erases.
    bool measuring = true;
    int restarts = 0;
    int erases = 0;
    int sigfoxTests = 0;
    int loraJoins = 0;
    int loraTests = 0;

    QString serialNumber() const { return parameters.value(0); }
    void setSerialNumber(const QString &serial) { parameters[0] = serial; }

    // The monitor's clock: set by "ST"/"SD", runs with the computer's clock otherwise.
    QDateTime clock() const;
    void setClock(const QDateTime &dateTime);
    // Texts last received with "ST" and "SD" (after the command letters).
    QString lastTimeText;
    QString lastDateText;

    // Replaces the records by count generated ones in the layout of the firmware version.
    void generateRecords(int count);
    // One generated record number n (0-based), in the layout of the firmware version.
    QString makeRecord(int n) const;
    // 1: firmware <= 1.0.9, 2: <= 1.99.99, 3 beyond.
    int recordLayout() const;

    // The answer to one command line. For "RM" of the first generation, the whole stream of
    // records; for "RM" of the second generation, the next record (see recordsSent).
    QByteArray answer(const QByteArray &line);

    // Second generation: records sent since the last "SN".
    int recordsSent = 0;
    // Records "RM" sends at most (-1: all); scripted shortfall.
    int recordLimit = -1;
    // A chatty monitor answers the empty command (a lone CR, the second CR of a second-generation
    // command) with "?" and "SN" with "OK", each followed by its prompt.
    bool chatty = false;

private:
    int m_generation;
    qint64 m_clockOffsetSecs = 0;
};
