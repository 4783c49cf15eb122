/*
 * Copies the bookkeeping fields, stored status included, into another object; a null target raises
 * EOwnException.
 */
#include "OwnBoBasic.h"

#include "OwnException.h"

void TOwnBoBasic::Clone(TOwnBoBasic* obZiel) const
{
    if (!obZiel)
        throw EOwnException(QStringLiteral("Clone: kein Zielobjekt angegeben"));
    obZiel->m_iID = m_iID;
    obZiel->m_iDbStatus = m_iDbStatus;
    obZiel->m_dtCreateDatum = m_dtCreateDatum;
    obZiel->m_dtModifyDatum = m_dtModifyDatum;
    obZiel->m_iModifyUser = m_iModifyUser;
    obZiel->m_iDbStatusStored = m_iDbStatusStored;
}
