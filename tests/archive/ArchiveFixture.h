#pragma once

#include "ArchiveAddress.h"
#include "PostgresServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// The databases every archive case runs against.
enum class Backend { SQLite, PostgreSQL };

inline std::string BackendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Headers of the measurement files, as the read-out writes them (Windows-1252 on disk).
inline const QString kHeaderV2 = QStringLiteral(
    "Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);Pression (mbar);Humidité (%);"
    "IAQ (0-500);Gamma (c/mn);Batterie (V);Période(mn)");
inline const QString kHeaderV1 = QStringLiteral(
    "Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut;Période(mn)");

// Second-generation lines: hourly records from `start` (the monitor's clock), measurement
// numbers from 1, radon base + i.
inline QStringList LinesV2(int count, const QDateTime &start, int radonBase = 100)
{
    QStringList lines{kHeaderV2};
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("%1;%2;%3;20.5;1000;40;20;2;3.60;60")
                         .arg(start.addSecs(3600 * i).toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                         .arg(i + 1)
                         .arg(radonBase + i));
    return lines;
}

inline QDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// A folder of its own for each case, the user's data folder in it, and the archive of the
// case's backend (a new database of the shared server for PostgreSQL).
class ArchiveFolder {
public:
    ArchiveFolder()
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    }
    ~ArchiveFolder()
    {
        if (m_oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldData);
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Writes `lines` as a measurement file in Windows-1252 (as the read-out writes them).
    QString write(const QString &name, const QStringList &lines) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return file.fileName();
    }
    QString writeBytes(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldData;
};

class ArchiveBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::SQLite) {
            addressText = folder.path(QStringLiteral("archive.sqlite"));
            return;
        }
        PostgresServer *server = PostgresServer::shared();
        if (!server) {
            if (PostgresServer::mayBeLeftOut())
                GTEST_SKIP() << "VRO_NO_POSTGRES=1: " << PostgresServer::why().toStdString();
            FAIL() << "no PostgreSQL server for the tests (VRO_NO_POSTGRES=1 leaves these cases out): "
                   << PostgresServer::why().toStdString();
        }
        addressText = server->createDatabase();
        ASSERT_FALSE(addressText.isEmpty());
    }

    ArchiveAddress address() const { return ParseArchiveAddress(addressText); }

    ArchiveFolder folder;
    QString addressText;
};
