#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

// The monitor's end of a pseudo-terminal: the program opens the device path with its serial
// code; bytes it writes arrive through onBytes, bytes written here reach it. POSIX only.
class PtyPort : public QObject {
    Q_OBJECT
public:
    // nullptr when no pseudo-terminal could be made (error names why).
    static std::unique_ptr<PtyPort> open(QString *error = nullptr);
    ~PtyPort() override;

    QString devicePath() const { return m_path; }
    // Queues bytes for the program; what the pseudo-terminal cannot take now goes out as the
    // program reads (the program runs on the same thread, so this never blocks).
    bool write(const QByteArray &bytes);
    // Closes both ends: the program's side sees the device vanish.
    void close();
    bool isOpen() const { return m_master >= 0; }

    std::function<void(const QByteArray &)> onBytes;

private:
    PtyPort() = default;
    void onReadable();
    void flushOutgoing();

    int m_master = -1;
    int m_slave = -1; // kept open so that the master does not see a hang-up between openings
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_outgoing;
};
