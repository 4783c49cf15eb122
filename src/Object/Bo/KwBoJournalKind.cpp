/*
 * Links between journal entries and children: copying, lookup by child or unit, marking links
 * deleted, and turning present links into id lists or name text.
 */
#include "KwBoJournalKind.h"

#include "KwBoPerson.h"

void TKwBoJournalKind::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoJournalKind>(obZiel);
    ziel.m_iJournalID = m_iJournalID;
    ziel.m_iKindID = m_iKindID;
    ziel.m_iWohngruppeID = m_iWohngruppeID;
}

// The loop does not break, so the last link with that child wins.
TKwBoJournalKind* TKwBoJournalKindListe::GetObjectWithKindID(qint32 iKindID) const
{
    TKwBoJournalKind* result = nullptr;
    for (TKwBoJournalKind* link : *this) {
        if (link->GetKindID() == iKindID)
            result = link;
    }
    return result;
}

bool TKwBoJournalKindListe::IsWohngruppeSet(qint32 iWohngruppeID) const
{
    for (const TKwBoJournalKind* link : *this) {
        if (link->GetWohngruppeID() == iWohngruppeID)
            return true;
    }
    return false;
}

// Nothing is removed from the list; each link only changes status, so the deletion can still be
// saved per link.
void TKwBoJournalKindListe::SetAllJournalKindAsDbStatusDelete()
{
    for (TKwBoJournalKind* link : *this)
        link->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
}

void TKwBoJournalKindListe::GetAllKinderId(TOwnIntList& obKindListe) const
{
    // The target is cleared first, so its old ids are lost.
    obKindListe.Clear();
    for (const TKwBoJournalKind* link : *this) {
        if (link->IsDbStatusNotDelete())
            obKindListe.Add(link->GetKindID());
    }
}

QString TKwBoJournalKindListe::GetAllKinderFullName(const TKwBoPersonListe& obPersonen,
                                                    bool fAlleKinder) const
{
    // When all children are meant, the links are not looked at.
    if (fAlleKinder)
        return QStringLiteral("Alle Klienten");
    const TKwBoPersonListe& personen = obPersonen;
    QStringList names;
    for (const TKwBoJournalKind* link : *this) {
        if (!link->IsDbStatusNotDelete())
            continue;
        // A present link whose child is missing from obPersonen is skipped without notice. Names
        // follow link order, and no present link gives an empty string.
        if (const TKwBoPerson* kind = personen.GetPersonWithNr(link->GetKindID()))
            names.append(kind->GetFullName());
    }
    return names.join(QStringLiteral(", "));
}
