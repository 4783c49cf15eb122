#pragma once

#include "OwnIntList.h"

#include <QString>
#include <QStringList>

class TKwDataAccessor;

// Builds the JSON files the homepage reads. Each operation clears the list
// it is given and adds exactly one line: the compact JSON text of one file,
// an array of objects whose members come in a fixed order. Strings escape
// only the quotation mark, the backslash, the solidus and the control
// characters 8, 9, 10, 12 and 13; everything else is written as it is, which
// is what the homepage's reader expects and what general JSON writers do
// not produce.
class TKwGenerateJsonObjektFiles
{
public:
    // Reads the lists and settings of obAccessor.
    explicit TKwGenerateJsonObjektFiles(TKwDataAccessor& obAccessor) : m_obAccessor(obAccessor) {}

    // mvdJournalTyp.json: the present journal types, in list order.
    void GetJournalTypAsList(QStringList& obListe) const;
    // mvdJournalTitelTyp.json: the present titles of each of those types.
    void GetJournalTitelTypAsList(QStringList& obListe) const;
    // mvdEinstufungTyp.json: the present ratings.
    void GetEinstufungAsList(QStringList& obListe) const;
    // mvdBeziehungTyp.json: the five relationship kinds.
    void GetBeziehungsTypAsList(QStringList& obListe) const;
    // mvdErfasser.json: the authors who are present and have not left;
    // "Gruppe" is the author's position in arErfasser, so positions of
    // authors left out stay free.
    void GetErfasserAsList(const TOwnIntList& arErfasser, QStringList& obListe) const;
    // mvdKinder_N.json: the children that are present and have not left.
    void GetKinderAsList(const TOwnIntList& arKinder, QStringList& obListe) const;

    // A JSON string literal in the homepage's form, quotes included.
    static QString JsonString(const QString& sText);

private:
    TKwDataAccessor& m_obAccessor;
};
