#pragma once

#include "OwnDbServer.h"

#include <QString>

#include <functional>

// Moves a home between the encrypted files of a database folder and a
// PostgreSQL database, in either direction: every table of the main database
// and every attachment database with all columns, ids included.
//
// The source is read in one read transaction (files: a shared lock, which
// keeps other workstations from committing meanwhile; server: a repeatable-
// read snapshot). The target must be empty; it is created with the program's
// own table definitions, so it gets its engine's types and indexes. Rows are
// streamed, attachments one at a time. Afterwards row counts, a digest of
// every table's values and the SHA-256 of every attachment's content are
// compared between source and target (and with the digest stored with the
// attachment). Any failure, a mismatch or a stop from the progress callback
// leaves the target as it was: the server's single transaction rolls back,
// the files this run created are removed.
//
// Nothing is asked from inside: a lock held elsewhere is an error. The copy
// may run on a worker thread; it touches no singleton of the program.
class TKwDbUebertragung
{
public:
    // Work done and total (rows, copying and checking), and what is being
    // done in German. Returning false stops the copy.
    using TFortschritt = std::function<bool(qint64 iErledigt, qint64 iGesamt, const QString& sWas)>;

    explicit TKwDbUebertragung(TFortschritt fnFortschritt = {});

    // The files of sOrdner (keyed with sPasswort) into the empty server
    // database. Raises EOwnException with a German message when it cannot;
    // the server database is unchanged then. Afterwards the files carry a
    // note of the move (TKwUebertragungsVermerk); files that carry one are
    // refused.
    void DateienAufServer(const QString& sOrdner, const QString& sPasswort,
                          const TOwnDbServerConfig& obServer);
    // The home on the server into new files in sOrdner (created when
    // missing), keyed with sPasswort. On failure no file of this run remains.
    void ServerInDateien(const TOwnDbServerConfig& obServer, const QString& sOrdner,
                         const QString& sPasswort);

    // After a successful copy: what was copied and checked, in German.
    QString Ergebnis() const;

    static QString AbbruchText();
    // The caption of the System Admin's command that takes a move's note off
    // the files.
    static QString VermerkEntfernenText() { return QStringLiteral("Übertragungsvermerk entfernen"); }
    // From where to where, for messages and the log: "aus "ordner" auf den
    // Server "…"" or "vom Server "…" in den Ordner "ordner"".
    static QString Richtung(bool fAufServer, const QString& sOrdner, const TOwnDbServerConfig& obServer);
    // The log line of a copy: checked, or why not (sFehler).
    static void Protokolliere(const QString& sRichtung, const QString& sFehler = QString());

    struct TZaehler
    {
        int iTabellen = 0;
        qint64 iZeilen = 0;
        int iAnhangDatenbanken = 0;
        qint64 iAnhaenge = 0;
    };
    TZaehler Zaehler() const { return m_obZaehler; }

    class TQuelle;
    class TZiel;

private:
    void Kopieren(TQuelle& obQuelle, TZiel& obZiel);
    void Melden(qint64 iSchritte, const QString& sWas);

    TFortschritt m_fnFortschritt;
    // Why the files could not be given the note of the move; empty when they were.
    QString m_sVermerkFehler;
    bool m_fVermerkt = false;
    qint64 m_iErledigt = 0;
    qint64 m_iGesamt = 0;
    TZaehler m_obZaehler;
};
