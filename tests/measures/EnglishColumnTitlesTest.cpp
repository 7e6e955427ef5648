#include "OpenedMeasurements.h"
#include "MeasurementFile.h"
#include "TableBuilders.h"
#include "TsTranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
        ASSERT_TRUE(header.contains(QLatin1String("Time/Date"))) << header.toStdString();

        MeasurementsState written;
        written.MeasurementTable = {header};
        const QString path = m_dir.filePath(c.file);
        SaveMeasurementTable(written, path);
        MeasurementsState reopened;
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
