/*
 * A qualification note is a TKwBoNotiz that also holds the staff member it is about. Its list
 * gives typed access by index.
 */
#pragma once

#include "KwBoNotiz.h"

// A qualification note about one staff member.
class TKwBoQuali : public TKwBoNotiz
{
public:
    qint32 GetMitarbeiterID() const { return m_iMitarbeiterID; }
    void SetMitarbeiterID(qint32 i) { m_iMitarbeiterID = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    qint32 m_iMitarbeiterID = 0;
};

class TKwBoQualiListe : public TOwnBoListe<TKwBoQuali>
{
public:
    TKwBoQuali* GetQuali(int iIndex) const { return GetItem(iIndex); }
    bool SetQuali(int iIndex, TKwBoQuali* ob) { return SetItem(iIndex, ob); }
};
