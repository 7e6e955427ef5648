#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throw-away PostgreSQL server for the tests: initdb in a temporary folder, started with
// pg_ctl on a free local port (its socket in that folder), stopped and removed at the end of the
// test program. The server programs refuse to run as root: as root they run as the "postgres"
// system user (or "nobody") through runuser, in a folder that user owns.
//
// Connections over TCP ask for the superuser's password (scram-sha-256); the tests give it
// through a password file that PGPASSFILE names, as a user's ~/.pgpass would.
class PostgresServer {
public:
    ~PostgresServer();

    // The one server of the test program, started on the first call. Null when it could not
    // be started; why() says why.
    static PostgresServer *shared();
    static QString why();

    // A new empty database; its URL "postgresql://postgres@127.0.0.1:PORT/NAME".
    QString createDatabase();
    int port() const { return m_port; }
    static QString password() { return QStringLiteral("vro-test-secret"); }
    // The password file PGPASSFILE names for the tests.
    QString passwordFile() const;

    // Whether the PostgreSQL cases may be left out: VRO_NO_POSTGRES=1.
    static bool mayBeLeftOut();

private:
    PostgresServer() = default;
    bool start(QString *why);
    void stop();
    // Runs a server program as the user that owns the folder; its output when it failed.
    bool runTool(const QString &tool, const QStringList &arguments, QString *output);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_runAs; // empty: this process's user
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};
