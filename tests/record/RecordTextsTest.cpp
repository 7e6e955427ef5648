#include "RecordTexts.h"

#include <gtest/gtest.h>

namespace {

// A moment reads back from the form the program shows it in, with or without seconds, under each
// locale; ISO 8601 reads under all of them; a date that does not exist or another text does not.
TEST(RecordTextsTest, MomentsReadBackFromTheDisplayFormAndIso)
{
    const QDateTime moment(QDate(2026, 11, 2), QTime(14, 5, 30), Qt::LocalTime);
    const QDateTime minute(QDate(2026, 11, 2), QTime(14, 5), Qt::LocalTime);
    for (const char *name : {"fr_FR", "en_US", "de_DE", "ja_JP", "C", "ar_EG"}) {
        SCOPED_TRACE(name);
        const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
        const QString shown = RecordMomentText(moment, rs);
        EXPECT_EQ(ParseRecordMoment(shown, rs), moment) << shown.toStdString();
        const QString withoutSeconds = minute.toString(RecordMomentFormat(false, rs));
        EXPECT_EQ(ParseRecordMoment(withoutSeconds, rs), minute) << withoutSeconds.toStdString();
        for (const char *iso : {"2026-11-02T14:05", "2026-11-02 14:05", "2026-11-02T14:05:00"})
            EXPECT_EQ(ParseRecordMoment(QString::fromLatin1(iso), rs), minute) << iso;
        for (const char *wrong : {"2026-04-31T10:00", "2026-11-02", "14:05", "hier", "", "2026-11-02T25:00"})
            EXPECT_FALSE(ParseRecordMoment(QString::fromLatin1(wrong), rs)) << wrong;
        EXPECT_EQ(ParseRecordMoment(moment.toString(RecordMomentFormat(true, rs)), rs)->timeSpec(), Qt::LocalTime);
    }
}

TEST(RecordTextsTest, ChoicesAreCheckedAndNamedFreeTextIsNot)
{
    EXPECT_TRUE(IsRecordFieldValue(QStringLiteral("purpose"), QStringLiteral("post-mitigation")));
    EXPECT_TRUE(IsRecordFieldValue(QStringLiteral("purpose"), QString()));
    EXPECT_FALSE(IsRecordFieldValue(QStringLiteral("purpose"), QStringLiteral("Initial")));
    EXPECT_FALSE(IsRecordFieldValue(QStringLiteral("mitigation_running"), QStringLiteral("oui")));
    EXPECT_TRUE(IsRecordFieldValue(QStringLiteral("client"), QStringLiteral("n'importe quoi")));
    EXPECT_EQ(RecordValueText(QStringLiteral("purpose"), QStringLiteral("follow-up")), QStringLiteral("Mesure de suivi"));
    EXPECT_EQ(RecordValueText(QStringLiteral("site"), QStringLiteral("follow-up")), QStringLiteral("follow-up"));
    for (const QString &key : RecordFieldKeys())
        EXPECT_NE(RecordFieldLabel(key), key) << key.toStdString();
}

} // namespace
