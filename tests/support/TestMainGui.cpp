#include "TestSettings.h"

#include <QApplication>
#include <QFile>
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, g_settingsFolder);
    // The archive the read-outs add to, beside that store.
    qputenv("VRO_ARCHIVE", QFile::encodeName(g_settingsFolder + QStringLiteral("/archive.sqlite")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
