#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

// A small file system of its own for a test (a full disk, a read-only
// folder). Mounting needs root; Mounted() is false where that is not allowed,
// and the test skips then.
class TTestTmpfs
{
public:
    TTestTmpfs(const QString& sPfad, const QString& sSize) : m_sPfad(sPfad)
    {
        QDir().mkpath(sPfad);
        m_fMounted = Run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=") + sSize, QStringLiteral("tmpfs"), sPfad});
    }
    ~TTestTmpfs()
    {
        if (m_fMounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_sPfad});
    }
    bool Mounted() const { return m_fMounted; }
    bool SetReadOnly(bool fReadOnly)
    {
        return Run({QStringLiteral("-o"),
                    fReadOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"), m_sPfad});
    }

private:
    static bool Run(const QStringList& arArgs)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arArgs);
        return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit &&
               mount.exitCode() == 0;
    }
    QString m_sPfad;
    bool m_fMounted = false;
};
