/*
 * Holds an INI text as a list of lines, each with its own line end, so that text() returns exactly
 * what setText() took in. Reading and writing share one path, findSection() and then findKey()
 * within the range given by sectionEnd(), and so agree on which line counts. Edits change the
 * lines in memory until save() writes them all, in the encoding that load() noted in m_utf8.
 */
#include "ProfileFile.h"

#include "WholeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// A line break inside a value would start a new line at the next load: "a\r\n[b]" would read back
// as a section b, whereas here it is stored as "a[b]".
QString stripLineBreaks(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

// Expects text already trimmed, as the bracket must be its first character. What follows the "]"
// is ignored and blanks inside the brackets are dropped: "[ Main ] x" names "Main". Without a "]"
// the line is no header.
bool isSectionHeader(const QString &trimmed, QString *name)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

} // namespace

bool ProfileFile::load(const QString &path)
{
    m_error.clear();
    m_utf8 = false;
    const QFileInfo info(path);
    // m_utf8 stays false for a missing file, so save() will create it in Windows-1252.
    if (!info.exists()) {
        m_lines.clear();
        return true;
    }
    // A pipe or a device would block the open or never end.
    if (!info.isFile()) {
        m_error = QCoreApplication::translate("ProfileFile", "ce n'est pas un fichier ordinaire");
        return false;
    }
    const QString tooLarge =
        QCoreApplication::translate("ProfileFile", "fichier de plus de %1 Ko, trop grand pour un "
                                                   "fichier de paramètres")
            .arg(MaxFileBytes / 1024);
    if (info.size() > MaxFileBytes) {
        m_error = tooLarge;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    // One byte more than allowed is requested: the file may have grown since its size was taken,
    // and getting MaxFileBytes + 1 bytes proves it too large without reading the rest.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    // read() hands back what it got even when it fails, so without this test a cut text would pass
    // for the whole file.
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    if (bytes.size() > MaxFileBytes) {
        m_error = tooLarge;
        return false;
    }
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    m_utf8 = bytes.startsWith(utf8Bom);
    setText(m_utf8 ? QString::fromUtf8(QByteArrayView(bytes).sliced(utf8Bom.size()))
                   : DecodeWindows1252(bytes));
    return true;
}

bool ProfileFile::save(const QString &path)
{
    m_error.clear();
    // Remembers that the empty file comes from this call, so that a failed write removes it again
    // but never removes a file that was there before.
    bool created = false;
    // A new file is created empty first with owner-only rights; the atomic write below then
    // keeps the rights of the file it replaces.
    if (!QFileInfo::exists(path)) {
        QFile create(path);
        // With NewOnly the open fails if a file of that name has appeared since the test above,
        // instead of emptying it.
        if (!create.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_error = create.errorString();
            return false;
        }
        create.close();
        created = true;
    }
    // No direct-write fallback: writing the file itself would truncate it first, and a write
    // cut short (full disk) would leave it so.
    const QByteArray bytes =
        m_utf8 ? QByteArray("\xEF\xBB\xBF") + text().toUtf8() : EncodeWindows1252(text());
    const WholeFileWrite written = WriteWholeFile(path, bytes);
    if (!written.ok()) {
        m_error = written.error;
        if (created)
            QFile::remove(path);
        return false;
    }
    return true;
}

// Each line keeps the end it came with, so mixed files survive. "a\r\nb" gives "a" with CR LF and
// "b" with an empty end; a text that finishes with a line end adds no empty line after it.
void ProfileFile::setText(const QString &text)
{
    m_lines.clear();
    int start = 0;
    const int n = text.size();
    while (start < n) {
        int i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        Line line{text.mid(start, i - start), QString()};
        if (i < n) {
            // The pair is tested before the lone CR; otherwise CR LF would count as two line ends
            // and leave an empty line between.
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                line.terminator = QStringLiteral("\r\n");
            else
                line.terminator = text[i];
            i += line.terminator.size();
        }
        m_lines.append(line);
        start = i;
    }
}

QString ProfileFile::text() const
{
    QString out;
    for (const Line &line : m_lines)
        out += line.content + line.terminator;
    return out;
}

// Returns the header's line, or -1. A later section of the same name is not searched, even for a
// key the first one lacks.
int ProfileFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSectionHeader(m_lines[i].content.trimmed(), &name)
            && name.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Index one past the last line that belongs to the section starting at headerLine.
int ProfileFile::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    while (i < m_lines.size() && !isSectionHeader(m_lines[i].content.trimmed(), nullptr))
        ++i;
    return i;
}

// The key is what stands left of the first "=", blanks around it ignored, so "a = b=c" has the key
// "a". Returns -1 when the section has no such key.
int ProfileFile::findKey(int headerLine, const QString &key) const
{
    const int end = sectionEnd(headerLine);
    for (int i = headerLine + 1; i < end; ++i) {
        const QString &content = m_lines[i].content;
        const int eq = content.indexOf(QLatin1Char('='));
        // Lines without "=" and comment lines are no entries; "; rate=5" is not found under any
        // key.
        if (eq < 0 || content.trimmed().startsWith(QLatin1Char(';')))
            continue;
        if (content.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ProfileFile::hasKey(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

// A key present with nothing after "=" gives an empty text, not defaultValue. Only the first "="
// separates, so "path=a=b" reads as "a=b".
QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const int header = findSection(section);
    if (header < 0)
        return defaultValue;
    const int line = findKey(header, key);
    if (line < 0)
        return defaultValue;
    const QString &content = m_lines[line].content;
    QString value = content.mid(content.indexOf(QLatin1Char('=')) + 1).trimmed();
    // Quotes go after the trimming, so blanks inside them are kept. The length test leaves a value
    // of one lone quote alone, since its first and last characters are the same one.
    if (value.size() >= 2 && value.front() == value.back()
        && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    return value;
}

// A missing key reads as an empty text, which toInt() refuses like "12abc", "0x10" or a number
// beyond the range of int; all of them give defaultValue.
int ProfileFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString value = readString(section, key, QString());
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Lines added to the file end the way its first line does, or with CR LF when there is none to
    // follow.
    const QString newLine = m_lines.isEmpty() || m_lines.first().terminator.isEmpty()
                                ? QStringLiteral("\r\n")
                                : m_lines.first().terminator;
    const QString entry = key + QLatin1Char('=') + stripLineBreaks(value);

    int header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty()) {
            // A last line without an end gets one, or text() would join the new header to it.
            if (m_lines.last().terminator.isEmpty())
                m_lines.last().terminator = newLine;
            if (!m_lines.last().content.trimmed().isEmpty())
                m_lines.append(Line{QString(), newLine});
        }
        m_lines.append(Line{QLatin1Char('[') + section + QLatin1Char(']'), newLine});
        m_lines.append(Line{entry, newLine});
        return;
    }
    const int existing = findKey(header, key);
    if (existing >= 0) {
        // The whole content is replaced, with the key as the caller spells it and any old quotes
        // gone; the line's own end stays.
        m_lines[existing].content = entry;
        return;
    }
    // After the last non-blank line of the section, so that blank lines before the next
    // section stay where they are.
    int insertAt = sectionEnd(header);
    while (insertAt > header + 1 && m_lines[insertAt - 1].content.trimmed().isEmpty())
        --insertAt;
    if (m_lines[insertAt - 1].terminator.isEmpty())
        m_lines[insertAt - 1].terminator = newLine;
    // The new line ends like its neighbour; a lone CR before an empty line that ends with LF
    // would read back as one CR LF and lose that empty line, so it becomes CR LF there.
    QString terminator = m_lines[insertAt - 1].terminator;
    if (terminator == QLatin1String("\r") && insertAt < m_lines.size()
        && m_lines[insertAt].content.isEmpty() && m_lines[insertAt].terminator.startsWith(QLatin1Char('\n')))
        terminator = QStringLiteral("\r\n");
    m_lines.insert(insertAt, Line{entry, terminator});
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
