/*
 * Keeps and supplies the digest the homepage checks for a person. Nachfuehren updates it after the
 * owner types a password. FuerExport picks what the export sends. FehltFuerExport marks persons
 * who have a password but for whom the export has nothing to send.
 */
#include "KwHomepagePasswort.h"

#include "KwBoGruppe.h"
#include "KwBoPerson.h"
#include "KwHelper.h"
#include "KwPasswort.h"
#include "OwnIntList.h"

bool TKwHomepagePasswort::IstErfasser(const TKwBoGruppeListe& obGruppen, qint32 iPersonID)
{
    TOwnIntList erfasser;
    obGruppen.GetAllMitarbeiterIdFromAllGruppen(erfasser, true);
    return erfasser.Contains(iPersonID);
}

bool TKwHomepagePasswort::Nachfuehren(TKwBoPerson& obPerson, const QString& sPasswort, bool fErfasser)
{
    // A non-author or an empty password yields the empty text, so the call also removes a digest
    // kept for somebody who no longer records.
    const QString neu = fErfasser && !sPasswort.isEmpty() ? TKwHelper::GetPasswortHash(sPasswort) : QString();
    if (neu == obPerson.GetPasswortHomepage())
        return false;
    obPerson.SetPasswortHomepage(neu);
    return true;
}

QString TKwHomepagePasswort::FuerExport(const TKwBoPerson& obPerson)
{
    if (!obPerson.GetPasswortHomepage().isEmpty())
        return obPerson.GetPasswortHomepage();
    const QString gespeichert = obPerson.GetPasswort();
    // A password somebody else chose is not yet its owner's.
    if (TKwPasswortHasher::IsEinmal(gespeichert) || !TKwPasswortHasher::IsAltesFormat(gespeichert))
        return QString();
    // A stored value shorter than 64 characters is hashed as a typed password. A longer one is
    // sent unchanged as an existing digest.
    return gespeichert.size() < 64 ? TKwHelper::GetPasswortHash(gespeichert) : gespeichert;
}

bool TKwHomepagePasswort::FehltFuerExport(const TKwBoPerson& obPerson)
{
    return !obPerson.GetPasswort().isEmpty() && FuerExport(obPerson).isEmpty();
}
