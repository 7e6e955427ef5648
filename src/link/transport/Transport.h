#pragma once

#include <QByteArray>
#include <QObject>

// One line to a monitor: the serial port of a first-generation monitor, or the UART behind the
// FT260 bridge of a second-generation one. Both carry bytes in order both ways. Failures do not
// throw: they fail the link (LinkContext), and a read then returns what there is.
class Transport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isOpen() const = 0;
    // Closing a closed line is harmless.
    virtual void close() = 0;
    // Writes every byte in order; false (and the link failed) when not all of them went out.
    virtual bool write(const QByteArray &bytes) = 0;
    // At most maxBytes of what was received, oldest first; what is not taken stays for the next
    // read.
    virtual QByteArray read(int maxBytes) = 0;
    // Drops what was received and not read yet (the serial port also drops what is not sent).
    virtual void discardInput() = 0;

signals:
    // count bytes wait to be read. Only the serial port announces them; the bridge is read at
    // fixed times.
    void received(int count);
    // close() was called, open or not: a wait for an answer on this line is over.
    void closing();
};
