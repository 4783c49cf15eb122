#pragma once

#include "KwBoNotizBasic.h"
#include "OwnBoBasic.h"
#include "OwnBoListe.h"
#include "OwnTextId.h"

// An entry of the two-level type/title tree: a type (owner 0) or one of a
// type's suggested titles.
class TKwBoNotizTitel : public TOwnBoBasic
{
public:
    QString GetTitel() const { return m_sTitel; }
    void SetTitel(const QString& s) { m_sTitel = s; }
    qint32 GetTitelOwnerID() const { return m_iTitelOwnerID; }
    void SetTitelOwnerID(qint32 i) { m_iTitelOwnerID = i; }
    qint32 GetReihenfolge() const { return m_iReihenfolge; }
    void SetReihenfolge(qint32 i) { m_iReihenfolge = i; }
    // Note kind (TKwNotizArt).
    qint32 GetTyp() const { return m_iTyp; }
    void SetTyp(qint32 i) { m_iTyp = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    QString m_sTitel;
    qint32 m_iTitelOwnerID = 0;
    qint32 m_iReihenfolge = 0;
    qint32 m_iTyp = kwnaJournal;
};

class TKwBoNotizTitelListe : public TOwnBoListe<TKwBoNotizTitel>
{
public:
    TKwBoNotizTitel* GetNotizTitel(int iIndex) const { return GetItem(iIndex); }
    bool SetNotizTitel(int iIndex, TKwBoNotizTitel* ob) { return SetItem(iIndex, ob); }

    // The title of the first entry with that id; empty when none.
    QString GetNotizTitelFromID(qint32 iID) const;
    // Present entries whose owner is iOwnerID, in list order.
    void GetNotizTitelWithOwnerID(qint32 iOwnerID, TOwnTextIdListe& obTitelListe) const;
};
