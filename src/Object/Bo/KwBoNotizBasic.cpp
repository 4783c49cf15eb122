/*
 * Copies title, text, type and classification after the base fields.
 */
#include "KwBoNotizBasic.h"

void TKwBoNotizBasic::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    auto& ziel = CloneTarget<TKwBoNotizBasic>(obZiel);
    ziel.m_sTitel = m_sTitel;
    ziel.m_sNotiz = m_sNotiz;
    ziel.m_iTyp = m_iTyp;
    ziel.m_iEinstufungID = m_iEinstufungID;
}
