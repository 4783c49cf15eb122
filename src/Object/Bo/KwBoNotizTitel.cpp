/*
 * Type/title entries: copying, lookup of a title by id, and the list of titles under one owner.
 */
#include "KwBoNotizTitel.h"

void TKwBoNotizTitel::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoNotizTitel>(obZiel);
    ziel.m_sTitel = m_sTitel;
    ziel.m_iTitelOwnerID = m_iTitelOwnerID;
    ziel.m_iReihenfolge = m_iReihenfolge;
    ziel.m_iTyp = m_iTyp;
}

// Deleted entries are found too. An empty result cannot be told apart from an entry whose title is
// empty.
QString TKwBoNotizTitelListe::GetNotizTitelFromID(qint32 iID) const
{
    for (const TKwBoNotizTitel* titel : *this) {
        if (titel->GetID() == iID)
            return titel->GetTitel();
    }
    return QString();
}

void TKwBoNotizTitelListe::GetNotizTitelWithOwnerID(qint32 iOwnerID, TOwnTextIdListe& obTitelListe) const
{
    // The target is cleared first. Owner 0 yields the types.
    obTitelListe.clear();
    for (const TKwBoNotizTitel* titel : *this) {
        if (titel->IsDbStatusNotDelete() && titel->GetTitelOwnerID() == iOwnerID)
            obTitelListe.append({titel->GetTitel(), titel->GetID()});
    }
}
