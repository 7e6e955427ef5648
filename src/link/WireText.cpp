#include "WireText.h"

#include "ShownText.h"
#include "Windows1252.h"

#include <QCoreApplication>

bool IsWireChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return false;
    const auto byte = static_cast<unsigned char>(EncodeWindows1252Char(u));
    // "?" stands for every character outside the code page.
    if (byte == '?' && u != u'?')
        return false;
    // The unassigned bytes decode to the control character of the same code.
    return DecodeWindows1252Byte(byte) == u && !(u >= 0x80 && u < 0xA0);
}

qsizetype FirstNonWireChar(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!IsWireChar(text[i]))
            return i;
    return -1;
}

QByteArray WireBytes(QStringView text)
{
    return EncodeWindows1252(text);
}

QString DescribeChar(QChar c)
{
    const QString code =
        QStringLiteral("U+") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    if (IsEscapedInMessages(c.unicode()))
        return code;
    return QCoreApplication::translate("WireText", "« %1 » (%2)").arg(c, code);
}
