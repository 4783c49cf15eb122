#pragma once

#include <QString>

// A database file that other workstations sharing the folder must never see
// half-made. It is made under a temporary name beside its final one
// ("<final>.neu-<random>") and put in place by a rename only when it is
// complete. While it is being made, the maker holds a lock on the temporary
// file, so that the temporary file of a maker that was killed can be told
// from one that is still being made: only the former is removed.
//
// The lock is an open-file-description lock on the file's first byte, which
// the database engine never locks; it is held by a descriptor of its own,
// so nothing the engine opens or closes on the same file releases it.
class TOwnNeueDatei
{
public:
    // Creates and locks the temporary file (empty) beside sZiel. Raises
    // EOwnException naming the folder when it cannot.
    explicit TOwnNeueDatei(const QString& sZiel);
    // Removes the temporary file when it was not put in place.
    ~TOwnNeueDatei();
    TOwnNeueDatei(const TOwnNeueDatei&) = delete;
    TOwnNeueDatei& operator=(const TOwnNeueDatei&) = delete;

    // Where the file is made.
    QString Pfad() const { return m_sPfad; }
    QString Ziel() const { return m_sZiel; }

    // Puts the file in place under its final name, unless a file of that
    // name is there already: then nothing is replaced and the result is
    // false (the temporary file goes with this object). The folder is synced,
    // so the new name survives a power cut. Raises on any other failure.
    // Exclusive by itself where the file system renames exclusively or
    // knows second names; elsewhere (some network shares) it looks before
    // it renames, which callers that may meet another maker do under a lock
    // of their own.
    bool Einsetzen();
    // Puts the file in place, replacing what has the final name. Only for a
    // caller that has made sure, under a lock all workstations respect, that
    // nobody uses that file.
    void Ersetzen();

    // Removes what makers that were killed left beside sZiel (a wildcard
    // file name may stand for several targets): their temporary files and
    // the engine's journals of them. A temporary file whose maker still
    // holds it is left alone. Returns how many files were removed.
    static int RaeumeAuf(const QString& sZiel);

    // The pattern of the temporary files of sZiel.
    static QString Muster(const QString& sZiel);

private:
    void Freigeben();

    QString m_sZiel;
    QString m_sPfad;
    int m_iFd = -1;
    bool m_fEingesetzt = false;
};
