#include "OwnNeueDatei.h"

#include "OwnException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kJournal = QStringLiteral("-journal");

QString Fehlertext(int iErrno)
{
    return QString::fromLocal8Bit(std::strerror(iErrno));
}

// The lock on the first byte (the engine locks far beyond the first page).
// True when taken; false when another maker holds it or the file system
// cannot tell (then the file counts as in use).
bool Sperren(int iFd)
{
    struct flock sperre = {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    sperre.l_start = 0;
    sperre.l_len = 1;
    sperre.l_pid = 0;
    return fcntl(iFd, F_OFD_SETLK, &sperre) == 0;
}

// Makes a change of the folder's names durable. A file system that cannot
// sync a folder (some network file systems) keeps the names by itself.
void OrdnerSyncen(const QString& sOrdner)
{
    const int fd = open(QFile::encodeName(sOrdner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool IstDieselbe(int iFd, const QByteArray& arPfad)
{
    struct stat offen = {};
    struct stat benannt = {};
    return fstat(iFd, &offen) == 0 && stat(arPfad.constData(), &benannt) == 0 &&
           offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino;
}
} // namespace

QString TOwnNeueDatei::Muster(const QString& sZiel)
{
    return QFileInfo(sZiel).fileName() + QStringLiteral(".neu-*");
}

TOwnNeueDatei::TOwnNeueDatei(const QString& sZiel) : m_sZiel(sZiel)
{
    for (int versuch = 0; versuch < 20; ++versuch) {
        const QString pfad = sZiel + QStringLiteral(".neu-%1").arg(QRandomGenerator::system()->generate64(),
                                                                   16, 16, QLatin1Char('0'));
        const QByteArray name = QFile::encodeName(pfad);
        const int fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw EOwnException(QStringLiteral("Im Ordner \"%1\" kann keine Datenbank angelegt werden: %2")
                                    .arg(QFileInfo(sZiel).absolutePath(), Fehlertext(errno)));
        }
        // Between creating and locking, another workstation may have taken
        // the file for a leftover and removed it: then start over.
        if (Sperren(fd) && IstDieselbe(fd, name)) {
            m_sPfad = pfad;
            m_iFd = fd;
            return;
        }
        close(fd);
    }
    throw EOwnException(QStringLiteral("Im Ordner \"%1\" kann keine Datenbank angelegt werden.")
                            .arg(QFileInfo(sZiel).absolutePath()));
}

TOwnNeueDatei::~TOwnNeueDatei()
{
    if (!m_fEingesetzt && !m_sPfad.isEmpty()) {
        QFile::remove(m_sPfad + kJournal);
        QFile::remove(m_sPfad);
    }
    Freigeben();
}

void TOwnNeueDatei::Freigeben()
{
    if (m_iFd >= 0)
        close(m_iFd);
    m_iFd = -1;
}

bool TOwnNeueDatei::Einsetzen()
{
    const QByteArray von = QFile::encodeName(m_sPfad);
    const QByteArray nach = QFile::encodeName(m_sZiel);
    // A journal beside the finished file would be taken for the new name's.
    QFile::remove(m_sPfad + kJournal);
    int rc = renameat2(AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(), RENAME_NOREPLACE);
    int fehler = rc == 0 ? 0 : errno;
    if (fehler == EINVAL || fehler == ENOSYS || fehler == ENOTSUP) {
        // A file system without an exclusive rename: a second name, then
        // the first one removed, is exclusive as well.
        rc = link(von.constData(), nach.constData());
        fehler = rc == 0 ? 0 : errno;
        if (rc == 0) {
            unlink(von.constData());
        } else if (fehler != EEXIST) {
            // Nor second names (some network shares): look, then rename;
            // exclusive only under a lock of the caller's.
            if (QFileInfo::exists(m_sZiel)) {
                fehler = EEXIST;
            } else {
                rc = rename(von.constData(), nach.constData());
                fehler = rc == 0 ? 0 : errno;
            }
        }
    }
    if (fehler == EEXIST)
        return false;
    if (fehler != 0)
        throw EOwnException(QStringLiteral("Die Datenbank \"%1\" kann nicht angelegt werden: %2")
                                .arg(m_sZiel, Fehlertext(fehler)));
    m_fEingesetzt = true;
    OrdnerSyncen(QFileInfo(m_sZiel).absolutePath());
    Freigeben();
    return true;
}

void TOwnNeueDatei::Ersetzen()
{
    QFile::remove(m_sPfad + kJournal);
    if (rename(QFile::encodeName(m_sPfad).constData(), QFile::encodeName(m_sZiel).constData()) != 0)
        throw EOwnException(QStringLiteral("Die Datenbank \"%1\" kann nicht angelegt werden: %2")
                                .arg(m_sZiel, Fehlertext(errno)));
    m_fEingesetzt = true;
    OrdnerSyncen(QFileInfo(m_sZiel).absolutePath());
    Freigeben();
}

int TOwnNeueDatei::RaeumeAuf(const QString& sZiel)
{
    const QDir ordner = QFileInfo(sZiel).absoluteDir();
    const QStringList namen = ordner.entryList({Muster(sZiel)}, QDir::Files | QDir::Hidden, QDir::Name);
    int entfernt = 0;
    for (const QString& name : namen) {
        const QString pfad = ordner.filePath(name);
        if (name.endsWith(kJournal)) {
            // A journal without its file: nobody is making that file.
            const QString datei = pfad.chopped(kJournal.size());
            if (!QFileInfo::exists(datei) && QFile::remove(pfad))
                ++entfernt;
            continue;
        }
        const int fd = open(QFile::encodeName(pfad).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (Sperren(fd)) {
            // Nobody holds it: its maker is gone.
            QFile::remove(pfad + kJournal);
            if (QFile::remove(pfad))
                ++entfernt;
        }
        close(fd);
    }
    return entfernt;
}
