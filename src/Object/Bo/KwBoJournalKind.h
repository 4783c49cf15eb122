#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"
#include "OwnIntList.h"

#include <QString>

class TKwBoPersonListe;

// Link between a journal entry and one child. Never removed: a child taken
// off an entry keeps its link, marked deleted.
class TKwBoJournalKind : public TOwnBoBasic
{
public:
    qint32 GetJournalID() const { return m_iJournalID; }
    void SetJournalID(qint32 i) { m_iJournalID = i; }
    qint32 GetKindID() const { return m_iKindID; }
    void SetKindID(qint32 i) { m_iKindID = i; }
    qint32 GetWohngruppeID() const { return m_iWohngruppeID; }
    void SetWohngruppeID(qint32 i) { m_iWohngruppeID = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    qint32 m_iJournalID = 0;
    qint32 m_iKindID = 0;
    qint32 m_iWohngruppeID = 0;
};

class TKwBoJournalKindListe : public TOwnBoListe<TKwBoJournalKind>
{
public:
    TKwBoJournalKind* GetJournalKind(int iIndex) const { return GetItem(iIndex); }
    bool SetJournalKind(int iIndex, TKwBoJournalKind* ob) { return SetItem(iIndex, ob); }
    TKwBoJournalKind* GetJournalKindWithNr(qint32 iID) const { return GetObjectWithNr(iID); }

    // The last link of that child, deleted links included.
    TKwBoJournalKind* GetObjectWithKindID(qint32 iKindID) const;
    // Deleted links included.
    bool IsWohngruppeSet(qint32 iWohngruppeID) const;
    void SetAllJournalKindAsDbStatusDelete();
    void GetAllKinderId(TOwnIntList& obKindListe) const;
    // "Alle Klienten", or the full names of the linked children as obPersonen has them.
    QString GetAllKinderFullName(const TKwBoPersonListe& obPersonen, bool fAlleKinder) const;
};
