#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QThread>

#include <functional>

class TKwBoPersonListe;

// Loads the persons' profile pictures in the background, once, after the
// lists are loaded. It works on its own copy of what it needs (whose picture
// lies where), so the person list may change meanwhile, and it hands back
// pictures and log lines that the main thread takes when it collects them:
// nothing here touches a person, the logger or the user. It never asks the
// user anything: a busy attachment database is tried again quietly for a
// while and then skipped, leaving the avatar.
class TKwThreadProfilBildLoad : public QThread
{
    Q_OBJECT
public:
    struct TAuftrag
    {
        qint32 iPersonID = 0;
        qint32 iDbNummer = 0;
        qint32 iDbId = 0;
        QString sSha256; // of the content as stored; empty for older attachments
    };
    // Fetches an attachment's content by database number and record id;
    // false when there is none. Raises on engine errors.
    using TContentLoader = std::function<bool(qint32 iDbNummer, qint32 iDbId, QByteArray& arContent)>;

    TKwThreadProfilBildLoad(QList<TAuftrag> arAuftraege, TContentLoader obLoader, QObject* parent = nullptr);

    // What to load for the list: each person not deleted that has a profile
    // picture attachment (not deleted).
    static QList<TAuftrag> AuftraegeFor(const TKwBoPersonListe& obPersonListe);
    // After the thread finished, on the thread that owns the list: gives each
    // person its loaded picture; returns the lines to log.
    QStringList ApplyTo(TKwBoPersonListe& obPersonListe) const;

    // How long a locked attachment database is tried again before the
    // remaining pictures are skipped (for the whole walk).
    static void SetRetryDauerMs(int iMs);
    static int GetRetryDauerMs();

protected:
    void run() override;

private:
    QList<TAuftrag> m_arAuftraege;
    TContentLoader m_obLoader;
    QHash<qint32, QImage> m_arBilder;
    QStringList m_arMeldungen;
};
