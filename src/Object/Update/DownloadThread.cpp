#include "DownloadThread.h"

#include "KwHttpRequest.h"
#include "OwnLogger.h"
#include "WebUpdater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
QString Relativ(const TWUFile& obDatei)
{
    return obDatei.Path.isEmpty() ? obDatei.name : obDatei.Path + QLatin1Char('/') + obDatei.name;
}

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
} // namespace

TDownloadThread::TDownloadThread(TWebUpdater* obUpdater) : m_obUpdater(obUpdater) {}

template <class F> void TDownloadThread::Melde(F&& fn)
{
    // The updater is the context: when it is gone, the report is dropped.
    QMetaObject::invokeMethod(m_obUpdater, std::forward<F>(fn), Qt::QueuedConnection);
}

void TDownloadThread::Fehler(int iErrorNum, const QString& p)
{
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
    TWebUpdater* updater = m_obUpdater;
    const QList<TWUFile> dateien = updater->m_arFiles;
    const QString url = updater->m_sUpdateURL;
    const QString download = updater->m_sDownloadPfad;
    TKwHttpRequest http(&updater->m_fAbbrechen);
    auto adresse = [&url](const TWUFile& datei) {
        return url + QString::fromLatin1(QUrl::toPercentEncoding(Relativ(datei), "/"));
    };

    // The total size, for the progress bar.
    qint64 gesamt = 0;
    for (const TWUFile& datei : dateien) {
        long status = 0;
        qint64 laenge = 0;
        if (http.Head(adresse(datei), status, laenge) && status == 200 && laenge > 0)
            gesamt += laenge;
        else
            Fehler(TWebUpdater::kwuFehlerDateiFehlt, datei.name);
    }
    Melde([updater, gesamt] { updater->m_iAllFileSize = gesamt; });

    qint64 bisher = 0;
    for (int i = 0; i < dateien.size(); ++i) {
        if (updater->m_fAbbrechen)
            return Fertig(false);
        const TWUFile& datei = dateien.at(i);
        const QString ordner = datei.Path.isEmpty() ? download : download + datei.Path + QLatin1Char('/');
        if (!QDir().mkpath(ordner)) {
            Fehler(TWebUpdater::kwuFehlerDownload, ordner);
            return Fertig(false);
        }
        long status = 0;
        qint64 laenge = 0;
        if (!http.Head(adresse(datei), status, laenge) || status != 200) {
            Fehler(TWebUpdater::kwuFehlerDownload, datei.name);
            return Fertig(false);
        }
        const QString name = datei.name;
        Melde([updater, i, name] {
            if (updater->OnNextFile)
                updater->OnNextFile(updater, i, name);
        });

        const QString ziel = ordner + datei.name;
        QFile file(ziel);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Fehler(TWebUpdater::kwuFehlerDownload, ordner);
            return Fertig(false);
        }
        qint64 gemeldet = -1;
        const bool ok = http.Get(adresse(datei), file, [&](qint64 iBytes) {
            // Every 64 kB is often enough for a progress bar.
            if (gemeldet >= 0 && iBytes - gemeldet < 65536)
                return;
            gemeldet = iBytes;
            const qint64 stand = bisher + iBytes;
            Melde([updater, this, stand] {
                if (updater->OnDownloadProgress)
                    updater->OnDownloadProgress(this, stand);
            });
        });
        file.close();
        if (!ok) {
            Log(QStringLiteral("Update-Download abgebrochen: ") + datei.name + QStringLiteral(" (") +
                http.Fehler() + QLatin1Char(')'));
            QFile::remove(ziel);
            Fehler(TWebUpdater::kwuFehlerAbgebrochen, datei.name);
            return Fertig(false);
        }
        if (Sha256(ziel) != datei.Sha256) {
            Log(QStringLiteral("Update-Datei stimmt nicht mit der Beschreibung überein: ") + datei.name);
            QFile::remove(ziel);
            Fehler(TWebUpdater::kwuFehlerPruefsumme, datei.name);
            return Fertig(false);
        }
        bisher += file.size();
        Melde([updater, this, bisher] {
            if (updater->OnDownloadProgress)
                updater->OnDownloadProgress(this, bisher);
        });
    }
    Fertig(true);
}
