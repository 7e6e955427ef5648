#pragma once

#include <QSerialPort>
#include <QString>

// Why a serial port could not be opened, as the user must be told.
enum class PortOpenFailure {
    Missing,  // the port is not there (unplugged)
    NoRights, // the account may not use the port: a group membership is missing
    Busy,     // another program holds the port
    Other,
};

// The serial library reports a port held by another program (its lock file, or a tty in
// exclusive use: EBUSY) with the same error as missing rights; whether the account may read
// and write the device node tells the two apart.
PortOpenFailure ClassifyPortOpenFailure(QSerialPort::SerialPortError error, bool nodeReadWritable);

// Whether the current account may read and write the port's device node. True where the node's
// rights cannot be checked (no such node, other systems).
bool PortNodeReadWritable(const QString &portName);
