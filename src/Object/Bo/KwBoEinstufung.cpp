/*
 * Copies ratings and answers two questions about a list: how many are stored, and which value
 * belongs to an ID.
 */
#include "KwBoEinstufung.h"

void TKwBoEinstufung::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoEinstufung>(obZiel);
    ziel.m_sName = m_sName;
    ziel.m_sBeschreibung = m_sBeschreibung;
    ziel.m_iFarbe = m_iFarbe;
    ziel.m_iEinstufungsWert = m_iEinstufungsWert;
}

int TKwBoEinstufungListe::GetAnzahlAktive() const
{
    int count = 0;
    for (const TKwBoEinstufung* e : *this) {
        // Only the exact status kDbStatusGespeichert counts, unlike the IsDbStatusNotDelete tests
        // elsewhere, so every other status is left out.
        if (e->GetDbStatus() == TOwnBoBasic::kDbStatusGespeichert)
            ++count;
    }
    return count;
}

qint32 TKwBoEinstufungListe::GetEinstufunswertFromID(qint32 iID) const
{
    const TKwBoEinstufung* e = GetObjectWithNr(iID);
    // An unknown ID gives 0, the same as a rating whose value is 0.
    return e ? e->GetEinstufungsWert() : 0;
}
