#pragma once

#include "KwBoJournalKind.h"
#include "KwBoNotiz.h"

// A journal entry about one or more children, or about all of them.
class TKwBoJournal : public TKwBoNotiz
{
public:
    bool GetAlleKinder() const { return m_fAlleKinder; }
    void SetAlleKinder(bool f) { m_fAlleKinder = f; }
    qint32 GetBeziehungTyp() const { return m_iBeziehungTyp; }
    void SetBeziehungTyp(qint32 i) { m_iBeziehungTyp = i; }
    TKwBoJournalKindListe& GetJournalKindListe() { return m_boJournalKindListe; }
    const TKwBoJournalKindListe& GetJournalKindListe() const { return m_boJournalKindListe; }

    // Copies everything but the child links and attachments.
    void Clone(TOwnBoBasic* obZiel) const override;
    void CloneDeep(TOwnBoBasic* obZiel) const override;

private:
    bool m_fAlleKinder = false;
    qint32 m_iBeziehungTyp = kwbtNichtDefiniert;
    TKwBoJournalKindListe m_boJournalKindListe;
};

class TKwBoJournalListe : public TOwnBoListe<TKwBoJournal>
{
public:
    TKwBoJournal* GetJournal(int iIndex) const { return GetItem(iIndex); }
    bool SetJournal(int iIndex, TKwBoJournal* ob) { return SetItem(iIndex, ob); }

    // Entries of that author recorded from dtFilterStartDate up to today,
    // deleted ones included.
    int GetAnzahlJournalFromErfasser(qint32 iErfasserID, TDateTime dtFilterStartDate) const;
};
