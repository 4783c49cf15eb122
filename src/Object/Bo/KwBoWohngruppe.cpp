/*
 * Copies the unit name after the base fields.
 */
#include "KwBoWohngruppe.h"

void TKwBoWohngruppe::Clone(TOwnBoBasic* obZiel) const
{
    TOwnBoBasic::Clone(obZiel);
    CloneTarget<TKwBoWohngruppe>(obZiel).m_sName = m_sName;
}
