#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QVersionNumber>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::unique_ptr<PostgresServer> g_server;
QString g_why;
bool g_tried = false;

// Stops the server once every test has run.
class StopServer : public ::testing::Environment {
public:
    void TearDown() override { g_server.reset(); }
};
const auto *g_stop [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new StopServer);

// The newest installed server's programs.
QString serverBin()
{
    QString best;
    QVersionNumber bestVersion;
    for (const QString &version : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && (best.isEmpty() || number > bestVersion)) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PostgresServer::~PostgresServer()
{
    stop();
}

bool PostgresServer::mayBeLeftOut()
{
    return qEnvironmentVariable("VRO_NO_POSTGRES") == QLatin1String("1");
}

PostgresServer *PostgresServer::shared()
{
    if (!g_tried) {
        g_tried = true;
        std::unique_ptr<PostgresServer> server(new PostgresServer);
        if (server->start(&g_why))
            g_server = std::move(server);
    }
    return g_server.get();
}

QString PostgresServer::why()
{
    return g_why;
}

QString PostgresServer::passwordFile() const
{
    return QDir(m_dir->path()).filePath(QStringLiteral("client/pgpass"));
}

bool PostgresServer::runTool(const QString &tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir->path());
    const QString program = QDir(m_bin).filePath(tool);
    if (m_runAs.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), program} + arguments);
    const bool done = process.waitForFinished(120000);
    *output = QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresServer::start(QString *why)
{
    m_bin = serverBin();
    if (m_bin.isEmpty()) {
        *why = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql/*/bin (package postgresql)");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("vro-postgres-XXXXXX")));
    if (!m_dir->isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir->path();
    QDir(root).mkpath(QStringLiteral("client"));
    if (geteuid() == 0) {
        for (const char *name : {"postgres", "nobody"}) {
            if (const passwd *user = getpwnam(name)) {
                m_runAs = QString::fromLatin1(name);
                if (chown(QFile::encodeName(root).constData(), user->pw_uid, user->pw_gid) != 0) {
                    *why = QStringLiteral("cannot give %1 to %2").arg(root, m_runAs);
                    return false;
                }
                break;
            }
        }
        if (m_runAs.isEmpty()) {
            *why = QStringLiteral("running as root without a postgres or nobody user");
            return false;
        }
    }
    // The superuser's password, for initdb, then the client's password file (mode 0600, as
    // libpq requires).
    QFile pwfile(QDir(root).filePath(QStringLiteral("pwfile")));
    if (!pwfile.open(QIODevice::WriteOnly) || pwfile.write(password().toUtf8() + "\n") < 0) {
        *why = QStringLiteral("cannot write the password file");
        return false;
    }
    pwfile.close();
    if (!m_runAs.isEmpty()) {
        const passwd *user = getpwnam(m_runAs.toLatin1().constData());
        if (chown(QFile::encodeName(pwfile.fileName()).constData(), user->pw_uid, user->pw_gid) != 0) {
            *why = QStringLiteral("cannot give the password file to %1").arg(m_runAs);
            return false;
        }
    }
    QString output;
    if (!runTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), QDir(root).filePath(QStringLiteral("data")), QStringLiteral("-U"),
                  QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync"),
                  QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                  QStringLiteral("--pwfile=") + pwfile.fileName()},
                 &output)) {
        *why = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        m_port = freePort();
        if (m_port == 0)
            continue;
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c full_page_writes=off -c synchronous_commit=off")
                                    .arg(m_port)
                                    .arg(root);
        m_running = runTool(QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), QDir(root).filePath(QStringLiteral("data")), QStringLiteral("-o"), options,
                             QStringLiteral("-l"), QDir(root).filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                             QStringLiteral("start")},
                            &output);
    }
    if (!m_running) {
        QFile log(QDir(root).filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *why = QStringLiteral("pg_ctl start failed: ") + output + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    QFile pass(passwordFile());
    if (!pass.open(QIODevice::WriteOnly)
        || pass.write(QStringLiteral("127.0.0.1:%1:*:postgres:%2\n").arg(m_port).arg(password()).toUtf8()) < 0) {
        *why = QStringLiteral("cannot write the client password file");
        return false;
    }
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    pass.close();
    qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
    return true;
}

QString PostgresServer::createDatabase()
{
    const QString name = QStringLiteral("vro_test_%1").arg(++m_databases);
    QString output;
    // Over the socket in the server's folder, which trusts its local users.
    if (!runTool(QStringLiteral("createdb"),
                 {QStringLiteral("-h"), m_dir->path(), QStringLiteral("-p"), QString::number(m_port),
                  QStringLiteral("-U"), QStringLiteral("postgres"), name},
                 &output)) {
        ADD_FAILURE() << "createdb failed: " << output.toStdString();
        return QString();
    }
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(m_port).arg(name);
}

void PostgresServer::stop()
{
    if (!m_running)
        return;
    QString output;
    runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), QDir(m_dir->path()).filePath(QStringLiteral("data")),
                                       QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                       QStringLiteral("stop")},
            &output);
    m_running = false;
}
