/*
 * Runs the GUI tests offscreen unless a platform is already set, with the user-scope settings path
 * pointed at a temporary folder that lives until main returns.
 */
#include "TestSettings.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString g_settingsFolder;
}

QString TestSettingsFolder()
{
    return g_settingsFolder;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's settings store of the tests: empty, not the user's.
    QTemporaryDir settings;
    g_settingsFolder = settings.path();
    // Must come before the tests create their QSettings, as existing objects keep their old path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, g_settingsFolder);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
