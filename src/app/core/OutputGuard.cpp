#include "OutputGuard.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::current(), path).absoluteFilePath());
}

} // namespace

OutputGuard::OutputGuard(const QString &target) : m_path(absoluteClean(target)) {}

OutputGuard::~OutputGuard() = default;

OutputGuard::Refusal OutputGuard::check(const QStringList &inputs, bool replaceConfirmed) const
{
    // exists() and isFile() follow symbolic links: a link to a device is a device.
    const QFileInfo target(m_path);
    if (!target.exists())
        return Refusal::None;
    const QString canonical = target.canonicalFilePath();
    for (const QString &input : inputs) {
        const QString inputCanonical = QFileInfo(absoluteClean(input)).canonicalFilePath();
        if (!inputCanonical.isEmpty() && inputCanonical == canonical)
            return Refusal::IsInput;
    }
    if (!target.isFile())
        return Refusal::NotRegularFile;
    return replaceConfirmed ? Refusal::None : Refusal::Exists;
}

QString OutputGuard::refusalText(Refusal refusal) const
{
    const QString shown = ShownPath(m_path);
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::IsInput:
        return QCoreApplication::translate("OutputGuard", "%1 est le fichier de mesures lu : il ne peut pas "
                                                          "être remplacé par le fichier écrit.")
            .arg(shown);
    case Refusal::NotRegularFile:
        return QCoreApplication::translate("OutputGuard", "%1 n'est pas un fichier ordinaire (dossier, "
                                                          "périphérique, tube...) : il n'est pas remplacé.")
            .arg(shown);
    case Refusal::Exists:
        return QCoreApplication::translate("OutputGuard", "Le fichier %1 existe déjà.").arg(shown);
    }
    return QString();
}

QString OutputGuard::refusalFor(const QStringList &inputs, bool replaceConfirmed) const
{
    return refusalText(check(inputs, replaceConfirmed));
}

QString OutputGuard::NotRegularFileReason()
{
    return QCoreApplication::translate("OutputGuard", "ce nom est celui d'un dossier, d'un périphérique "
                                                      "ou d'un tube, pas d'un fichier ordinaire.");
}

QIODevice *OutputGuard::open(bool unbuffered)
{
    m_error.clear();
    m_notCreated = false;
    // Renaming the temporary file over a device node or a pipe would replace it by a file.
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile()) {
        m_error = NotRegularFileReason();
        m_notCreated = true;
        return nullptr;
    }
    m_file = std::make_unique<QSaveFile>(m_path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (unbuffered)
        mode |= QIODevice::Unbuffered;
    if (!m_file->open(mode)) {
        m_error = m_file->errorString();
        m_notCreated = true;
        m_file.reset();
        return nullptr;
    }
    return m_file.get();
}

bool OutputGuard::commit()
{
    if (!m_file) {
        if (m_error.isEmpty())
            m_error = QCoreApplication::translate("OutputGuard", "le fichier n'a pas été ouvert.");
        return false;
    }
    // QSaveFile::commit() flushes its buffer when closing but does not look at the result: the
    // last buffered bytes refused by a full disk would be renamed into place cut short.
    if (!m_file->flush()) {
        m_error = m_file->errorString();
        cancel();
        return false;
    }
    const bool committed = m_file->commit();
    if (!committed)
        m_error = m_file->errorString();
    m_file.reset();
    return committed;
}

void OutputGuard::cancel()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool OutputGuard::write(const QByteArray &bytes)
{
    // Unbuffered: a write cut short by a full disk or a file-size limit reports the bytes that
    // went to the disk.
    QIODevice *device = open(true);
    if (!device)
        return false;
    if (device->write(bytes) != bytes.size()) {
        m_error = m_file->error() != QFileDevice::NoError ? m_file->errorString() : qt_error_string();
        cancel();
        return false;
    }
    return commit();
}
