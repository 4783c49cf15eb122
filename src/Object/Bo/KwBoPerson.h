#pragma once

#include "KwBoAnhangMeta.h"
#include "OwnBoBasic.h"
#include "OwnBoListe.h"
#include "OwnIntList.h"
#include "OwnTextId.h"

#include <QImage>
#include <QString>

// Person function ids; a person may hold any combination.
enum TKwFunktion : qint32
{
    kwfSystemAdmin = 1,
    kwfLeitung = 2,
    kwfMitarbeiter = 3,
    kwfKlient = 4,
    kwfVerwandt = 5,
    kwfVorstand = 6,
    kwfInteressiert = 7,
    kwfKontaktfamilie = 8,
    kwfTherapeut = 9,
    kwfLehrkraft = 10,
    kwfPersonenAdmin = 11,
};

// Every human the system knows. What a person is follows from its functions.
class TKwBoPerson : public TOwnBoBasic
{
public:
    TKwBoPerson();

    QString GetName() const { return m_sName; }
    void SetName(const QString& s) { m_sName = s; }
    QString GetVorname() const { return m_sVorname; }
    void SetVorname(const QString& s) { m_sVorname = s; }
    QString GetStrasse() const { return m_sStrasse; }
    void SetStrasse(const QString& s) { m_sStrasse = s; }
    QString GetOrt() const { return m_sOrt; }
    void SetOrt(const QString& s) { m_sOrt = s; }
    TOwnIntList& GetFunktionen() { return m_arFunktionen; }
    const TOwnIntList& GetFunktionen() const { return m_arFunktionen; }
    QString GetPLZ() const { return m_sPLZ; }
    void SetPLZ(const QString& s) { m_sPLZ = s; }
    qint32 GetGeschlecht() const { return m_iGeschlecht; }
    void SetGeschlecht(qint32 i) { m_iGeschlecht = i; }
    TDateTime GetGeburtsdatum() const { return m_dtGeburtsdatum; }
    void SetGeburtsdatum(TDateTime dt) { m_dtGeburtsdatum = dt; }
    QString GetPasswort() const { return m_sPasswort; }
    void SetPasswort(const QString& s) { m_sPasswort = s; }
    // The digest the homepage checks (TKwHomepagePasswort); authors only.
    QString GetPasswortHomepage() const { return m_sPasswortHomepage; }
    void SetPasswortHomepage(const QString& s) { m_sPasswortHomepage = s; }
    // Whether the typed text is this person's password, in any stored form
    // (TKwPasswortHasher); no stored password matches only an empty entry.
    bool CheckPasswort(const QString& sEingabe) const;
    TDateTime GetGueltigVon() const { return m_dtGueltigVon; }
    void SetGueltigVon(TDateTime dt) { m_dtGueltigVon = dt; }
    TDateTime GetGueltigBis() const { return m_dtGueltigBis; }
    void SetGueltigBis(TDateTime dt) { m_dtGueltigBis = dt; }
    QString GetSozialVersNr() const { return m_sSozialVersNr; }
    void SetSozialVersNr(const QString& s) { m_sSozialVersNr = s; }
    QString GetEMailOnline() const { return m_sEMailOnline; }
    void SetEMailOnline(const QString& s) { m_sEMailOnline = s; }
    const QImage& GetProfilBild() const { return m_obProfilBild; }
    void SetProfilBild(const QImage& img) { m_obProfilBild = img; }
    qint32 GetWohngruppeID() const { return m_iWohngruppeID; }
    void SetWohngruppeID(qint32 i) { m_iWohngruppeID = i; }
    TKwBoAnhangMetaListe& GetAnhangListe() { return m_boAnhangListe; }
    const TKwBoAnhangMetaListe& GetAnhangListe() const { return m_boAnhangListe; }

    // "Name Vorname", the form of every list and combo box.
    QString GetFullName() const;
    QString GetInitialen() const;
    bool IsFunktionSet(qint32 iFunktion) const;
    bool IsFunktionSet(const QList<qint32>& arFunktionen) const;
    void SetFunktionen(const QList<qint32>& arFunktionen);
    void DeleteFunktionen(const QList<qint32>& arFunktionen);
    QString GetFunktionenAsString() const;
    // Today is before the exit date.
    bool IsPersonNichtAusgetreten() const;
    bool CanShow(bool fMitAusgetretenen) const;

    // Copies everything but the picture and the attachments.
    void Clone(TOwnBoBasic* obZiel) const override;
    void CloneDeep(TOwnBoBasic* obZiel) const override;

    // The built-in avatar (decoded once, shared).
    static QImage GetAvatar();

private:
    QString m_sName;
    QString m_sVorname;
    QString m_sStrasse;
    QString m_sOrt;
    TOwnIntList m_arFunktionen;
    QString m_sPLZ;
    qint32 m_iGeschlecht = 0;
    TDateTime m_dtGeburtsdatum = 0;
    QString m_sPasswort;
    QString m_sPasswortHomepage;
    TDateTime m_dtGueltigVon = 0;
    TDateTime m_dtGueltigBis = OwnDateTime::kOpenEnd;
    QString m_sSozialVersNr;
    QString m_sEMailOnline;
    QImage m_obProfilBild;
    qint32 m_iWohngruppeID = 1;
    TKwBoAnhangMetaListe m_boAnhangListe;
};

class TKwBoPersonListe : public TOwnBoListe<TKwBoPerson>
{
public:
    TKwBoPerson* GetPerson(int iIndex) const { return GetItem(iIndex); }
    bool SetPerson(int iIndex, TKwBoPerson* ob) { return SetItem(iIndex, ob); }
    TKwBoPerson* GetPersonWithNr(qint32 iID) const { return GetObjectWithNr(iID); }

    // The first person holding function 1, deleted or not.
    TKwBoPerson* GetSystemAdmin() const;
    int GetAnzahlKinder(bool fNurAktive) const;
    // Full name and id of every showable person holding one of the functions.
    void GetPersonFullNameAndIDFilterListe(TOwnTextIdListe& obPersonListe, const QList<qint32>& ariFilter,
                                           bool fMitAusgetretenen) const;
};
