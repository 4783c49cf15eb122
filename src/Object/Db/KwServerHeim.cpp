/*
 * Decides whether a server database may serve as a home and guards its set-up with an advisory
 * lock. The constructor takes a session-wide lock on the connection, which the destructor
 * releases; SperreInTransaktion takes the same lock for one transaction only. Pruefen classifies
 * the database: already marked, empty (then schema and mark are created), an unmarked home of the
 * program's own tables (marked where the role owns it), or foreign (raises).
 * PruefeAnpassungErlaubt raises when the schema differs from the program's tables and the role
 * could not adapt it.
 */
#include "KwServerHeim.h"

#include "KwBoEinstellungen.h"
#include "KwDBTables.h"
#include "KwDbUebertragungSeiten.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace {
// The database's lock of the set-up: one pair of numbers for every home.
const char* const kSperre = "1836020342, 1";

QString SperreText(const QString& sServer)
{
    return QStringLiteral(
               "Ein anderer Arbeitsplatz richtet die Datenbank auf dem Server \"%1\" seit über zwei "
               "Minuten ein oder passt sie an. Bitte starten Sie morvendo später noch einmal.")
        .arg(sServer);
}

// Lower-cases the column names so that they compare with the definitions regardless of case.
QStringList Namen(const QList<TOwnDbColumnInfo>& arSpalten)
{
    QStringList namen;
    for (const TOwnDbColumnInfo& spalte : arSpalten)
        namen.append(spalte.sName.toLower());
    return namen;
}
} // namespace

QString TKwServerHeim::Marke()
{
    return QStringLiteral("morvendo-Heim: von morvendo angelegt, bitte nicht ändern");
}

QList<TKwServerHeim::TTabelle> TKwServerHeim::ProgrammTabellen()
{
    // Only the definitions are read: the adapters never touch this connection.
    TOwnDbConnection ohne;
    QList<TTabelle> tabellen;
    for (const auto& tabelle : TKwDbUebertragungSeiten::HauptTabellen(ohne))
        tabellen.append({tabelle->GetTableName(), tabelle->AllColumns(), tabelle->AllIndexes()});
    return tabellen;
}

TKwServerHeim::TKwServerHeim(TOwnDbConnection& obDb) : m_obDb(obDb)
{
    try {
        // Taken inside a transaction only for its longer wait: the lock
        // belongs to the connection and outlasts it. The transaction is
        // rolled back, so nothing is announced to other workstations.
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Edit);
        m_obDb.Exec(QStringLiteral("SET LOCAL lock_timeout = '120s';"));
        // With lock_timeout at 120 seconds, a second workstation waits up to two minutes before
        // the lock error turns into SperreText. The setting is undone with the rollback, while the
        // lock stays with the session.
        m_obDb.Exec(QStringLiteral("SELECT pg_advisory_lock(%1);").arg(QLatin1String(kSperre)));
        m_fGesperrt = true;
    } catch (const EOwnDbError& e) {
        if (e.IsLocked())
            throw EOwnException(SperreText(m_obDb.GetPath()));
        throw;
    }
}

TKwServerHeim::~TKwServerHeim()
{
    // Unlocks only what the constructor took, and only while the connection is still open.
    if (!m_fGesperrt || !m_obDb.IsOpen())
        return;
    try {
        m_obDb.Exec(QStringLiteral("SELECT pg_advisory_unlock(%1);").arg(QLatin1String(kSperre)));
    } catch (...) {
        // The server lets go of it with the connection in any case.
    }
}

void TKwServerHeim::SperreInTransaktion(TOwnDbConnection& obDb)
{
    // File databases have no such lock and pass straight through. On the server the caller must
    // already be inside a transaction: SET LOCAL and the transaction-scoped lock both end with it,
    // so no unlock is needed.
    if (!obDb.IsServer())
        return;
    try {
        obDb.Exec(QStringLiteral("SET LOCAL lock_timeout = '120s';"));
        obDb.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1);").arg(QLatin1String(kSperre)));
    } catch (const EOwnDbError& e) {
        if (e.IsLocked())
            throw EOwnException(SperreText(obDb.GetPath()));
        throw;
    }
}

void TKwServerHeim::Anlegen(TOwnDbConnection& obDb)
{
    // Creates the schema together with its mark, so HatMarke sees the home as soon as this is
    // committed.
    obDb.Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS main;"));
    obDb.Exec(QStringLiteral("COMMENT ON SCHEMA main IS '%1';").arg(Marke()));
}

QStringList TKwServerHeim::Relationen()
{
    // Lists tables, partitioned tables, views, materialized views, foreign tables and sequences
    // outside the system schemas, as "schema.name" and sorted. Pruefen therefore shows the first
    // five alphabetically.
    TOwnDbStatement stmt(
        m_obDb, QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON "
                               "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND "
                               "n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%' "
                               "ORDER BY 1;"));
    QStringList namen;
    while (stmt.Step())
        namen.append(stmt.Text(0));
    return namen;
}

bool TKwServerHeim::HatMarke()
{
    TOwnDbStatement stmt(m_obDb, QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM "
                                                "pg_namespace WHERE nspname = 'main';"));
    // False when schema "main" is missing or its comment is anything other than Marke().
    return stmt.Step() && stmt.Text(0) == Marke();
}

bool TKwServerHeim::IsEigentuemer()
{
    // Changing a table needs its owner's rights, creating one those of the
    // schema's owner.
    TOwnDbStatement stmt(
        m_obDb, QStringLiteral(
                    "SELECT pg_has_role(n.nspowner, 'USAGE') AND coalesce(bool_and(pg_has_role(c.relowner, "
                    "'USAGE')), true) FROM pg_namespace n LEFT JOIN pg_class c ON c.relnamespace = n.oid AND "
                    "c.relkind = 'r' WHERE n.nspname = 'main' GROUP BY n.nspowner;"));
    // No row, and so false, when schema "main" does not exist; a schema without tables counts as
    // owned through the coalesce to true.
    return stmt.Step() && stmt.Int(0) != 0;
}

bool TKwServerHeim::IsAltesHeim(const QList<TTabelle>& arTabellen, const QStringList& arRelationen)
{
    // What the program itself makes: its tables in "main", the attachment
    // table in "anhang<n>", and the identity counters of both.
    QSet<QString> eigene;
    for (const TTabelle& tabelle : arTabellen) {
        eigene.insert(QStringLiteral("main.") + tabelle.sName.toLower());
        eigene.insert(QStringLiteral("main.") + tabelle.sName.toLower() + QStringLiteral("_id_seq"));
    }
    static const QRegularExpression anhang(QStringLiteral("^anhang\\d+\\.anhang(_id_seq)?$"));
    // Every relation must be one the program makes; a single foreign one, e.g. "public.kunden",
    // makes it not a home.
    for (const QString& relation : arRelationen) {
        if (!eigene.contains(relation) && !anhang.match(relation).hasMatch())
            return false;
    }
    // A database holding only attachment schemas is not taken for a home.
    if (!arRelationen.contains(QStringLiteral("main.person")))
        return false;
    // Program tables that are missing are allowed, and so are extra columns; only a missing
    // expected column in a present table rejects the database.
    for (const TTabelle& tabelle : arTabellen) {
        if (!arRelationen.contains(QStringLiteral("main.") + tabelle.sName.toLower()))
            continue;
        const QStringList ist = Namen(m_obDb.GetColumns(tabelle.sName));
        for (const TOwnDbColumnDef& spalte : tabelle.arSpalten) {
            if (!ist.contains(spalte.sName.toLower()))
                return false;
        }
    }
    return true;
}

bool TKwServerHeim::Pruefen(const QList<TTabelle>& arTabellen)
{
    // A marked home needs no set-up: false means nothing was created.
    if (HatMarke())
        return false;
    const QStringList relationen = Relationen();
    // Only a database with no relation at all is taken over as a new home; true tells the caller
    // it has just been created.
    if (relationen.isEmpty()) {
        try {
            TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Post);
            Anlegen(m_obDb);
            tx.Commit();
        } catch (const EOwnDbError& e) {
            // Only the read-only failure, judged by the low byte of the code, becomes the message
            // about the owning role; any other failure is raised unchanged.
            if ((e.GetCode() & 0xFF) != SQLITE_READONLY)
                throw;
            throw EOwnException(
                QStringLiteral(
                    "Die Datenbank auf dem Server \"%1\" ist leer. Ein neues Heim darin anlegen darf "
                    "nur die Rolle, der die Datenbank gehört: bitte starten Sie morvendo einmal mit "
                    "dieser Rolle (Benutzer und Passwort in [Datenbank] der Konfigurationsdatei). "
                    "Es wurde nichts verändert.")
                    .arg(m_obDb.GetPath()));
        }
        return true;
    }
    if (IsAltesHeim(arTabellen, relationen)) {
        // A home of an earlier version: marked now where the role may.
        if (IsEigentuemer()) {
            TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Edit);
            m_obDb.Exec(QStringLiteral("COMMENT ON SCHEMA main IS '%1';").arg(Marke()));
            tx.Commit();
        }
        return false;
    }
    QStringList beispiele = relationen.mid(0, 5);
    // With seven relations the message lists five and then "…".
    if (relationen.size() > beispiele.size())
        beispiele.append(QStringLiteral("…"));
    throw EOwnException(
        QStringLiteral(
            "Die Datenbank auf dem Server \"%1\" ist weder leer noch eine Datenbank von morvendo: sie "
            "enthält %2. morvendo verändert sie nicht. Bitte geben Sie unter [Datenbank] der "
            "Konfigurationsdatei die Datenbank des Heims oder eine leere Datenbank an.")
            .arg(m_obDb.GetPath(), beispiele.join(QStringLiteral(", "))));
}

void TKwServerHeim::PruefeAnpassungErlaubt(const QList<TTabelle>& arTabellen)
{
    // The owner can adapt the schema at start, so no check is needed.
    if (IsEigentuemer())
        return;
    QString abweichung;
    for (const TTabelle& tabelle : arTabellen) {
        // Stops at the first deviation found; only that one is reported.
        if (!abweichung.isEmpty())
            break;
        if (!m_obDb.TableExists(tabelle.sName)) {
            abweichung = QStringLiteral("die Tabelle \"%1\" fehlt").arg(tabelle.sName);
            break;
        }
        const QList<TOwnDbColumnInfo> ist = m_obDb.GetColumns(tabelle.sName);
        QStringList soll;
        for (const TOwnDbColumnDef& spalte : tabelle.arSpalten) {
            soll.append(spalte.sName.toLower());
            bool gefunden = false;
            for (const TOwnDbColumnInfo& info : ist) {
                if (info.sName.compare(spalte.sName, Qt::CaseInsensitive) != 0)
                    continue;
                gefunden = true;
                // The width is read from the type text: "VARCHAR(40)" gives mid(8) "40)", chopped
                // to "40". A column narrower than iWidth counts as too narrow; a wider one passes.
                if (spalte.eType == TOwnDbType::String && info.sType.startsWith(QStringLiteral("VARCHAR(")) &&
                    info.sType.mid(8).chopped(1).toInt() < spalte.iWidth)
                    abweichung =
                        QStringLiteral("die Spalte \"%1.%2\" ist zu schmal").arg(tabelle.sName, spalte.sName);
            }
            if (!gefunden && abweichung.isEmpty())
                abweichung = QStringLiteral("die Spalte \"%1.%2\" fehlt").arg(tabelle.sName, spalte.sName);
        }
        // Columns in the database that no definition names also block the start, since only the
        // owner could drop them.
        for (const QString& name : Namen(ist)) {
            if (!soll.contains(name) && abweichung.isEmpty())
                abweichung =
                    QStringLiteral("die Spalte \"%1.%2\" ist nicht mehr vorgesehen").arg(tabelle.sName, name);
        }
        // The start creates a missing index as it adds a missing column.
        for (const TOwnDbIndexDef& index : tabelle.arIndexe) {
            // Index names carry their table as prefix, e.g. table "Person" with index "Name" is
            // checked as "Person_Name".
            const QString indexName = tabelle.sName + QLatin1Char('_') + index.sName;
            if (abweichung.isEmpty() && !m_obDb.IndexExists(indexName))
                abweichung = QStringLiteral("der Index \"%1\" fehlt").arg(indexName);
        }
    }
    // A leftover JournalAnhang table also needs the owner to adapt the schema.
    if (abweichung.isEmpty() && m_obDb.TableExists(QStringLiteral("JournalAnhang")))
        abweichung = QStringLiteral("die Tabelle \"JournalAnhang\" ist nicht mehr vorgesehen");
    if (abweichung.isEmpty())
        return;
    throw EOwnException(AnpassungText(m_obDb.GetPath(), abweichung));
}

QString TKwServerHeim::AnpassungText(const QString& sServer, const QString& sAbweichung)
{
    return QStringLiteral(
               "Die Datenbank auf dem Server \"%1\" muss an diese Version von morvendo angepasst werden "
               "(%2). Das darf nur die Rolle, der die Datenbank gehört: bitte lassen Sie einen "
               "Administrator morvendo einmal mit dieser Rolle starten (Benutzer und Passwort in "
               "[Datenbank] der Konfigurationsdatei). Danach arbeiten alle Arbeitsplätze wieder mit "
               "ihrer eigenen Rolle. Es wurde nichts verändert.")
        .arg(sServer, sAbweichung);
}

bool TKwServerHeim::DarfSchemasAnlegen(TOwnDbConnection& obDb)
{
    // File databases are always allowed.
    if (!obDb.IsServer())
        return true;
    TOwnDbStatement recht(obDb,
                          QStringLiteral("SELECT has_database_privilege(current_database(), 'CREATE')"));
    return recht.Step() && recht.Int(0) != 0;
}

int TKwServerHeim::AktuelleAnhangNummer(TOwnDbConnection& obDb)
{
    TKwBoEinstellungen einstellungen;
    TKwDBTableEinstellungen(obDb).Load(einstellungen);
    // The stored number is used whenever the settings hold a valid one.
    if (!einstellungen.IsAnhangDbNummerUngueltig())
        return einstellungen.GetAnhangDbNummer();
    // As the program goes on when it loads such a number: with the newest
    // database in use.
    TOwnDbStatement stmt(obDb, QStringLiteral("SELECT max(\"FK_DbNummer\") FROM \"main\".\"AnhangMeta\";"));
    // Falls back to the highest number that attachment metadata refers to, and to the stored
    // number, even though invalid, when that table yields nothing above 0.
    return stmt.Step() && stmt.Int(0) > 0 ? static_cast<int>(stmt.Int(0)) : einstellungen.GetAnhangDbNummer();
}
