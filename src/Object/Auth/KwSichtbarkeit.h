#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TKwBoEinstellungen;
class TKwBoGruppeListe;
class TKwBoJournal;
class TKwBoPerson;

// What the logged-in user may see of the persons and journal entries: one
// rule that every list, the picture strip, the printouts and the statistics
// ask.
//
// With the setting "nur Klienten der eigenen Gruppen" a user who is neither
// System Admin nor Leitung sees the children of the groups he is a member
// of (the same children he may write about, exited ones included: their
// history stays readable), of every other person only name and function,
// and the journal entries about at least one of his children. Whatever the
// setting, birth date, address and social-insurance number of a person are
// only for the System Admin, the Leitung and the person himself.
class TKwSichtbarkeit
{
public:
    // obUser: the logged-in user (null: nobody, who sees as little as a
    // user without rights). The objects are read only here, not kept.
    TKwSichtbarkeit(const TKwBoPerson* obUser, const TKwBoEinstellungen& boEinstellungen,
                    const TKwBoGruppeListe& boGruppen);

    // Whether anything is left out for this user.
    bool IsEingeschraenkt() const { return m_fEingeschraenkt; }
    // A child (function "Klient") of the user's groups, or everybody's
    // when nothing is left out.
    bool IsKindSichtbar(qint32 iKindID) const;
    // An entry with at least one visible child among its present links.
    bool IsJournalSichtbar(const TKwBoJournal& boJournal) const;
    // A row of the person list: every person who is not a hidden child.
    bool IsPersonSichtbar(const TKwBoPerson& boPerson) const;
    // More than name and function (entry, exit, residential group): one's
    // own row and the visible children, everything when nothing is left out.
    bool IsPersonDetailSichtbar(const TKwBoPerson& boPerson) const;
    // Birth date, address, social-insurance number.
    bool IsPersonendatenSichtbar(const TKwBoPerson& boPerson) const;
    // Whether the user holds a function that sees everybody's personal data.
    bool IsLeitungOderAdmin() const { return m_fLeitungOderAdmin; }

    // The names of an entry's visible children, and how many others it
    // concerns, read as "Muster Anna (+1 weitere)".
    static QString NamenMitWeiteren(const QStringList& arNamen, int iWeitere);

private:
    qint32 m_iUserID = 0;
    bool m_fLeitungOderAdmin = false;
    bool m_fEingeschraenkt = true;
    QSet<qint32> m_arKinder;
};
