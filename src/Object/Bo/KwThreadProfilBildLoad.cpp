/*
 * Loads profile pictures off the main thread. AuftraegeFor turns each present person's
 * profile-picture attachment data into a job. run fetches each content through the loader,
 * retrying while the database is locked until one shared deadline. It then checks the stored
 * SHA-256, decodes the image and collects pictures by person id, plus messages. ApplyTo reads
 * m_arBilder and m_arMeldungen without locking, so it belongs after the thread has finished, on
 * the persons' own list.
 */
#include "KwThreadProfilBildLoad.h"

#include "KwBoPerson.h"
#include "OwnDb.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>

#include <atomic>

namespace {
// The value is process-wide and atomic because it may be set from any thread while run reads it.
std::atomic<int> g_iRetryDauerMs{10000};
// Pause between two attempts on a locked database.
constexpr int kPauseMs = 200;
} // namespace

TKwThreadProfilBildLoad::TKwThreadProfilBildLoad(QList<TAuftrag> arAuftraege, TContentLoader obLoader,
                                                 QObject* parent)
    : QThread(parent), m_arAuftraege(std::move(arAuftraege)), m_obLoader(std::move(obLoader))
{
}

QList<TKwThreadProfilBildLoad::TAuftrag>
TKwThreadProfilBildLoad::AuftraegeFor(const TKwBoPersonListe& obPersonListe)
{
    QList<TAuftrag> auftraege;
    for (const TKwBoPerson* person : obPersonListe) {
        // Deleted persons get no job, and persons without a profile-picture attachment keep their
        // current picture.
        if (!person->IsDbStatusNotDelete())
            continue;
        const TKwBoAnhangMeta* meta =
            person->GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
        if (meta)
            auftraege.append(
                {person->GetID(), meta->GetFK_DbNummer(), meta->GetFK_DbId(), meta->GetSha256()});
    }
    return auftraege;
}

QStringList TKwThreadProfilBildLoad::ApplyTo(TKwBoPersonListe& obPersonListe) const
{
    // Ids no longer in the list are skipped, and persons without a loaded picture are left
    // unchanged.
    for (auto it = m_arBilder.constBegin(); it != m_arBilder.constEnd(); ++it) {
        if (TKwBoPerson* person = obPersonListe.GetPersonWithNr(it.key()))
            person->SetProfilBild(it.value());
    }
    return m_arMeldungen;
}

void TKwThreadProfilBildLoad::SetRetryDauerMs(int iMs)
{
    g_iRetryDauerMs = iMs;
}

int TKwThreadProfilBildLoad::GetRetryDauerMs()
{
    return g_iRetryDauerMs;
}

void TKwThreadProfilBildLoad::run()
{
    // Without a loader the thread ends with no pictures and no messages.
    if (!m_obLoader)
        return;
    // The user is never asked from here: the main thread may itself be
    // waiting for this thread.
    TOwnDbQuietScope quiet;
    // One deadline covers all jobs, not each job. With the default 10000 ms, once ten seconds have
    // passed, a locked database fails every remaining job at once.
    const QDeadlineTimer deadline(g_iRetryDauerMs.load());
    for (const TAuftrag& auftrag : std::as_const(m_arAuftraege)) {
        QByteArray content;
        bool found = false;
        for (;;) {
            try {
                // The loader reports whether content was found and fills content.
                found = m_obLoader(auftrag.iDbNummer, auftrag.iDbId, content);
            } catch (const EOwnDbError& e) {
                // Only a lock error is retried, every 200 ms until the deadline. Any other
                // database error becomes a message.
                if (e.IsLocked() && !deadline.hasExpired()) {
                    msleep(kPauseMs);
                    continue;
                }
                m_arMeldungen.append(QStringLiteral("Profilbild der Person %1 nicht geladen: %2")
                                         .arg(auftrag.iPersonID)
                                         .arg(e.Message()));
            } catch (const std::exception& e) {
                m_arMeldungen.append(QStringLiteral("Profilbild der Person %1 nicht geladen: %2")
                                         .arg(auftrag.iPersonID)
                                         .arg(QString::fromUtf8(e.what())));
            } catch (...) {
                m_arMeldungen.append(
                    QStringLiteral("Profilbild der Person %1 nicht geladen.").arg(auftrag.iPersonID));
            }
            // Reached after success or after a recorded error; either way this job's attempts end.
            break;
        }
        // Content not found gives no message; the person keeps the picture already set.
        if (!found)
            continue;
        // A content that is not the stored picture's (a replaced attachment
        // database) is never shown as somebody's face.
        if (!auftrag.sSha256.isEmpty() &&
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()) !=
                auftrag.sSha256) {
            // Reached only when a hash was stored and it differs from the lowercase hex text that
            // toHex makes of the content's SHA-256. An empty stored hash skips the check.
            m_arMeldungen.append(
                QStringLiteral("Profilbild der Person %1 nicht geladen: der gespeicherte Inhalt gehört nicht "
                               "zum Bild.")
                    .arg(auftrag.iPersonID));
            continue;
        }
        QImage picture;
        // Content that does not decode as an image is dropped without a message.
        if (picture.loadFromData(content))
            m_arBilder.insert(auftrag.iPersonID, picture);
    }
}
