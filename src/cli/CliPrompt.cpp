#include "CliPrompt.h"

#include "StopSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// One line per line of the message; message boxes separate lines with CR LF.
QString terminalText(QString text)
{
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
    return pattern.contains(QChar('*')) ? QString() : pattern;
}

} // namespace

QString SuffixForRequest(const FileRequest &request)
{
    const QStringList parts = request.filter.split(QChar('|'));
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
    flushProgress();
    m_err << terminalText(text) << Qt::endl;
}

int CliPrompt::message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &,
                       const QStringList &)
{
    const bool accepts = buttons & (MsgButton::Yes | MsgButton::Ok);
    const bool declines = buttons & (MsgButton::Cancel | MsgButton::No);
    if (!(accepts && declines)) {
        // A box to acknowledge: its only button.
        if (kind == MsgKind::Error)
            m_errors.append(text);
        else if (kind == MsgKind::Warning)
            m_warnings.append(text);
        note(text);
        for (unsigned bit = 1; bit <= unsigned(MsgButton::Close); bit <<= 1)
            if (buttons.testFlag(MsgButton(bit)))
                return resultOf(MsgButton(bit));
        return mrOk;
    }
    if (m_assumeYes) {
        note(text + QStringLiteral(" ") + QCoreApplication::translate("VroCli", "-> oui (--yes)"));
        return buttons.testFlag(MsgButton::Yes) ? mrYes : mrOk;
    }
    m_refused = true;
    note(text + QStringLiteral(" ") + QCoreApplication::translate("VroCli", "-> non (ajouter --yes pour accepter)"));
    return buttons.testFlag(MsgButton::Cancel) ? mrCancel : mrNo;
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
        note(QCoreApplication::translate("VroCli", "Dossier introuvable : %1").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        m_errors.append(info.absoluteFilePath());
        return QString();
    }
    if (info.isDir()) {
        if (proposed.isEmpty()) {
            note(QCoreApplication::translate("VroCli", "%1 est un dossier : indiquer un nom de fichier.")
                     .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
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
    if (request.confirmOverwrite && QFileInfo::exists(path) && !m_assumeYes) {
        m_refused = true;
        note(QCoreApplication::translate("VroCli", "Le fichier %1 existe déjà ; ajouter --yes pour le remplacer.")
                 .arg(QDir::toNativeSeparators(path)));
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
    // A status line that carries the pending percentage replaces its progress line.
    if (m_pendingProgress >= 0 && text.contains(QChar(' ') + QString::number(m_pendingProgress) + QChar('%')))
        m_pendingProgress = -1;
    flushProgress();
    if (text.isEmpty() || text == m_lastStatus)
        return;
    m_lastStatus = text;
    note(text);
}

void CliPrompt::progress(int percent)
{
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    flushProgress();
    if (percent > 0)
        m_pendingProgress = percent;
}

void CliPrompt::flushProgress()
{
    if (m_pendingProgress < 0)
        return;
    const int percent = m_pendingProgress;
    m_pendingProgress = -1;
    note(QStringLiteral("%1 %").arg(percent));
}

void CliPrompt::finish() { flushProgress(); }

void CliPrompt::busy(bool) {}

bool CliPrompt::cancelRequested() { return StopSignalReceived(); }
