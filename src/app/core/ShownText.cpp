#include "ShownText.h"

#include <QDir>

namespace {

enum class Breaks { Escaped, Kept };

bool isLineBreakOrTab(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

void appendEscape(QString &out, char16_t c)
{
    switch (c) {
    case u'\r':
        out += QLatin1StringView("\\r");
        return;
    case u'\n':
        out += QLatin1StringView("\\n");
        return;
    case u'\t':
        out += QLatin1StringView("\\t");
        return;
    default:
        break;
    }
    if (c < 0x100) {
        static const char lower[] = "0123456789abcdef";
        const char escape[] = {'\\', 'x', lower[c >> 4], lower[c & 0xF]};
        out += QLatin1StringView(escape, sizeof escape);
        return;
    }
    static const char upper[] = "0123456789ABCDEF";
    const char code[] = {'U', '+', upper[c >> 12], upper[(c >> 8) & 0xF], upper[(c >> 4) & 0xF], upper[c & 0xF]};
    out += QLatin1StringView(code, sizeof code);
}

// Length of the character at `i` (2 for a surrogate pair, else 1); `escape` tells whether it is
// shown as an escape.
qsizetype characterAt(QStringView text, qsizetype i, Breaks breaks, bool &escape)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        escape = false;
        return 2;
    }
    escape = IsEscapedInMessages(c) && !(breaks == Breaks::Kept && isLineBreakOrTab(c));
    return 1;
}

// `whole`, when given, is `text` as a string: returned as it is (shared) when nothing is escaped.
QString escaped(QStringView text, Breaks breaks, const QString *whole)
{
    QString out;
    bool changed = false;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size();) {
        bool escape = false;
        const qsizetype length = characterAt(text, i, breaks, escape);
        if (escape) {
            if (!changed)
                out.reserve(text.size() + 16);
            changed = true;
            out += text.sliced(copied, i - copied);
            appendEscape(out, text[i].unicode());
            copied = i + 1;
        }
        i += length;
    }
    if (!changed)
        return whole ? *whole : text.toString();
    out += text.sliced(copied);
    return out;
}

} // namespace

bool IsEscapedInMessages(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return true;
    switch (c) {
    case 0x061C: // arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        break;
    }
    // Embeddings and overrides (U+202A to U+202E), isolates (U+2066 to U+2069).
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    return QChar::isSurrogate(c);
}

QString QuotedExcerpt(QStringView text) { return escaped(text, Breaks::Escaped, nullptr); }

QString ShownPath(const QString &path) { return QuotedExcerpt(QDir::toNativeSeparators(path)); }

QString ShownMessage(const QString &message) { return escaped(message, Breaks::Kept, &message); }
