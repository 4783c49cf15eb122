/*
 * A dated note starts with both dates set to today and the current user as author. Cloning layers
 * its fields over the template's.
 */
#include "KwBoNotiz.h"

#include "KwUserManager.h"
#include "OwnClock.h"

// The note date is taken from the recording date, which works only because m_dtErfassungsDatum is
// declared before m_dtNotizDatum.
TKwBoNotiz::TKwBoNotiz()
    : m_dtErfassungsDatum(TOwnClock::TodayDt()), m_dtNotizDatum(m_dtErfassungsDatum),
      m_iErfasserID(TKwUserManager::GetInstance().GetCurrentUserID())
{
}

void TKwBoNotiz::Clone(TOwnBoBasic* obZiel) const
{
    TKwBoNotizVorlage::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoNotiz>(obZiel);
    ziel.m_iErfasserID = m_iErfasserID;
    ziel.m_dtErfassungsDatum = m_dtErfassungsDatum;
    ziel.m_dtNotizDatum = m_dtNotizDatum;
    ziel.m_iVorlageID = m_iVorlageID;
}

// Clone is virtual, so a derived note's own fields are copied here too before the attachments.
void TKwBoNotiz::CloneDeep(TOwnBoBasic* obZiel) const
{
    Clone(obZiel);
    m_boAnhangListe.CloneDeep(CloneTarget<TKwBoNotiz>(obZiel).m_boAnhangListe);
}
