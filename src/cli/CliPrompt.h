#pragma once

#include "Prompt.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// The operations' Prompt on a terminal. Messages, status texts and progress go to standard
// error, so that standard output carries only the command's results. Questions are answered
// yes (or OK) only with --yes; without it they are refused (Cancel, or No when there is no
// Cancel button) and the refusal is noted. The file dialogs return the names given on the
// command line.
//
// Each step of an operation (a status text, less the percentage it may end with) is one line:
// on a terminal that line is rewritten in place (carriage return) as the step and its progress
// advance; elsewhere (a log, a pipe) it is written once, when the step starts. Quiet: status,
// progress, information boxes and accepted questions are not written; errors, warnings,
// refusals and the command's own notes are.
//
// With answers from a terminal (setAnswers), a question asked with ask() and no --yes is put on
// standard error and answered by a line typed: "o" or "oui" ("y", "yes" in English) for yes,
// an empty line for the default button, anything else (and the end of input) for no.
class CliPrompt : public Prompt {
public:
    CliPrompt(QTextStream &err, bool assumeYes);

    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Standard error is a terminal: steps are rewritten in place.
    void setTerminal(bool terminal) { m_terminal = terminal; }
    // Standard input and standard error are a terminal: ask() reads its answer from `in`.
    void setAnswers(QTextStream *in) { m_in = in; }
    bool asksOnTerminal() const { return m_in != nullptr; }

    // The name the save dialog returns: a file, or an existing folder for the proposed name in
    // it. Empty: the proposed name in the current folder. Relative names are taken from the
    // current folder. An existing file is replaced only with --yes, and only a file
    // (CliOutputRefusal). The command line names one
    // file: a second save dialog is cancelled.
    void setSaveFile(const QString &path) { m_saveFile = path; }
    // The name the open dialog returns (empty: cancelled).
    void setOpenFile(const QString &path) { m_openFile = path; }

    int message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions) override;
    int ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton) override;
    // Read from the terminal without echo (answers from a terminal only; empty otherwise).
    QString askSecret(const QString &text) override;
    QString chooseSaveFile(const FileRequest &request) override;
    QString chooseOpenFile(const FileRequest &request) override;
    bool choosesFilesInDialogs() const override { return false; }
    void status(const QString &text) override;
    void progress(int percent) override;
    void busy(bool waiting) override;
    // Stopping is asked with SIGINT (Ctrl+C) or SIGTERM (InstallStopSignals).
    bool cancelRequested() override;

    // A question was refused for lack of --yes, or answered no on the terminal.
    bool refused() const { return m_refused; }
    // Texts of the error and warning boxes shown, in order.
    QStringList errors() const { return m_errors; }
    QStringList warnings() const { return m_warnings; }
    // The last name returned by the save dialog.
    QString savedChoice() const { return m_savedChoice; }

    // A line of the command itself on standard error.
    void note(const QString &text);
    // Ends the step line still open on a terminal.
    void finish();

    // The step of a status text: the text without a trailing percentage ("Lecture des
    // mesures... 33%" and "Lecture des mesures... 34% (reste ...)" are one step).
    static QString StepOf(const QString &status);

private:
    void drawStepLine();
    void endStepLine();

    QTextStream &m_err;
    bool m_assumeYes;
    bool m_quiet = false;
    bool m_terminal = false;
    QTextStream *m_in = nullptr;
    QString m_saveFile;
    QString m_openFile;
    QString m_step;       // the step shown last
    QString m_stepText;   // its latest status text
    int m_percent = 0;    // the latest progress of the operation
    bool m_lineOpen = false; // a step line on the terminal waits for its end of line
    qsizetype m_lineLength = 0;
    bool m_refused = false;
    QStringList m_errors;
    QStringList m_warnings;
    int m_saveChoices = 0;
    QString m_savedChoice;
};

// Why vro-cli may not write `target` (OutputGuard): one of the command's `inputs`, not a regular
// file, or an existing file without --yes (`yes`). Empty when it may.
QString CliOutputRefusal(const QString &target, const QStringList &inputs, bool yes);

// The extension a save dialog gives a name typed without one: that of the selected filter
// ("Caption (*.csv)|*.csv|..."), else the default extension.
QString SuffixForRequest(const FileRequest &request);
