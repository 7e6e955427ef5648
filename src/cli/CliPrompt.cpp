#include "CliPrompt.h"

#include <termios.h>
#include <unistd.h>

#include "OutputGuard.h"
#include "ShownText.h"
#include "StopSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace {

// One line per line of the message; message boxes separate lines with CR LF. Every text written
// to the terminal passes here: control characters the messages did not escape are escaped now.
QString terminalText(const QString &message)
{
    QString text = ShownMessage(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// Modal result of a standard button.
int resultOf(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
        return mrYes;
    case MsgButton::No:
        return mrNo;
    case MsgButton::Ok:
        return mrOk;
    case MsgButton::Cancel:
        return mrCancel;
    case MsgButton::Abort:
        return mrAbort;
    case MsgButton::Retry:
        return mrRetry;
    case MsgButton::Ignore:
        return mrIgnore;
    case MsgButton::All:
        return mrAll;
    case MsgButton::NoToAll:
        return mrNoToAll;
    case MsgButton::YesToAll:
        return mrYesToAll;
    case MsgButton::Help:
        return mrHelp;
    case MsgButton::Close:
        return mrClose;
    }
    // Reached only by a value that is not one of the buttons above; it counts as cancelling.
    return mrCancel;
}

// "csv" of "*.csv" (also "*.csv;*.CSV": the first pattern).
QString cleanSuffix(QString pattern)
{
    pattern = pattern.section(QChar(';'), 0, 0).trimmed();
    if (pattern.startsWith(QChar('*')))
        pattern.remove(0, 1);
    if (pattern.startsWith(QChar('.')))
        pattern.remove(0, 1);
    // A remaining star means the pattern names no real extension: "*.*" is reduced to "*" and
    // gives the empty text, so the caller falls back to the default.
    return pattern.contains(QChar('*')) ? QString() : pattern;
}

} // namespace

QString CliOutputRefusal(const QString &target, const QStringList &inputs, bool yes)
{
    const OutputGuard output(target);
    const OutputGuard::Refusal refusal = output.check(inputs, yes);
    if (refusal == OutputGuard::Refusal::Exists)
        return QCoreApplication::translate("VroCli", "Le fichier %1 existe déjà ; ajouter --yes pour le remplacer.")
            .arg(ShownPath(output.path()));
    return output.refusalText(refusal);
}

QString SuffixForRequest(const FileRequest &request)
{
    const QStringList parts = request.filter.split(QChar('|'));
    // Captions and patterns alternate and filterIndex counts from 1: index 1 reads part 1, index 2
    // reads part 3. An index out of range falls through to the default suffix.
    const qsizetype patterns = 2 * qsizetype(request.filterIndex - 1) + 1;
    if (request.filterIndex >= 1 && patterns < parts.size()) {
        const QString suffix = cleanSuffix(parts.at(patterns));
        if (!suffix.isEmpty())
            return suffix;
    }
    return cleanSuffix(request.defaultSuffix);
}

CliPrompt::CliPrompt(QTextStream &err, bool assumeYes) : m_err(err), m_assumeYes(assumeYes) {}

void CliPrompt::note(const QString &text)
{
    endStepLine();
    m_err << terminalText(text) << Qt::endl;
}

QString CliPrompt::StepOf(const QString &status)
{
    // Cuts from the first percentage to the end of the line, with the blanks before it, so
    // "Lecture... 33%" and "Lecture... 34% (reste 2 s)" both give "Lecture...".
    static const QRegularExpression percentage(QStringLiteral("\\s*\\d+\\s?%.*$"));
    return QString(status).remove(percentage);
}

int CliPrompt::message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &,
                       const QStringList &)
{
    // A box is a question only if it offers both a way to accept and a way to decline. Others,
    // even Retry with Ignore, are handled as boxes to acknowledge.
    const bool accepts = buttons & (MsgButton::Yes | MsgButton::Ok);
    const bool declines = buttons & (MsgButton::Cancel | MsgButton::No);
    if (!(accepts && declines)) {
        // A box to acknowledge: its only button.
        if (kind == MsgKind::Error)
            m_errors.append(text);
        else if (kind == MsgKind::Warning)
            m_warnings.append(text);
        if (!m_quiet || kind == MsgKind::Error || kind == MsgKind::Warning)
            note(text);
        // Buttons are flags, tried from the lowest bit up to Close; the first one present is the
        // answer.
        for (unsigned bit = 1; bit <= unsigned(MsgButton::Close); bit <<= 1)
            if (buttons.testFlag(MsgButton(bit)))
                return resultOf(MsgButton(bit));
        return mrOk;
    }
    if (m_assumeYes) {
        if (!m_quiet)
            note(text + QStringLiteral(" ") + QCoreApplication::translate("VroCli", "-> oui (--yes)"));
        return buttons.testFlag(MsgButton::Yes) ? mrYes : mrOk;
    }
    // Recorded so that the command ends in failure, and written even when quiet, since the user
    // has to learn why nothing was done.
    m_refused = true;
    note(text + QStringLiteral(" ") + QCoreApplication::translate("VroCli", "-> non (ajouter --yes pour accepter)"));
    return buttons.testFlag(MsgButton::Cancel) ? mrCancel : mrNo;
}

int CliPrompt::ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton)
{
    const bool accepts = buttons & (MsgButton::Yes | MsgButton::Ok);
    if (m_assumeYes || !m_in || !accepts)
        return message(text, kind, buttons, QString(), {});
    const int yes = buttons.testFlag(MsgButton::Yes) ? mrYes : mrOk;
    const int no = buttons.testFlag(MsgButton::No) ? mrNo : mrCancel;
    const bool yesByDefault = defaultButton == MsgButton::Yes || defaultButton == MsgButton::Ok;
    endStepLine();
    m_err << terminalText(text) << QChar(' ')
          << (yesByDefault ? QCoreApplication::translate("VroCli", "[O/n]") : QCoreApplication::translate("VroCli", "[o/N]"))
          << QChar(' ') << Qt::flush;
    const QString typed = m_in->readLine();
    const QStringList yesWords = QCoreApplication::translate("VroCli", "o|oui").split(QChar('|'));
    const QString answer = typed.trimmed().toLower();
    const bool accepted = answer.isEmpty() ? (yesByDefault && !typed.isNull()) : yesWords.contains(answer);
    if (typed.isNull())
        m_err << Qt::endl;
    if (!accepted)
        m_refused = true;
    return accepted ? yes : no;
}

QString CliPrompt::askSecret(const QString &text)
{
    if (!m_in)
        return QString();
    endStepLine();
    m_err << terminalText(text) << QChar(' ') << Qt::flush;
    // The characters typed are not echoed.
    termios saved {};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const QString typed = m_in->readLine();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    m_err << Qt::endl;
    return typed;
}

QString CliPrompt::chooseSaveFile(const FileRequest &request)
{
    if (++m_saveChoices > 1)
        return QString();
    const QString proposed = QFileInfo(request.fileName).fileName();
    QString path = m_saveFile.isEmpty() ? proposed : m_saveFile;
    QFileInfo info(QDir::current(), path);
    const bool namesFolder = path.endsWith(QChar('/')) || path.endsWith(QDir::separator());
    if (namesFolder && !info.isDir()) {
        note(QCoreApplication::translate("VroCli", "Dossier introuvable : %1").arg(ShownPath(info.absoluteFilePath())));
        m_errors.append(info.absoluteFilePath());
        return QString();
    }
    if (info.isDir()) {
        if (proposed.isEmpty()) {
            note(QCoreApplication::translate("VroCli", "%1 est un dossier : indiquer un nom de fichier.")
                     .arg(ShownPath(info.absoluteFilePath())));
            m_errors.append(info.absoluteFilePath());
            return QString();
        }
        info = QFileInfo(QDir(info.absoluteFilePath()), proposed);
    }
    path = QDir::cleanPath(info.absoluteFilePath());
    // As the save dialog does, a name typed without extension gets that of the selected filter.
    const QString suffix = SuffixForRequest(request);
    if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty())
        path += QChar('.') + suffix;
    const QString refusal = CliOutputRefusal(path, {}, m_assumeYes || !request.confirmOverwrite);
    if (!refusal.isEmpty()) {
        m_refused = true;
        note(refusal);
        return QString();
    }
    m_savedChoice = path;
    return path;
}

QString CliPrompt::chooseOpenFile(const FileRequest &)
{
    if (m_openFile.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(QDir::current(), m_openFile).absoluteFilePath());
}

void CliPrompt::status(const QString &text)
{
    if (m_quiet)
        return;
    if (text.isEmpty()) {
        // The operation ended: its last step line is complete.
        endStepLine();
        // Forgetting the step lets a following operation write its first line even if the text is
        // the same.
        m_step.clear();
        return;
    }
    const QString step = StepOf(text);
    // Away from a terminal, later percentages of a step already written are skipped; on a terminal
    // they go on to redraw the line.
    if (step == m_step && !m_terminal)
        return;
    if (step != m_step)
        endStepLine();
    m_step = step;
    m_stepText = text;
    if (m_terminal)
        drawStepLine();
    else
        m_err << terminalText(text) << Qt::endl;
}

void CliPrompt::progress(int percent)
{
    // Kept even when nothing is drawn, so that the next step line can show it.
    m_percent = percent;
    if (!m_quiet && m_terminal && m_lineOpen)
        drawStepLine();
}

void CliPrompt::drawStepLine()
{
    // Line breaks become blanks, because a carriage return can only rewrite a single line.
    QString line = terminalText(m_stepText).simplified();
    // A status without its own percentage shows the operation's progress.
    if (StepOf(m_stepText) == m_stepText && m_percent > 0)
        line += QStringLiteral(" %1 %").arg(m_percent);
    // Measured before padding. After a line of 40 characters, one of 30 gets 10 blanks but is
    // remembered as 30.
    const qsizetype shown = line.size();
    // Blanks over the rest of a longer line drawn before.
    if (shown < m_lineLength)
        line += QString(m_lineLength - shown, QChar(' '));
    m_err << QChar('\r') << line << Qt::flush;
    m_lineLength = shown;
    m_lineOpen = true;
}

void CliPrompt::endStepLine()
{
    if (!m_lineOpen)
        return;
    m_err << Qt::endl;
    m_lineOpen = false;
    // The next step starts on a fresh line and needs no blanks over older text.
    m_lineLength = 0;
}

void CliPrompt::finish() { endStepLine(); }

void CliPrompt::busy(bool waiting)
{
    // Each operation starts from 0 %.
    if (waiting)
        m_percent = 0;
}

// Stays false unless InstallStopSignals() was called before the signal came.
bool CliPrompt::cancelRequested() { return StopSignalReceived(); }

