/*
 * A person's data: name texts, function set, validity dates, picture and password check. List
 * helpers filter persons by function, exit date and deletion status. Showing a person needs two
 * things: the person is not deleted (IsDbStatusNotDelete), and either has not left or the caller
 * asks for those who left. Copying is in two levels: Clone for plain fields and functions,
 * CloneDeep adding picture and attachments.
 */
#include "KwBoPerson.h"

#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwPasswort.h"
#include "OwnClock.h"
#include "OwnResource.h"

// Each new person starts with the shared avatar until a real picture is set.
TKwBoPerson::TKwBoPerson() : m_obProfilBild(GetAvatar()) {}

QImage TKwBoPerson::GetAvatar()
{
    // The function-local static is decoded on the first call only. Qt shares image data, so
    // returning a copy is cheap.
    static const QImage avatar = QImage::fromData(LoadCustomResource(12, QStringLiteral("IMG")), "PNG");
    return avatar;
}

QString TKwBoPerson::GetFullName() const
{
    // For example "Muster" and "Hans" give "Muster Hans"; two empty parts give a single space.
    return m_sName + QLatin1Char(' ') + m_sVorname;
}

QString TKwBoPerson::GetInitialen() const
{
    // An empty part adds nothing, so an empty first name gives one letter.
    return m_sName.left(1) + m_sVorname.left(1);
}

bool TKwBoPerson::IsFunktionSet(qint32 iFunktion) const
{
    return m_arFunktionen.Contains(iFunktion);
}

bool TKwBoPerson::IsFunktionSet(const QList<qint32>& arFunktionen) const
{
    // An empty list gives false.
    for (qint32 id : arFunktionen) {
        if (m_arFunktionen.Contains(id))
            return true;
    }
    return false;
}

// Adds to the functions already held and removes none.
void TKwBoPerson::SetFunktionen(const QList<qint32>& arFunktionen)
{
    for (qint32 id : arFunktionen)
        m_arFunktionen.Add(id);
}

// Only the listed functions go; all others stay.
void TKwBoPerson::DeleteFunktionen(const QList<qint32>& arFunktionen)
{
    for (qint32 id : arFunktionen)
        m_arFunktionen.Remove(id);
}

QString TKwBoPerson::GetFunktionenAsString() const
{
    QStringList texts;
    for (qint32 id : m_arFunktionen)
        texts.append(LoadResourceText(100 + id));
    return texts.join(QStringLiteral(", "));
}

bool TKwBoPerson::IsPersonNichtAusgetreten() const
{
    // The comparison is strict: a person whose exit date is today counts as left. The default open
    // end keeps new persons active.
    return TOwnClock::TodayDt() < m_dtGueltigBis;
}

bool TKwBoPerson::CanShow(bool fMitAusgetretenen) const
{
    // A deleted person is never shown, whatever the flag.
    return (fMitAusgetretenen || IsPersonNichtAusgetreten()) && IsDbStatusNotDelete();
}

void TKwBoPerson::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoPerson>(obZiel);
    ziel.m_sName = m_sName;
    ziel.m_sVorname = m_sVorname;
    ziel.m_sStrasse = m_sStrasse;
    ziel.m_sOrt = m_sOrt;
    ziel.m_sPLZ = m_sPLZ;
    ziel.m_dtGeburtsdatum = m_dtGeburtsdatum;
    ziel.m_iGeschlecht = m_iGeschlecht;
    // The function list copies itself into the target.
    m_arFunktionen.Clone(&ziel.m_arFunktionen);
    ziel.m_sPasswort = m_sPasswort;
    ziel.m_sPasswortHomepage = m_sPasswortHomepage;
    ziel.m_dtGueltigVon = m_dtGueltigVon;
    ziel.m_dtGueltigBis = m_dtGueltigBis;
    ziel.m_sSozialVersNr = m_sSozialVersNr;
    ziel.m_sEMailOnline = m_sEMailOnline;
    ziel.m_iWohngruppeID = m_iWohngruppeID;
}

TKwBoPerson* TKwBoPersonListe::GetSystemAdmin() const
{
    // Deleted persons are not skipped; the first in list order wins.
    for (TKwBoPerson* person : *this) {
        if (person->IsFunktionSet(kwfSystemAdmin))
            return person;
    }
    return nullptr;
}

int TKwBoPersonListe::GetAnzahlKinder(bool fNurAktive) const
{
    int count = 0;
    for (const TKwBoPerson* person : *this) {
        if (!person->IsFunktionSet(kwfKlient))
            continue;
        // Without fNurAktive, children who left or are deleted are counted as well.
        if (fNurAktive && !(person->IsPersonNichtAusgetreten() && person->IsDbStatusNotDelete()))
            continue;
        ++count;
    }
    return count;
}

void TKwBoPersonListe::GetPersonFullNameAndIDFilterListe(TOwnTextIdListe& obPersonListe,
                                                         const QList<qint32>& ariFilter,
                                                         bool fMitAusgetretenen) const
{
    // The target is cleared first, and entries follow list order.
    obPersonListe.clear();
    for (const TKwBoPerson* person : *this) {
        if (person->IsFunktionSet(ariFilter) && person->CanShow(fMitAusgetretenen))
            obPersonListe.append({person->GetFullName(), person->GetID()});
    }
}

// Every result other than Falsch is taken as a match. The installation's salt goes into the check.
bool TKwBoPerson::CheckPasswort(const QString& sEingabe) const
{
    // Checking takes its costs from the stored text: the hasher's own do not count.
    return TKwPasswortHasher().Pruefen(m_sPasswort, sEingabe,
                                       TKwInstallation::GetInstance().GetPasswortSalt()) !=
           TKwPasswortHasher::TErgebnis::Falsch;
}

void TKwBoPerson::CloneDeep(TOwnBoBasic* obZiel) const
{
    // Clone is virtual; the picture and attachments are copied after it.
    Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoPerson>(obZiel);
    ziel.m_obProfilBild = m_obProfilBild;
    m_boAnhangListe.CloneDeep(ziel.m_boAnhangListe);
}
