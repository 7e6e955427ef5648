#include "FileDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

FileRequest requestOf(const char *kind)
{
    FileRequest request;
    request.fileName = QStringLiteral("VRO_20240301_100000.csv");
    request.folderKey = QString::fromLatin1(kind);
    return request;
}

// Each kind of file keeps the folder it was last chosen in (in the user's settings); a folder
// that is gone, a request with its own folder or a proposed name with a folder win over it.
TEST(FileDialogs, DialogsStartInTheFolderLastUsedForTheirKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("releves")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("params")));
    const QString releves = dir.filePath(QStringLiteral("releves"));
    const QString params = dir.filePath(QStringLiteral("params"));

    const FileRequest measures = requestOf(MeasurementFolderKey);
    const FileRequest parameters = requestOf(ParamFolderKey);
    RememberFolder(measures, releves + QStringLiteral("/m.csv"));
    RememberFolder(parameters, params + QStringLiteral("/p.vro"));
    EXPECT_EQ(StartFolder(measures), releves);
    EXPECT_EQ(StartFolder(parameters), params);
    EXPECT_EQ(StartFolder(requestOf("")), QString()) << "no kind, no folder";

    FileRequest ownFolder = measures;
    ownFolder.directory = params;
    EXPECT_EQ(StartFolder(ownFolder), params);
    FileRequest proposedWithFolder = measures;
    proposedWithFolder.fileName = params + QStringLiteral("/m_100.csv");
    EXPECT_EQ(StartFolder(proposedWithFolder), QString());

    ASSERT_TRUE(QDir(releves).removeRecursively());
    EXPECT_EQ(StartFolder(measures), QString()) << "a folder that is gone";
}

} // namespace
