#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"

#include <QString>

// A rating: a named level with a colour and a value from -4 to 4.
class TKwBoEinstufung : public TOwnBoBasic
{
public:
    QString GetName() const { return m_sName; }
    void SetName(const QString& s) { m_sName = s; }
    QString GetBeschreibung() const { return m_sBeschreibung; }
    void SetBeschreibung(const QString& s) { m_sBeschreibung = s; }
    // 0x00BBGGRR
    qint32 GetFarbe() const { return m_iFarbe; }
    void SetFarbe(qint32 i) { m_iFarbe = i; }
    qint32 GetEinstufungsWert() const { return m_iEinstufungsWert; }
    void SetEinstufungsWert(qint32 i) { m_iEinstufungsWert = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    QString m_sName;
    QString m_sBeschreibung;
    qint32 m_iFarbe = 0;
    qint32 m_iEinstufungsWert = 0;
};

class TKwBoEinstufungListe : public TOwnBoListe<TKwBoEinstufung>
{
public:
    TKwBoEinstufung* GetEinstufung(int iIndex) const { return GetItem(iIndex); }
    bool SetEinstufung(int iIndex, TKwBoEinstufung* ob) { return SetItem(iIndex, ob); }

    // Stored, present ratings (new unsaved ones do not count).
    int GetAnzahlAktive() const;
    qint32 GetEinstufunswertFromID(qint32 iID) const;
};
