#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// Another program on the same database file: the sqlcipher shell, keyed with
// the installation's password, holding whatever lock a test asks for.
class TOtherWorkstation
{
public:
    TOtherWorkstation(const QString& sFile, const QString& sKey)
    {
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
        m_obProcess.write(arSql + "\nSELECT '" + marker + "';\n");
        QByteArray seen;
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(marker) && timer.elapsed() < 20000) {
            m_obProcess.waitForReadyRead(200);
            seen += m_obProcess.readAllStandardOutput();
        }
        return seen.contains(marker);
    }
    // EXCLUSIVE keeps readers out too; IMMEDIATE only writers.
    bool Lock(const char* sMode = "EXCLUSIVE")
    {
        return Send(QByteArray("BEGIN ") + sMode + ";" +
                    (QByteArray(sMode) == "EXCLUSIVE" ? "\nSELECT count(*) FROM sqlite_master;" : ""));
    }
    bool Release() { return Send("ROLLBACK;"); }

private:
    QProcess m_obProcess;
    int m_iMarker = 0;
};
