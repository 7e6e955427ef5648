/*
 * Converts whole texts with the per-character functions of the header.
 */
#include "Windows1252.h"

QByteArray EncodeWindows1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    for (QChar c : text)
        *d++ = EncodeWindows1252Char(c.unicode());
    return out;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    DecodeWindows1252(bytes, out.data());
    return out;
}
