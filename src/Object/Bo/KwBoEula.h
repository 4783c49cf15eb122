#pragma once

#include "OwnBoBasic.h"
#include "OwnBoListe.h"

#include <QString>

// One accepted version of the end-user agreement.
class TKwBoEula : public TOwnBoBasic
{
public:
    double GetVersion() const { return m_dVersion; }
    void SetVersion(double d) { m_dVersion = d; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    double m_dVersion = 0;
};

// The acceptances in the order in which they were stored.
class TKwBoEulaListe : public TOwnBoListe<TKwBoEula>
{
public:
    TKwBoEula* GetEula(int iIndex) const { return GetItem(iIndex); }
    bool SetEula(int iIndex, TKwBoEula* ob) { return SetItem(iIndex, ob); }

    double GetLetzteZugestimmteEulaVersion() const;
    // The agreement text built into the program (Windows-1252).
    static QString GetAktEulaText();
    static double GetAktEulaVersion();
    // The version read from an agreement text: the three characters that
    // follow "Version " at its first occurrence; 0 when missing or no number.
    static double ReadEulaVersion(const QString& sText);
    bool IsEulaZustimmungNoetig() const;
    bool IsEulaZustimmungNoetig(double dAktVersion) const;
};
