#pragma once

#include "Prompt.h"

#include <QMap>
#include <QString>
#include <span>

class MonitorLink;

// The frame around every handler of a parameter window that talks to the monitor: busy state,
// search, (first generation) serial port opened, identification; at the end port closed, empty
// status line, idle state. Failures are told to the user before connect() returns false.
class ParamSession {
public:
    // What the user is told when the monitor found does not answer the identification.
    enum class NoAnswer { CommunicationError, NotFound };

    ParamSession(Prompt &prompt, MonitorLink &link, int generation);
    ~ParamSession() { close(); }
    ParamSession(const ParamSession &) = delete;
    ParamSession &operator=(const ParamSession &) = delete;

    bool connect(NoAnswer noAnswer = NoAnswer::CommunicationError);

    // A monitor unplugged, a write refused or an endless answer since the connection: the
    // answers read meanwhile are not the monitor's, so the operation has failed.
    bool linkLost() const;

    // The parameters in `order`, read with this generation's command, by index. A temperature
    // or humidity threshold answer longer than 24 characters reads as "0".
    QMap<int, QString> readParameters(std::span<const int> order);
    // values[index] written for each index of `order`, in that order.
    void writeParameters(std::span<const int> order, const QMap<int, QString> &values);

    // After the commands of an operation: a link lost since the connection is told as a
    // communication error (false), otherwise `done` as information (true).
    bool reportOutcome(const QString &done);

    void communicationError();
    void notFound();
    void close();

private:
    Prompt &m_prompt;
    MonitorLink &m_link;
    int m_generation;
    bool m_portOpened = false;
    bool m_closed = false;
};
