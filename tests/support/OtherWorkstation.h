#pragma once

#include "KwInstallation.h"
#include "TestEnv.h"
#include "TestPostgres.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// Another program on the same database file: the sqlcipher shell, keyed with
// the installation's password, holding whatever lock a test asks for. On the
// server (TTestEnv::IsServer) it is psql on the home's database, and what it
// sends is announced to the other workstations as the program does it.
class TOtherWorkstation
{
public:
    TOtherWorkstation(const QString& sFile, const QString& sKey) : m_fServer(TTestEnv::IsServer())
    {
        if (m_fServer) {
            const TOwnDbServerConfig& server = TKwInstallation::GetInstance().GetServerDatenbank();
            m_obProcess.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("psql"),
                              {QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                               QStringLiteral("-h"), server.sServer, QStringLiteral("-p"),
                               QString::number(server.iPort), QStringLiteral("-U"), server.sBenutzer,
                               server.sName});
            m_obProcess.waitForStarted();
            Send("SET search_path = main;");
            return;
        }
        m_obProcess.start(QStringLiteral("sqlcipher"), {sFile});
        m_obProcess.waitForStarted();
        Send("PRAGMA key = '" + sKey.toUtf8() + "';");
    }
    ~TOtherWorkstation()
    {
        m_obProcess.closeWriteChannel();
        if (!m_obProcess.waitForFinished(20000))
            m_obProcess.kill();
    }

    // Runs the statements and waits until the shell has done them.
    bool Send(const QByteArray& arSql)
    {
        const QByteArray marker = "fertig" + QByteArray::number(++m_iMarker);
        m_obProcess.write(arSql + (m_fServer ? "\nNOTIFY morvendo_aenderung;" : "") + "\nSELECT '" + marker +
                          "';\n");
        QByteArray seen;
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(marker) && timer.elapsed() < 20000) {
            m_obProcess.waitForReadyRead(200);
            seen += m_obProcess.readAllStandardOutput();
        }
        return seen.contains(marker);
    }
    // EXCLUSIVE keeps readers out too; IMMEDIATE only writers. The files
    // only: the server locks rows, not the home.
    bool Lock(const char* sMode = "EXCLUSIVE")
    {
        if (m_fServer)
            return false;
        return Send(QByteArray("BEGIN ") + sMode + ";" +
                    (QByteArray(sMode) == "EXCLUSIVE" ? "\nSELECT count(*) FROM sqlite_master;" : ""));
    }
    bool Release() { return Send("ROLLBACK;"); }

private:
    QProcess m_obProcess;
    bool m_fServer;
    int m_iMarker = 0;
};
