/*
 * Decides once, per logged-in user, what may be shown. The constructor reads the user's functions,
 * the visibility setting and the groups. It stores the user's ID, whether he is Leitung or System
 * Admin, whether anything is left out, and the IDs of his children. The Is...Sichtbar methods only
 * test these fields, so the object must be built anew when the user, the setting or the groups
 * change.
 */
#include "KwSichtbarkeit.h"

#include "KwBoEinstellungen.h"
#include "KwBoGruppe.h"
#include "KwBoJournal.h"
#include "KwBoPerson.h"

TKwSichtbarkeit::TKwSichtbarkeit(const TKwBoPerson* obUser, const TKwBoEinstellungen& boEinstellungen,
                                 const TKwBoGruppeListe& boGruppen)
{
    // With no user the member defaults stay: restricted and with an empty child set, so no child
    // and no journal entry is visible.
    if (!obUser)
        return;
    m_iUserID = obUser->GetID();
    m_fLeitungOderAdmin = obUser->IsFunktionSet({kwfSystemAdmin, kwfLeitung});
    m_fEingeschraenkt =
        !m_fLeitungOderAdmin && boEinstellungen.GetSichtbarkeit() != TKwBoEinstellungen::kwsbAlle;
    if (!m_fEingeschraenkt)
        return;
    // The rule by which the journal dialog offers the children to write
    // about, without its leaving out of those who have exited.
    TOwnIntList kinder;
    // false takes every group not marked deleted, not only those with MitOnline set; the callee
    // clears the list first.
    boGruppen.GetAllKinderIdFromAllGruppePerMitarbeiter(m_iUserID, false, kinder);
    // A child who is in several of the user's groups appears once in the set.
    m_arKinder = QSet<qint32>(kinder.begin(), kinder.end());
}

bool TKwSichtbarkeit::IsKindSichtbar(qint32 iKindID) const
{
    return !m_fEingeschraenkt || m_arKinder.contains(iKindID);
}

bool TKwSichtbarkeit::IsJournalSichtbar(const TKwBoJournal& boJournal) const
{
    if (!m_fEingeschraenkt)
        return true;
    // Only links not marked deleted count, so an entry whose one link to the user's child was
    // removed is hidden.
    for (const TKwBoJournalKind* link : boJournal.GetJournalKindListe())
        if (link->IsDbStatusNotDelete() && m_arKinder.contains(link->GetKindID()))
            return true;
    return false;
}

bool TKwSichtbarkeit::IsPersonSichtbar(const TKwBoPerson& boPerson) const
{
    if (!m_fEingeschraenkt || boPerson.GetID() == m_iUserID || m_arKinder.contains(boPerson.GetID()))
        return true;
    // A child of other groups is left out; who is also staff stays as a
    // colleague, with name and function.
    for (qint32 funktion : boPerson.GetFunktionen())
        if (funktion != kwfKlient)
            return true;
    return false;
}

bool TKwSichtbarkeit::IsPersonDetailSichtbar(const TKwBoPerson& boPerson) const
{
    return !m_fEingeschraenkt || boPerson.GetID() == m_iUserID || m_arKinder.contains(boPerson.GetID());
}

bool TKwSichtbarkeit::IsPersonendatenSichtbar(const TKwBoPerson& boPerson) const
{
    // The check for ID 0 keeps a person with ID 0 from counting as the user himself when nobody is
    // logged in.
    return m_fLeitungOderAdmin || (m_iUserID != 0 && boPerson.GetID() == m_iUserID);
}

QString TKwSichtbarkeit::NamenMitWeiteren(const QStringList& arNamen, int iWeitere)
{
    QString text = arNamen.join(QStringLiteral(", "));
    // For example, ["Muster Anna"] with 1 gives "Muster Anna (+1 weitere)", and [] with 2 gives
    // "(+2 weitere)" with no leading space; 0 or less adds nothing.
    if (iWeitere > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("(+%1 weitere)").arg(iWeitere);
    return text;
}
