#pragma once

#include <QByteArray>
#include <QThread>

#include <functional>

class TKwBoPersonListe;

// Loads the persons' profile pictures in the background, once, after the
// lists are loaded. Reads the person list and writes only the pictures.
class TKwThreadProfilBildLoad : public QThread
{
    Q_OBJECT
public:
    // Fetches an attachment's content by database number and record id;
    // false when it cannot be read.
    using TContentLoader = std::function<bool(qint32 iDbNummer, qint32 iDbId, QByteArray& arContent)>;

    TKwThreadProfilBildLoad(TKwBoPersonListe* obPersonListe, TContentLoader obLoader,
                            QObject* parent = nullptr);

protected:
    void run() override;

private:
    TKwBoPersonListe* m_obPersonListe;
    TContentLoader m_obLoader;
};
