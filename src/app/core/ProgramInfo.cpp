#include "ProgramInfo.h"

#include <QCoreApplication>

QString LicenceLine()
{
    return QCoreApplication::translate(
        "ProgramInfo", "Logiciel libre sous licence GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)");
}

QString VersionNotice(const QString &program)
{
    return program + QLatin1Char(' ') + QString::fromLatin1(VersionText) + QLatin1Char('\n')
        + QString::fromUtf8(CopyrightText) + QLatin1Char('\n') + LicenceLine()
        + QStringLiteral(" <https://www.gnu.org/licenses/gpl-3.0.html>\n")
        + QCoreApplication::translate("ProgramInfo",
                                      "Vous pouvez le redistribuer et le modifier selon ses termes.\n"
                                      "Il est fourni SANS AUCUNE GARANTIE, dans les limites permises "
                                      "par la loi.")
        + QLatin1Char('\n');
}
