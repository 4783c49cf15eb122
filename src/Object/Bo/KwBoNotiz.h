#pragma once

#include "KwBoAnhangMeta.h"
#include "KwBoNotizVorlage.h"

// A dated note: base of journal and quali entries.
class TKwBoNotiz : public TKwBoNotizVorlage
{
public:
    // Both dates today, the current user as author.
    TKwBoNotiz();

    TDateTime GetErfassungsDatum() const { return m_dtErfassungsDatum; }
    void SetErfassungsDatum(TDateTime dt) { m_dtErfassungsDatum = dt; }
    TDateTime GetNotizDatum() const { return m_dtNotizDatum; }
    void SetNotizDatum(TDateTime dt) { m_dtNotizDatum = dt; }
    qint32 GetErfasserID() const { return m_iErfasserID; }
    void SetErfasserID(qint32 i) { m_iErfasserID = i; }
    qint32 GetVorlageID() const { return m_iVorlageID; }
    void SetVorlageID(qint32 i) { m_iVorlageID = i; }
    TKwBoAnhangMetaListe& GetAnhangListe() { return m_boAnhangListe; }
    const TKwBoAnhangMetaListe& GetAnhangListe() const { return m_boAnhangListe; }

    // Copies everything but the attachments.
    void Clone(TOwnBoBasic* obZiel) const override;
    void CloneDeep(TOwnBoBasic* obZiel) const override;

private:
    TDateTime m_dtErfassungsDatum;
    TDateTime m_dtNotizDatum;
    qint32 m_iErfasserID;
    qint32 m_iVorlageID = 0;
    TKwBoAnhangMetaListe m_boAnhangListe;
};
