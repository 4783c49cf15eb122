#include "KwThreadProfilBildLoad.h"

#include "KwBoPerson.h"
#include "OwnLogger.h"

#include <QImage>

TKwThreadProfilBildLoad::TKwThreadProfilBildLoad(TKwBoPersonListe* obPersonListe, TContentLoader obLoader,
                                                 QObject* parent)
    : QThread(parent), m_obPersonListe(obPersonListe), m_obLoader(std::move(obLoader))
{
}

void TKwThreadProfilBildLoad::run()
{
    if (!m_obPersonListe || !m_obLoader)
        return;
    // Persons are neither added nor removed while this runs, so the walk
    // needs no lock. The walk always completes; shutdown waits for it.
    for (TKwBoPerson* person : *m_obPersonListe) {
        if (!person->IsDbStatusNotDelete())
            continue;
        const TKwBoAnhangMeta* meta =
            person->GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
        if (!meta)
            continue;
        QByteArray content;
        try {
            if (!m_obLoader(meta->GetFK_DbNummer(), meta->GetFK_DbId(), content))
                continue;
        } catch (...) {
            // A picture that cannot be read leaves the avatar in place.
            continue;
        }
        QImage picture;
        if (picture.loadFromData(content))
            person->SetProfilBild(picture);
    }
}
