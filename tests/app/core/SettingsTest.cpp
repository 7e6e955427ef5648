#include "Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Ini() const { return m_dir.filePath("vro.ini"); }
    void WriteIni(const QByteArray &content)
    {
        QFile file(Ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, LanguageDefaultsToEnglishUk)
{
    Settings settings(Ini());
    EXPECT_EQ(settings.Language(), 2057);
}

TEST_F(SettingsTest, LanguageIsKeptBetweenRuns)
{
    {
        // Destroyed before the second object opens the same path, as between two runs.
        Settings settings(Ini());
        settings.SetLanguage(1036);
    }
    Settings settings(Ini());
    EXPECT_EQ(settings.Language(), 1036);
    // A renamed key would still survive the round trip above; this direct read notices it.
    QSettings raw(Ini(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("VRO/Language").toInt(), 1036) << "integer \"Language\" in group \"VRO\"";
}

TEST_F(SettingsTest, LanguageThatIsNotAnIntegerFallsBackToTheDefault)
{
    WriteIni("[VRO]\nLanguage=anglais\n");
    Settings settings(Ini());
    EXPECT_EQ(settings.Language(), 2057);
}

// Before: a placeholder address was printed on every chart page and opened by the logo.
TEST_F(SettingsTest, MakerWebAddressIsEmptyUntilSet)
{
    {
        Settings settings(Ini());
        EXPECT_TRUE(settings.MakerWebAddress().isEmpty());
    }
    WriteIni("[VRO]\nMakerWebAddress=https://vro.example.net/\n");
    Settings settings(Ini());
    EXPECT_EQ(settings.MakerWebAddress(), QStringLiteral("https://vro.example.net/"));
}

} // namespace

TEST_F(SettingsTest, EachMonitorKeepsItsCalibrationDateAndUncertainty)
{
    {
        Settings settings(Ini());
        EXPECT_FALSE(settings.CalibrationDate(QStringLiteral("1234")).isValid());
        EXPECT_FALSE(settings.CalibrationUncertainty(QStringLiteral("1234")));
        settings.SetCalibrationDate(QStringLiteral("1234"), QDate(2026, 3, 14));
        settings.SetCalibrationUncertainty(QStringLiteral("1234"), 0.05);
    }
    Settings settings(Ini());
    EXPECT_EQ(settings.CalibrationDate(QStringLiteral("1234")), QDate(2026, 3, 14));
    EXPECT_EQ(settings.CalibrationUncertainty(QStringLiteral("1234")), 0.05);
    EXPECT_FALSE(settings.CalibrationDate(QStringLiteral("5678")).isValid());
    settings.SetCalibrationUncertainty(QStringLiteral("1234"), std::nullopt);
    EXPECT_FALSE(settings.CalibrationUncertainty(QStringLiteral("1234")));

    // Written by an administrator: a value that is no fraction from 0 to 1 is not used.
    for (const char *text : {"5%", "1.5", "-0.1", "nan"}) {
        WriteIni(QByteArray("[VRO]\nCalibration\\1234\\Uncertainty=") + text + "\n");
        EXPECT_FALSE(Settings(Ini()).CalibrationUncertainty(QStringLiteral("1234"))) << text;
    }
}
