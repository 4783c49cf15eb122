#pragma once

#include "OwnDBTableBasic.h"
#include "OwnDb.h"

#include <QList>
#include <QString>
#include <QStringList>

// A home's database on a PostgreSQL server: the tables in schema "main",
// which carries a comment that marks it as this program's. The program
// writes the mark when it creates a home (the first start on an empty
// database, or a move to the server) and changes nothing in a database that
// is neither empty nor marked.
//
// While it lives, it holds the database's lock of the set-up (an advisory
// lock of the connection), so that workstations starting together on a new
// database do not each create it: the others wait and then find a home.
class TKwServerHeim
{
public:
    // A table of the program with its columns and indexes as it creates
    // them.
    struct TTabelle
    {
        QString sName;
        QList<TOwnDbColumnDef> arSpalten;
        QList<TOwnDbIndexDef> arIndexe;
    };

    // The program's main tables as it creates them.
    static QList<TTabelle> ProgrammTabellen();

    // Takes the lock, waiting up to two minutes for another workstation's
    // set-up; raises when it is held longer.
    explicit TKwServerHeim(TOwnDbConnection& obDb);
    ~TKwServerHeim();
    TKwServerHeim(const TKwServerHeim&) = delete;
    TKwServerHeim& operator=(const TKwServerHeim&) = delete;

    // Before anything is created or upgraded. An empty database gets schema
    // "main" with the mark (this needs the owner's rights); a home is left
    // as it is; a home made before the mark existed (every table in "main"
    // one of the program's with its columns) gets the mark where the role
    // may write it. Anything else raises EOwnException naming what the
    // database holds, and nothing is changed. True for a new home.
    bool Pruefen(const QList<TTabelle>& arTabellen);

    // Whether the role connected may change the home's tables (it owns
    // them, or is a member of the role that does).
    bool IsEigentuemer();
    // When the tables are not as arTabellen defines them and the role may
    // not change them, raises the message that an administrator must start
    // the program once with the owner's role. Nothing is changed.
    void PruefeAnpassungErlaubt(const QList<TTabelle>& arTabellen);

    // Inside a write: waits until no other workstation is in its set-up and
    // keeps the others out until the write ends (a lock of the transaction).
    static void SperreInTransaktion(TOwnDbConnection& obDb);
    // Creates schema "main" where missing and marks it, inside the caller's
    // transaction.
    static void Anlegen(TOwnDbConnection& obDb);
    // The comment on schema "main" that marks a home.
    static QString Marke();
    // The message that an administrator must start the program once with
    // the owner's role, for what sAbweichung says is not as it must be.
    static QString AnpassungText(const QString& sServer, const QString& sAbweichung);
    // Whether the role connected may create schemas (a new attachment
    // schema) in the database.
    static bool DarfSchemasAnlegen(TOwnDbConnection& obDb);
    // The number of the attachment database that new attachments go to, as
    // the settings of the home on obDb have it.
    static int AktuelleAnhangNummer(TOwnDbConnection& obDb);

private:
    // The relations outside the system's schemas, as "schema.name".
    QStringList Relationen();
    bool HatMarke();
    bool IsAltesHeim(const QList<TTabelle>& arTabellen, const QStringList& arRelationen);

    TOwnDbConnection& m_obDb;
    bool m_fGesperrt = false;
};
