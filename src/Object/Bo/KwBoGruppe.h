#pragma once

#include "KwBoGruppePerson.h"

#include <QString>

// A group of staff and children: decides which children a staff member may
// write about online and which staff are published to the homepage.
class TKwBoGruppe : public TOwnBoBasic
{
public:
    QString GetName() const { return m_sName; }
    void SetName(const QString& s) { m_sName = s; }
    bool GetMitOnline() const { return m_fMitOnline; }
    void SetMitOnline(bool f) { m_fMitOnline = f; }
    TKwBoGruppePersonListe& GetGruppePersonListe() { return m_boGruppePersonListe; }
    const TKwBoGruppePersonListe& GetGruppePersonListe() const { return m_boGruppePersonListe; }

    // A new membership; its group id is set when the group is saved.
    TKwBoGruppePerson* CreateAndAddGruppePerson(qint32 iPersonID, qint32 iGruppePersonTyp);
    // Present memberships whose type is in the set.
    int GetAnzahlMitglieder(const QList<qint32>& arTyp) const;

    // Copies everything but the memberships.
    void Clone(TOwnBoBasic* obZiel) const override;
    void CloneDeep(TOwnBoBasic* obZiel) const override;

private:
    QString m_sName;
    bool m_fMitOnline = true;
    TKwBoGruppePersonListe m_boGruppePersonListe;
};

class TKwBoGruppeListe : public TOwnBoListe<TKwBoGruppe>
{
public:
    TKwBoGruppe* GetGruppe(int iIndex) const { return GetItem(iIndex); }
    bool SetGruppe(int iIndex, TKwBoGruppe* ob) { return SetItem(iIndex, ob); }
    TKwBoGruppe* GetGruppeWithNr(qint32 iID) const { return GetObjectWithNr(iID); }

    // The children the person may write about: those of every present group
    // (online groups only when fMitOnline) that the person is a member of.
    void GetAllKinderIdFromAllGruppePerMitarbeiter(qint32 iMitarbeiterID, bool fMitOnline,
                                                   TOwnIntList& obGruppeListe) const;
    void GetAllMitarbeiterIdFromAllGruppen(TOwnIntList& obGruppeListe, bool fNurOnline) const;
};
