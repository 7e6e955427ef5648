#pragma once

#include <QFile>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

// The program's English translation read straight from its .ts source, so that the test does not
// depend on where the build puts the compiled file.
class TsTranslator : public QTranslator {
public:
    explicit TsTranslator(const QString &tsFile)
    {
        QFile file(tsFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QXmlStreamReader xml(&file);
        QString context;
        QString source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (type.isEmpty())
                    m_messages.insert(context + QChar(0) + source, text);
            }
        }
    }
    bool isEmpty() const override { return m_messages.isEmpty(); }
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        return m_messages.value(QString::fromUtf8(context) + QChar(0)
                                + QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> m_messages;
};

// Runs `body` in French (language 0, the texts of the sources), then in English (language 1, the
// program's translation installed while it runs).
inline void InFrenchThenEnglish(const std::function<void(int language)> &body)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "French" : "English");
        TsTranslator english(QStringLiteral(VRO_SOURCE_DIR "/translations/vro_en.ts"));
        ASSERT_FALSE(english.isEmpty());
        if (language == 1)
            QCoreApplication::installTranslator(&english);
        body(language);
        QCoreApplication::removeTranslator(&english);
    }
}

