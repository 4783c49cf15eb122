/*
 * Answers questions about a group's memberships. Only memberships not marked deleted count as
 * present. The lookups work on person ids alone, and GetAllKinderIdFromMitarbeiter chains
 * IsPersonInGruppe with GetAllPersonIdFromTyp.
 */
#include "KwBoGruppePerson.h"

void TKwBoGruppePerson::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoGruppePerson>(obZiel);
    ziel.m_iGruppeID = m_iGruppeID;
    ziel.m_iPersonID = m_iPersonID;
    ziel.m_iTyp = m_iTyp;
}

TKwBoGruppePerson* TKwBoGruppePersonListe::GetObjectWithGruppeAndPersonID(qint32 iGruppeID, qint32 iPersonID,
                                                                          qint32 iTyp) const
{
    // The loop never breaks, so a later match replaces an earlier one.
    TKwBoGruppePerson* result = nullptr;
    for (TKwBoGruppePerson* gp : *this) {
        if (gp->GetGruppeID() == iGruppeID && gp->GetPersonID() == iPersonID && gp->GetTyp() == iTyp)
            result = gp;
    }
    return result;
}

// A membership of any type counts, whether as staff member or as child.
bool TKwBoGruppePersonListe::IsPersonInGruppe(qint32 iPersonID) const
{
    for (const TKwBoGruppePerson* gp : *this) {
        if (gp->GetPersonID() == iPersonID && gp->IsDbStatusNotDelete())
            return true;
    }
    return false;
}

void TKwBoGruppePersonListe::GetAllPersonIdFromTyp(qint32 iTyp, TOwnIntList& obGruppeListe) const
{
    for (const TKwBoGruppePerson* gp : *this) {
        if (gp->IsDbStatusNotDelete() && gp->GetTyp() == iTyp && !obGruppeListe.Contains(gp->GetPersonID()))
            obGruppeListe.Add(gp->GetPersonID());
    }
}

// The person's membership type is not checked. If the person has any present membership here, all
// present children are appended; otherwise the list stays as it was.
void TKwBoGruppePersonListe::GetAllKinderIdFromMitarbeiter(qint32 iMitarbeiter,
                                                           TOwnIntList& obGruppeListe) const
{
    if (IsPersonInGruppe(iMitarbeiter))
        GetAllPersonIdFromTyp(kwgptKind, obGruppeListe);
}
