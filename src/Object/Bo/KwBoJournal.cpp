/*
 * Journal entries copy their own fields over the note's, and a list counts one author's entries
 * within a date window.
 */
#include "KwBoJournal.h"

#include "OwnClock.h"

void TKwBoJournal::Clone(TOwnBoBasic* obZiel) const
{
    TKwBoNotiz::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoJournal>(obZiel);
    ziel.m_fAlleKinder = m_fAlleKinder;
    ziel.m_iBeziehungTyp = m_iBeziehungTyp;
}

// TKwBoNotiz::CloneDeep calls the virtual Clone, so the journal fields and attachments are copied
// first, and the child links are copied last.
void TKwBoJournal::CloneDeep(TOwnBoBasic* obZiel) const
{
    TKwBoNotiz::CloneDeep(obZiel);
    m_boJournalKindListe.CloneDeep(CloneTarget<TKwBoJournal>(obZiel).m_boJournalKindListe);
}

// Both ends are inclusive. An entry recorded after today is not counted, even if it is the
// author's.
int TKwBoJournalListe::GetAnzahlJournalFromErfasser(qint32 iErfasserID, TDateTime dtFilterStartDate) const
{
    const TDateTime today = TOwnClock::TodayDt();
    int count = 0;
    for (const TKwBoJournal* journal : *this) {
        if (journal->GetErfasserID() == iErfasserID && journal->GetErfassungsDatum() >= dtFilterStartDate &&
            journal->GetErfassungsDatum() <= today)
            ++count;
    }
    return count;
}
