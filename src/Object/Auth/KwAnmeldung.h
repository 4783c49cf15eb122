#pragma once

#include "KwPasswort.h"

#include <QString>

#include <functional>

class TKwBoPerson;
class TKwDBTableAnmeldung;

// Checks a login: the password, and the wrong passwords counted for that
// user in the database. After kFreieVersuche wrong ones each further try
// waits, from the last wrong one, twice as long as the one before (30 s,
// 60 s, ... at most 15 minutes); a try within that time is refused without
// looking at the password. A right password clears the count; one kept in
// an older form is stored anew in the current one.
class TKwAnmeldung
{
public:
    static constexpr int kFreieVersuche = 5;
    static constexpr qint64 kErsteSperreSekunden = 30;
    static constexpr qint64 kLaengsteSperreSekunden = 15 * 60;

    // fnSpeichern stores a person (the normal save path); sAlterSalt is the
    // installation's salt of the older digests. fnErfasser tells whether a
    // person records on the homepage: his login keeps the digest the
    // homepage checks (TKwHomepagePasswort); without it that stays as is.
    TKwAnmeldung(TKwDBTableAnmeldung& obZaehler, const TKwPasswortHasher& obHasher,
                 std::function<void(TKwBoPerson*)> fnSpeichern, QString sAlterSalt,
                 std::function<bool(const TKwBoPerson&)> fnErfasser = {});

    enum class TArt
    {
        Angemeldet,
        Falsch,
        Gesperrt
    };
    struct TErgebnis
    {
        TArt eArt = TArt::Falsch;
        // Falsch and Gesperrt: how long until the next try is looked at (0: at once).
        qint64 iWarteSekunden = 0;
        // Angemeldet with a password someone else set (or none): he must
        // choose his own before he goes on.
        bool fNeuesPasswortNoetig = false;
    };
    TErgebnis Anmelden(TKwBoPerson& obPerson, const QString& sEingabe);

    // How long a user with that many wrong passwords waits after the last.
    static qint64 Sperrzeit(qint32 iFehlversuche);
    // "30 Sekunden", "3 Minuten".
    static QString WarteText(qint64 iSekunden);
    // The login's messages.
    static QString FalschText(qint64 iWarteSekunden);
    static QString GesperrtText(qint64 iWarteSekunden);

private:
    TKwDBTableAnmeldung& m_obZaehler;
    TKwPasswortHasher m_obHasher;
    std::function<void(TKwBoPerson*)> m_fnSpeichern;
    QString m_sAlterSalt;
    std::function<bool(const TKwBoPerson&)> m_fnErfasser;
};
