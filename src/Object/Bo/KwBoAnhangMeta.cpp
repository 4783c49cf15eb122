/*
 * Copies attachment metadata between objects and counts or finds the present entries of a list.
 * Clone leaves out the path of the file still to be stored; only CloneDeep carries it over.
 */
#include "KwBoAnhangMeta.h"

void TKwBoAnhangMeta::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoAnhangMeta>(obZiel);
    ziel.m_iObjektTyp = m_iObjektTyp;
    ziel.m_iObjektID = m_iObjektID;
    ziel.m_iDokumentTyp = m_iDokumentTyp;
    ziel.m_sDateiname = m_sDateiname;
    ziel.m_iDateigroesse = m_iDateigroesse;
    ziel.m_dtDateidatum = m_dtDateidatum;
    ziel.m_iFK_DbNummer = m_iFK_DbNummer;
    ziel.m_iFK_DbId = m_iFK_DbId;
    ziel.m_sSha256 = m_sSha256;
}

void TKwBoAnhangMeta::CloneDeep(TOwnBoBasic* obZiel) const
{
    Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoAnhangMeta>(obZiel);
    // These two fields are only needed until the content is stored, so a plain Clone drops them.
    ziel.m_sTempPfadOriginal = m_sTempPfadOriginal;
    ziel.m_sQuellDateiname = m_sQuellDateiname;
}

int TKwBoAnhangMetaListe::CountAktive() const
{
    int count = 0;
    for (const TKwBoAnhangMeta* meta : *this) {
        // Entries marked deleted are not counted.
        if (meta->IsDbStatusNotDelete())
            ++count;
    }
    return count;
}

TKwBoAnhangMeta* TKwBoAnhangMetaListe::GetObjectWithDokumentTyp(qint32 iDokumentTyp) const
{
    TKwBoAnhangMeta* result = nullptr;
    // The loop never breaks early, so with two present profile pictures the later one is returned.
    for (TKwBoAnhangMeta* meta : *this) {
        if (meta->GetDokumentTyp() == iDokumentTyp && meta->IsDbStatusNotDelete())
            result = meta;
    }
    return result;
}
