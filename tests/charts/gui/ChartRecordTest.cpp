// The measurement record in the chart windows: "Mesure…", its form, and the record's notes and
// exclusions drawn on the charts.
#include "OpenedMeasurements.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "MeasurementRecord.h"
#include "MeasurementRecordDialog.h"
#include "MnemonicKey.h"
#include "OutputGuard.h"
#include "Regional.h"
#include "Settings.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "TsTranslator.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

const QString kDataDir = QStringLiteral(VRO_TEST_DATA_DIR);

QDateTime Clock(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute), Qt::LocalTime);
}

// Both windows, each showing a copy of a file of its generation in a folder of its own, the
// second generation's named with a serial number.
class ChartRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = {dir.filePath(QStringLiteral("salon_0042.csv")), dir.filePath(QStringLiteral("cave_V2-77.txt"))};
        ASSERT_TRUE(QFile::copy(kDataDir + "/vro1_two_series.csv", files[0]));
        ASSERT_TRUE(QFile::copy(kDataDir + "/vro2_two_series.txt", files[1]));
    }
    void show(int k)
    {
        state.MeasurementTable = ReadMeasurementFile(files[k]);
        if (k == 0) {
            charts.showV1(state, files[0]);
        } else {
            state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
            charts.showV2(state, files[1]);
        }
        QApplication::processEvents();
    }
    ChartWindowBase *window(int k) { return k == 0 ? static_cast<ChartWindowBase *>(&v1) : &v2; }

    ScopedRegional fr{RegionalSettings{}};
    QTemporaryDir dir;
    std::array<QString, 2> files;
    MeasurementsState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};
};

TEST_F(ChartRecordTest, ExclusionsAreShadedAndNotesMarkedWithTheirText)
{
    MeasurementRecord r;
    r.notes.append({Clock(10, 15), QStringLiteral("Fenêtre ouverte"), StampNow(QStringLiteral("ana"))});
    RecordExclusion e;
    e.from = Clock(10, 12);
    e.to = Clock(10, 18);
    e.reason = QStringLiteral("aération");
    e.stamp = StampNow(QStringLiteral("ana"));
    r.exclusions << e;
    e.withdrawn = true;
    e.reason = QStringLiteral("erreur");
    r.exclusions << e;
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(WriteMeasurementRecord(files[k], r).ok());
        show(k);
        ChartWindowBase *w = window(k);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(w->recordSpanCount(n), 1) << "the withdrawn exclusion is not drawn";
            EXPECT_EQ(w->recordMarkerCount(n), 1);
        }
        QCPAxis *x = w->Chart[0]->xAxis;
        const int noteX = int(x->coordToPixel(DaysToChartKey(DateTimeToDays(Clock(10, 15)))));
        const QString there = w->recordTextAt(1, noteX + 2);
        EXPECT_TRUE(there.contains(QStringLiteral("10/06/2024 15:00:00  Fenêtre ouverte"))) << there.toStdString();
        EXPECT_TRUE(there.contains(QStringLiteral("aération"))) << there.toStdString();
        EXPECT_FALSE(there.contains(QStringLiteral("erreur")));
        const int outside = int(x->coordToPixel(DaysToChartKey(DateTimeToDays(Clock(11, 6)))));
        EXPECT_TRUE(w->recordTextAt(1, outside).isEmpty());
    }
}

// The form opens on the time range shown; fields, a note and an exclusion added there and an
// exclusion withdrawn are saved stamped, with the calibration for the monitor's serial number;
// the window draws the saved record.
TEST_F(ChartRecordTest, FormOpensOnTheRangeShownAndSavesTheRecordAndTheCalibration)
{
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        show(k);
        ChartWindowBase *w = window(k);
        w->ChartZoom(1, DaysToChartKey(DateTimeToDays(Clock(10, 12))), DaysToChartKey(DateTimeToDays(Clock(10, 20))));
        int runs = 0;
        w->recordDialogRunner = [&](MeasurementRecordDialog &d) {
            ++runs;
            EXPECT_EQ(d.EditFrom->dateTime().time(), QTime(12, 0));
            EXPECT_EQ(d.EditTo->dateTime().time(), QTime(20, 0));
            EXPECT_EQ(d.EditFrom->dateTime().date(), QDate(2024, 6, 10));
            EXPECT_FALSE(d.EditUncertainty->isEnabled() == false) << "a serial number from the file name";
            d.stampName = QStringLiteral("ana");
            qobject_cast<QLineEdit *>(d.FieldEditors.value(QStringLiteral("client")))->setText(QStringLiteral("Mme Dupont"));
            auto *purpose = qobject_cast<QComboBox *>(d.FieldEditors.value(QStringLiteral("purpose")));
            purpose->setCurrentIndex(purpose->findData(QStringLiteral("follow-up")));
            qobject_cast<QPlainTextEdit *>(d.FieldEditors.value(QStringLiteral("comments")))->setPlainText(QStringLiteral("RAS"));
            d.EditText->setText(QStringLiteral("Porte ouverte"));
            d.addNote();
            d.EditText->setText(QStringLiteral("Travaux"));
            d.addExclusion();
            d.EditText->setText(QStringLiteral("Doublon"));
            d.addExclusion();
            d.ListExclusions->setCurrentItem(d.ListExclusions->topLevelItem(1));
            d.withdrawalReasonAsker = [](QWidget &, const RecordExclusion &) { return QStringLiteral("saisie en double"); };
            d.withdrawSelected();
            EXPECT_EQ(d.ListNotes->topLevelItemCount(), 1);
            EXPECT_EQ(d.ListExclusions->topLevelItemCount(), 2);
            EXPECT_TRUE(d.ListExclusions->topLevelItem(1)->text(5).contains(QStringLiteral("saisie en double")));
            d.EditCalibrationDate->setDate(QDate(2025, 1, 15));
            d.EditUncertainty->setText(QStringLiteral("5,5"));
            // Meanwhile another writer (vro-cli record) adds a note: the form's save keeps it.
            MeasurementRecord meanwhile = ReadMeasurementRecord(files[k]).record;
            meanwhile.notes.append({Clock(10, 13), QStringLiteral("Chauffage coupé"),
                                    {QStringLiteral("bob"), QDateTime::currentDateTime()}});
            ASSERT_TRUE(WriteMeasurementRecord(files[k], meanwhile).ok());
            d.ButtonSave->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        };
        w->ButtonMesure->click();
        ASSERT_EQ(runs, 1);

        const RecordRead read = ReadMeasurementRecord(files[k]);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        const MeasurementRecord &r = read.record;
        EXPECT_EQ(r.field(QStringLiteral("client")), QStringLiteral("Mme Dupont"));
        EXPECT_EQ(r.field(QStringLiteral("purpose")), QStringLiteral("follow-up"));
        EXPECT_EQ(r.field(QStringLiteral("comments")), QStringLiteral("RAS"));
        EXPECT_EQ(r.fieldHistory.size(), 3) << "only the fields given a value";
        ASSERT_EQ(r.notes.size(), 2);
        EXPECT_EQ(r.notes[0].stamp.by, QStringLiteral("bob"));
        EXPECT_EQ(r.notes[1].when, Clock(10, 12));
        EXPECT_EQ(r.notes[1].stamp.by, QStringLiteral("ana"));
        ASSERT_EQ(r.exclusions.size(), 2);
        EXPECT_EQ(r.exclusions[0].from, Clock(10, 12));
        EXPECT_EQ(r.exclusions[0].to, Clock(10, 20));
        EXPECT_EQ(r.exclusions[0].reason, QStringLiteral("Travaux"));
        EXPECT_TRUE(r.exclusions[1].withdrawn);
        EXPECT_EQ(r.exclusions[1].withdrawnReason, QStringLiteral("saisie en double"));
        EXPECT_EQ(w->measurementRecord().exclusions.size(), 2);
        EXPECT_EQ(w->recordSpanCount(2), 1);
        EXPECT_EQ(w->recordMarkerCount(3), 2);

        const QString serial = k == 0 ? QStringLiteral("0042") : QStringLiteral("V2-77");
        const Settings settings;
        EXPECT_EQ(settings.CalibrationDate(serial), QDate(2025, 1, 15));
        EXPECT_EQ(settings.CalibrationUncertainty(serial), 0.055);
    }
}

// Cancel keeps nothing of what was added; a record that cannot be written is told, naming its
// file, and the form stays open.
TEST_F(ChartRecordTest, CancelKeepsNothingAndAnUnwritableRecordIsTold)
{
    show(1);
    ChartWindowBase *w = window(1);
    w->recordDialogRunner = [](MeasurementRecordDialog &d) {
        d.EditText->setText(QStringLiteral("Porte ouverte"));
        d.addNote();
        d.reject();
    };
    w->ButtonMesure->click();
    EXPECT_FALSE(QFile::exists(MeasurementRecordPath(files[1])));
    EXPECT_TRUE(w->measurementRecord().notes.isEmpty());
    EXPECT_EQ(w->recordMarkerCount(1), 0);

    // A folder of the record's name: the form cannot write it.
    ASSERT_TRUE(QDir().mkpath(MeasurementRecordPath(files[1])));
    MeasurementRecordDialog d(MeasurementRecord(), files[1], QString(), Clock(10, 9), Clock(10, 12));
    QStringList told;
    d.tellUser = [&](const QString &text) { told << text; };
    d.addNote(); // no text
    d.EditText->setText(QStringLiteral("Porte ouverte"));
    d.addNote();
    d.EditTo->setDateTime(d.EditFrom->dateTime());
    d.EditText->setText(QStringLiteral("Travaux"));
    d.addExclusion(); // empty period
    EXPECT_FALSE(d.save());
    ASSERT_EQ(told.size(), 3) << told.join('|').toStdString();
    EXPECT_EQ(told[0], QStringLiteral("Écrivez le texte de la note."));
    EXPECT_EQ(told[1], QStringLiteral("Le début de la période exclue doit précéder sa fin."));
    EXPECT_TRUE(told[2].startsWith(QStringLiteral("La fiche de mesure %1 ne se lit pas : %2")
                                       .arg(QDir::toNativeSeparators(MeasurementRecordPath(files[1])),
                                            OutputGuard::NotRegularFileReason())))
        << told[2].toStdString();
    EXPECT_TRUE(d.record().notes.isEmpty()) << "nothing saved";
    EXPECT_EQ(d.ListNotes->topLevelItemCount(), 1) << "the note stays in the form";
}

// The form's Alt keys: one control per key on each page (with the save button), in French and
// in English; the monitor part is read-only.
TEST(MeasurementRecordForm, AltKeysAreUniquePerPageInEitherLanguageAndTheMonitorIsReadOnly)
{
    InFrenchThenEnglish([](int) {
        MeasurementRecord r;
        r.monitor = {2, QStringLiteral("100"), QStringLiteral("2.0.0"), QStringLiteral("1,00"), QStringLiteral("0"),
                     QDateTime::currentDateTime(), QString()};
        MeasurementRecordDialog d(r, QStringLiteral("/tmp/m_100.csv"), QStringLiteral("100"), Clock(10, 9), Clock(10, 12));
        for (int page = 0; page < d.Tabs->count(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(SharedMnemonics(QStringList{d.ButtonSave->text()} + MnemonicCaptions(d.Tabs->widget(page))),
                      QStringList());
        }
        EXPECT_EQ(d.FieldEditors.size(), RecordFieldKeys().size());
        for (QLineEdit *field : d.MonitorFields)
            EXPECT_TRUE(field->isReadOnly());
        EXPECT_EQ(d.MonitorFields.value(QStringLiteral("serial"))->text(), QStringLiteral("100"));
    });
}

} // namespace

// The form on small screens: within the available area, its save button inside.
TEST(ChartWindowsFitTheScreen, MeasurementRecordFormFitsTheScreen)
{
    MeasurementRecordDialog d(MeasurementRecord(), QStringLiteral("/tmp/m.csv"), QString(), Clock(10, 9), Clock(10, 12));
    d.show();
    QApplication::processEvents();
    const QRect available = AvailableScreenArea(&d);
    const QRect outer(d.pos(), d.size().grownBy(WindowFrameMargins(&d)));
    EXPECT_TRUE(available.contains(outer)) << outer.width() << "x" << outer.height() << " in " << available.width()
                                           << "x" << available.height();
    EXPECT_FALSE(d.EditUncertainty->isEnabled()) << "no serial number";
}
