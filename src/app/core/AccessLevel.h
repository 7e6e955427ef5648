#pragma once

#include <QString>
#include <optional>

// The access level decided at start from the marker file "ftwr" in the current directory.
// The existence of the file alone offers "Configurer"; the first line of its content decides
// the level: 2 when it holds the level-2 phrase, 1 when it holds the level-1 phrase (tested
// second, so a line holding both gives 1), 0 otherwise.

struct AccessPhrases {
    QString level1;
    QString level2;
};

struct AccessDecision {
    bool markerPresent = false; // "Configurer" is offered
    int level = 0;
};

// The directory (in Qt form, "/" separators) with one separator at its end; "/" and "C:/"
// stay as they are.
QString WithTrailingSeparator(const QString &directory);

// Where the marker file is looked for in `directory`.
QString MarkerFilePath(const QString &directory);

// Level given by the first line of the marker file. The phrases are looked for anywhere in the
// line, case-sensitive; an empty phrase never matches.
int AccessLevelFromLine(const QString &firstLine, const AccessPhrases &phrases);

// Bytes of the file ReadFirstLine reads: a longer first line is cut there.
inline constexpr qint64 MaxFirstLineBytes = 4096;

// The first line of a text file (up to the first CR or LF, at most MaxFirstLineBytes of the
// file; the empty text when the file is empty), or nothing when the file is not a regular file
// or cannot be opened or read.
std::optional<QString> ReadFirstLine(const QString &path);

// The decision for a marker file that exists or not, and whose first line could be read or not.
// A file that exists but cannot be read offers "Configurer" at level 0.
AccessDecision DecideAccess(bool markerExists, const std::optional<QString> &firstLine,
                            const AccessPhrases &phrases);

// The decision for the marker file in `directory`. Only a file counts (a directory of that
// name does not).
AccessDecision DecideAccessLevel(const QString &directory, const AccessPhrases &phrases);
