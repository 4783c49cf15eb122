#pragma once

#include "KwBoNotizBasic.h"
#include "OwnBoListe.h"

// A template; also the base of the dated notes.
class TKwBoNotizVorlage : public TKwBoNotizBasic
{
public:
    // A new template or note is created now: the edit right measures an
    // entry's age from its creation.
    TKwBoNotizVorlage();

    qint32 GetEinstufungsWert() const { return m_iEinstufungsWert; }
    void SetEinstufungsWert(qint32 i) { m_iEinstufungsWert = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    qint32 m_iEinstufungsWert = 0;
};

class TKwBoJournalVorlage : public TKwBoNotizVorlage
{
};

class TKwBoQualiVorlage : public TKwBoNotizVorlage
{
};

class TKwBoNotizVorlageListe : public TOwnBoListe<TKwBoNotizVorlage>
{
public:
    TKwBoNotizVorlage* GetObject(int iIndex) const { return GetItem(iIndex); }
    bool SetObject(int iIndex, TKwBoNotizVorlage* ob) { return SetItem(iIndex, ob); }
};

class TKwBoJournalVorlageListe : public TOwnBoListe<TKwBoJournalVorlage>
{
public:
    TKwBoJournalVorlage* GetJournalVorlage(int iIndex) const { return GetItem(iIndex); }
    bool SetJournalVorlage(int iIndex, TKwBoJournalVorlage* ob) { return SetItem(iIndex, ob); }
};

class TKwBoQualiVorlageListe : public TOwnBoListe<TKwBoQualiVorlage>
{
public:
    TKwBoQualiVorlage* GetQualiVorlage(int iIndex) const { return GetItem(iIndex); }
    bool SetQualiVorlage(int iIndex, TKwBoQualiVorlage* ob) { return SetItem(iIndex, ob); }
};
