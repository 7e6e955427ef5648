#include "MeasurementTexts.h"

#include "ShownText.h"
#include "VroError.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QDate>

namespace {

// ASCII digits only, unlike QChar::isDigit, because the readers compute a digit's value by
// subtracting "0".
inline bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

// A character that may stand between the fields of a date or a time in a file.
inline bool IsFieldSeparator(QChar c)
{
    const char16_t u = c.unicode();
    // Setting bit 0x20 folds ASCII capitals onto small letters, so one range test covers both. The
    // space is refused here because DateSeparator treats blanks apart, and ";" because it
    // separates columns.
    if (u < 0x80)
        return u > u' ' && u != u';' && u != u'\'' && u != 0x7F && !IsAsciiDigit(c)
               && !((u | 0x20) >= u'a' && (u | 0x20) <= u'z');
    return !c.isLetter();
}

// A "?" from the encoder counts as "no such character in Windows-1252", so a genuine "?" has to be
// accepted before the encoder is asked.
bool Storable(QChar c)
{
    return c == QLatin1Char('?') || EncodeWindows1252Char(c.unicode()) != '?';
}

// Stricter than what the reader accepts: spaces such as the no-break one and invisible format
// characters (a right-to-left mark, for example) pass IsFieldSeparator but are not written.
bool StorableSeparator(QChar c)
{
    return IsFieldSeparator(c) && Storable(c) && !c.isSpace() && c.category() != QChar::Other_Format;
}

// One run of a pattern letter, outside quotes.
struct PatternRun {
    QChar letter;
    int length;
};

// Pattern letter runs and the text between them: the texts separate runs[i] from runs[i + 1];
// texts[0] precedes the first run and texts.back() follows the last. False when the pattern
// quotes text.
bool SplitPattern(const QString &pattern, std::vector<PatternRun> &runs, std::vector<QString> &texts)
{
    // Keeps texts one longer than runs: "dd/MM/yyyy" gives runs d2, M2, y4 and texts "", "/", "/",
    // "". Callers index texts on that basis. After a false result both vectors are only partly
    // filled.
    runs.clear();
    texts.assign(1, QString());
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\''))
            return false;
        if (c.isLetter()) {
            qsizetype n = 1;
            while (i + n < pattern.size() && pattern.at(i + n) == c)
                ++n;
            runs.push_back({c, int(n)});
            texts.emplace_back();
            i += n;
            continue;
        }
        texts.back() += c;
        ++i;
    }
    return true;
}

// Blanks (spaces) only; other spaces, such as the no-break ones, have no place in the file.
bool OnlyBlanks(QStringView text)
{
    for (QChar c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

// Text between two fields: blanks, one `placeholder`, blanks.
bool OneSeparator(const QString &text, QChar placeholder)
{
    // Only the first placeholder is located, so a second one lands in the remainder and fails the
    // blank test there.
    const qsizetype at = text.indexOf(placeholder);
    return at >= 0 && OnlyBlanks(QStringView(text).left(at)) && OnlyBlanks(QStringView(text).mid(at + 1));
}

// True when the short date pattern can go into the file as it is: day, month and year once each,
// in digits, with one separator between them. The pattern must hold "/" where dateSeparator goes;
// another literal character, such as ".", is refused.
bool StorableDate(const RegionalSettings &rs)
{
    std::vector<PatternRun> runs;
    std::vector<QString> texts;
    if (!StorableSeparator(rs.dateSeparator) || !SplitPattern(rs.shortDateFormat, runs, texts)
        || runs.size() != 3)
        return false;
    bool seen[3] = {false, false, false};
    for (const PatternRun &r : runs) {
        const int k = r.letter == QLatin1Char('d') ? 0 : r.letter == QLatin1Char('M') ? 1
                    : r.letter == QLatin1Char('y') ? 2 : -1;
        // Three or more "d" or "M" stand for names, which the reader cannot take, and the year
        // needs four digits so that no century has to be guessed on reading.
        if (k < 0 || seen[k] || (k < 2 && r.length > 2) || (k == 2 && r.length != 4))
            return false;
        seen[k] = true;
    }
    // A separator after the last field is allowed, as in "yyyy/ MM/ dd/", because SplitDateTime
    // skips one there.
    const QChar slash(u'/');
    return OnlyBlanks(texts.front()) && OneSeparator(texts[1], slash) && OneSeparator(texts[2], slash)
           && (OnlyBlanks(texts.back()) || OneSeparator(texts.back(), slash));
}

// Counterpart of StorableDate for the long time pattern: hours, minutes and optional seconds in
// that order, one or two digits each, with an AM/PM marker at one end at most.
bool StorableTime(const RegionalSettings &rs)
{
    std::vector<PatternRun> runs;
    std::vector<QString> texts;
    if (!StorableSeparator(rs.timeSeparator) || !SplitPattern(rs.longTimeFormat, runs, texts))
        return false;
    // An AM/PM marker ("AP", "ap") first or last.
    auto isMarker = [](const PatternRun &r, const PatternRun &next) {
        // SplitPattern ends a run when the letter changes, so "AP" arrives as two runs of length
        // 1.
        return r.length == 1 && (r.letter == QLatin1Char('A') || r.letter == QLatin1Char('a'))
               && next.length == 1 && (next.letter == QLatin1Char('P') || next.letter == QLatin1Char('p'));
    };
    // The range first to last holds the time fields without the marker. For "h:mm:ss AP" the runs
    // are h, m, s, A, P, so last becomes 3 and three fields remain.
    size_t first = 0, last = runs.size();
    if (runs.size() >= 2 && isMarker(runs[0], runs[1])) {
        if (!texts[1].isEmpty() || !OnlyBlanks(texts[2]))
            return false;
        first = 2;
    } else if (runs.size() >= 2 && isMarker(runs[runs.size() - 2], runs.back())) {
        // texts[runs.size() - 1] lies between the two marker letters and must be empty; the text
        // before it stands between the last time field and the marker and may hold blanks.
        if (!texts[runs.size() - 1].isEmpty() || !OnlyBlanks(texts[runs.size() - 2]))
            return false;
        last = runs.size() - 2;
    }
    const size_t fields = last - first;
    if (fields < 2 || fields > 3 || !OnlyBlanks(texts.front()) || !OnlyBlanks(texts.back()))
        return false;
    static const char16_t letters[] = {u'h', u'm', u's'};
    for (size_t k = 0; k < fields; ++k) {
        const PatternRun &r = runs[first + k];
        const bool hour = k == 0 && (r.letter == QLatin1Char('h') || r.letter == QLatin1Char('H'));
        if ((!hour && r.letter != QChar(letters[k])) || r.length > 2)
            return false;
        // texts[first + k] is the text just before field k. Field 0 is left out, since what
        // precedes it was already checked as blanks.
        if (k > 0 && texts[first + k] != QStringLiteral(":"))
            return false;
    }
    return true;
}

// Length of the first unquoted run of the letter, or the fallback when there is none. Later runs
// are ignored: in "ddd d" the result for "d" is 3.
int RunOf(const QString &pattern, QChar letter, int fallback)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != letter)
            continue;
        int n = 1;
        while (i + n < pattern.size() && pattern.at(i + n) == letter)
            ++n;
        return n;
    }
    return fallback;
}

// The date fields in their pattern order, month in digits, joined by "/".
QString PortableDate(const QString &pattern)
{
    // Collects each field letter at its first unquoted appearance. A pattern lacking one of the
    // three falls back to day, month, year.
    QString order;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
                 && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dMy");
    QStringList parts;
    for (QChar c : order) {
        // The year is widened to four digits, and a field keeps one digit only if its pattern
        // letter stands alone: "ddd d MMM yy" becomes "dd/MM/yyyy" and "M-d-yy" becomes
        // "M/d/yyyy".
        if (c == QLatin1Char('y'))
            parts << QStringLiteral("yyyy");
        else
            parts << QString(RunOf(pattern, c, 2) == 1 ? 1 : 2, c);
    }
    return parts.join(QLatin1Char('/'));
}

// Rewrites the time on the 24-hour clock, so no AM/PM marker is needed: "h.mm.ss AP" becomes
// "H:mm:ss". Seconds appear only if the pattern had them, and a pattern without hours gives "HH".
QString PortableTime(const QString &pattern)
{
    int hour = RunOf(pattern, QChar(u'H'), 0);
    if (hour == 0)
        hour = RunOf(pattern, QChar(u'h'), 2);
    QString out(hour >= 2 ? 2 : 1, QChar(u'H'));
    out += QStringLiteral(":mm");
    if (RunOf(pattern, QChar(u's'), 0) > 0)
        out += QStringLiteral(":ss");
    return out;
}

// The first unquoted field letter settles the order; what follows it is not looked at, so a
// pattern starting with the year counts as YMD.
FileDateOrder OrderOfPattern(const QString &pattern)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('d'))
            return FileDateOrder::DMY;
        else if (!quoted && c == QLatin1Char('M'))
            return FileDateOrder::MDY;
        else if (!quoted && c == QLatin1Char('y'))
            return FileDateOrder::YMD;
    }
    return FileDateOrder::DMY;
}

bool UsesMarker(const QString &timePattern)
{
    return timePattern.contains(QLatin1String("ap"), Qt::CaseInsensitive);
}

// A character of a date-time text: text as it stands, Windows-1252 bytes decoded one at a time
// (each byte is one character), so that both read alike. A byte past ASCII decodes to a character
// past ASCII: compared with an ASCII character, the byte itself gives the answer.
inline QChar charOf(QChar c)
{
    return c;
}
inline QChar charOf(char c)
{
    return QChar(DecodeWindows1252Byte(static_cast<unsigned char>(c)));
}
inline char16_t unitOf(QChar c)
{
    return c.unicode();
}
inline char16_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

template <typename Char>
class Cursor {
public:
    Cursor(const Char *begin, const Char *end) : m_p(begin), m_end(end) {}

    bool atEnd() const { return m_p >= m_end; }
    QChar peek() const { return atEnd() ? QChar() : charOf(*m_p); }
    // Whether the next character is the ASCII `c`.
    bool at(char16_t c) const { return !atEnd() && unitOf(*m_p) == c; }
    void next() { ++m_p; }

    // Number of blanks skipped.
    int skipBlanks()
    {
        const Char *const from = m_p;
        while (at(u' '))
            ++m_p;
        return int(m_p - from);
    }

    bool number(int maxDigits, int &value, int &digits)
    {
        value = 0;
        digits = 0;
        for (unsigned d; !atEnd() && (d = unsigned(unitOf(*m_p)) - u'0') < 10; ++m_p) {
            if (digits == maxDigits)
                return false;
            value = value * 10 + int(d);
            ++digits;
        }
        return digits > 0;
    }

    // 0 none, 1 AM, 2 PM (any case).
    int marker()
    {
        if (m_end - m_p < 2)
            return 0;
        const char16_t first = unitOf(m_p[0]) | 0x20, second = unitOf(m_p[1]) | 0x20;
        if (second != u'm' || (first != u'a' && first != u'p'))
            return 0;
        m_p += 2;
        return first == u'a' ? 1 : 2;
    }

private:
    const Char *m_p;
    const Char *m_end;
};

// Blanks, at most one separator character, blanks; the separator (" " for blanks alone).
template <typename Char>
bool DateSeparator(Cursor<Char> &c, QChar &separator)
{
    const int before = c.skipBlanks();
    if (!c.atEnd() && IsFieldSeparator(c.peek())) {
        separator = c.peek();
        c.next();
        c.skipBlanks();
        return true;
    }
    separator = QChar(u' ');
    return before > 0;
}

// Places a year of one or two digits in the hundred years that begin 50 years before the current
// one. In 2025 the threshold is 1975: 80 becomes 1980, while 30 first becomes 1930, lies below the
// threshold and ends as 2030. The window moves with the system date.
int CenturyYear(int year, int digits)
{
    if (digits > 2)
        return year;
    const int threshold = QDate::currentDate().year() - 50;
    year += threshold / 100 * 100;
    return year < threshold ? year + 100 : year;
}

constexpr int kSplitDateNumbers = 3;
// No longer than the shortest month. With day and month swapped, records one day apart appear a
// month apart, and the strict comparison in DetectFileFormat then leaves even a step of exactly 28
// days out.
constexpr double kFollowLimitDays = 28.0;

} // namespace

// Date and time are judged independently, so an unsuitable time pattern does not cost the user the
// date pattern. Pattern and separator are replaced together, because a portable pattern goes with
// its own separator.
RegionalSettings MeasurementFileRegional(const RegionalSettings &rs)
{
    RegionalSettings out = rs;
    if (rs.decimalSeparator != QLatin1Char(',') && rs.decimalSeparator != QLatin1Char('.'))
        out.decimalSeparator = QChar(u'.');
    if (!StorableDate(rs)) {
        out.shortDateFormat = PortableDate(rs.shortDateFormat);
        out.dateSeparator = QChar(u'/');
    }
    if (!StorableTime(rs)) {
        out.longTimeFormat = PortableTime(rs.longTimeFormat);
        out.timeSeparator = QChar(u':');
    }
    return out;
}

namespace {

// SplitDateTime of the characters [begin, end): text, or Windows-1252 bytes.
template <typename Char>
bool splitDateTime(const Char *begin, const Char *end, DateTimeFields &f)
{
    f = DateTimeFields();
    Cursor<Char> c(begin, end);
    c.skipBlanks();
    for (int i = 0; i < kSplitDateNumbers; ++i) {
        if (!c.number(4, f.number[i], f.digits[i]))
            return false;
        if (i == kSplitDateNumbers - 1)
            break;
        QChar separator;
        if (!DateSeparator(c, separator) || (i == 1 && separator != f.dateSeparator))
            return false;
        f.dateSeparator = separator;
    }
    int blanks = c.skipBlanks();
    if (!c.atEnd() && f.dateSeparator != QLatin1Char(' ') && c.peek() == f.dateSeparator) {
        c.next();
        blanks = c.skipBlanks();
    }
    if (c.atEnd())
        return true;
    if (blanks == 0)
        return false;

    f.hasTime = true;
    f.marker = c.marker();
    if (f.marker != 0)
        c.skipBlanks();
    int digits = 0;
    if (!c.number(2, f.hour, digits) || c.atEnd() || !IsFieldSeparator(c.peek()))
        return false;
    f.timeSeparator = c.peek();
    c.next();
    if (!c.number(2, f.minute, digits))
        return false;
    if (!c.atEnd() && c.peek() == f.timeSeparator) {
        c.next();
        if (!c.number(2, f.second, digits))
            return false;
    }
    if (f.marker == 0) {
        c.skipBlanks();
        f.marker = c.marker();
    }
    c.skipBlanks();
    return c.atEnd();
}

// The date-time of the characters [begin, end) under a file's format; false when they do not read.
template <typename Char>
bool readDateTime(const Char *begin, const Char *end, const FileDateTimeFormat &format, double &days)
{
    DateTimeFields f;
    return splitDateTime(begin, end, f) && f.dateSeparator == format.dateSeparator
           && (!f.hasTime || f.timeSeparator == format.timeSeparator)
           && ComposeDateTime(f, format.order, days);
}

} // namespace

bool SplitDateTime(QStringView text, DateTimeFields &fields)
{
    return splitDateTime(text.data(), text.data() + text.size(), fields);
}

// Gives the fields their meaning under the given order. The digit counts must fit that order, so
// the same fields can compose under one order and be refused under another.
bool ComposeDateTime(const DateTimeFields &f, FileDateOrder order, double &days)
{
    // More than two digits mark a year. A date like "24/03/05" is therefore refused under YMD
    // instead of being read with a two-digit year in front.
    const bool yearFirst = f.digits[0] > 2;
    int y, m, d, yearDigits;
    if (order == FileDateOrder::YMD) {
        if (!yearFirst || f.digits[1] > 2 || f.digits[2] > 2)
            return false;
        y = f.number[0], m = f.number[1], d = f.number[2], yearDigits = f.digits[0];
    } else {
        if (yearFirst || f.digits[1] > 2)
            return false;
        d = f.number[order == FileDateOrder::DMY ? 0 : 1];
        m = f.number[order == FileDateOrder::DMY ? 1 : 0];
        y = f.number[2], yearDigits = f.digits[2];
    }
    y = CenturyYear(y, yearDigits);
    int h = f.hour;
    // On the 12-hour clock only hours 1 to 12 exist: 12 AM becomes 0, 12 PM stays 12 and 3 PM
    // becomes 15.
    if (f.marker != 0) {
        if (h == 0 || h > 12)
            return false;
        if (f.marker == 1 && h == 12)
            h = 0;
        else if (f.marker == 2 && h != 12)
            h += 12;
    }
    return TryEncodeDateTime(y, m, d, h, f.minute, f.second, 0, days);
}

double ReadFileDateTime(QStringView text, const FileDateTimeFormat &format)
{
    double days = 0;
    if (readDateTime(text.data(), text.data() + text.size(), format, days))
        return days;
    throw ConversionError(QCoreApplication::translate("Regional", "'%1' n'est pas une date et heure correcte")
                              .arg(QuotedExcerpt(text)));
}

bool ReadFileDateTime(const char *begin, const char *end, const FileDateTimeFormat &format, double &days)
{
    return readDateTime(begin, end, format, days);
}

// Tries the evidence from strongest to weakest: table kind, a leading year, a number above 12, the
// sequence of the records, then likeness to the reader's own settings. fromFields is set only by
// the first three; if all fail, decided becomes false and example holds a date to show.
FileFormatDetection DetectFileFormat(const std::vector<QStringView> &dateTexts,
                                     const std::vector<QStringView> &decimalTexts,
                                     MeasurementFileKind kind, const RegionalSettings &reader)
{
    const RegionalSettings written = MeasurementFileRegional(reader);
    const FileDateOrder readerOrder = OrderOfPattern(written.shortDateFormat);
    FileFormatDetection result;
    FileDateTimeFormat &format = result.format;
    // Starts from what the reader's own settings would write, so anything the sample does not
    // reveal keeps those values.
    format.order = readerOrder;
    format.dateSeparator = written.dateSeparator;
    format.timeSeparator = written.timeSeparator;
    format.decimalSeparator = reader.decimalSeparator;
    // The first text holding a comma or a point decides, and the remaining ones are not examined.
    for (QStringView text : decimalTexts) {
        if (text.contains(u',')) {
            format.decimalSeparator = QChar(u',');
            break;
        }
        if (text.contains(u'.')) {
            format.decimalSeparator = QChar(u'.');
            break;
        }
    }

    // The dates that split, with their place in the sample (consecutive records).
    std::vector<DateTimeFields> split(dateTexts.size());
    // Texts that do not split keep their place, marked invalid, so that the sequence test further
    // down compares true neighbours only.
    std::vector<bool> valid(dateTexts.size(), false);
    qsizetype firstValid = -1;
    bool anyMarker = false, anyTime = false;
    for (size_t i = 0; i < dateTexts.size(); ++i) {
        if (!SplitDateTime(dateTexts[i], split[i]))
            continue;
        valid[i] = true;
        if (firstValid < 0) {
            firstValid = qsizetype(i);
            format.dateSeparator = split[i].dateSeparator;
        }
        if (split[i].hasTime && !anyTime) {
            anyTime = true;
            format.timeSeparator = split[i].timeSeparator;
        }
        anyMarker = anyMarker || split[i].marker != 0;
    }
    if (firstValid < 0)
        return result;
    if (kind == MeasurementFileKind::SecondGeneration) {
        format.order = FileDateOrder::DMY;
        result.fromFields = true;
        return result;
    }
    if (split[firstValid].digits[0] > 2) {
        format.order = FileDateOrder::YMD;
        result.fromFields = true;
        return result;
    }

    // A number above 12 cannot be a month: "25/03/2024" shows day first, "03/25/2024" month first.
    // If the sample holds both, the evidence is contradictory and the order ends undecided.
    bool dayFirst = false, monthFirst = false;
    qsizetype swapped = -1; // a date whose day and month differ
    for (size_t i = 0; i < split.size(); ++i) {
        if (!valid[i] || split[i].digits[0] > 2)
            continue;
        dayFirst = dayFirst || split[i].number[0] > 12;
        monthFirst = monthFirst || split[i].number[1] > 12;
        if (swapped < 0 && split[i].number[0] != split[i].number[1])
            swapped = qsizetype(i);
    }
    if (dayFirst != monthFirst) {
        format.order = dayFirst ? FileDateOrder::DMY : FileDateOrder::MDY;
        result.fromFields = true;
        return result;
    }
    if (!dayFirst && swapped < 0) {
        // Day equals month everywhere: both orders give the same dates.
        if (format.order == FileDateOrder::YMD)
            format.order = FileDateOrder::DMY;
        return result;
    }
    if (!dayFirst) {
        // Every day and month is 12 or less: the order in which the records follow each other.
        int follows[2] = {0, 0};
        // Counts, for each order, the neighbours that move forward by less than kFollowLimitDays.
        // For 03/04/2024 then 04/04/2024, day first gives a step of 1 day and counts, month first
        // gives 31 days and does not.
        const FileDateOrder orders[2] = {FileDateOrder::DMY, FileDateOrder::MDY};
        for (int k = 0; k < 2; ++k) {
            double previous = 0;
            bool havePrevious = false;
            for (size_t i = 0; i < split.size(); ++i) {
                double days = 0;
                const bool ok = valid[i] && ComposeDateTime(split[i], orders[k], days);
                if (ok && havePrevious && days > previous && days - previous < kFollowLimitDays)
                    ++follows[k];
                // A record that does not compose breaks the chain, so the next one is not measured
                // across the gap.
                havePrevious = ok;
                previous = days;
            }
        }
        if (follows[0] != follows[1]) {
            format.order = follows[0] > follows[1] ? FileDateOrder::DMY : FileDateOrder::MDY;
            return result;
        }
        // On a tie the reader's order is taken only if the file looks as the reader would have
        // written it: same separators and, where times occur, the same use of an AM/PM marker.
        const bool readerShape = readerOrder != FileDateOrder::YMD
                                 && format.dateSeparator == written.dateSeparator
                                 && (!anyTime || (format.timeSeparator == written.timeSeparator
                                                  && anyMarker == UsesMarker(written.longTimeFormat)));
        if (readerShape) {
            format.order = readerOrder;
            return result;
        }
    }
    result.decided = false;
    // Prefers a date whose first two numbers differ, since only such a date shows the user the
    // ambiguity.
    result.example = dateTexts[size_t(swapped >= 0 ? swapped : firstValid)].toString();
    return result;
}

QString UndecidedDateOrderText(const QString &fileName, const QString &example)
{
    return QCoreApplication::translate(
               "MeasurementFile",
               "Les dates du fichier \"%1\" ne permettent pas de savoir si le jour précède le mois "
               "ou le suit (par exemple %2) : ouvrez-le avec les réglages régionaux sous "
               "lesquels il a été écrit.")
        .arg(QuotedExcerpt(fileName), QuotedExcerpt(example));
}
