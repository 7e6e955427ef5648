#pragma once

#include <QString>
#include <QStringList>

// Text helpers shared by the monitor answers, keys, versions and measurement lines.
// All comparisons are exact and case-sensitive; removal scans left to right without overlaps.

// Number of non-overlapping occurrences of sub in text (0 when either is empty).
int CountOccurrences(const QString &sub, const QString &text);

// Cuts text at each separator into list; empty pieces are never added.
void SplitText(const QString &text, QStringList &list, QChar separator);
QStringList SplitText(const QString &text, QChar separator);

// True when version is strictly greater than reference. Parts are compared as texts
// ("9" > "10"). A part that is needed but missing on one side counts as the empty text,
// which is smaller than any non-empty part: "1.0" < "1.0.9", "1.0.0" > "1.0".
bool VersionGreater(const QString &version, const QString &reference);

// Removes every occurrence of each character of chars, in order.
QString RemoveChars(const QString &text, const QString &chars);

// Copies text and appends separator after every second character.
QString SeparatePairs(const QString &text, const QString &separator);

// Removes every "OK", then ">", ":", CR and LF, in that order.
QString CleanAnswer(const QString &text);
