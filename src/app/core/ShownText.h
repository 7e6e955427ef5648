#pragma once

#include <QString>
#include <QStringView>

// Text from outside the program (file contents, monitor answers, file names) shown in a message.
// A terminal acts on its control characters (ESC [2J clears the screen, BEL rings, ESC ]
// retitles the window) and a window lays text out by its bidirectional controls (U+202E shows
// what follows reversed), so these characters are shown as visible escapes instead: "\x1b" for
// the C0 controls, DEL and the C1 controls, "\r", "\n" and "\t" for those three, "U+202E" for
// the bidirectional marks, embeddings, overrides and isolates, the line and paragraph separators
// and unpaired surrogates.

// Whether `c` (a UTF-16 code unit that is not part of a surrogate pair) is shown as an escape.
bool IsEscapedInMessages(char16_t c);

// `text` as a quoted excerpt: every such character escaped, line breaks and tabs too, so that the
// excerpt stays on its line and shows what the source held.
QString QuotedExcerpt(QStringView text);

// A file name in a message: its native form, quoted as an excerpt.
QString ShownPath(const QString &path);

// A whole message: the same escapes, with its own line breaks (CR, LF) and tabs kept. Escaped
// excerpts pass through unchanged.
QString ShownMessage(const QString &message);
