/*
 * Groups and their member links: each group holds a list of person links with a type. The
 * list-level methods gather IDs from every group not marked deleted into one caller-owned list,
 * which they clear first. Clone copies only the name and the online flag; CloneDeep also copies
 * the member links.
 */
#include "KwBoGruppe.h"

TKwBoGruppePerson* TKwBoGruppe::CreateAndAddGruppePerson(qint32 iPersonID, qint32 iGruppePersonTyp)
{
    auto* gp = new TKwBoGruppePerson();
    // The pointer is returned so the caller can set further fields on the link now in the list.
    gp->SetPersonID(iPersonID);
    gp->SetTyp(iGruppePersonTyp);
    m_boGruppePersonListe.Add(gp);
    return gp;
}

int TKwBoGruppe::GetAnzahlMitglieder(const QList<qint32>& arTyp) const
{
    int count = 0;
    for (const TKwBoGruppePerson* gp : m_boGruppePersonListe) {
        // Deleted links are skipped; arTyp names the types to count, for example
        // {kwgptMitarbeiter} counts staff only.
        if (gp->IsDbStatusNotDelete() && arTyp.contains(gp->GetTyp()))
            ++count;
    }
    return count;
}

void TKwBoGruppe::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoGruppe>(obZiel);
    ziel.m_sName = m_sName;
    ziel.m_fMitOnline = m_fMitOnline;
}

void TKwBoGruppeListe::GetAllKinderIdFromAllGruppePerMitarbeiter(qint32 iMitarbeiterID, bool fMitOnline,
                                                                 TOwnIntList& obGruppeListe) const
{
    obGruppeListe.Clear();
    for (const TKwBoGruppe* gruppe : *this) {
        if (!gruppe->IsDbStatusNotDelete())
            continue;
        // fMitOnline false takes every group, true only those with MitOnline set;
        // GetAllMitarbeiterIdFromAllGruppen has the same rule under the name fNurOnline.
        if (gruppe->GetMitOnline() || !fMitOnline)
            gruppe->GetGruppePersonListe().GetAllKinderIdFromMitarbeiter(iMitarbeiterID, obGruppeListe);
    }
}

void TKwBoGruppeListe::GetAllMitarbeiterIdFromAllGruppen(TOwnIntList& obGruppeListe, bool fNurOnline) const
{
    obGruppeListe.Clear();
    for (const TKwBoGruppe* gruppe : *this) {
        if (!gruppe->IsDbStatusNotDelete())
            continue;
        if (!fNurOnline || gruppe->GetMitOnline())
            gruppe->GetGruppePersonListe().GetAllPersonIdFromTyp(kwgptMitarbeiter, obGruppeListe);
    }
}

void TKwBoGruppe::CloneDeep(TOwnBoBasic* obZiel) const
{
    Clone(obZiel);
    // Clone first copies the group's own fields, then the member list is deep-copied into the
    // target's list.
    m_boGruppePersonListe.CloneDeep(CloneTarget<TKwBoGruppe>(obZiel).m_boGruppePersonListe);
}
