#include "CliPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The request as a save dialog would receive it. The default suffix is txt while the chosen filter
// is csv, so the two disagree on purpose: "mesures" becoming mesures.csv shows that the filter
// wins.
FileRequest measurementRequest()
{
    FileRequest request;
    request.fileName = QStringLiteral("VRO_20240301_100000.csv");
    request.filter = QStringLiteral("Fichier csv (*.csv)|*.csv|Fichier texte (*.txt)|*.txt");
    // Counts from 1 over the description|pattern pairs, so 1 selects *.csv.
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    return request;
}

// Moves the whole process into a temporary folder, because relative names are resolved against the
// current one. TearDown goes back before the folder is deleted with the fixture.
class CliPromptFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    // A new prompt for each call, so a refusal does not carry over to the next. An empty result
    // means refused; the error text is dropped.
    QString choose(const QString &out, bool yes, const FileRequest &request = measurementRequest())
    {
        QString text;
        QTextStream err(&text);
        CliPrompt prompt(err, yes);
        prompt.setSaveFile(out);
        return prompt.chooseSaveFile(request);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    QString previous;
};

// The save dialog's answers on the command line: the proposed name in the current folder, a
// folder receiving the proposed name, the filter's extension for a bare name, and no silent
// replacement.
TEST_F(CliPromptFiles, SaveNamesAsTheDialogWouldGiveThem)
{
    // An existing folder is recognised with or without the final slash, and the proposed name is
    // put inside it. A folder that does not exist is refused, not created.
    QDir().mkpath(path(QStringLiteral("releves")));
    EXPECT_EQ(choose(QString(), false), path(QStringLiteral("VRO_20240301_100000.csv")));
    EXPECT_EQ(choose(QStringLiteral("releves/"), false), path(QStringLiteral("releves/VRO_20240301_100000.csv")));
    EXPECT_EQ(choose(QStringLiteral("releves"), false), path(QStringLiteral("releves/VRO_20240301_100000.csv")));
    EXPECT_EQ(choose(QStringLiteral("mesures"), false), path(QStringLiteral("mesures.csv")));
    EXPECT_EQ(choose(QStringLiteral("mesures.txt"), false), path(QStringLiteral("mesures.txt")));
    EXPECT_EQ(choose(QStringLiteral("absent/"), false), QString());

    QFile existing(path(QStringLiteral("mesures.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The same name and the same request give opposite results: with confirmOverwrite set, an
    // existing file needs yes.
    EXPECT_EQ(choose(QStringLiteral("mesures.csv"), false), QString());
    EXPECT_EQ(choose(QStringLiteral("mesures.csv"), true), path(QStringLiteral("mesures.csv")));
}

TEST(CliPrompt, QuestionsAreAcceptedOnlyWithYes)
{
    QString text;
    QTextStream err(&text);
    CliPrompt refusing(err, false);
    // A refusal is the negative button on offer: Cancel where there is one, No for a Yes/No
    // question.
    EXPECT_EQ(refusing.message(QStringLiteral("Effacer ?"), MsgKind::Warning, MsgButton::Yes | MsgButton::Cancel,
                               QString(), {}),
              mrCancel);
    EXPECT_EQ(refusing.message(QStringLiteral("Ecrire ?"), MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel,
                               QString(), {}),
              mrCancel);
    EXPECT_EQ(refusing.message(QStringLiteral("V1 ou V2 ?"), MsgKind::Error, MsgButton::Yes | MsgButton::No,
                               QString(), {QStringLiteral("V1"), QStringLiteral("V2")}),
              mrNo);
    EXPECT_TRUE(refusing.refused());
    // With Ok alone there is nothing to decide, so it is accepted even without yes.
    EXPECT_EQ(refusing.message(QStringLiteral("VRO introuvable"), MsgKind::Error, MsgButton::Ok, QString(), {}), mrOk);
    // The V1 or V2 question was of kind Error too but is not listed: here a question counts as
    // refused, and a plain message as an error.
    EXPECT_EQ(refusing.errors(), QStringList{QStringLiteral("VRO introuvable")});

    // Consent picks the positive button on offer, Yes or Ok, and leaves refused() unset.
    CliPrompt accepting(err, true);
    EXPECT_EQ(accepting.message(QStringLiteral("Effacer ?"), MsgKind::Warning, MsgButton::Yes | MsgButton::Cancel,
                                QString(), {}),
              mrYes);
    EXPECT_EQ(accepting.message(QStringLiteral("Ecrire ?"), MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel,
                                QString(), {}),
              mrOk);
    EXPECT_FALSE(accepting.refused());
    err.flush();
    EXPECT_TRUE(text.contains(QStringLiteral("Effacer ?"))) << text.toStdString();
}

// On a terminal a step is one line rewritten in place; a new step, a message or the end of the
// operation ends it. Elsewhere each step is written once.
TEST(CliPrompt, StepsAreOneLineOnATerminalAndOneLineEachElsewhere)
{
    // Plays the same sequence in every mode, so the differences in the text come from the two
    // flags alone.
    const auto runSteps = [](bool terminal, bool quiet) {
        QString text;
        QTextStream err(&text);
        CliPrompt prompt(err, false);
        prompt.setTerminal(terminal);
        prompt.setQuiet(quiet);
        prompt.busy(true);
        prompt.status(QStringLiteral("Recherche VRO..."));
        prompt.status(QStringLiteral("Lecture des mesures..."));
        prompt.progress(50);
        prompt.progress(100);
        prompt.status(QStringLiteral("Lecture des mesures... 100% (reste environ 1 s)"));
        prompt.message(QStringLiteral("Le VRO n'a envoyé que 3 mesures sur 4."), MsgKind::Warning, MsgButton::Ok,
                       QString(), {});
        prompt.status(QString());
        prompt.finish();
        err.flush();
        return text;
    };
    // Each drawing starts with a carriage return. The new step closes the search line with a line
    // feed, whereas the percentages and the text with the remaining time redraw the reading line.
    // The message closes that line, and the empty status and finish() then add nothing.
    EXPECT_EQ(runSteps(true, false),
              QStringLiteral("\rRecherche VRO...\n"
                             "\rLecture des mesures...\rLecture des mesures... 50 %\rLecture des mesures... 100 %"
                             "\rLecture des mesures... 100% (reste environ 1 s)\n"
                             "Le VRO n'a envoyé que 3 mesures sur 4.\n"));
    // The percentages and the repeated reading text leave no trace: one line per step.
    EXPECT_EQ(runSteps(false, false), QStringLiteral("Recherche VRO...\nLecture des mesures...\n"
                                                     "Le VRO n'a envoyé que 3 mesures sur 4.\n"));
    // Quiet drops the steps even on a terminal, and as no line is open, the message starts without
    // a line feed.
    EXPECT_EQ(runSteps(true, true), QStringLiteral("Le VRO n'a envoyé que 3 mesures sur 4.\n"));
}

// The first text has 52 characters and the second 46, so at least 6 blanks must follow it, or the
// end of the first would stay on the screen.
TEST(CliPrompt, ShorterStepTextBlanksTheRestOfTheLine)
{
    QString text;
    QTextStream err(&text);
    CliPrompt prompt(err, false);
    prompt.setTerminal(true);
    prompt.status(QStringLiteral("Lecture des mesures... 9% (reste environ 2 min 05 s)"));
    prompt.status(QStringLiteral("Lecture des mesures... 10% (reste environ 5 s)"));
    prompt.finish();
    err.flush();
    const QStringList drawn = text.split(QChar('\r'), Qt::SkipEmptyParts);
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[1].trimmed(), QStringLiteral("Lecture des mesures... 10% (reste environ 5 s)"));
    // One is subtracted for the line feed that finish() adds to the last drawing.
    EXPECT_GE(drawn[1].size() - 1, drawn[0].size()) << "the longer line is blanked out";
}

} // namespace
