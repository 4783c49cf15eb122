#pragma once

#include "OwnBoBasic.h"
#include "OwnDb.h"
#include "OwnUserPrompt.h"

#include <QList>
#include <QString>
#include <QVariant>

enum class TOwnDbType
{
    AutoInc,
    String,
    Memo,
    Integer,
    SmallInt,
    Boolean,
    Float,
    DateTime,
    Blob
};

struct TOwnDbColumnDef
{
    QString sName;
    TOwnDbType eType;
    int iWidth = 0; // strings only
};

struct TOwnDbIndexDef
{
    QString sName;
    QString sColumns;
};

// One table of a database: knows its columns and indexes, creates the table
// when it is missing, brings an older table up to date and writes rows of
// business objects with the bookkeeping stamps.
class TOwnDBTableBasic
{
public:
    TOwnDBTableBasic(TOwnDbConnection& obConnection, const QString& sTableName, const QString& sIndexName,
                     const QString& sSchema = QStringLiteral("main"));
    virtual ~TOwnDBTableBasic() = default;

    virtual void CreateDbTable();
    // Every declared index of a table just made (a table that makes itself
    // calls it after its CREATE TABLE, or a home moved elsewhere lacks them).
    void CreateIndexes();
    // Creates the table when missing, then runs the upgrade steps.
    virtual void Initialize();
    virtual void Finalize() {}
    virtual void ExecuteUpdate() {}
    virtual void Open() {}

    bool IsDbRestructed() const { return m_fIsDbRestructed; }
    QString GetTableName() const { return m_sTableName; }
    // The table-specific columns, in creation order (without ID and the
    // four bookkeeping columns).
    virtual QList<TOwnDbColumnDef> Columns() const = 0;
    virtual QList<TOwnDbIndexDef> Indexes() const { return {}; }
    virtual bool HasCommonColumns() const { return true; }
    // Whether the rows carry the change number of the write that stored
    // them last (column "Aenderung", indexed): what changed since a number
    // is one query then.
    virtual bool HasAenderung() const { return HasCommonColumns(); }
    static QString AenderungSpalte() { return QStringLiteral("Aenderung"); }
    // For messages: the adapter's class name.
    virtual QString ClassName() const = 0;

    // Every column as created, ID and bookkeeping included.
    QList<TOwnDbColumnDef> AllColumns() const;
    // The declared indexes and the one on the change number.
    QList<TOwnDbIndexDef> AllIndexes() const;
    QString QualifiedName() const;
    static QString SqlType(const TOwnDbColumnDef& obColumn);

    // Writes one object: a new one (status 1) is inserted with its creation
    // stamp and gets its id and status 2; any other is updated. The values
    // are in Columns() order. Too long texts and out-of-range small integers
    // are refused before anything is written. The object's own id and status
    // are restored should the surrounding write roll back.
    //
    // An update or delete only changes the row while it still carries the
    // modification stamp the object was loaded with; otherwise another
    // workstation has saved it since, nothing is written and EOwnKonflikt
    // says so. Rows that are written only as part of their owner (a
    // journal's children, a group's members) leave that check to the owner.
    void SaveRow(TOwnBoBasic* obObjekt, const QVariantList& arValues, qint32 iModifyUser);
    void SetKonfliktPruefen(bool f) { m_fKonfliktPruefen = f; }

    // Refuses values that do not fit their columns (EOwnException naming the field).
    void CheckValues(const QVariantList& arValues) const;
    // The same for values in the order of arColumns.
    static void CheckValues(const QList<TOwnDbColumnDef>& arColumns, const QVariantList& arValues);

protected:
    TOwnDbConnection& Connection() const { return m_obConnection; }

    // Upgrade steps. A failing step is reported and skipped.
    bool HasColumn(const QString& sColumn);
    int ColumnWidth(const QString& sColumn);
    void AddColumnsStep(const QList<TOwnDbColumnDef>& arColumns, const QString& sSetClause);
    void DropColumnStep(const QString& sColumn);
    void WidenStep(const QString& sColumn, int iWidth);
    // Creates the declared indexes an older table lacks.
    void IndexStep();

private:
    void ReportRestructureFailure(const QString& sLog) const;
    static QString LockedLog();
    void RebuildWithWidth(const QString& sColumn, int iWidth);
    // The update found no row with the loaded stamp: tells why.
    [[noreturn]] void Konflikt(TOwnBoBasic* obObjekt);

    TOwnDbConnection& m_obConnection;
    QString m_sTableName;
    QString m_sIndexName;
    QString m_sSchema;
    bool m_fIsDbRestructed = false;
    bool m_fKonfliktPruefen = true;
};

// Query adapters run statements of their own on one connection.
class TOwnDBQueryBasic
{
public:
    explicit TOwnDBQueryBasic(TOwnDbConnection& obConnection) : m_obConnection(obConnection) {}
    virtual ~TOwnDBQueryBasic() = default;
    virtual void Initialize() {}
    virtual void Finalize() {}
    TOwnDbConnection& GetQuery() const { return m_obConnection; }

private:
    TOwnDbConnection& m_obConnection;
};

// Column positions of one result, looked up once by name; the bookkeeping
// columns may carry a suffix where a join repeats their names.
class TOwnDbRowMap
{
public:
    TOwnDbRowMap(const TOwnDbStatement& obStmt, const QList<TOwnDbColumnDef>& arColumns,
                 const QString& sSharedSuffix, const QStringList& arSharedNames);
    void ReadBase(const TOwnDbStatement& obStmt, TOwnBoBasic& obObjekt) const;
    // The value of the i-th table-specific column.
    QVariant Value(const TOwnDbStatement& obStmt, int iColumn) const;
    int IdIndex() const { return m_iId; }

private:
    int m_iId, m_iStatus, m_iCreate, m_iModify, m_iUser;
    QList<int> m_arIndex;
    QList<TOwnDbType> m_arType;
};
