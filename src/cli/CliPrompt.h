#pragma once

#include "Prompt.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// The operations' Prompt on a terminal. Messages, status texts and progress go to standard
// error, so that standard output carries only the command's results. Questions are answered
// yes (or OK) only with --yes; without it they are refused (Cancel, or No when there is no
// Cancel button) and the refusal is noted. The file dialogs return the names given on the
// command line.
class CliPrompt : public Prompt {
public:
    CliPrompt(QTextStream &err, bool assumeYes);

    // The name the save dialog returns: a file, or an existing folder for the proposed name in
    // it. Empty: the proposed name in the current folder. Relative names are taken from the
    // current folder. An existing file is replaced only with --yes. The command line names one
    // file: a second save dialog is cancelled.
    void setSaveFile(const QString &path) { m_saveFile = path; }
    // The name the open dialog returns (empty: cancelled).
    void setOpenFile(const QString &path) { m_openFile = path; }

    int message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions) override;
    QString chooseSaveFile(const FileRequest &request) override;
    QString chooseOpenFile(const FileRequest &request) override;
    void status(const QString &text) override;
    void progress(int percent) override;
    void busy(bool waiting) override;
    // Stopping is asked with SIGINT (Ctrl+C) or SIGTERM (InstallStopSignals).
    bool cancelRequested() override;

    // A question was refused for lack of --yes.
    bool refused() const { return m_refused; }
    // Texts of the error and warning boxes shown, in order.
    QStringList errors() const { return m_errors; }
    QStringList warnings() const { return m_warnings; }
    // The last name returned by the save dialog.
    QString savedChoice() const { return m_savedChoice; }

    // A line of the command itself on standard error.
    void note(const QString &text);
    // Writes what is still pending (the last progress line).
    void finish();

private:
    void flushProgress();

    QTextStream &m_err;
    bool m_assumeYes;
    QString m_saveFile;
    QString m_openFile;
    QString m_lastStatus;
    int m_lastProgress = -1;
    int m_pendingProgress = -1;
    bool m_refused = false;
    QStringList m_errors;
    QStringList m_warnings;
    int m_saveChoices = 0;
    QString m_savedChoice;
};

// The extension a save dialog gives a name typed without one: that of the selected filter
// ("Caption (*.csv)|*.csv|..."), else the default extension.
QString SuffixForRequest(const FileRequest &request);
