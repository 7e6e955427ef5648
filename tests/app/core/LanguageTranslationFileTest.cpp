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
    QString translation;
    QString type; // "", "unfinished", "vanished" or "obsolete"
};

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
            message = TsMessage{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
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
        if (m.type != QLatin1String("vanished") && m.type != QLatin1String("obsolete"))
            live << m;
    }
    return live;
}

std::string Describe(const TsMessage &m)
{
    return (m.context + QStringLiteral(": \"") + m.source + QStringLiteral("\" -> \"")
            + m.translation + QLatin1Char('"'))
        .toStdString();
}

QStringList Placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

TEST(EnglishTranslationFile, EveryTextHasAFinishedEnglishTranslation)
{
    const QList<TsMessage> messages = LiveMessages();
    ASSERT_FALSE(messages.isEmpty());
    for (const TsMessage &m : messages) {
        EXPECT_TRUE(m.type.isEmpty()) << "unfinished " << Describe(m);
        EXPECT_FALSE(m.translation.trimmed().isEmpty() && !m.source.trimmed().isEmpty())
            << "empty " << Describe(m);
    }
}

TEST(EnglishTranslationFile, TranslationsKeepPlaceholdersBlanksAndLineBreaks)
{
    for (const TsMessage &m : LiveMessages()) {
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << Describe(m);
        // Pieces joined to others ("Radon" + " (Bq/m³)") keep their joining blanks.
        EXPECT_EQ(m.translation.startsWith(QLatin1Char(' ')), m.source.startsWith(QLatin1Char(' ')))
            << Describe(m);
        EXPECT_EQ(m.translation.endsWith(QLatin1Char(' ')), m.source.endsWith(QLatin1Char(' ')))
            << Describe(m);
        EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')))
            << Describe(m);
    }
}

TEST(EnglishTranslationFile, ColumnTitlesKeepTheTextsThatRecogniseMeasurementFiles)
{
    int titles = 0;
    for (const TsMessage &m : LiveMessages()) {
        for (const char *mark : {"Date VRO", "Date (VRO2)", "c/mn"}) {
            const QString text = QString::fromLatin1(mark);
            if (m.source.contains(text)) {
                ++titles;
                EXPECT_TRUE(m.translation.contains(text)) << Describe(m);
            }
        }
    }
    EXPECT_GE(titles, 2) << "the first-column titles of both generations are translatable";
}

TEST(EnglishTranslationFile, QuantityNamesKeepTheKeywordsTheChartRulesLookFor)
{
    // The value-axis and zoom rules of the charts recognise a quantity by a part of its caption.
    for (const TsMessage &m : LiveMessages()) {
        for (const char *keyword : {"Radon", "IAQ", "Batt", "Temp", "Hum", "Press", "Gamma"}) {
            const QString text = QString::fromLatin1(keyword);
            if (m.source.contains(text)) {
                EXPECT_TRUE(m.translation.contains(text)) << keyword << " in " << Describe(m);
            }
        }
    }
}

} // namespace
