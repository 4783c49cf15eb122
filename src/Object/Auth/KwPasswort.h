#pragma once

#include <QString>

class TKwBoPerson;

// How a password is kept: Argon2id (libsodium) with a random salt of its own,
// stored as the self-describing text libsodium writes
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), so that checking reads the
// cost from the stored text and passwords hashed with other costs keep
// working. A stored text that begins with kEinmalMarke is a password someone
// else set (a reset, an initial password): it lets its owner in only to
// choose a new one.
//
// Older databases hold the SHA-256 digest of the password followed by the
// installation's salt (64 hexadecimal digits) or, older still, the password
// as typed; both are still accepted and replaced at that login.
class TKwPasswortHasher
{
public:
    static constexpr QChar kEinmalMarke = QLatin1Char('!');
    // The longest stored text: the marke and libsodium's string.
    static constexpr int kMaxGespeichert = 128;

    // The costs of a login, a third of a second on an ordinary office PC.
    TKwPasswortHasher();
    // Other costs (at least libsodium's minimum): for tests and benchmarks.
    TKwPasswortHasher(quint64 iOps, quint64 iMemBytes);
    static TKwPasswortHasher Schnell() { return {1, 8192}; }

    // The stored form of sPasswort, with a new random salt. fEinmal: the
    // owner must choose a new password at his next login.
    QString Hash(const QString& sPasswort, bool fEinmal = false) const;

    enum class TErgebnis
    {
        Falsch,
        Richtig,
        // right, but kept in an older or cheaper form: store it anew
        RichtigVeraltet
    };
    // Whether sEingabe is the password stored as sGespeichert. Old digests
    // are checked with sAlterSalt. An empty stored value matches only an
    // empty entry. Compares in constant time.
    TErgebnis Pruefen(const QString& sGespeichert, const QString& sEingabe, const QString& sAlterSalt) const;
    static bool IsEinmal(const QString& sGespeichert) { return sGespeichert.startsWith(kEinmalMarke); }
    static bool IsAltesFormat(const QString& sGespeichert);

    quint64 GetOps() const { return m_iOps; }
    quint64 GetMemBytes() const { return m_iMem; }

private:
    quint64 m_iOps;
    quint64 m_iMem;
};

// The rules a new password must keep, with the message that names the one
// broken (empty: all kept).
namespace KwPasswortRegeln {
inline constexpr int kMaxLaenge = 64;
inline constexpr int kStandardMinLaenge = 10;

QString Pruefen(const QString& sNeu, const QString& sWiederholung, const TKwBoPerson* obPerson,
                int iMinLaenge);
// A one-time password: 12 characters from an alphabet without look-alikes
// (no 0/O, 1/l/I), drawn from the system's cryptographic random source.
QString EinmalPasswort();
} // namespace KwPasswortRegeln
