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
        Settings settings(Ini());
        settings.SetLanguage(1036);
    }
    Settings settings(Ini());
    EXPECT_EQ(settings.Language(), 1036);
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
