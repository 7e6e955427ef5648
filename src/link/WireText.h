#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

// What a monitor can take in a command: the printable characters of Windows-1252, one byte
// each. Control characters (CR ends a command, so a CR inside a value would start another one;
// LF; NUL), DEL, the five unassigned bytes of the code page and every character outside it are
// refused: sent as the low byte of its code, "č" (U+010D) would become a CR.

bool IsWireChar(QChar c);

// Index of the first character of `text` a monitor cannot take, or -1.
qsizetype FirstNonWireChar(QStringView text);

// The bytes of a text made only of wire characters (Windows-1252).
QByteArray WireBytes(QStringView text);

// The character for a message: « č » (U+010D); the characters messages escape (controls,
// bidirectional controls, surrogates) by their code only.
QString DescribeChar(QChar c);
