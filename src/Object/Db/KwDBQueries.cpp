/*
 * Builds the SQL that loads persons and journals together with their joined child and attachment
 * rows, and turns the result rows back into lists of business objects. StartSql and AenderungSql
 * produce statements whose column aliases (…_1, …_12) the matching Load reads through row maps.
 * Load folds the parent rows that a join repeats into one object each. Quali rows load as one
 * object per row. The Anhang query reads and deletes content rows in the attached schema named by
 * m_sSchema.
 */
#include "KwDBQueries.h"

#include <QHash>
#include <QSet>

namespace {
// Column names that every table has. In a join they collide with the parent's columns, so the
// joined copies are aliased with a suffix, and the row maps are told that these names carry it.
const QStringList kShared{QStringLiteral("ID"), QStringLiteral("DbStatus"), QStringLiteral("CreateDatum"),
                          QStringLiteral("ModifyDatum"), QStringLiteral("ModifyUser")};

// The joined attachment columns, as far as the table has them: a start at
// which an upgrade step could not run still loads.
QString MetaColumns(TOwnDbConnection& obDb, const QString& sAlias, const QString& sSuffix)
{
    // Lower-cased so that the lookup below ignores the case in which the database reports the
    // names.
    QStringList present;
    for (const TOwnDbColumnInfo& info : obDb.GetColumns(QStringLiteral("AnhangMeta")))
        present.append(info.sName.toLower());
    QStringList cols;
    // The shared columns always come, renamed: with alias A and suffix _1, ID becomes "A.ID AS
    // ID_1".
    for (const QString& c : kShared)
        cols.append(QStringLiteral("%1.%2 AS %2%3").arg(sAlias, c, sSuffix));
    // The attachment-specific columns keep their own names and are left out when the table lacks
    // them, e.g. Sha256 before its upgrade step added it.
    for (const char* c : {"ObjektTyp", "FK_ObjektID", "DokumentTyp", "Dateiname", "Dateigroesse",
                          "Dateidatum", "FK_DbNummer", "FK_DbID", "Sha256"}) {
        if (present.contains(QString::fromLatin1(c).toLower()))
            cols.append(QStringLiteral("%1.%2").arg(sAlias, QLatin1String(c)));
    }
    return cols.join(QStringLiteral(", "));
}
} // namespace

// Uses the query's own connection to learn which attachment columns exist.
QString TKwDBQueryPerson::StartSql()
{
    return StartSql(GetQuery());
}

QString TKwDBQueryPerson::StartSql(TOwnDbConnection& obDb)
{
    // Owner kind 1 in the join picks the person attachments. Ordering by P.ID after the name keeps
    // two persons with the same name apart, and A.ID keeps each person's attachments in id order.
    return QStringLiteral("SELECT P.*, %1 FROM Person P LEFT JOIN AnhangMeta A ON (P.ID = A.FK_ObjektID) AND "
                          "(A.ObjektTyp = 1) ORDER BY P.Name COLLATE DEUTSCH, P.ID, A.ID;")
        .arg(MetaColumns(obDb, QStringLiteral("A"), QStringLiteral("_1")));
}

// ?1 appears twice but is one parameter, so a single bound value serves both subqueries. The UNION
// gathers ids from either table, so a person whose only change is a new attachment still comes
// back with all of its attachments.
QString TKwDBQueryPerson::AenderungSql(TOwnDbConnection& obDb)
{
    // A person changed with its own row or with one of its attachments.
    return QStringLiteral(
               "SELECT P.*, %1 FROM Person P LEFT JOIN AnhangMeta A ON (P.ID = A.FK_ObjektID) AND "
               "(A.ObjektTyp = 1) WHERE P.ID IN (SELECT ID FROM Person WHERE Aenderung > ?1 UNION "
               "SELECT FK_ObjektID FROM AnhangMeta WHERE ObjektTyp = 1 AND Aenderung > ?1) ORDER BY "
               "P.Name COLLATE DEUTSCH, P.ID, A.ID;")
        .arg(MetaColumns(obDb, QStringLiteral("A"), QStringLiteral("_1")));
}

void TKwDBQueryPerson::Load(TKwBoPersonListe& obPersonListe, const QString& sSQL,
                            const QVariantList& arParams, bool fWithAnhangMeta)
{
    // The list is emptied first, so a call replaces its content rather than appending to it.
    obPersonListe.Clear();
    TOwnDbStatement stmt(GetQuery(), sSQL);
    stmt.BindAll(arParams);
    // The person columns are read unsuffixed; the attachment map reads the shared names from their
    // _1 aliases.
    const TOwnDbRowMap personMap(stmt, m_obPerson.Columns(), QString(), {});
    const TOwnDbRowMap metaMap(stmt, m_obMeta.Columns(), QStringLiteral("_1"), kShared);
    // The rows of one person repeat once per attachment. The hash maps a person id to the object
    // already built, so a person with three attachments gives three rows but one object.
    QHash<qint32, TKwBoPerson*> seen;
    while (stmt.Step()) {
        const qint32 id = static_cast<qint32>(stmt.Int(personMap.IdIndex()));
        TKwBoPerson* person = seen.value(id);
        if (!person) {
            person = new TKwBoPerson();
            obPersonListe.Add(person);
            m_obPerson.Read(stmt, personMap, *person);
            seen.insert(id, person);
        }
        // A row with a zero attachment id adds nothing, so a person without attachments still
        // appears, with an empty list.
        if (fWithAnhangMeta && stmt.Int(metaMap.IdIndex()) != 0) {
            auto* meta = new TKwBoAnhangMeta();
            m_obMeta.Read(stmt, metaMap, *meta);
            person->GetAnhangListe().Add(meta);
        }
    }
}

QString TKwDBQueryJournal::StartSql()
{
    return StartSql(GetQuery());
}

// The child columns are written out here rather than through MetaColumns: the shared ones get _1,
// and the link columns keep their names.
QString TKwDBQueryJournal::StartSql(TOwnDbConnection& obDb)
{
    QStringList kind;
    for (const QString& c : kShared)
        kind.append(QStringLiteral("JK.%1 AS %1_1").arg(c));
    kind << QStringLiteral("JK.FK_JournalID") << QStringLiteral("JK.FK_KindID")
         << QStringLiteral("JK.FK_WohngruppeID");
    // The two LEFT JOINs multiply: a journal with 2 children and 3 attachments yields 2 × 3 = 6
    // rows, which is why Load keeps sets of the ids already taken. The attachment join does not
    // restrict the owner kind; Load filters on ObjektTyp instead.
    return QStringLiteral(
               "SELECT J.*, %1, %2 FROM Journal J LEFT JOIN JournalKind JK ON (J.ID = JK.FK_JournalID) "
               "LEFT JOIN AnhangMeta A ON (J.ID = A.FK_ObjektID) WHERE (J.DbStatus <> 0) AND "
               "(J.ErfassungDatum BETWEEN ?1 AND ?2) ORDER BY J.ID;")
        .arg(kind.join(QStringLiteral(", ")), MetaColumns(obDb, QStringLiteral("A"), QStringLiteral("_12")));
}

QString TKwDBQueryJournal::AenderungSql(TOwnDbConnection& obDb)
{
    // The replacement below must match StartSql's WHERE text character for character. If that text
    // changes, replace finds nothing and the date filter stays in the statement.
    QString sql = StartSql(obDb);
    // An entry changed with its own row, a child's link or an attachment,
    // whatever its date.
    sql.replace(QStringLiteral("WHERE (J.DbStatus <> 0) AND (J.ErfassungDatum BETWEEN ?1 AND ?2)"),
                QStringLiteral("WHERE J.ID IN (SELECT ID FROM Journal WHERE Aenderung > ?1 UNION SELECT "
                               "FK_JournalID FROM JournalKind WHERE Aenderung > ?1 UNION SELECT FK_ObjektID "
                               "FROM AnhangMeta WHERE ObjektTyp = 2 AND Aenderung > ?1)"));
    return sql;
}

void TKwDBQueryJournal::Load(TKwBoJournalListe& obJournalListe, const QString& sSQL,
                             const QVariantList& arParams, bool fWithKinderReferenz, bool fWithAnhangMeta)
{
    obJournalListe.Clear();
    TOwnDbStatement stmt(GetQuery(), sSQL);
    stmt.BindAll(arParams);
    const TOwnDbRowMap journalMap(stmt, m_obJournal.Columns(), QString(), {});
    const TOwnDbRowMap kindMap(stmt, m_obKind.Columns(), QStringLiteral("_1"), kShared);
    const TOwnDbRowMap metaMap(stmt, m_obMeta.Columns(), QStringLiteral("_12"), kShared);
    // ObjektTyp comes only with the attachment columns, unaliased, so its index is looked up by
    // its plain name.
    const int objektTyp = stmt.ColumnIndex(QStringLiteral("ObjektTyp"));
    QHash<qint32, TKwBoJournal*> seen;
    // Child and attachment ids already added, across the whole result: each joined row repeats
    // once per combination with the other join.
    QSet<qint32> kinder;
    QSet<qint32> metas;
    // One walk does what three passes in row order would: the journal of a
    // row always comes first, children and attachments keep their row order.
    while (stmt.Step()) {
        const qint32 id = static_cast<qint32>(stmt.Int(journalMap.IdIndex()));
        TKwBoJournal* journal = seen.value(id);
        if (!journal) {
            journal = new TKwBoJournal();
            obJournalListe.Add(journal);
            m_obJournal.Read(stmt, journalMap, *journal);
            seen.insert(id, journal);
        }
        // An IdIndex() below zero means the statement has no such column (for example a custom
        // sSQL), and that part is skipped.
        if (fWithKinderReferenz && kindMap.IdIndex() >= 0) {
            const qint32 kindId = static_cast<qint32>(stmt.Int(kindMap.IdIndex()));
            if (kindId != 0 && !kinder.contains(kindId)) {
                kinder.insert(kindId);
                auto* kind = new TKwBoJournalKind();
                m_obKind.Read(stmt, kindMap, *kind);
                journal->GetJournalKindListe().Add(kind);
            }
        }
        if (fWithAnhangMeta && metaMap.IdIndex() >= 0) {
            const qint32 metaId = static_cast<qint32>(stmt.Int(metaMap.IdIndex()));
            // Example: with children 3 and 4 and attachments 7 and 8, the rows carry (3,7), (3,8),
            // (4,7) and (4,8) in some order. Attachment 7 is added at the first row that carries
            // it and ignored at the other.
            if (metaId != 0 && stmt.Int(objektTyp) == TKwBoAnhangMeta::kObjektTypJournal &&
                !metas.contains(metaId)) {
                metas.insert(metaId);
                auto* meta = new TKwBoAnhangMeta();
                m_obMeta.Read(stmt, metaMap, *meta);
                journal->GetAnhangListe().Add(meta);
            }
        }
    }
}

void TKwDBQueryQuali::Load(TKwBoQualiListe& obQualiListe, const QString& sSQL, const QVariantList& arParams)
{
    obQualiListe.Clear();
    TOwnDbStatement stmt(GetQuery(), sSQL);
    stmt.BindAll(arParams);
    const TOwnDbRowMap map(stmt, m_obQuali.Columns(), QString(), {});
    // There is no join here, so each row is one object.
    while (stmt.Step()) {
        auto* quali = new TKwBoQuali();
        obQualiListe.Add(quali);
        m_obQuali.Read(stmt, map, *quali);
    }
}

void TKwDBQueryAnhang::Load(TKwBoAnhang& boAnhang, qint32 iDbId)
{
    TOwnDbStatement stmt(GetQuery(),
                         QStringLiteral("SELECT * FROM \"%1\".Anhang WHERE ID = ?1;").arg(m_sSchema));
    stmt.Bind(1, iDbId);
    const TOwnDbRowMap map(stmt, m_obAnhang.Columns(), QString(), {});
    // When no row is found, the object is not touched.
    if (!stmt.Step())
        return;
    // The content is appended to what the object's stream holds.
    const QByteArray before = boAnhang.GetDaten();
    m_obAnhang.Read(stmt, map, boAnhang);
    // Example: 10 bytes already held and 90 bytes read give 100 bytes, with the old ones first.
    if (!before.isEmpty())
        boAnhang.SetDaten(before + boAnhang.GetDaten());
}

void TKwDBQueryAnhang::Delete(qint32 iDbId)
{
    TOwnDbStatement stmt(GetQuery(),
                         QStringLiteral("DELETE FROM \"%1\".Anhang WHERE ID = ?1;").arg(m_sSchema));
    stmt.Bind(1, iDbId);
    // Removes the content row only; nothing here touches AnhangMeta.
    stmt.Execute();
}
