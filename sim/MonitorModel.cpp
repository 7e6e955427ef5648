#include "MonitorModel.h"

#include "TextHelpers.h"

#include <QRegularExpression>

namespace {

// Collects the runs of ASCII digits and ignores what separates them: "12:34:56" and "12 34 56"
// both give 12, 34, 56. A run too large for an int becomes 0, and text without digits gives an
// empty list.
QList<int> numbersIn(const QString &text)
{
    QList<int> numbers;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto it = digits.globalMatch(text); it.hasNext();)
        numbers << it.next().captured().toInt();
    return numbers;
}

} // namespace

// A generation other than 2 counts as 1, so later code needs to test only for 2.
MonitorModel::MonitorModel(int generation, const QString &firmwareVersion, int recordCount)
    : m_generation(generation == 2 ? 2 : 1)
{
    // The firmware is independent of the generation: generation 1 with firmware "2.0.0" keeps its
    // own commands but gets records in layout 3.
    firmware = firmwareVersion.isEmpty() ? (m_generation == 2 ? QStringLiteral("2.0.0") : QStringLiteral("1.1.0"))
                                         : firmwareVersion;
    const bool v2 = m_generation == 2;
    // An entry's position is its parameter number, so inserting or dropping one shifts all that
    // follow.
    const QStringList defaults = {
        QStringLiteral("100"),        // 00 device number (serial number)
        QStringLiteral("1.00"),       // 01 radon coefficient
        QStringLiteral("0"),          // 02 radon background
        QStringLiteral("60"),         // 03 measurement period (minutes)
        QStringLiteral("01/01/2024"), // 04 commissioning date
        QStringLiteral("01/06/2025"), // 05 last maintenance
        QStringLiteral("300"),        // 06 smiley threshold
        v2 ? QStringLiteral("1000") : QStringLiteral("600"), // 07
        v2 ? QStringLiteral("3073") : QStringLiteral("0"),   // 08 options word
        QStringLiteral("5"),          // 09 temperature threshold
        v2 ? QStringLiteral("3.3") : QStringLiteral("2800"), // 10 low-battery threshold
        QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600"), // 11-14
        QStringLiteral("80"),         // 15 humidity threshold
        QStringLiteral("0"),          // 16 display language
        QStringLiteral("0"),          // 17 gamma unit
        QStringLiteral("1.00"),       // 18 gamma coefficient
        QStringLiteral("0"),          // 19 gamma offset
        QStringLiteral("1"),          // 20 memory size
    };
    // The list ends at 20. Numbers 21 to 28 start as "0", and 27 and 28 get their texts only after
    // this loop, which would otherwise overwrite them.
    for (int i = 0; i <= 28; ++i)
        parameters[i] = i < defaults.size() ? defaults.at(i) : QStringLiteral("0");
    parameters[27] = v2 ? QStringLiteral("VRO2") : QStringLiteral("VRO");
    parameters[28] = QStringLiteral("Simulation");
    modemKeys[0] = QStringLiteral("004D3F1A");
    modemKeys[1] = QStringLiteral("A1B2C3D4E5F60718");
    modemKeys[2] = QStringLiteral("70B3D57ED0000001");
    modemKeys[3] = QStringLiteral("0004A30B001C2D3E");
    modemKeys[4] = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");
    // Comes last because makeRecord() reads the firmware and parameter 3.
    generateRecords(recordCount);
}

QDateTime MonitorModel::clock() const
{
    return QDateTime::currentDateTime().addSecs(m_clockOffsetSecs);
}

// Keeps only the distance to the computer's clock, in whole seconds, so the simulated time runs on
// without a timer. An invalid date-time gives distance 0, which returns the monitor to the
// computer's time.
void MonitorModel::setClock(const QDateTime &dateTime)
{
    m_clockOffsetSecs = QDateTime::currentDateTime().secsTo(dateTime);
}

// The higher limit is tested first because a version above it passes the lower test too. The
// default "1.1.0" gives 2 and "2.0.0" gives 3.
int MonitorModel::recordLayout() const
{
    if (VersionGreater(firmware, QStringLiteral("1.99.99")))
        return 3;
    if (VersionGreater(firmware, QStringLiteral("1.0.9")))
        return 2;
    return 1;
}

// The measured values come from n by modulo, so the same n repeats them; only the time stamp moves
// with the clock.
QString MonitorModel::makeRecord(int n) const
{
    // Records lie one hour apart and the last is one hour old: of 10 records, n = 0 is 10 hours
    // old and n = 9 is 1 hour old. An n beyond the list counts as the newest.
    const int count = records.size() > n ? records.size() : n + 1;
    const QDateTime stamp = clock().addSecs(-qint64(count - n) * 3600);
    const QString hhmm = stamp.toString(QStringLiteral("HH:mm"));
    const QString ddmm = stamp.toString(QStringLiteral("dd/MM"));
    const QString yy = stamp.toString(QStringLiteral("yy"));
    const QChar tab(QLatin1Char('\t'));
    const QString radon = QString::number(20 + (n * 7) % 40);
    switch (recordLayout()) {
    // Five fields, and the stamp has no year.
    case 1:
        return hhmm + QLatin1Char(' ') + ddmm + tab + radon + tab + QString::number(2000 + (n * 13) % 300) + tab
            + QString::number(40 + n % 20) + tab + QStringLiteral("0");
    // Six fields: the stamp gains the year, and the measurement period from parameter 3 ends the
    // line.
    case 2:
        return hhmm + QLatin1Char(' ') + ddmm + QLatin1Char('/') + yy + tab + radon + tab
            + QString::number(2000 + (n * 13) % 300) + tab + QString::number(40 + n % 20) + tab
            + QStringLiteral("0") + tab + parameters.value(3);
    // Eleven fields, with the 1-based record number second. For n = 9 the number is 10, radon is
    // 20 + 63 % 40 = 43 and the next field is "20.90".
    default:
        return hhmm + QLatin1Char(' ') + ddmm + QLatin1Char('/') + yy + tab + QString::number(n + 1) + tab + radon + tab
            + QString::asprintf("%.2f", 20.0 + (n % 30) / 10.0) + tab + QString::number(1000 + n % 25) + tab
            + QString::number(40 + n % 20) + tab + QStringLiteral("0") + tab + QString::number(25 + n % 50) + tab
            + QString::number(100 + (n * 3) % 60) + tab + QStringLiteral("3.60") + tab + parameters.value(3);
    }
}

// The list gets its full length before any text is made, because makeRecord() dates a record by
// the list's size. Filled in one pass, each record would be the newest at its turn and all would
// be one hour old.
void MonitorModel::generateRecords(int count)
{
    records.clear();
    for (int n = 0; n < count; ++n)
        records << QString();
    for (int n = 0; n < count; ++n)
        records[n] = makeRecord(n);
}

QByteArray MonitorModel::answer(const QByteArray &line)
{
    const QString text = QString::fromLatin1(line);
    const QByteArray prompt = "\r\n>";
    const QByteArray ok = "OK" + prompt;
    const bool v2 = m_generation == 2;

    if (text.isEmpty())
        return chatty ? "?" + prompt : QByteArray();
    if (text == QLatin1String("RT"))
        return clock().toString(QStringLiteral("HH:mm:ss")).toLatin1() + prompt;
    if (text == QLatin1String("I"))
        return (QStringLiteral("VRO") + (v2 ? QStringLiteral(" 2") : QString()) + QStringLiteral(" V") + firmware
                + QStringLiteral(" N") + serialNumber())
                   .toLatin1()
            + prompt;
    if (text == QLatin1String("V"))
        return firmware.toLatin1() + prompt;
    if (text == QLatin1String("RN"))
        return QByteArray::number(records.size()) + prompt;
    if (text.startsWith(QLatin1String("RH"))) {
        bool isNumber = false;
        const int index = text.mid(2).toInt(&isNumber);
        return (isNumber ? parameters.value(index) : QString()).toLatin1() + prompt;
    }
    if (text.startsWith(QLatin1String("SH"))) {
        bool isNumber = false;
        const int index = text.mid(2, 2).toInt(&isNumber);
        if (isNumber && text.size() >= 4)
            parameters[index] = text.mid(4);
        // The second generation acknowledges parameter writes silently.
        return v2 ? QByteArray() : ok;
    }
    if (text.startsWith(QLatin1String("ST"))) {
        lastTimeText = text.mid(2);
        const QList<int> hms = numbersIn(lastTimeText);
        if (hms.size() >= 3) {
            const QDateTime now = clock();
            setClock(QDateTime(now.date(), QTime(hms[0], hms[1], hms[2])));
        }
        return ok;
    }
    if (text.startsWith(QLatin1String("SD"))) {
        lastDateText = text.mid(2);
        const QList<int> dmy = numbersIn(lastDateText);
        if (dmy.size() >= 3) {
            const QDateTime now = clock();
            const QDate date(2000 + dmy[2] % 100, dmy[1], dmy[0]);
            if (date.isValid())
                setClock(QDateTime(date, now.time()));
        }
        return ok;
    }
    if (text == QLatin1String("SM")) {
        records.clear();
        recordsSent = 0;
        measuring = false;
        ++erases;
        return ok;
    }
    if (text == QLatin1String("SR")) {
        measuring = true;
        ++restarts;
        return ok;
    }
    if (text == QLatin1String("SF")) {
        ++sigfoxTests;
        return ok;
    }
    if (text == QLatin1String("RM")) {
        const int available = recordLimit < 0 ? int(records.size()) : qMin(recordLimit, int(records.size()));
        if (!v2) {
            QByteArray stream;
            for (int i = 0; i < available; ++i)
                stream += records.at(i).toLatin1() + "\r\n";
            return stream + ">";
        }
        if (recordsSent >= available)
            return ">";
        return records.at(recordsSent++).toLatin1() + prompt;
    }
    if (v2) {
        if (text == QLatin1String("SN")) {
            recordsSent = 0;
            return chatty ? ok : QByteArray(">\r");
        }
        if (text == QLatin1String("SOJ")) {
            ++loraJoins;
            return ok;
        }
        if (text == QLatin1String("SOS")) {
            ++loraTests;
            return ok;
        }
        if (text.startsWith(QLatin1String("SJ"))) {
            modemMode = text.mid(2);
            return ok;
        }
        if (text.startsWith(QLatin1String("RJ"))) {
            const int key = text.mid(2).toInt();
            const bool sigfoxKey = modemMode == QLatin1String("S") && (key == 0 || key == 1);
            const bool loraKey = modemMode == QLatin1String("L") && key >= 2 && key <= 4;
            if (!sigfoxKey && !loraKey)
                return "ERR" + prompt;
            return modemKeys.value(key).toLatin1() + "\r\n" + ok;
        }
    }
    return "?" + prompt;
}
