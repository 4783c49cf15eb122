/*
 * Copies the staff member id after the note's fields.
 */
#include "KwBoQuali.h"

void TKwBoQuali::Clone(TOwnBoBasic* obZiel) const
{
    TKwBoNotiz::Clone(obZiel);
    CloneTarget<TKwBoQuali>(obZiel).m_iMitarbeiterID = m_iMitarbeiterID;
}
