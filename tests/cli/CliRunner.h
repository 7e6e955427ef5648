#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Runs vro-cli as a process in a folder of its own, with its own settings store, French regional
// settings and no real monitor: the serial search walks one port that does not exist and the
// bridge is the system's (absent on test machines) unless a test names a simulated one.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;

    QStringList outLines() const { return out.split(QChar('\n'), Qt::SkipEmptyParts); }
    QString lastOutLine() const
    {
        const QStringList lines = outLines();
        return lines.isEmpty() ? QString() : lines.last();
    }
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        env.insert(QStringLiteral("VRO_SERIAL_PORTS"), path(QStringLiteral("no-such-port")));
        env.remove(QStringLiteral("VRO_FT260_TTY"));
        env.remove(QStringLiteral("VRO_ARCHIVE"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        setLanguage(1036);
    }

    // The language setting of the program (1036 French, 2057 English) in its settings store.
    void setLanguage(int code)
    {
        QDir().mkpath(path(QStringLiteral("home/.config/VRO")));
        QFile store(path(QStringLiteral("home/.config/VRO/VRO.conf")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write("[VRO]\nLanguage=" + QByteArray::number(code) + "\n");
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    CliResult run(const QStringList &arguments, int timeoutMs = 60000)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        if (childSetup)
            process.setChildProcessModifier(childSetup);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VRO_CLI_EXE), arguments);
        CliResult result;
        if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "vro-cli did not finish: " << arguments.join(' ').toStdString();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The access marker file in the folder vro-cli runs in: level 1 or 2, or present without
    // either phrase (0).
    void writeMarker(int level)
    {
        QFile marker(path(QStringLiteral("ftwr")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        if (level == 2)
            marker.write("Gr4ssH0pp3rD4nc1ngXy\n");
        else if (level == 1)
            marker.write("Pl4n3tsSp1nS10wlyK7q9zM\n");
    }

    QProcessEnvironment env;
    // Run in the child process before vro-cli starts (resource limits).
    std::function<void()> childSetup;

private:
    QTemporaryDir m_dir;
};

// The bytes of a file (empty when it cannot be read), and a file written with `bytes`.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
inline void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline std::ostream &operator<<(std::ostream &os, const CliResult &r)
{
    return os << "exit " << r.exitCode << "\n--- stdout\n"
              << r.out.toStdString() << "--- stderr\n"
              << r.err.toStdString();
}
