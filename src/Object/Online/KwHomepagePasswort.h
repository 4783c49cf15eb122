#pragma once

#include <QString>

class TKwBoGruppeListe;
class TKwBoPerson;

// What the homepage checks an author's password against: the SHA-256 digest
// of the password followed by the installation's PasswortSalt. The program
// itself keeps passwords in a slow form the homepage cannot check, so this
// digest is kept besides it, and only for persons who record on the
// homepage (staff members of an online group): a stolen copy of the
// database holds the quick digest of nobody else. It is written when its
// owner types his own password (at login, or choosing a new one) and
// removed whenever somebody else sets his password.
class TKwHomepagePasswort
{
public:
    // Whether the person records on the homepage.
    static bool IstErfasser(const TKwBoGruppeListe& obGruppen, qint32 iPersonID);
    // After the person typed sPasswort as his own: the digest for an
    // author, none for anybody else. True when the stored value changed.
    static bool Nachfuehren(TKwBoPerson& obPerson, const QString& sPasswort, bool fErfasser);
    // What the export sends: the kept digest; without one, a password an
    // older database holds as digest (sent as it is) or as typed (as its
    // digest); else nothing, which no typed password matches.
    static QString FuerExport(const TKwBoPerson& obPerson);
    // An author whose password the export cannot send: he has one, but has
    // not typed it since it was kept in the slow form.
    static bool FehltFuerExport(const TKwBoPerson& obPerson);
};
