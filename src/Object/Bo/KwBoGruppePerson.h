#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"
#include "OwnIntList.h"

// Membership type.
enum TKwGruppePersonTyp : qint32
{
    kwgptMitarbeiter = 1,
    kwgptKind = 2
};

// A person's membership of a group, as staff member or as child.
class TKwBoGruppePerson : public TOwnBoBasic
{
public:
    qint32 GetGruppeID() const { return m_iGruppeID; }
    void SetGruppeID(qint32 i) { m_iGruppeID = i; }
    qint32 GetPersonID() const { return m_iPersonID; }
    void SetPersonID(qint32 i) { m_iPersonID = i; }
    qint32 GetTyp() const { return m_iTyp; }
    void SetTyp(qint32 i) { m_iTyp = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    qint32 m_iGruppeID = 0;
    qint32 m_iPersonID = 0;
    qint32 m_iTyp = 0;
};

class TKwBoGruppePersonListe : public TOwnBoListe<TKwBoGruppePerson>
{
public:
    TKwBoGruppePerson* GetGruppePerson(int iIndex) const { return GetItem(iIndex); }
    bool SetGruppePerson(int iIndex, TKwBoGruppePerson* ob) { return SetItem(iIndex, ob); }
    TKwBoGruppePerson* GetGruppePersonWithNr(qint32 iID) const { return GetObjectWithNr(iID); }

    // The last membership matching all three, deleted ones included.
    TKwBoGruppePerson* GetObjectWithGruppeAndPersonID(qint32 iGruppeID, qint32 iPersonID, qint32 iTyp) const;
    bool IsPersonInGruppe(qint32 iPersonID) const;
    // Appends (without clearing) the persons of present memberships of that
    // type, skipping ids already in the list.
    void GetAllPersonIdFromTyp(qint32 iTyp, TOwnIntList& obGruppeListe) const;
    void GetAllKinderIdFromMitarbeiter(qint32 iMitarbeiter, TOwnIntList& obGruppeListe) const;
};
