/*
 * Keeps the change counter and the trace of deleted rows. Initialize makes both tables once,
 * Stempeln takes the next number inside a write and stamps it onto the stored rows or into the
 * trace, and Lesen and Entfernt read what was committed. Stempeln expects an open transaction
 * whose commit releases the counter row.
 */
#include "KwAenderungsstand.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {
const QString kStand = QStringLiteral("\"main\".\"Aenderungsstand\"");
const QString kEntfernt = QStringLiteral("\"main\".\"Entfernt\"");
} // namespace

void TKwAenderungsstand::Initialize(TOwnDbConnection& obDb, const QList<TOwnDBTableBasic*>& arTabellen)
{
    TKwDBTableEntfernt entfernt(obDb);
    TKwDBTableAenderungsstand stand(obDb);
    // Both tables present: nothing is opened or written, so a normal start costs no transaction.
    if (obDb.TableExists(stand.GetTableName()) && obDb.TableExists(entfernt.GetTableName()))
        return;
    // Tables made here appear only at the commit; an exception leaves neither table behind.
    TOwnDbTransaction tx(obDb, TOwnDbWriteKind::Edit);
    if (!obDb.TableExists(entfernt.GetTableName()))
        entfernt.CreateDbTable();
    if (!obDb.TableExists(stand.GetTableName())) {
        // Example: tables whose highest "Aenderung" are 12 and 40 give a counter of 40, so the
        // next Stempeln hands out 41.
        qint64 hoechste = 0;
        for (const TOwnDBTableBasic* tabelle : arTabellen) {
            // Null adapters and tables without the column do not count.
            if (!tabelle || !tabelle->HasAenderung())
                continue;
            TOwnDbStatement stmt(obDb, QStringLiteral("SELECT coalesce(max(\"Aenderung\"), 0) FROM %1;")
                                           .arg(tabelle->QualifiedName()));
            if (stmt.Step())
                hoechste = std::max(hoechste, stmt.Int(0));
        }
        stand.CreateDbTable();
        TOwnDbStatement neu(
            obDb, QStringLiteral("INSERT INTO %1 (\"Kennung\", \"Wert\") VALUES (?1, ?2);").arg(kStand));
        // A fresh mark for each new counter row.
        neu.Bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces));
        neu.Bind(2, hoechste);
        neu.Execute();
    }
    tx.Commit();
}

qint64 TKwAenderungsstand::Stempeln(TOwnDbConnection& obDb, const QList<TOwnDbAenderung>& arAenderungen)
{
    // The update takes the counter's lock until the commit.
    obDb.Exec(QStringLiteral("UPDATE %1 SET \"Wert\" = \"Wert\" + 1;").arg(kStand));
    qint64 nummer = 0;
    {
        TOwnDbStatement stmt(obDb, QStringLiteral("SELECT \"Wert\" FROM %1;").arg(kStand));
        if (stmt.Step())
            nummer = stmt.Int(0);
    }
    // The increment makes even a counter at 0 read as 1, so zero or less means the row is missing.
    if (nummer <= 0)
        throw EOwnDbError(
            QStringLiteral("Der Änderungszähler der Datenbank \"%1\" fehlt.").arg(obDb.GetPath()), 0);
    // One statement per table and key column, the names from the adapters.
    QHash<QString, std::shared_ptr<TOwnDbStatement>> stempel;
    // Prepared only when the list holds a deletion, then reused for each one.
    std::unique_ptr<TOwnDbStatement> spur;
    for (const TOwnDbAenderung& aenderung : arAenderungen) {
        if (aenderung.fEntfernt) {
            if (!spur)
                spur = std::make_unique<TOwnDbStatement>(
                    obDb, QStringLiteral("INSERT INTO %1 (\"Tabelle\", \"Schluessel\", \"Aenderung\") VALUES "
                                         "(?1, ?2, ?3);")
                              .arg(kEntfernt));
            // Reset clears the previous execution before the new bindings.
            spur->Reset();
            spur->Bind(1, aenderung.sTabelle);
            // The key is stored as text, whatever its type.
            spur->Bind(2, aenderung.wert.toString());
            spur->Bind(3, nummer);
            spur->Execute();
            continue;
        }
        // Example key: table "Person" and column "ID" give "Person\nID", so each table and column
        // pair gets its own prepared statement.
        const QString schluessel = aenderung.sTabelle + QLatin1Char('\n') + aenderung.sSchluessel;
        std::shared_ptr<TOwnDbStatement>& stmt = stempel[schluessel];
        if (!stmt)
            stmt = std::make_shared<TOwnDbStatement>(
                obDb, QStringLiteral("UPDATE %1 SET \"Aenderung\" = ?1 WHERE \"%2\" = ?2;")
                          .arg(aenderung.sTabelle, aenderung.sSchluessel));
        stmt->Reset();
        stmt->Bind(1, nummer);
        stmt->Bind(2, aenderung.wert);
        stmt->Execute();
    }
    return nummer;
}

TKwAenderungsstand::TStand TKwAenderungsstand::Lesen(TOwnDbConnection& obDb)
{
    TStand stand;
    TOwnDbStatement stmt(obDb, QStringLiteral("SELECT \"Kennung\", \"Wert\" FROM %1;").arg(kStand));
    // No row leaves iWert at -1 and the mark empty.
    if (stmt.Step()) {
        stand.sKennung = stmt.Text(0);
        stand.iWert = stmt.Int(1);
    }
    return stand;
}

QList<QPair<QString, QString>> TKwAenderungsstand::Entfernt(TOwnDbConnection& obDb, qint64 iSeit)
{
    QList<QPair<QString, QString>> entfernt;
    TOwnDbStatement stmt(
        obDb, QStringLiteral("SELECT \"Tabelle\", \"Schluessel\" FROM %1 WHERE \"Aenderung\" > ?1;")
                  .arg(kEntfernt));
    // Strictly greater: with iSeit 40, only deletions stamped 41 or later come back.
    stmt.Bind(1, iSeit);
    while (stmt.Step())
        entfernt.append({stmt.Text(0), stmt.Text(1)});
    return entfernt;
}
