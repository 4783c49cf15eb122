#pragma once

#include "OwnBoBasic.h"

#include <QString>

// Note kind of a type/title entry.
enum TKwNotizArt : qint32
{
    kwnaJournal = 1,
    kwnaQuali = 2
};

// Relationship kind of a journal entry (who acted towards whom).
enum TKwBeziehungTyp : qint32
{
    kwbtNichtDefiniert = 0,
    kwbtKlientKlient = 1,
    kwbtMitarbeiterKlient = 2,
    kwbtKlientMitarbeiter = 3,
    kwbtKlient = 4,
    kwbtKlientGegenDritte = 5,
};

// Fields common to notes and templates.
class TKwBoNotizBasic : public TOwnBoBasic
{
public:
    QString GetTitel() const { return m_sTitel; }
    void SetTitel(const QString& s) { m_sTitel = s; }
    QString GetNotiz() const { return m_sNotiz; }
    void SetNotiz(const QString& s) { m_sNotiz = s; }
    qint32 GetTyp() const { return m_iTyp; }
    void SetTyp(qint32 i) { m_iTyp = i; }
    qint32 GetEinstufungID() const { return m_iEinstufungID; }
    void SetEinstufungID(qint32 i) { m_iEinstufungID = i; }

    void Clone(TOwnBoBasic* obZiel) const override;

private:
    QString m_sTitel;
    QString m_sNotiz;
    qint32 m_iTyp = 0;
    qint32 m_iEinstufungID = 0;
};
