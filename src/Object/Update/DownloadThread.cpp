/*
 * Runs the update download on its own thread. run calls Lade, which makes a fresh download folder
 * and then handles each listed file in turn: a HEAD request checks status and size, the file is
 * streamed into a new local file, and its size and SHA-256 are compared with the description.
 * Every report to the updater (error, next file, progress, end) is posted through Melde to the
 * updater's thread. The updater's m_fAbbrechen flag is checked before each file and also given to
 * the request. On any failure run removes the download folder before it reports the end.
 */
#include "DownloadThread.h"

#include "KwHttpRequest.h"
#include "OwnLogger.h"
#include "WebUpdater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
// Hex digest of the file's content. A file that cannot be opened or read gives the empty text.
QString Sha256(const QString& sDatei)
{
    QFile datei(sDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&datei))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

void Log(const QString& sText)
{
    TOwnLogger::GetLogger(QStringLiteral("WebUpdate")).Log(sText, TOwnLogLevel::error);
}

// Read, write and search rights for the owner only, for every folder made here.
const QFile::Permissions g_eNurIch = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes the folders of sRelativ below sBasis one by one; one that is there
// already must be a real folder (made for an earlier file), never a link.
bool MacheOrdner(const QString& sBasis, const QString& sRelativ)
{
    QString pfad = sBasis;
    // Goes one path component at a time, so each level is checked for a link before anything is
    // made below it: for "a/b" it checks download/a, then download/a/b. An empty relative path
    // makes nothing and returns true.
    for (const QString& teil : sRelativ.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        pfad += teil;
        if (TWebUpdater::IstVerweis(pfad))
            return false;
        const QFileInfo info(pfad);
        // A missing part is made with owner-only rights. An existing part must be a folder, so a
        // plain file in its place fails.
        if (!info.exists() ? !QDir().mkdir(pfad, g_eNurIch) : !info.isDir())
            return false;
        pfad += QLatin1Char('/');
    }
    return true;
}
} // namespace

TDownloadThread::TDownloadThread(TWebUpdater* obUpdater) : m_obUpdater(obUpdater) {}

// The queued connection posts fn to the updater's event loop and returns at once, so this thread
// never waits for the updater.
template <class F> void TDownloadThread::Melde(F&& fn)
{
    // The updater is the context: when it is gone, the report is dropped.
    QMetaObject::invokeMethod(m_obUpdater, std::forward<F>(fn), Qt::QueuedConnection);
}

void TDownloadThread::Fehler(int iErrorNum, const QString& p)
{
    // The pointer is copied into the lambda because the lambda runs later, on the updater's
    // thread.
    TWebUpdater* updater = m_obUpdater;
    Melde([updater, iErrorNum, p] { updater->Fehler(iErrorNum, p); });
}

void TDownloadThread::Fertig(bool fOk)
{
    TWebUpdater* updater = m_obUpdater;
    Melde([updater, fOk] { updater->DownloadFertig(fOk); });
}

void TDownloadThread::run()
{
    const bool ok = Lade();
    // All or nothing: what was fetched of an incomplete release goes.
    if (!ok && !TWebUpdater::EntferneOhneVerweise(m_obUpdater->m_sDownloadPfad))
        Log(QStringLiteral("Download-Ordner kann nicht entfernt werden: ") + m_obUpdater->m_sDownloadPfad);
    // The end is reported only after the cleanup, so on failure the folder is already gone when
    // the updater hears of it.
    Fertig(ok);
}

bool TDownloadThread::Lade()
{
    TWebUpdater* updater = m_obUpdater;
    // Copies of the file list and the addresses, taken once at the start.
    const QList<TWUFile> dateien = updater->m_arFiles;
    const QString url = updater->m_sUpdateURL;
    const QString download = updater->m_sDownloadPfad;
    TKwHttpRequest http(&updater->m_fAbbrechen);
    auto adresse = [&url](const TWUFile& datei) {
        // Percent-encodes the relative path but keeps slashes as separators: a space in a name
        // becomes %20.
        return url + QString::fromLatin1(QUrl::toPercentEncoding(datei.Relativ(), "/"));
    };

    // A download folder of its own, made anew and only for its owner: what
    // lay there before, links too, is gone (a link itself, never what it
    // points to), and no file is written through a link.
    if (!TWebUpdater::EntferneOhneVerweise(download) || !QDir().mkdir(download, g_eNurIch) ||
        TWebUpdater::IstVerweis(download)) {
        Log(QStringLiteral("Download-Ordner kann nicht neu angelegt werden: ") + download);
        Fehler(TWebUpdater::kwuFehlerOrdner, download);
        return false;
    }

    qint64 bisher = 0;
    for (int i = 0; i < dateien.size(); ++i) {
        if (updater->m_fAbbrechen)
            return false;
        const TWUFile& datei = dateien.at(i);
        // The folder text used for the target path and in error reports; an empty Path means the
        // download folder itself.
        const QString ordner = datei.Path.isEmpty() ? download : download + datei.Path + QLatin1Char('/');
        if (!MacheOrdner(download, datei.Path)) {
            Fehler(TWebUpdater::kwuFehlerDownload, ordner);
            return false;
        }
        long status = 0;
        qint64 laenge = 0;
        // Only status 200 counts, and the announced length is checked before a single byte is
        // written.
        if (!http.Head(adresse(datei), status, laenge) || status != 200) {
            Fehler(TWebUpdater::kwuFehlerDownload, datei.name);
            return false;
        }
        // An announced length above the described size ends the chain here. A smaller one passes
        // and meets the size check after the download.
        if (laenge > datei.Size) {
            Log(QStringLiteral("Update-Datei grösser angekündigt als beschrieben: ") + datei.name +
                QStringLiteral(" (%1 statt %2 Bytes)").arg(laenge).arg(datei.Size));
            Fehler(TWebUpdater::kwuFehlerGroesse, datei.name);
            return false;
        }
        const QString name = datei.name;
        // Index and name are copied so the lambda stays valid after this iteration.
        Melde([updater, i, name] {
            if (updater->OnNextFile)
                updater->OnNextFile(updater, i, name);
        });

        const QString ziel = ordner + datei.name;
        QFile file(ziel);
        // NewOnly refuses anything already at the target, a link included, so no file is
        // overwritten or written through a link.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            Fehler(TWebUpdater::kwuFehlerDownload, ordner);
            return false;
        }
        qint64 gemeldet = -1;
        // The described size is the limit handed to Get, and the updater supplies the time limit
        // for that size.
        const bool ok = http.Get(
            adresse(datei), file,
            [&](qint64 iBytes) {
                // Every 64 kB is often enough for a progress bar.
                if (gemeldet >= 0 && iBytes - gemeldet < 65536)
                    return;
                gemeldet = iBytes;
                // Progress covers the whole release: the sizes of the earlier files plus this
                // file's bytes so far.
                const qint64 stand = bisher + iBytes;
                Melde([updater, this, stand] {
                    if (updater->OnDownloadProgress)
                        updater->OnDownloadProgress(this, stand);
                });
            },
            datei.Size, updater->ZeitLimit(datei.Size));
        // Closed before the checks so that the size and the digest see the complete file.
        file.close();
        if (!ok) {
            Log(QStringLiteral("Update-Download abgebrochen: ") + datei.name + QStringLiteral(" (") +
                http.Fehler() + QLatin1Char(')'));
            // A transfer stopped for exceeding the size gets the size error; any other stop gets
            // the abort error.
            Fehler(http.ZuGross() ? TWebUpdater::kwuFehlerGroesse : TWebUpdater::kwuFehlerAbgebrochen,
                   datei.name);
            return false;
        }
        // Both must match: a file of the right size with other content still fails on the digest.
        if (file.size() != datei.Size || Sha256(ziel) != datei.Sha256) {
            Log(QStringLiteral("Update-Datei stimmt nicht mit der Beschreibung überein: ") + datei.name);
            Fehler(TWebUpdater::kwuFehlerPruefsumme, datei.name);
            return false;
        }
        // Adds the checked real size and reports it, even if the last report during the transfer
        // stayed below it.
        bisher += file.size();
        Melde([updater, this, bisher] {
            if (updater->OnDownloadProgress)
                updater->OnDownloadProgress(this, bisher);
        });
    }
    return true;
}
