#pragma once

// A throw-away PostgreSQL cluster for the storage tests: initdb as the
// postgres system user into a temporary folder, listening on a unix socket
// in that folder and on 127.0.0.1 at a free port, with TLS from a
// throw-away self-signed certificate. Stopped (immediate) and removed on
// destruction. The tests run it without syncing to disk; a durable one syncs
// its commits as a production server does (for measuring writes). Start() returns false with a reason where
// the machine cannot run one (not root, no PostgreSQL); the tests skip then.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TTestPostgres
{
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";

    explicit TTestPostgres(bool fDurable = false) : m_fDurable(fDurable) {}
    ~TTestPostgres() { Stop(); }
    TTestPostgres(const TTestPostgres&) = delete;
    TTestPostgres& operator=(const TTestPostgres&) = delete;

    bool Start()
    {
        if (geteuid() != 0)
            return Fail(QStringLiteral("the throw-away cluster needs root to run initdb as postgres"));
        if (!QFile::exists(QString::fromLatin1(kBin) + QStringLiteral("initdb")))
            return Fail(QStringLiteral("PostgreSQL 15 is not installed"));
        if (!m_obDir.isValid())
            return Fail(QStringLiteral("no temporary folder"));
        StopOrphans();
        m_iPort = FreePort();
        const QString dir = m_obDir.path();
        // Whose cluster this is, for StopOrphans of a later run.
        QFile owner(dir + QStringLiteral("/owner"));
        if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(getpid())) < 0)
            return Fail(QStringLiteral("cannot write the owner file"));
        owner.close();
        QFile pw(dir + QStringLiteral("/pw"));
        if (!pw.open(QIODevice::WriteOnly) || pw.write(Password().toUtf8() + "\n") < 0)
            return Fail(QStringLiteral("cannot write the password file"));
        pw.close();
        // A certificate for localhost and 127.0.0.1 that is its own authority.
        if (!Run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                  QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                  QStringLiteral("-keyout"), dir + QStringLiteral("/server.key"), QStringLiteral("-out"),
                  CaFile()}))
            return false;
        if (!Run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), dir}) ||
            !Run(QStringLiteral("chmod"), {QStringLiteral("0600"), dir + QStringLiteral("/server.key")}))
            return false;
        if (!AsPostgres(QStringLiteral("initdb"),
                        {QStringLiteral("-D"), DataDir(), QStringLiteral("-U"), User(), QStringLiteral("-E"),
                         QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                         QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                         QStringLiteral("--pwfile=") + dir + QStringLiteral("/pw"), QStringLiteral("-N")}))
            return false;
        if (!StartServer())
            return false;
        return CreateDatabase(QStringLiteral("morvendo"));
    }

    // Stops the server as an administrator does (every connection is ended)
    // and, with fWieder, starts it again on the same port.
    bool Restart(bool fWieder = true)
    {
        if (m_fRunning) {
            m_fRunning = false;
            if (!AsPostgres(QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), DataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
                             QStringLiteral("-w"), QStringLiteral("stop")}))
                return false;
        }
        return !fWieder || StartServer();
    }

    // A fresh, empty database of that name, owned by User().
    bool CreateDatabase(const QString& sName)
    {
        return AsPostgres(QStringLiteral("createdb"),
                          {QStringLiteral("-h"), SocketDir(), QStringLiteral("-p"), QString::number(m_iPort),
                           QStringLiteral("-U"), User(), sName});
    }

    void Stop()
    {
        if (!m_fRunning)
            return;
        m_fRunning = false;
        AsPostgres(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), DataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
                    QStringLiteral("-w"), QStringLiteral("stop")});
    }

    QString Error() const { return m_sError; }
    QString SocketDir() const { return m_obDir.path(); }
    int Port() const { return m_iPort; }
    QString User() const { return QStringLiteral("morvendo"); }
    QString Password() const { return QStringLiteral("Wolke-7-im-Test"); }
    QString CaFile() const { return m_obDir.path() + QStringLiteral("/server.crt"); }
    // The server's log (what pg_ctl -l collects).
    QString LogFile() const { return m_obDir.path() + QStringLiteral("/log"); }

private:
    QString DataDir() const { return m_obDir.path() + QStringLiteral("/data"); }

    bool StartServer()
    {
        const QString options = QStringLiteral("-k %1 -p %2 -h 127.0.0.1 %4-c ssl=on -c ssl_cert_file=%3 "
                                               "-c ssl_key_file=%1/server.key")
                                    .arg(m_obDir.path())
                                    .arg(m_iPort)
                                    .arg(CaFile(), m_fDurable ? QString() : QStringLiteral("-c fsync=off "));
        if (!AsPostgres(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), DataDir(), QStringLiteral("-l"), LogFile(),
                         QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")}))
            return false;
        m_fRunning = true;
        return true;
    }

    bool Fail(const QString& sWhy)
    {
        m_sError = sWhy;
        return false;
    }

    bool Run(const QString& sProgram, const QStringList& arArgs)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(sProgram, arArgs);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return Fail(sProgram + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()));
        return true;
    }

    bool AsPostgres(const QString& sTool, const QStringList& arArgs)
    {
        QStringList args{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                         QString::fromLatin1(kBin) + sTool};
        args.append(arArgs);
        return Run(QStringLiteral("runuser"), args);
    }

    // A test that crashed never ran its destructor: stop the clusters whose
    // test process is gone, so they do not pile up.
    void StopOrphans()
    {
        const QDir tmp(QDir::tempPath());
        for (const QString& name : tmp.entryList({QStringLiteral("mvpg-*")}, QDir::Dirs)) {
            const QString dir = tmp.filePath(name);
            QFile owner(dir + QStringLiteral("/owner"));
            if (!owner.open(QIODevice::ReadOnly))
                continue;
            const pid_t pid = static_cast<pid_t>(owner.readAll().toLongLong());
            owner.close();
            if (pid <= 0 || QFile::exists(QStringLiteral("/proc/%1").arg(pid)))
                continue;
            AsPostgres(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-m"),
                        QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
            QDir(dir).removeRecursively();
        }
        m_sError.clear();
    }

    // A port nobody listens on right now.
    static int FreePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        int port = 55432;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0)
            close(fd);
        return port;
    }

    QTemporaryDir m_obDir{QDir::tempPath() + QStringLiteral("/mvpg-XXXXXX")};
    int m_iPort = 0;
    bool m_fDurable = false;
    bool m_fRunning = false;
    QString m_sError;
};
