#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"

#include <QString>

// A house or unit of the home; every person belongs to one.
class TKwBoWohngruppe : public TOwnBoBasic
{
public:
    QString GetName() const { return m_sName; }
    void SetName(const QString& s) { m_sName = s; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    QString m_sName;
};

class TKwBoWohngruppeListe : public TOwnBoListe<TKwBoWohngruppe>
{
public:
    TKwBoWohngruppe* GetWohngruppe(int iIndex) const { return GetItem(iIndex); }
    bool SetWohngruppe(int iIndex, TKwBoWohngruppe* ob) { return SetItem(iIndex, ob); }
};
