/*
 * Decides one login attempt for a person. It reads the person's wrong-password count and refuses
 * at once while the lock from Sperrzeit has not run out; otherwise it checks the typed password
 * with the hasher. A wrong password is counted and answered with the wait it now causes. A right
 * one clears the count, may store the digest in the current form and bring the homepage digest up
 * to date, and then saves the person through the given store function.
 */
#include "KwAnmeldung.h"

#include "KwBoPerson.h"
#include "KwDBTables.h"
#include "KwHomepagePasswort.h"
#include "OwnClock.h"
#include "OwnDb.h"
#include "OwnException.h"
#include "OwnLogger.h"

#include <cmath>
#include <utility>

namespace {
TOwnLogger& Log()
{
    return TOwnLogger::GetLogger(QStringLiteral("Anmeldung"));
}

// Names the person in log lines by full name and ID, so two people with one name stay apart.
QString Wer(const TKwBoPerson& obPerson)
{
    return QStringLiteral("\"%1\" (ID %2)").arg(obPerson.GetFullName()).arg(obPerson.GetID());
}
} // namespace

TKwAnmeldung::TKwAnmeldung(TKwDBTableAnmeldung& obZaehler, const TKwPasswortHasher& obHasher,
                           std::function<void(TKwBoPerson*)> fnSpeichern, QString sAlterSalt,
                           std::function<bool(const TKwBoPerson&)> fnErfasser)
    : m_obZaehler(obZaehler), m_obHasher(obHasher), m_fnSpeichern(std::move(fnSpeichern)),
      m_sAlterSalt(std::move(sAlterSalt)), m_fnErfasser(std::move(fnErfasser))
{
}

// Doubles from the first lock for each wrong password past the free ones: 4 gives 0, 5 gives 30 s,
// 6 gives 60 s, 9 gives 480 s, and 10 or more give 900 s.
qint64 TKwAnmeldung::Sperrzeit(qint32 iFehlversuche)
{
    if (iFehlversuche < kFreieVersuche)
        return 0;
    qint64 sekunden = kErsteSperreSekunden;
    // Stopping once the cap is reached keeps a very large count from overflowing the doubling;
    // qMin then cuts the last doubling (960) back to 900.
    for (qint32 i = kFreieVersuche; i < iFehlversuche && sekunden < kLaengsteSperreSekunden; ++i)
        sekunden *= 2;
    return qMin(sekunden, kLaengsteSperreSekunden);
}

QString TKwAnmeldung::WarteText(qint64 iSekunden)
{
    // Below two minutes the exact seconds are shown, then whole minutes rounded up: 121 s reads as
    // 3 Minuten, 900 s as 15 Minuten.
    if (iSekunden < 120)
        return iSekunden == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(iSekunden);
    return QStringLiteral("%1 Minuten").arg((iSekunden + 59) / 60);
}

QString TKwAnmeldung::FalschText(qint64 iWarteSekunden)
{
    QString text = QStringLiteral("Der Benutzer oder das Passwort ist ungültig!");
    if (iWarteSekunden > 0)
        text += QStringLiteral("\r\n\r\nZu viele falsche Passwörter: bitte in %1 erneut versuchen.")
                    .arg(WarteText(iWarteSekunden));
    return text;
}

QString TKwAnmeldung::GesperrtText(qint64 iWarteSekunden)
{
    return QStringLiteral("Zu viele falsche Passwörter für diesen Benutzer: bitte in %1 erneut versuchen.")
        .arg(WarteText(iWarteSekunden));
}

TKwAnmeldung::TErgebnis TKwAnmeldung::Anmelden(TKwBoPerson& obPerson, const QString& sEingabe)
{
    // One instant serves both the lock check and the time stored with a new wrong password.
    const TDateTime jetzt = TOwnClock::NowDt();
    TErgebnis ergebnis;
    const TKwDBTableAnmeldung::TStand stand = m_obZaehler.Lesen(obPerson.GetID());
    const qint64 sperre = Sperrzeit(stand.iFehlversuche);
    if (sperre > 0) {
        // The difference of the two date-times is in days; multiplied by 86400 and rounded, it is
        // whole seconds.
        const qint64 vergangen = std::llround((jetzt - stand.dtLetzterFehlversuch) * 86400.0);
        // A clock set back counts as no time gone by.
        const qint64 rest = sperre - qMax<qint64>(vergangen, 0);
        if (rest > 0) {
            Log().Log(QStringLiteral("Anmeldung von %1 abgewiesen: nach %2 falschen Passwörtern gesperrt, "
                                     "noch %3 s.")
                          .arg(Wer(obPerson))
                          .arg(stand.iFehlversuche)
                          .arg(rest),
                      TOwnLogLevel::error);
            ergebnis.eArt = TArt::Gesperrt;
            ergebnis.iWarteSekunden = rest;
            return ergebnis;
        }
    }

    const QString gespeichert = obPerson.GetPasswort();
    const TKwPasswortHasher::TErgebnis pruefung = m_obHasher.Pruefen(gespeichert, sEingabe, m_sAlterSalt);
    if (pruefung == TKwPasswortHasher::TErgebnis::Falsch) {
        // Used only when the counter table cannot be written, so the answered wait still grows as
        // if the count had been kept.
        qint32 anzahl = stand.iFehlversuche + 1;
        try {
            // Asks nobody: whoever types here must not be able to decline the count.
            const TOwnDbQuietScope still;
            anzahl = m_obZaehler.Fehlversuch(obPerson.GetID(), jetzt).iFehlversuche;
        } catch (const EOwnException& e) {
            // Refused all the same; only the count could not be kept.
            Log().Log(QStringLiteral("Falscher Versuch nicht gezählt: %1").arg(e.Message()),
                      TOwnLogLevel::error);
        }
        Log().Log(QStringLiteral("Anmeldung von %1 abgewiesen: falsches Passwort (%2. Fehlversuch).")
                      .arg(Wer(obPerson))
                      .arg(anzahl),
                  TOwnLogLevel::error);
        ergebnis.eArt = TArt::Falsch;
        // The wait follows the new count: the fifth wrong password answers 30 s at once.
        ergebnis.iWarteSekunden = Sperrzeit(anzahl);
        return ergebnis;
    }

    ergebnis.eArt = TArt::Angemeldet;
    // An empty stored password, or one with the one-time mark, lets him in but makes him choose
    // his own; such a person's homepage digest is left alone below.
    ergebnis.fNeuesPasswortNoetig = gespeichert.isEmpty() || TKwPasswortHasher::IsEinmal(gespeichert);
    // The table is written only when there is a count to clear.
    if (stand.iFehlversuche > 0) {
        try {
            const TOwnDbQuietScope still;
            m_obZaehler.Zuruecksetzen(obPerson.GetID());
        } catch (const EOwnException& e) {
            Log().Log(QStringLiteral("Fehlversuche nicht zurückgesetzt: %1").arg(e.Message()),
                      TOwnLogLevel::error);
        }
    }
    const bool veraltet = pruefung == TKwPasswortHasher::TErgebnis::RichtigVeraltet;
    // Kept because Nachfuehren is given the person, and the failed-save path restores this value;
    // only a true answer from Nachfuehren asks for a save.
    const QString homepageVorher = obPerson.GetPasswortHomepage();
    // Only a password of his own goes to the homepage.
    const bool homepage = m_fnErfasser && !ergebnis.fNeuesPasswortNoetig &&
                          TKwHomepagePasswort::Nachfuehren(obPerson, sEingabe, m_fnErfasser(obPerson));
    // The rehash keeps the one-time mark of the stored form, so an upgraded one-time password must
    // still be replaced.
    if (veraltet)
        obPerson.SetPasswort(m_obHasher.Hash(sEingabe, TKwPasswortHasher::IsEinmal(gespeichert)));
    if (veraltet || homepage) {
        try {
            m_fnSpeichern(&obPerson);
            if (veraltet)
                Log().Log(QStringLiteral("Passwort von %1 in die aktuelle Form gebracht.").arg(Wer(obPerson)),
                          TOwnLogLevel::info);
        } catch (...) {
            // The old form still lets him in; the next login tries again.
            obPerson.SetPasswort(gespeichert);
            obPerson.SetPasswortHomepage(homepageVorher);
            Log().Log(QStringLiteral("Passwort von %1 nicht gespeichert: %2")
                          .arg(Wer(obPerson), EOwnException::MessageOf(std::current_exception())),
                      TOwnLogLevel::error);
        }
    }
    return ergebnis;
}
