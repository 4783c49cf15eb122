/*
 * Templates record their creation time and copy their classification value.
 */
#include "KwBoNotizVorlage.h"

#include "OwnClock.h"

TKwBoNotizVorlage::TKwBoNotizVorlage()
{
    SetCreateDatum(TOwnClock::NowDt());
}

void TKwBoNotizVorlage::Clone(TOwnBoBasic* obZiel) const
{
    TKwBoNotizBasic::Clone(obZiel);
    CloneTarget<TKwBoNotizVorlage>(obZiel).m_iEinstufungsWert = m_iEinstufungsWert;
}
