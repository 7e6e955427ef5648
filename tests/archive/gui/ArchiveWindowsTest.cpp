// The archive's windows: "Archiver..." adds several files at once, "Historique..." shows a
// monitor's whole history in the chart window of its generation.

#include "OpenedMeasurements.h"
#include "Archive.h"
#include "ArchiveWindows.h"
#include "ChartWindows.h"
#include "Dataset.h"
#include "ReadOutMark.h"
#include "Regional.h"
#include "ScriptedPrompt.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kHeaderV2 = QStringLiteral(
    "Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);Pression (mbar);Humidité (%);"
    "IAQ (0-500);Gamma (c/mn);Batterie (V);Période(mn)");

class ArchiveWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        address.path = path("archive.sqlite");
    }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // `count` hourly records of a read-out whose measurement numbers start at 1 on `day`.
    QString readOut(const QString &name, int day, int count, int radon)
    {
        QStringList lines{kHeaderV2};
        for (int i = 0; i < count; ++i)
            lines.append(QStringLiteral("%1/03/2024 %2:00;%3;%4;20.0;1000;40;20;2;3.60;60")
                             .arg(day, 2, 10, QChar('0'))
                             .arg(i, 2, 10, QChar('0'))
                             .arg(i + 1)
                             .arg(radon + i));
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join("\r\n") + "\r\n").toLatin1());
        return file.fileName();
    }

    QTemporaryDir m_dir;
    ArchiveAddress address;
    ScriptedPrompt prompt;
};

TEST_F(ArchiveWindows, ArchiverAddsSeveralFilesAndTellsWhatWasNew)
{
    const QStringList files{readOut("VRO_20240302_000000_1234.csv", 1, 10, 100),
                            readOut("VRO_20240303_000000_1234.csv", 1, 20, 100),
                            readOut("VRO_20240303_000000_88.csv", 2, 5, 50)};
    ArchiverClick(nullptr, prompt, address, files);
    ASSERT_EQ(prompt.messages.size(), 1) << prompt.messageTexts().join('\n').toStdString();
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Information);
    const QString text = prompt.messages[0].text;
    EXPECT_TRUE(text.contains("20 mesures, 10 nouvelles, 10 déjà archivées")) << text.toStdString();
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
    EXPECT_EQ(Archive::open(address, prompt)->counts().records, 25);
}

// Two read-outs of one monitor with an erasure between them: one history, one series across
// the erasure, in the second-generation chart window.
TEST_F(ArchiveWindows, HistoriqueShowsTheWholeHistoryOfTheMonitorChosen)
{
    ArchiverClick(nullptr, prompt, address,
                  {readOut("VRO_20240302_000000_1234.csv", 1, 12, 100), readOut("VRO_20240310_000000_1234.csv", 9, 8, 300),
                   readOut("VRO_20240303_000000_88.csv", 2, 5, 50)});
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts(v1, v2);
    MeasurementsState state;
    QStringList listed;
    HistoriqueClick(nullptr, prompt, state, charts, address, [&](THistoryWindow &window) {
        for (int i = 0; i < window.ComboMoniteur->count(); ++i)
            listed.append(window.ComboMoniteur->itemText(i));
        window.ComboMoniteur->setCurrentIndex(0);
        // The range is the monitor's whole history.
        EXPECT_EQ(window.EditDebut->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(window.EditFin->dateTime(), QDateTime(QDate(2024, 3, 9), QTime(7, 0), Qt::UTC));
        return true;
    });
    EXPECT_EQ(listed, (QStringList{"1234", "88"}));
    ASSERT_TRUE(v2.isVisible()) << prompt.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(v2.windowTitle().contains("Historique 1234")) << v2.windowTitle().toStdString();
    const std::shared_ptr<const Dataset> &dataset = v2.dataset();
    ASSERT_TRUE(dataset);
    EXPECT_EQ(dataset->path(), "Historique 1234");
    EXPECT_EQ(dataset->readOutMark().serialNumber, "1234");
    EXPECT_EQ(dataset->lineCount(), 21);
    EXPECT_EQ(dataset->acquisitionCount(), 1);
    v2.close();

    // A range: the second read-out alone.
    HistoriqueClick(nullptr, prompt, state, charts, address, [&](THistoryWindow &window) {
        window.EditDebut->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
        return true;
    });
    ASSERT_TRUE(v2.dataset());
    EXPECT_EQ(v2.dataset()->lineCount(), 9);
    v2.close();
}

// The range's editors write and read dates and times in the user's regional form.
TEST_F(ArchiveWindows, HistoriqueRangeFollowsTheRegionalSettings)
{
    ArchiverClick(nullptr, prompt, address, {readOut("VRO_20240302_000000_1234.csv", 1, 12, 100)});
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts(v1, v2);
    MeasurementsState state;
    const QDateTime moment(QDate(2024, 3, 1), QTime(16, 5), Qt::UTC);
    int shown = 0;
    for (const auto &[name, text] : {std::pair{"fr_FR", "01/03/2024 16:05"}, std::pair{"en_US", "3/1/2024 4:05 PM"},
                                     std::pair{"de_DE", "01.03.2024 16:05"}, std::pair{"ja_JP", "2024/03/01 16:05"},
                                     std::pair{"C", "2024-03-01 16:05"}}) {
        SCOPED_TRACE(name);
        const QString expected = QString::fromUtf8(text);
        ScopedRegional regional{QLocale(QString::fromLatin1(name))};
        HistoriqueClick(nullptr, prompt, state, charts, address, [&](THistoryWindow &window) {
            ++shown;
            window.EditDebut->setDateTime(moment);
            EXPECT_EQ(window.EditDebut->text(), expected);
            // What the editor shows reads back as the same moment.
            QDateTime read = QDateTime::fromString(window.EditDebut->text(), window.EditDebut->displayFormat());
            read.setTimeSpec(Qt::UTC);
            EXPECT_EQ(read, moment);
            return false;
        });
    }
    EXPECT_EQ(shown, 5);
}

// The history of a demonstration monitor's read-outs is marked as made up, as their files are.
TEST_F(ArchiveWindows, HistoriqueOfASimulatedMonitorSaysItsDataAreMadeUp)
{
    const QString file = readOut("VRO_20240302_000000_100.csv", 1, 6, 100);
    ASSERT_TRUE(WriteSimulatedNote(file, "100"));
    ArchiverClick(nullptr, prompt, address, {file});
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts(v1, v2);
    MeasurementsState state;
    HistoriqueClick(nullptr, prompt, state, charts, address, [](THistoryWindow &) { return true; });
    ASSERT_TRUE(v2.isVisible()) << prompt.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(v2.windowTitle().contains(SimulatedDataText())) << v2.windowTitle().toStdString();
    v2.close();
}

TEST_F(ArchiveWindows, HistoriqueOfAnEmptyArchiveSaysHowItFills)
{
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts(v1, v2);
    MeasurementsState state;
    bool shown = false;
    HistoriqueClick(nullptr, prompt, state, charts, address, [&](THistoryWindow &) { return shown = true; });
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains("Archiver")) << prompt.messages[0].text.toStdString();
    EXPECT_FALSE(v2.isVisible());
}

} // namespace
