/*
 * Makes and checks stored passwords and judges new ones. Hash gives an Argon2id string from
 * libsodium, optionally behind the one-time mark. Pruefen accepts that form and the two forms of
 * older databases, answering RichtigVeraltet for the latter so the caller stores them anew through
 * Hash. KwPasswortRegeln checks a chosen password and draws one-time passwords.
 */
#include "KwPasswort.h"

#include "KwBoPerson.h"
#include "OwnException.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sodium.h>

namespace {
// Prefix of the strings crypto_pwhash_str writes; anything that does not begin with it is treated
// as an older form.
const QLatin1String kArgon2id("$argon2id$");

void SodiumBereit()
{
    // Idempotent and thread-safe; it only fails when the system has no
    // random source, and then no password can be made safely.
    if (sodium_init() < 0)
        throw EOwnException(QStringLiteral("Die Zufallsquelle des Systems ist nicht verfügbar; Passwörter "
                                           "können nicht geprüft werden."));
}

// Equal in constant time: the texts' digests have the same length whatever
// was typed.
bool GleichKonstant(const QByteArray& a, const QByteArray& b)
{
    // Hashing both sides first makes the compared length always 32 bytes, so neither the typed
    // length nor the first differing byte changes the time taken.
    const QByteArray da = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray db = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    return sodium_memcmp(da.constData(), db.constData(), static_cast<size_t>(da.size())) == 0;
}

// The older salted form is exactly 64 lowercase hex digits, as toHex writes a SHA-256 digest;
// uppercase is rejected.
bool IsHexDigest(const QString& s)
{
    if (s.size() != 64)
        return false;
    for (const QChar c : s) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}
} // namespace

TKwPasswortHasher::TKwPasswortHasher()
    : m_iOps(crypto_pwhash_OPSLIMIT_INTERACTIVE), m_iMem(crypto_pwhash_MEMLIMIT_INTERACTIVE)
{
}

// Values below libsodium's minimum are raised to it, so crypto_pwhash_str is never given limits
// that are too small.
TKwPasswortHasher::TKwPasswortHasher(quint64 iOps, quint64 iMemBytes)
    : m_iOps(qMax<quint64>(iOps, crypto_pwhash_OPSLIMIT_MIN)),
      m_iMem(qMax<quint64>(iMemBytes, crypto_pwhash_MEMLIMIT_MIN))
{
}

QString TKwPasswortHasher::Hash(const QString& sPasswort, bool fEinmal) const
{
    SodiumBereit();
    const QByteArray roh = sPasswort.toUtf8();
    char text[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(text, roh.constData(), static_cast<unsigned long long>(roh.size()), m_iOps,
                          static_cast<size_t>(m_iMem)) != 0)
        throw EOwnException(
            QStringLiteral("Das Passwort konnte nicht verschlüsselt werden: zu wenig Arbeitsspeicher."));
    const QString gespeichert = QString::fromLatin1(text);
    return fEinmal ? kEinmalMarke + gespeichert : gespeichert;
}

bool TKwPasswortHasher::IsAltesFormat(const QString& sGespeichert)
{
    const QString ohne = IsEinmal(sGespeichert) ? sGespeichert.mid(1) : sGespeichert;
    return !ohne.isEmpty() && !ohne.startsWith(kArgon2id);
}

TKwPasswortHasher::TErgebnis TKwPasswortHasher::Pruefen(const QString& sGespeichert, const QString& sEingabe,
                                                        const QString& sAlterSalt) const
{
    const QString gespeichert = IsEinmal(sGespeichert) ? sGespeichert.mid(1) : sGespeichert;
    // An empty stored password matches only empty input and answers plain Richtig, so it is never
    // rehashed.
    if (gespeichert.isEmpty())
        return sEingabe.isEmpty() ? TErgebnis::Richtig : TErgebnis::Falsch;
    const QByteArray eingabe = sEingabe.toUtf8();
    // Cost and salt are read from the stored string itself, so digests made with other limits
    // still verify.
    if (gespeichert.startsWith(kArgon2id)) {
        SodiumBereit();
        const QByteArray text = gespeichert.toLatin1();
        return crypto_pwhash_str_verify(text.constData(), eingabe.constData(),
                                        static_cast<unsigned long long>(eingabe.size())) == 0
                   ? TErgebnis::Richtig
                   : TErgebnis::Falsch;
    }
    // The forms of older databases: the digest with the installation's salt,
    // or (shorter) the password as typed.
    const bool richtig = IsHexDigest(gespeichert)
                             ? GleichKonstant(QCryptographicHash::hash((sEingabe + sAlterSalt).toUtf8(),
                                                                       QCryptographicHash::Sha256)
                                                  .toHex(),
                                              gespeichert.toLatin1())
                             : gespeichert.size() < 64 && GleichKonstant(eingabe, gespeichert.toUtf8());
    // Either older match answers RichtigVeraltet. Stored "abc" matches typed "abc"; a stored text
    // of 64 characters that is not lowercase hex matches nothing.
    return richtig ? TErgebnis::RichtigVeraltet : TErgebnis::Falsch;
}

namespace KwPasswortRegeln {

QString Pruefen(const QString& sNeu, const QString& sWiederholung, const TKwBoPerson* obPerson,
                int iMinLaenge)
{
    const QString kopf = QStringLiteral("Neues Kennwort ungültig!\r\n\r\n");
    // The order decides the message: a mismatch or a too short text first, then the upper limit,
    // then the names.
    if (sNeu != sWiederholung || sNeu.size() < iMinLaenge)
        return kopf + QStringLiteral("Bitte 2x gleich eingeben und min. %1 Zeichen lang!").arg(iMinLaenge);
    if (sNeu.size() > kMaxLaenge)
        return kopf + QStringLiteral("Es darf höchstens %1 Zeichen lang sein.").arg(kMaxLaenge);
    if (obPerson) {
        const QString neu = sNeu.trimmed();
        const QString vorname = obPerson->GetVorname().trimmed();
        const QString name = obPerson->GetName().trimmed();
        // Only a whole match, trimmed and ignoring case, is refused: for given name A and name B,
        // "a b", "AB" and "ba" are refused, "a1" is not. An empty part is skipped.
        for (const QString& teil : {vorname, name, obPerson->GetFullName().trimmed(),
                                    vorname + QLatin1Char(' ') + name, vorname + name, name + vorname}) {
            if (!teil.isEmpty() && neu.compare(teil, Qt::CaseInsensitive) == 0)
                return kopf + QStringLiteral("Der Name des Benutzers ist kein Passwort.");
        }
    }
    return {};
}

QString EinmalPasswort()
{
    // No 0/O/o, 1/l/I/i: read from the screen and typed without doubt.
    static const char kZeichen[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    SodiumBereit();
    QString passwort;
    for (int i = 0; i < 12; ++i)
        passwort.append(QLatin1Char(kZeichen[randombytes_uniform(sizeof(kZeichen) - 1)]));
    return passwort;
}

} // namespace KwPasswortRegeln
