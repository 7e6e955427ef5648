/*
 * Checks the English translation source file, vro_en.ts, for mistakes that would show up as wrong
 * texts or as captions the program no longer recognises. ReadTs turns the XML into a flat list of
 * messages, LiveMessages drops the retired ones, and each test goes through the rest. Failures are
 * reported per translation with its context and source text, so one run lists the faulty entries
 * together.
 */
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TsMessage {
    QString context;
    QString source;
    QStringList translations; // one, or one per plural form
    QString type;             // "", "unfinished", "vanished" or "obsolete"
};

// Reads the XML as a stream and adds a message when its translation element has been read. The
// context name comes before its messages, so it is remembered and copied into each one until the
// next name.
QList<TsMessage> ReadTs(const QString &path)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from blank fields, so nothing of the previous message is carried over.
            message = TsMessage{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            QStringList forms;
            QString text;
            // The element is walked by hand because readElementText reports an error on child
            // elements by default, and plural translations have them. The test for the end of the
            // file also stops the loop after an XML error, which is reported at the end.
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == QLatin1String("translation"))) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    forms << xml.readElementText();
                else if (xml.isCharacters())
                    text += xml.text();
            }
            // Plural forms replace the collected text, which is then just the blanks between them.
            // An empty translation gives a list with one empty string, not an empty list, so the
            // tests still visit it and can report it.
            message.translations = forms.isEmpty() ? QStringList{text} : forms;
            messages << message;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Messages the compiled translation holds.
QList<TsMessage> LiveMessages()
{
    QList<TsMessage> live;
    for (const TsMessage &m : ReadTs(QStringLiteral(VRO_SOURCE_DIR "/translations/vro_en.ts"))) {
        // Unfinished messages stay in the list on purpose of the first test, which reports them.
        if (m.type != QLatin1String("vanished") && m.type != QLatin1String("obsolete"))
            live << m;
    }
    return live;
}

std::string Describe(const TsMessage &m, const QString &translation)
{
    return (m.context + QStringLiteral(": \"") + m.source + QStringLiteral("\" -> \"")
            + translation + QLatin1Char('"'))
        .toStdString();
}

QStringList Placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorted because a translation may change the order: "%1 of %2" and "%2: %1" both give "%1",
    // "%2". Duplicates are kept, so dropping one of two "%1" is still noticed.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(EnglishTranslationFile, EveryTextHasAFinishedEnglishTranslation)
{
    const QList<TsMessage> messages = LiveMessages();
    ASSERT_FALSE(messages.isEmpty());
    for (const TsMessage &m : messages) {
        for (const QString &translation : m.translations) {
            EXPECT_TRUE(m.type.isEmpty()) << "unfinished " << Describe(m, translation);
            // A source made of blanks may have a blank translation; the test fails where there was
            // text to translate.
            EXPECT_FALSE(translation.trimmed().isEmpty() && !m.source.trimmed().isEmpty())
                << "empty " << Describe(m, translation);
        }
    }
}

TEST(EnglishTranslationFile, TranslationsKeepPlaceholdersBlanksAndLineBreaks)
{
    for (const TsMessage &m : LiveMessages()) {
        for (const QString &t : m.translations) {
            EXPECT_EQ(Placeholders(t), Placeholders(m.source)) << Describe(m, t);
            // Pieces joined to others ("Radon" + " (Bq/m³)") keep their joining blanks.
            EXPECT_EQ(t.startsWith(QLatin1Char(' ')), m.source.startsWith(QLatin1Char(' ')))
                << Describe(m, t);
            EXPECT_EQ(t.endsWith(QLatin1Char(' ')), m.source.endsWith(QLatin1Char(' ')))
                << Describe(m, t);
            // Counts the line breaks without comparing their positions, so a sentence may break
            // elsewhere but must fill the same number of lines.
            EXPECT_EQ(t.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')))
                << Describe(m, t);
        }
    }
}

TEST(EnglishTranslationFile, ColumnTitlesKeepTheTextsThatRecogniseMeasurementFiles)
{
    // Counts pairs of message and mark, so a title holding two of the marks counts twice.
    int titles = 0;
    for (const TsMessage &m : LiveMessages()) {
        for (const char *mark : {"Date VRO", "Date (VRO2)", "c/mn"}) {
            const QString text = QString::fromLatin1(mark);
            if (!m.source.contains(text))
                continue;
            ++titles;
            for (const QString &t : m.translations)
                EXPECT_TRUE(t.contains(text)) << Describe(m, t);
        }
    }
    // Without this minimum the test would pass with nothing checked once the source titles no
    // longer held the marks.
    EXPECT_GE(titles, 2) << "the first-column titles of both generations are translatable";
}

TEST(EnglishTranslationFile, QuantityNamesKeepTheKeywordsTheChartRulesLookFor)
{
    // The value-axis and zoom rules of the charts recognise a quantity by a part of its caption.
    for (const TsMessage &m : LiveMessages()) {
        // The comparison is case-sensitive and looks at parts of words: "Température" may become
        // "Temperature", as both hold "Temp", while "Heat" would fail. A source with several
        // keywords must keep each of them.
        for (const char *keyword : {"Radon", "IAQ", "Batt", "Temp", "Hum", "Press", "Gamma"}) {
            const QString text = QString::fromLatin1(keyword);
            if (!m.source.contains(text))
                continue;
            for (const QString &t : m.translations)
                EXPECT_TRUE(t.contains(text)) << keyword << " in " << Describe(m, t);
        }
    }
}

} // namespace
