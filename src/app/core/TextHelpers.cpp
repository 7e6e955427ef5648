/*
 * Plain string functions without shared state: counting, splitting, version comparison and removal
 * or insertion of characters. The list-returning SplitText wraps the one that fills a list, and
 * VersionGreater relies on it to cut its versions at the dots.
 */
#include "TextHelpers.h"

int CountOccurrences(const QString &sub, const QString &text)
{
    // An empty sub would match without moving `from` forward, and the loop below would not end.
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(sub, from, Qt::CaseSensitive)) >= 0) {
        ++count;
        // Going on after the whole match prevents overlaps: "aa" is found once in "aaa".
        from += sub.size();
    }
    return count;
}

void SplitText(const QString &text, QStringList &list, QChar separator)
{
    list.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start <= n) {
        qsizetype p = text.indexOf(separator, start);
        // The end of the text acts as a last separator, so the final piece is added too; start
        // then becomes n + 1 and ends the loop.
        if (p < 0)
            p = n;
        if (p > start)
            list.append(text.mid(start, p - start));
        start = p + 1;
    }
}

QStringList SplitText(const QString &text, QChar separator)
{
    QStringList list;
    SplitText(text, list, separator);
    return list;
}

bool VersionGreater(const QString &version, const QString &reference)
{
    const QStringList v = SplitText(version, QChar('.'));
    const QStringList r = SplitText(reference, QChar('.'));
    for (int part = 0; part < 3; ++part) {
        const QString a = part < v.size() ? v.at(part) : QString();
        const QString b = part < r.size() ? r.at(part) : QString();
        const int c = QString::compare(a, b, Qt::CaseSensitive);
        if (part == 2)
            return c > 0;
        if (c > 0)
            return true;
        if (c < 0)
            return false;
    }
    return false;
}

QString RemoveChars(const QString &text, const QString &chars)
{
    QString result = text;
    for (QChar c : chars)
        result.remove(c, Qt::CaseSensitive);
    return result;
}

QString SeparatePairs(const QString &text, const QString &separator)
{
    QString result;
    result.reserve(text.size() + (text.size() / 2) * separator.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        // The separator also follows a final complete pair: with "-", "ABCD" gives "AB-CD-" and
        // "ABC" gives "AB-C".
        if (i % 2 == 1)
            result.append(separator);
    }
    return result;
}

QString CleanAnswer(const QString &text)
{
    QString result = text;
    // "OK" goes first, so an "OK" that only forms after the later removals stays: "O>K" gives
    // "OK".
    result.remove(QStringLiteral("OK"), Qt::CaseSensitive);
    result.remove(QChar('>'));
    result.remove(QChar(':'));
    result.remove(QChar('\r'));
    result.remove(QChar('\n'));
    return result;
}
