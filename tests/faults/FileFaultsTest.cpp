// Files that cannot be written or read: an unwritable folder, a full disk (a file-size limit),
// a file that is absent or cannot be opened (a folder in its place). Saving the measurements of a
// read-out, saving and loading a parameter file, opening a measurement file: each ends with a
// message naming the file, the window idle, and the file already there left intact.

#include "FaultFixture.h"
#include "FileLimits.h"

#include "OpenMeasurementFile.h"
#include "OutputGuard.h"
#include "ParamOperations.h"
#include "ReadOut.h"

#include <QDir>
#include <functional>
#include <sys/stat.h>

namespace {

// Single-byte text, matching the Ansi encoding chosen in SetUp(): \xe9 is é and \xb3 is ³. A
// hexadecimal digit right after such an escape would be read as part of it. The header with its
// line end takes 50 bytes, the whole 73.
const QByteArray kEarlierMeasurements =
    "Heure/Date (VRO2);Num\xe9ro de mesure;Radon (Bq/m\xb3)\r\n01/01/2024 00:00;1;10\r\n";
const QByteArray kEarlierParams = "[VRO Parameters]\r\nPARAM_NUMERO=777\r\nPARAM_OTHER=keep\r\n";

class FileFault : public FaultTest {
protected:
    // Hidden files are listed so that a temporary file with a leading dot is noticed too. Folders
    // are left out, so a data folder created by the fallback does not disturb the comparison.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Looks at the last message alone, the one an operation ends with. The path is compared in
    // native form, as the messages show it, and having no message counts as a failure.
    bool lastMessageIsErrorNaming(const QString &name) const
    {
        if (prompt.messages.isEmpty())
            return false;
        const ScriptedPrompt::Message &m = prompt.messages.last();
        return (m.kind == MsgKind::Error || m.kind == MsgKind::Warning)
               && m.text.contains(QDir::toNativeSeparators(name));
    }
};

// The rig itself: under the limit a write beyond it fails, as on a full disk.
TEST_F(FileFault, FileSizeLimitMakesLargerWritesFail)
{
    QFile file(path(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    FileSizeLimit full(100);
    // QFile takes the 1000 bytes into its buffer and reports success; the limit of 100 bytes shows
    // up when flush() hands them to the system. Code that checks write() alone would miss a full
    // disk.
    EXPECT_EQ(file.write(QByteArray(1000, 'x')), 1000); // buffered
    EXPECT_FALSE(file.flush());
}

// --- Measurement file of a read-out -----------------------------------------------------------

TEST_F(FileFault, ReadOutIntoAnUnwritableFolderTellsAndEndsIdle)
{
    // An empty result means that no such folder could be made, and the test could then prove
    // nothing.
    const QString folder = UnwritableFolder(path(QStringLiteral("locked")));
    ASSERT_FALSE(folder.isEmpty()) << "no unwritable folder on this system";
    attach(2, 3);
    prompt.saveFiles << QDir(folder).filePath(QStringLiteral("mesures.csv"));
    ButtonLireClick(prompt, *link, state, charts);

    expectIdle();
    EXPECT_TRUE(anyMessageOfKind({MsgKind::Warning}));
    // The serial number is added to the chosen name, so the message is searched for "mesures_100"
    // and not for "mesures.csv".
    EXPECT_TRUE(prompt.messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("mesures_100")))
        << qPrintable(shownMessages());
    // The download is kept in the data folder, and shown from there.
    const QString kept = QDir(KeptDownloadsFolder()).filePath(QStringLiteral("mesures_100.csv"));
    // Four lines: the header and three records.
    EXPECT_EQ(ReadMeasurementFile(kept).size(), 4);
    EXPECT_EQ(charts.shown, QStringList{kept});
}

TEST_F(FileFault, ReadOutOnAFullDiskKeepsTheEarlierFile)
{
    attach(2, 40);
    const QString finalName = path(QStringLiteral("mesures_100.csv"));
    writeAll(finalName, kEarlierMeasurements);
    prompt.saveFiles << path(QStringLiteral("mesures.csv"));
    {
        // The earlier file has 73 bytes, so the limit is 137: enough for that file, too little for
        // 40 records. The limit is not tied to one folder, so the copy in the data folder fails as
        // well. That is why this case ends with an error and no chart, where the unwritable folder
        // gave a warning and a chart.
        FileSizeLimit full(kEarlierMeasurements.size() + 64);
        ButtonLireClick(prompt, *link, state, charts);
    }
    expectIdle();
    EXPECT_TRUE(anyMessageOfKind({MsgKind::Error})) << qPrintable(shownMessages());
    EXPECT_EQ(readAll(finalName), kEarlierMeasurements);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("mesures_100.csv")})
        << "temporary file left behind";
    EXPECT_TRUE(charts.shown.isEmpty());
}

TEST_F(FileFault, ReadOutOverAFolderOfTheFinalNameTellsAndEndsIdle)
{
    attach(1, 3);
    // The folder takes the name with the serial number, not the one given in the dialog, so the
    // clash arises when the file is saved.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("mesures_100.csv"))));
    prompt.saveFiles << path(QStringLiteral("mesures.csv"));
    ButtonLireClick(prompt, *link, state, charts);

    expectIdle();
    EXPECT_TRUE(anyMessageOfKind({MsgKind::Warning})) << qPrintable(shownMessages());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("mesures_100.csv"))).isDir());
    const QString kept = QDir(KeptDownloadsFolder()).filePath(QStringLiteral("mesures_100.csv"));
    EXPECT_EQ(ReadMeasurementFile(kept).size(), 4);
    EXPECT_TRUE(prompt.messages.last().text.contains(kept)) << qPrintable(shownMessages());
}

// The guard's buffered device, as the PDF writers use it: what the disk refused fails the commit,
// and the earlier file stays whole. A document smaller than the buffer reaches the disk only when
// the commit flushes it (before: that failure went unnoticed and a 4,096-byte PDF export
// replaced the earlier file).
TEST_F(FileFault, GuardedOutputOnAFullDiskFailsAtCommitAndKeepsTheEarlierFile)
{
    const QString name = path(QStringLiteral("rapport.pdf"));
    writeAll(name, kEarlierMeasurements);
    for (const int pieces : {64, 1}) {
        OutputGuard output(name);
        bool committed = true;
        {
            FileSizeLimit full(512);
            QIODevice *device = output.open();
            ASSERT_NE(device, nullptr);
            for (int k = 0; k < pieces; ++k)
                device->write(QByteArray(1000, 'x'));
            committed = output.commit();
        }
        EXPECT_FALSE(committed) << pieces;
        EXPECT_FALSE(output.errorString().isEmpty());
        EXPECT_EQ(readAll(name), kEarlierMeasurements);
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("rapport.pdf")}) << "temporary file left behind";
    }
}

// --- Opening a measurement file -----------------------------------------------------------------

// A pipe or a device in place of the file: the open would block or never end.
TEST_F(FileFault, OpeningAnAbsentOrUnreadableMeasurementFileNamesIt)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("dossier.csv"))));
    // Opening a pipe that has no writer blocks a plain read, so the handler has to recognise it
    // before opening it. /dev/zero opens at once but never reaches an end.
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("tube.csv"))).constData(), 0600), 0);
    for (const QString &name : {path(QStringLiteral("absent.csv")), path(QStringLiteral("dossier.csv")),
                                path(QStringLiteral("tube.csv")), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(qPrintable(name));
        // Without this, a message left from the previous name could stand in for one that never
        // came.
        prompt.messages.clear();
        prompt.openFiles << name;
        ButtonOuvrirClick(prompt, state, charts);
        EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
        EXPECT_TRUE(charts.shown.isEmpty());
        EXPECT_FALSE(prompt.busyNow);
    }
}

// Before: 0.6 to 0.9 GB of memory and tens of seconds for each. Files beyond the documented limits
// end with a message naming the file and the limit; the larger ones are sparse, so they cost no
// disk space. A line of separators only is named too.
TEST_F(FileFault, MeasurementFilesBeyondTheLimitsOrWithoutValuesEndWithAClearMessage)
{
    const QByteArray header = kEarlierMeasurements.left(kEarlierMeasurements.indexOf('\r') + 2);
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        QString expected;
    } cases[] = {
        {"200 MB line",
         [&](const QString &file) {
             writeAll(file, header);
             // Growing the file adds zero bytes without a line end, so everything after the header
             // is one line of nearly 200 MB that takes up hardly any disk space.
             QFile::resize(file, 200 * 1024 * 1024);
         },
         QStringLiteral("fait plus de 64 Mo")},
        {"10 MB of empty lines",
         [&](const QString &file) { writeAll(file, header + QByteArray(10'000'000, '\n')); },
         QStringLiteral("a plus de 1048576 lignes")},
        {"line of 5000 characters",
         [&](const QString &file) { writeAll(file, header + QByteArray(5000, '1') + "\r\n"); },
         QStringLiteral("Ligne 2 du fichier \"%1\" : plus de 4096 caractères")},
        {"line of separators only",
         [&](const QString &file) { writeAll(file, kEarlierMeasurements + ";;;;;;;;;;\r\n"); },
         QStringLiteral("Ligne 3 du fichier \"%1\" : aucune valeur, seulement des séparateurs")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QStringLiteral("mesures.csv"));
        c.make(name);
        prompt.messages.clear();
        prompt.openFiles << name;
        ButtonOuvrirClick(prompt, state, charts);
        EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
        // arg() leaves an expected text without %1 unchanged, so the same call serves all four
        // cases.
        EXPECT_TRUE(shownMessages().contains(c.expected.arg(name))) << qPrintable(shownMessages());
        EXPECT_TRUE(charts.shown.isEmpty());
        QFile::remove(name);
    }
}

// --- Parameter file ---------------------------------------------------------------------------

class ParamFileFault : public FileFault, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is the monitor generation: 1 selects the first, any other value the
    // second. Both return whether the operation succeeded.
    bool save() { return GetParam() == 1 ? SaveParamFileV1(prompt, viewV1) : SaveParamFileV2(prompt, viewV2); }
    bool load() { return GetParam() == 1 ? LoadParamFileV1(prompt, viewV1) : LoadParamFileV2(prompt, viewV2); }
};

TEST_P(ParamFileFault, SavingIntoAnUnwritableFolderNamesTheFile)
{
    const QString folder = UnwritableFolder(path(QStringLiteral("locked")));
    ASSERT_FALSE(folder.isEmpty());
    const QString name = QDir(folder).filePath(QStringLiteral("reglages.vro"));
    prompt.saveFiles << name;
    EXPECT_FALSE(save());
    EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
    EXPECT_FALSE(prompt.busyNow);
    // A failed save must not leave an empty or partial file under the chosen name.
    EXPECT_FALSE(QFile::exists(name));
}

TEST_P(ParamFileFault, SavingOnAFullDiskKeepsTheEarlierFile)
{
    const QString name = path(QStringLiteral("reglages.vro"));
    writeAll(name, kEarlierParams);
    prompt.saveFiles << name;
    // Starts as true so that the check below passes through the result of save() and not through
    // the initial value.
    bool saved = true;
    {
        // The earlier file has 54 bytes, which makes the limit 70. The scope ends before the
        // checks, so they run without it.
        FileSizeLimit full(kEarlierParams.size() + 16);
        saved = save();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
    EXPECT_FALSE(prompt.busyNow);
    EXPECT_EQ(readAll(name), kEarlierParams);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("reglages.vro")}) << "temporary file left behind";
}

// Before: the save wrote the file in place when no temporary file could be made beside it, and
// the full disk left it truncated.
TEST_P(ParamFileFault, SavingOverAFileInAnUnwritableFolderOnAFullDiskKeepsTheFile)
{
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QDir(folder).filePath(QStringLiteral("reglages.vro"));
    writeAll(name, kEarlierParams);
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                          | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // QTemporaryDir creates its folder for the owner alone. Once the super-user rights are
    // dropped, the path to the file must still be open to the user that remains.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone | QFileDevice::WriteOwner));
    // The file itself stays writable while its folder is not. Writing in place would therefore be
    // possible, but creating a temporary file beside it would not, which is the combination under
    // test.
    ASSERT_TRUE(QFile::setPermissions(name, everyone | writable));
    // Locked last, because the file had to be created in the folder first.
    ASSERT_TRUE(QFile::setPermissions(folder, everyone));
    prompt.saveFiles << name;
    bool saved = true;
    {
        // The super user passes over permission bits, so without this the folder would still
        // accept new files when the tests run as root.
        WithoutSuperUserRights user;
        // At 16 bytes the limit is below the 54 of the existing file, so truncating it and writing
        // in place would leave at most 16 bytes and fail the comparison below.
        FileSizeLimit full(16);
        saved = save();
    }
    // Gives the owner the right to write again, without which the temporary folder could not be
    // emptied at the end of the test.
    QFile::setPermissions(folder, everyone | QFileDevice::WriteOwner);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
    EXPECT_FALSE(prompt.busyNow);
    EXPECT_EQ(readAll(name), kEarlierParams);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("reglages.vro")});
}

// A folder or a pipe of the chosen name is neither read for its earlier lines (a pipe would
// block) nor replaced.
TEST_P(ParamFileFault, SavingOverAFolderOrAPipeNamesItAndKeepsIt)
{
    const QString folder = path(QStringLiteral("dossier.vro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = path(QStringLiteral("tube.vro"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &name : {folder, pipe}) {
        prompt.saveFiles << name;
        EXPECT_FALSE(save());
        EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
        EXPECT_FALSE(prompt.busyNow);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo::exists(pipe));
}

TEST_P(ParamFileFault, LoadingAnAbsentOrUnreadableFileNamesItAndKeepsTheFields)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("dossier.vro"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("tube.vro"))).constData(), 0600), 0);
    writeAll(path(QStringLiteral("grand.vro")), kEarlierParams);
    // The file starts with a valid parameter section and is filled up with zero bytes to 2 MB, so
    // a loader that reads the beginning before judging the whole could already have changed
    // fields.
    QFile::resize(path(QStringLiteral("grand.vro")), 2 * 1024 * 1024);
    // Copies of both views are taken although each run loads into one of them, so a load that
    // reached the wrong view is noticed too.
    const ParamFieldsV1 fields1 = viewV1.fields;
    const ParamFieldsV2 fields2 = viewV2.fields;
    for (const QString &name : {path(QStringLiteral("absent.vro")), path(QStringLiteral("dossier.vro")),
                                path(QStringLiteral("tube.vro")), QStringLiteral("/dev/zero"),
                                path(QStringLiteral("grand.vro"))}) {
        SCOPED_TRACE(qPrintable(name));
        prompt.messages.clear();
        prompt.openFiles << name;
        EXPECT_FALSE(load());
        EXPECT_TRUE(lastMessageIsErrorNaming(name)) << qPrintable(shownMessages());
        EXPECT_FALSE(prompt.busyNow);
        EXPECT_TRUE(viewV1.fields == fields1);
        EXPECT_TRUE(viewV2.fields == fields2);
    }
}

// Runs each TEST_P above once per generation. In test names the suffix is the index, so /0 is
// generation 1 and /1 is generation 2.
INSTANTIATE_TEST_SUITE_P(Generations, ParamFileFault, ::testing::Values(1, 2));

} // namespace
