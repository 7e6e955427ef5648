/*
 * Checks that a measurement file whose column titles were written in English is still identified
 * when it is read back. A translator filled from the .ts source is installed around the test, so
 * HeaderLine produces English titles. Each header is then saved to a temporary directory and
 * loaded again before the recognition runs on the reloaded table.
 */
#include "AppState.h"
#include "MeasurementFile.h"
#include "TableBuilders.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The program's English translation read straight from its .ts source, so that the test does not
// depend on where the build puts the compiled file.
class TsTranslator : public QTranslator {
public:
    explicit TsTranslator(const QString &tsFile)
    {
        QFile file(tsFile);
        // A file that does not open leaves the hash empty, which SetUp turns into a test failure.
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
                // The attribute has to be read first, because readElementText moves the reader on
                // to the end tag. Child elements are included for plural entries, whose text sits
                // in nested tags.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // Entries that carry a type, such as unfinished ones, are left out and fall back
                // to the source text. The null character keeps context and source apart, so "ab" +
                // "c" and "a" + "bc" get different keys.
                if (type.isEmpty())
                    m_messages.insert(context + QChar(0) + source, text);
            }
        }
    }
    bool isEmpty() const override { return m_messages.isEmpty(); }
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        // A key that is not found gives a null string, on which Qt goes on to the next translator
        // or to the source text.
        return m_messages.value(QString::fromUtf8(context) + QChar(0)
                                + QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> m_messages;
};

class EnglishColumnTitlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_english.isEmpty());
        QCoreApplication::installTranslator(&m_english);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_english); }

    TsTranslator m_english{QStringLiteral(VRO_SOURCE_DIR "/translations/vro_en.ts")};
    QTemporaryDir m_dir;
};

TEST_F(EnglishColumnTitlesTest, FilesWrittenInEnglishAreRecognisedWhenReopened)
{
    struct Case {
        TableLayout layout;
        QString separator;
        QString gammaUnit;
        MeasurementFileKind kind;
        QString file;
    };
    const Case cases[] = {
        {TableLayout::Layout1, QStringLiteral(";"), QString(), MeasurementFileKind::FirstGeneration,
         QStringLiteral("v1.csv")},
        {TableLayout::Layout2, QStringLiteral("\t"), QString(),
         MeasurementFileKind::FirstGeneration, QStringLiteral("v1.txt")},
        {TableLayout::Layout3, QStringLiteral(";"), GammaUnitLabelForHeader(QStringLiteral("c/mn")),
         MeasurementFileKind::SecondGeneration, QStringLiteral("v2.csv")},
    };
    for (const Case &c : cases) {
        const QString header = HeaderLine(c.layout, c.separator, c.gammaUnit);
        // Without this check the test could pass on untranslated titles and prove nothing about
        // English.
        ASSERT_TRUE(header.contains(QLatin1String("Time/Date"))) << header.toStdString();

        AppState written;
        written.MeasurementTable = {header};
        const QString path = m_dir.filePath(c.file);
        SaveMeasurementTable(written, path);
        AppState reopened;
        LoadMeasurementTable(reopened, path);

        EXPECT_EQ(RecognizeMeasurementTable(reopened.MeasurementTable), c.kind)
            << header.toStdString();
        if (c.kind == MeasurementFileKind::SecondGeneration) {
            EXPECT_TRUE(GammaUnitLabelForHeader(reopened.MeasurementTable.first())
                            .contains(QLatin1String("c/mn")));
        }
    }
}

} // namespace
