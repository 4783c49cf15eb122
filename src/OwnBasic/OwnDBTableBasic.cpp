/*
 * Turns one schema-qualified table into SQL on a TOwnDbConnection and writes business objects into
 * it. The table's columns are the declared ones, plus ID and four bookkeeping columns when
 * HasCommonColumns, plus a change-number column when HasAenderung. Initialize creates a missing
 * table, opens it and then runs restructure steps that first look at the current schema, so each
 * does nothing once done and can run at every start. Each step catches database and lock failures
 * and reports them instead of passing them on. SaveRow inserts or updates one object in a
 * transaction, hands the connection actions that restore the object's earlier fields, and raises
 * EOwnKonflikt when the ModifyDatum check finds the row changed. TOwnDbRowMap finds result-column
 * positions once and reads rows into objects.
 */
#include "OwnDBTableBasic.h"

#include "OwnClock.h"
#include "OwnText.h"
#include "OwnUserPrompt.h"

#include <QRegularExpression>

#include <algorithm>

TOwnDBTableBasic::TOwnDBTableBasic(TOwnDbConnection& obConnection, const QString& sTableName,
                                   const QString& sIndexName, const QString& sSchema)
    : m_obConnection(obConnection), m_sTableName(sTableName), m_sIndexName(sIndexName), m_sSchema(sSchema)
{
}

QString TOwnDBTableBasic::QualifiedName() const
{
    // Schema "main" and table "Kunde" give "main"."Kunde".
    return QStringLiteral("\"%1\".\"%2\"").arg(m_sSchema, m_sTableName);
}

QString TOwnDBTableBasic::SqlType(const TOwnDbColumnDef& obColumn)
{
    // Boolean has no type of its own and is stored as INTEGER, and DateTime is stored as REAL
    // (days as a double); the return after the switch covers a value outside the enumeration.
    switch (obColumn.eType) {
    case TOwnDbType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case TOwnDbType::String:
        return QStringLiteral("VARCHAR(%1)").arg(obColumn.iWidth);
    case TOwnDbType::Memo:
        return QStringLiteral("TEXT");
    case TOwnDbType::Integer:
    case TOwnDbType::Boolean:
        return QStringLiteral("INTEGER");
    case TOwnDbType::SmallInt:
        return QStringLiteral("SMALLINT");
    case TOwnDbType::Float:
    case TOwnDbType::DateTime:
        return QStringLiteral("REAL");
    case TOwnDbType::Blob:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

// The order here is the order CREATE TABLE gives the columns: ID first, then the declared columns,
// then the four bookkeeping columns, then the change number.
QList<TOwnDbColumnDef> TOwnDBTableBasic::AllColumns() const
{
    QList<TOwnDbColumnDef> all;
    if (HasCommonColumns())
        all.append({QStringLiteral("ID"), TOwnDbType::AutoInc});
    all.append(Columns());
    if (HasCommonColumns()) {
        all.append({QStringLiteral("DbStatus"), TOwnDbType::Integer});
        all.append({QStringLiteral("CreateDatum"), TOwnDbType::DateTime});
        all.append({QStringLiteral("ModifyDatum"), TOwnDbType::DateTime});
        all.append({QStringLiteral("ModifyUser"), TOwnDbType::Integer});
    }
    // The change-number column is added whether or not the common columns are.
    if (HasAenderung())
        all.append({AenderungSpalte(), TOwnDbType::Integer});
    return all;
}

QList<TOwnDbIndexDef> TOwnDBTableBasic::AllIndexes() const
{
    QList<TOwnDbIndexDef> all = Indexes();
    // Every table with a change number gets "idxAenderung", so CreateIndexes, IndexStep and
    // RebuildWithWidth all create it with the declared indexes.
    if (HasAenderung())
        all.append({QStringLiteral("idxAenderung"), AenderungSpalte()});
    return all;
}

void TOwnDBTableBasic::CreateDbTable()
{
    QStringList defs;
    for (const TOwnDbColumnDef& col : AllColumns())
        defs.append(QStringLiteral("\"%1\" %2").arg(col.sName, SqlType(col)));
    m_obConnection.Exec(
        QStringLiteral("CREATE TABLE %1 (%2);").arg(QualifiedName(), defs.join(QStringLiteral(", "))));
    CreateIndexes();
}

void TOwnDBTableBasic::CreateIndexes()
{
    for (const TOwnDbIndexDef& idx : AllIndexes()) {
        // Each index is named table, underscore, index (table Kunde, index idxName gives
        // "Kunde_idxName"); IndexStep looks indexes up under this same composed name, so both must
        // stay alike.
        m_obConnection.Exec(QStringLiteral("CREATE INDEX \"%1\".\"%2_%3\" ON \"%2\" (%4);")
                                .arg(m_sSchema, m_sTableName, idx.sName, idx.sColumns));
    }
}

void TOwnDBTableBasic::Initialize()
{
    // A freshly created table already has every current column and index, so the steps below find
    // them present and return early.
    if (!m_obConnection.TableExists(m_sTableName, m_sSchema))
        CreateDbTable();
    Open();
    // The change number first: a step that builds the table anew takes
    // every declared index along, its index too.
    if (HasAenderung())
        AddColumnsStep({{AenderungSpalte(), TOwnDbType::Integer}}, QStringLiteral(" set \"Aenderung\"=0"));
    ExecuteUpdate();
    // Missing indexes are looked for only on tables with a change number, after the update steps
    // have shaped the table.
    if (HasAenderung())
        IndexStep();
}

bool TOwnDBTableBasic::HasColumn(const QString& sColumn)
{
    // The column list is fetched anew on each call, so a column added earlier in the same run is
    // seen; names compare without case, so "aenderung" matches "Aenderung".
    for (const TOwnDbColumnInfo& info : m_obConnection.GetColumns(m_sTableName, m_sSchema)) {
        if (info.sName.compare(sColumn, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int TOwnDBTableBasic::ColumnWidth(const QString& sColumn)
{
    // The width is the first parenthesised number in the declared type: "VARCHAR(40)" gives 40,
    // while "TEXT" or a missing column gives -1.
    static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
    for (const TOwnDbColumnInfo& info : m_obConnection.GetColumns(m_sTableName, m_sSchema)) {
        if (info.sName.compare(sColumn, Qt::CaseInsensitive) == 0) {
            const QRegularExpressionMatch m = width.match(info.sType);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        }
    }
    return -1;
}

QString TOwnDBTableBasic::LockedLog()
{
    return QStringLiteral("Die Tabelle ist von einem anderen Programm gesperrt; die Anpassung wird beim "
                          "nächsten Start nachgeholt.");
}

void TOwnDBTableBasic::ReportRestructureFailure(const QString& sLog) const
{
    TOwnUserPrompt::Error(QStringLiteral("Fehler bei der Datenbankanpassung (Klasse ") + ClassName() +
                          QStringLiteral(": ") + sLog);
}

void TOwnDBTableBasic::AddColumnsStep(const QList<TOwnDbColumnDef>& arColumns, const QString& sSetClause)
{
    // A group of columns counts as added once its first column exists; inside, each column is
    // checked again, so a partly present group is completed without a duplicate ADD. sSetClause is
    // appended straight after the table name, so it must begin with a space, and it runs only in
    // the run that adds the columns (the change-number step sets 0 on the existing rows once).
    if (arColumns.isEmpty() || HasColumn(arColumns.first().sName))
        return;
    try {
        TOwnDbTransaction tx(m_obConnection, TOwnDbWriteKind::Edit);
        for (const TOwnDbColumnDef& col : arColumns) {
            if (!HasColumn(col.sName))
                m_obConnection.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN \"%2\" %3;")
                                        .arg(QualifiedName(), col.sName, SqlType(col)));
        }
        if (!sSetClause.isEmpty())
            m_obConnection.Exec(QStringLiteral("update %1%2;").arg(QualifiedName(), sSetClause));
        tx.Commit();
        // Set only after the commit; a failed step leaves the flag as it was.
        m_fIsDbRestructed = true;
    } catch (const EOwnDbError& e) {
        // Caught failures do not leave Initialize, so the later steps still run and this one is
        // tried again at the next start.
        ReportRestructureFailure(e.Message());
    } catch (const EOwnAbort&) {
        // The user gave up waiting for a lock: a failed step like any other.
        ReportRestructureFailure(LockedLog());
    }
}

void TOwnDBTableBasic::IndexStep()
{
    QList<TOwnDbIndexDef> fehlend;
    for (const TOwnDbIndexDef& idx : AllIndexes())
        if (!m_obConnection.IndexExists(m_sTableName + QLatin1Char('_') + idx.sName, m_sSchema))
            fehlend.append(idx);
    if (fehlend.isEmpty())
        return;
    try {
        TOwnDbTransaction tx(m_obConnection, TOwnDbWriteKind::Edit);
        // IF NOT EXISTS keeps an index that appeared since the check from failing the whole
        // transaction.
        for (const TOwnDbIndexDef& idx : fehlend)
            m_obConnection.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\".\"%2_%3\" ON \"%2\" (%4);")
                                    .arg(m_sSchema, m_sTableName, idx.sName, idx.sColumns));
        tx.Commit();
        // An index changes no row: nothing to compact.
    } catch (const EOwnDbError& e) {
        ReportRestructureFailure(e.Message());
    } catch (const EOwnAbort&) {
        // The user gave up waiting for a lock: a failed step like any other.
        ReportRestructureFailure(LockedLog());
    }
}

void TOwnDBTableBasic::DropColumnStep(const QString& sColumn)
{
    if (!HasColumn(sColumn))
        return;
    try {
        // A single statement, run without a transaction of its own.
        m_obConnection.Exec(
            QStringLiteral("ALTER TABLE %1 DROP COLUMN \"%2\";").arg(QualifiedName(), sColumn));
        m_fIsDbRestructed = true;
    } catch (const EOwnDbError& e) {
        ReportRestructureFailure(e.Message());
    } catch (const EOwnAbort&) {
        // The user gave up waiting for a lock: a failed step like any other.
        ReportRestructureFailure(LockedLog());
    }
}

void TOwnDBTableBasic::WidenStep(const QString& sColumn, int iWidth)
{
    const int current = ColumnWidth(sColumn);
    // A missing column or a type without a width (-1) is left alone, and a column is never
    // narrowed: VARCHAR(40) asked for 60 is rebuilt, asked for 30 is not.
    if (current < 0 || current >= iWidth)
        return;
    try {
        RebuildWithWidth(sColumn, iWidth);
        m_fIsDbRestructed = true;
    } catch (const EOwnDbError& e) {
        ReportRestructureFailure(e.Message());
    } catch (const EOwnAbort&) {
        // The user gave up waiting for a lock: a failed step like any other.
        ReportRestructureFailure(LockedLog());
    }
}

void TOwnDBTableBasic::RebuildWithWidth(const QString& sColumn, int iWidth)
{
    if (m_obConnection.IsServer()) {
        // The server widens a column in place, rows and identity counter kept.
        m_obConnection.Exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN \"%2\" TYPE VARCHAR(%3);")
                                .arg(QualifiedName(), sColumn)
                                .arg(iWidth));
        return;
    }
    // The file engine does not change a declared width in place: build the table
    // anew with every current column, copy all rows, swap the names, keep the
    // id counter. One transaction, so a failure leaves the old table.
    const QList<TOwnDbColumnInfo> columns = m_obConnection.GetColumns(m_sTableName, m_sSchema);
    // Each column keeps its reported type text except the widened one; ID always gets the full
    // autoincrement primary-key declaration, so the new table numbers rows like the old one.
    QStringList defs;
    QStringList names;
    for (const TOwnDbColumnInfo& info : columns) {
        QString type = info.sType;
        if (info.sName.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
            type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        else if (info.sName.compare(sColumn, Qt::CaseInsensitive) == 0)
            type = QStringLiteral("VARCHAR(%1)").arg(iWidth);
        defs.append(QStringLiteral("\"%1\" %2").arg(info.sName, type));
        names.append(QStringLiteral("\"%1\"").arg(info.sName));
    }
    const QString temp = m_sTableName + QStringLiteral("__neu");
    TOwnDbTransaction tx(m_obConnection, TOwnDbWriteKind::Edit);
    // The counter is read before the old table is dropped, because dropping a table removes its
    // sqlite_sequence row; -1 means there is no counter to carry over.
    qint64 sequence = -1;
    if (m_obConnection.TableExists(QStringLiteral("sqlite_sequence"), m_sSchema)) {
        TOwnDbStatement seq(
            m_obConnection,
            QStringLiteral("SELECT seq FROM \"%1\".sqlite_sequence WHERE name=?1;").arg(m_sSchema));
        seq.Bind(1, m_sTableName);
        if (seq.Step())
            sequence = seq.Int(0);
    }
    m_obConnection.Exec(QStringLiteral("CREATE TABLE \"%1\".\"%2\" (%3);")
                            .arg(m_sSchema, temp, defs.join(QStringLiteral(", "))));
    // Rows are copied by explicit column names, so each value lands in its own column and every
    // row keeps its ID.
    m_obConnection.Exec(QStringLiteral("INSERT INTO \"%1\".\"%2\" (%3) SELECT %3 FROM %4;")
                            .arg(m_sSchema, temp, names.join(QStringLiteral(", ")), QualifiedName()));
    m_obConnection.Exec(QStringLiteral("DROP TABLE %1;").arg(QualifiedName()));
    m_obConnection.Exec(
        QStringLiteral("ALTER TABLE \"%1\".\"%2\" RENAME TO \"%3\";").arg(m_sSchema, temp, m_sTableName));
    // The rename carries the counter entry along, but after the copy it may only hold the highest
    // copied ID; max puts back an old counter that was higher. With an old counter of 120 and 100
    // as the highest remaining ID, the next row gets 121 instead of reusing 101.
    if (sequence >= 0) {
        TOwnDbStatement upd(
            m_obConnection,
            QStringLiteral("UPDATE \"%1\".sqlite_sequence SET seq=max(seq, ?1) WHERE name=?2;")
                .arg(m_sSchema));
        upd.Bind(1, sequence);
        upd.Bind(2, m_sTableName);
        upd.Execute();
    }
    // Dropping the old table dropped its indexes, so they are created again on the renamed table
    // under their usual names.
    for (const TOwnDbIndexDef& idx : AllIndexes()) {
        m_obConnection.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\".\"%2_%3\" ON \"%2\" (%4);")
                                .arg(m_sSchema, m_sTableName, idx.sName, idx.sColumns));
    }
    tx.Commit();
}

void TOwnDBTableBasic::CheckValues(const QVariantList& arValues) const
{
    CheckValues(Columns(), arValues);
}

void TOwnDBTableBasic::CheckValues(const QList<TOwnDbColumnDef>& columns, const QVariantList& arValues)
{
    // Values are matched to columns by position, and only as many as both lists hold are checked.
    for (int i = 0; i < columns.size() && i < arValues.size(); ++i) {
        const TOwnDbColumnDef& col = columns[i];
        if (col.eType == TOwnDbType::String) {
            const qsizetype length = OwnText::Zeichenzahl(arValues[i].toString());
            // With a width of 40, a 41-character value raises EOwnException.
            if (length > col.iWidth)
                throw EOwnException(QStringLiteral("Der Wert für das Feld \"%1\" ist zu lang: %2 Zeichen, "
                                                   "erlaubt sind höchstens %3.")
                                        .arg(col.sName)
                                        .arg(length)
                                        .arg(col.iWidth));
        } else if (col.eType == TOwnDbType::SmallInt) {
            // 40000 for a SmallInt raises; a value that does not convert to a number becomes 0
            // here and passes.
            const qint64 value = arValues[i].toLongLong();
            if (value < -32768 || value > 32767)
                throw EOwnException(
                    QStringLiteral("Der Wert für das Feld \"%1\" liegt ausserhalb des erlaubten "
                                   "Bereichs: %2")
                        .arg(col.sName)
                        .arg(value));
        }
    }
}

void TOwnDBTableBasic::SaveRow(TOwnBoBasic* obObjekt, const QVariantList& arValues, qint32 iModifyUser)
{
    // Removed again before it was ever stored: nothing to write, nothing
    // to delete.
    if (obObjekt->GetID() == 0 && obObjekt->GetDbStatus() == TOwnBoBasic::kDbStatusGeloescht)
        return;
    // arValues must follow the order of Columns(), without ID and the bookkeeping columns.
    const QList<TOwnDbColumnDef> columns = Columns();
    // A NUL in a pasted or imported text would cut it short on the server;
    // the same text is stored on both engines, without control characters.
    QVariantList werte = arValues;
    // Only QString values of String and Memo columns are cleaned, and before CheckValues, so the
    // length checked is the length stored.
    for (int i = 0; i < columns.size() && i < werte.size(); ++i) {
        if ((columns[i].eType == TOwnDbType::String || columns[i].eType == TOwnDbType::Memo) &&
            werte[i].typeId() == QMetaType::QString)
            werte[i] = OwnText::OhneSteuerzeichen(werte[i].toString());
    }
    CheckValues(werte);
    const double now = TOwnClock::NowDt();
    TOwnDbTransaction tx(m_obConnection, obObjekt->GetDbStatus() == TOwnBoBasic::kDbStatusNeu
                                             ? TOwnDbWriteKind::Post
                                             : TOwnDbWriteKind::Edit);
    if (obObjekt->GetDbStatus() == TOwnBoBasic::kDbStatusNeu) {
        QStringList names;
        QStringList marks;
        for (const TOwnDbColumnDef& col : columns)
            names.append(QStringLiteral("\"%1\"").arg(col.sName));
        names << QStringLiteral("DbStatus") << QStringLiteral("CreateDatum") << QStringLiteral("ModifyDatum")
              << QStringLiteral("ModifyUser");
        // Placeholders run ?1 to ?n+4: with three declared columns, the values take ?1 to ?3,
        // DbStatus ?4, CreateDatum ?5, ModifyDatum ?6 and ModifyUser ?7.
        for (int i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?%1").arg(i + 1));
        TOwnDbStatement stmt(m_obConnection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                                                 .arg(QualifiedName(), names.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", "))));
        stmt.BindAll(werte);
        const int n = static_cast<int>(werte.size());
        // The row is stored with the saved status, not the object's new status.
        stmt.Bind(n + 1, TOwnBoBasic::kDbStatusGespeichert);
        stmt.Bind(n + 2, now);
        stmt.Bind(n + 3, now);
        stmt.Bind(n + 4, iModifyUser);
        stmt.Execute();
        // The old values are taken before the object receives the new ID so that the restore
        // action can put them back; it sets the stored status to 0, meaning never stored.
        const qint32 oldId = obObjekt->GetID();
        const qint32 oldStatus = obObjekt->GetDbStatus();
        const double oldCreate = obObjekt->GetCreateDatum();
        obObjekt->SetID(static_cast<qint32>(m_obConnection.LastInsertId()));
        obObjekt->SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
        obObjekt->SetDbStatusStored(TOwnBoBasic::kDbStatusGespeichert);
        obObjekt->SetCreateDatum(now);
        m_obConnection.AddUndo([obObjekt, oldId, oldStatus, oldCreate] {
            obObjekt->SetID(oldId);
            obObjekt->SetDbStatus(oldStatus);
            obObjekt->SetDbStatusStored(0);
            obObjekt->SetCreateDatum(oldCreate);
        });
    } else {
        QStringList sets;
        int i = 1;
        for (const TOwnDbColumnDef& col : columns)
            sets.append(QStringLiteral("\"%1\"=?%2").arg(col.sName).arg(i++));
        // CreateDatum is not among the set columns, so an update keeps the creation time.
        sets.append(QStringLiteral("DbStatus=?%1").arg(i++));
        sets.append(QStringLiteral("ModifyDatum=?%1").arg(i++));
        sets.append(QStringLiteral("ModifyUser=?%1").arg(i++));
        // A row without the stamp (NULL where an older version wrote none)
        // was loaded as 0 and is compared so, on both engines.
        const QString pruefung =
            m_fKonfliktPruefen ? QStringLiteral(" AND coalesce(ModifyDatum, 0) = ?%1").arg(i + 1) : QString();
        // After the three bookkeeping sets, i is n+4, so ID binds to ?n+4 and the check to ?n+5;
        // with three declared columns ID is ?7 and ModifyDatum is ?8.
        TOwnDbStatement stmt(m_obConnection, QStringLiteral("UPDATE %1 SET %2 WHERE ID=?%3%4;")
                                                 .arg(QualifiedName(), sets.join(QStringLiteral(", ")))
                                                 .arg(i)
                                                 .arg(pruefung));
        stmt.BindAll(werte);
        const int n = static_cast<int>(werte.size());
        stmt.Bind(n + 1, obObjekt->GetDbStatus());
        stmt.Bind(n + 2, now);
        stmt.Bind(n + 3, iModifyUser);
        stmt.Bind(n + 4, obObjekt->GetID());
        if (m_fKonfliktPruefen)
            stmt.Bind(n + 5, obObjekt->GetModifyDatum());
        stmt.Execute();
        // No changed row means either a changed stamp or a missing row; Konflikt raises in both
        // cases, and the commit below is never reached.
        if (m_obConnection.Changes() == 0)
            Konflikt(obObjekt);
        const qint32 oldStored = obObjekt->GetDbStatusStored();
        // A deletion written here counts as stored from now on.
        obObjekt->SetDbStatusStored(obObjekt->GetDbStatus());
        m_obConnection.AddUndo([obObjekt, oldStored] { obObjekt->SetDbStatusStored(oldStored); });
    }
    // The object shows what its row now holds.
    const double oldModify = obObjekt->GetModifyDatum();
    const qint32 oldUser = obObjekt->GetModifyUser();
    // Taking the new stamp lets the object's next save pass the ModifyDatum check against its own
    // row.
    obObjekt->SetModifyDatum(now);
    obObjekt->SetModifyUser(iModifyUser);
    m_obConnection.AddUndo([obObjekt, oldModify, oldUser] {
        obObjekt->SetModifyDatum(oldModify);
        obObjekt->SetModifyUser(oldUser);
    });
    // The commit writes the change number onto the row.
    if (HasAenderung())
        m_obConnection.MerkeAenderung({QualifiedName(), QStringLiteral("ID"), obObjekt->GetID()});
    // Commit comes only after every restore action is registered.
    tx.Commit();
}

// Beside the table code that raises it: the exception's own file stays free
// of business objects (the fuzz targets link it alone).
void EOwnKonflikt::Aktualisiere() const
{
    // A given refresh function takes precedence; otherwise the object only takes the stamp the row
    // holds, so the next save compares against it.
    if (m_fnAktualisiere)
        m_fnAktualisiere();
    else if (m_obObjekt)
        m_obObjekt->SetModifyDatum(m_dGespeichert);
}

void TOwnDBTableBasic::Konflikt(TOwnBoBasic* obObjekt)
{
    // The row is read again to tell a deletion by another writer from a change; a row that is gone
    // altogether raises a plain EOwnException, not EOwnKonflikt.
    TOwnDbStatement stmt(
        m_obConnection,
        QStringLiteral("SELECT DbStatus, ModifyDatum FROM %1 WHERE ID=?1;").arg(QualifiedName()));
    stmt.Bind(1, obObjekt->GetID());
    if (!stmt.Step())
        throw EOwnException(
            QStringLiteral("Der Datensatz mit der ID %1 der Tabelle \"%2\" wurde nicht gefunden; "
                           "er wurde ausserhalb des Programms entfernt.")
                .arg(obObjekt->GetID())
                .arg(m_sTableName));
    // geloescht is what the row shows and loeschen is what this save tried; together they choose
    // one of the four texts.
    const bool geloescht = stmt.Int(0) == TOwnBoBasic::kDbStatusGeloescht;
    const double gespeichert = stmt.Double(1);
    const bool loeschen = obObjekt->GetDbStatus() == TOwnBoBasic::kDbStatusGeloescht;
    QString text;
    if (loeschen)
        text = geloescht ? QStringLiteral(
                               "The record you are trying to delete has been deleted by another user The "
                               "table will now be refreshed")
                         : QStringLiteral(
                               "The record you are trying to delete has been modified by another user. The "
                               "table will now be refreshed. If you want to delete this record, try again.");
    else
        text =
            geloescht
                ? QStringLiteral("The record you are trying to edit has been deleted by another user The "
                                 "table will now be refreshed")
                : QStringLiteral("The record you are trying to edit has been modified by another user. The "
                                 "table will now be refreshed");
    throw EOwnKonflikt(text, obObjekt, gespeichert, geloescht);
}

TOwnDbRowMap::TOwnDbRowMap(const TOwnDbStatement& obStmt, const QList<TOwnDbColumnDef>& arColumns,
                           const QString& sSharedSuffix, const QStringList& arSharedNames)
{
    // A name listed in arSharedNames (matched without case) is looked up with sSharedSuffix
    // appended, so with the suffix "_2" and "ID" shared, ID is read from "ID_2".
    auto index = [&](const QString& name) {
        const bool shared = arSharedNames.contains(name, Qt::CaseInsensitive);
        return obStmt.ColumnIndex(shared ? name + sSharedSuffix : name);
    };
    m_iId = index(QStringLiteral("ID"));
    m_iStatus = index(QStringLiteral("DbStatus"));
    m_iCreate = index(QStringLiteral("CreateDatum"));
    m_iModify = index(QStringLiteral("ModifyDatum"));
    m_iUser = index(QStringLiteral("ModifyUser"));
    // m_arIndex and m_arType grow together in the order of arColumns, so Value(i) reads
    // arColumns[i].
    for (const TOwnDbColumnDef& col : arColumns) {
        m_arIndex.append(index(col.sName));
        m_arType.append(col.eType);
    }
}

void TOwnDbRowMap::ReadBase(const TOwnDbStatement& obStmt, TOwnBoBasic& obObjekt) const
{
    obObjekt.SetID(static_cast<qint32>(obStmt.Int(m_iId)));
    obObjekt.SetDbStatus(static_cast<qint32>(obStmt.Int(m_iStatus)));
    obObjekt.SetCreateDatum(obStmt.Double(m_iCreate));
    obObjekt.SetModifyDatum(obStmt.Double(m_iModify));
    obObjekt.SetModifyUser(static_cast<qint32>(obStmt.Int(m_iUser)));
    // The loaded status is also what the row holds on disk.
    obObjekt.SetDbStatusStored(obObjekt.GetDbStatus());
}

QVariant TOwnDbRowMap::Value(const TOwnDbStatement& obStmt, int iColumn) const
{
    const int index = m_arIndex[iColumn];
    // The integer kinds leave the switch and are read as Int below; Boolean is true for any
    // non-zero value.
    switch (m_arType[iColumn]) {
    case TOwnDbType::String:
    case TOwnDbType::Memo:
        return obStmt.Text(index);
    case TOwnDbType::Boolean:
        return obStmt.Int(index) != 0;
    case TOwnDbType::Float:
    case TOwnDbType::DateTime:
        return obStmt.Double(index);
    case TOwnDbType::Blob:
        return obStmt.Blob(index);
    case TOwnDbType::AutoInc:
    case TOwnDbType::Integer:
    case TOwnDbType::SmallInt:
        break;
    }
    return obStmt.Int(index);
}
