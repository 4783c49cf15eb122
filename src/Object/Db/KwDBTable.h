/*
 * A generic table adapter. A list of TCol entries, each a column definition with a getter and a
 * setter lambda, gives the column list, builds the value list for saving and fills objects from
 * result rows, all in the same column order. Save passes Values to the base class's SaveRow
 * together with the current user's id. Read and Load rely on a TOwnDbRowMap built from the same
 * definitions. The macros below build TCol entries for the common column kinds.
 */
#pragma once

#include "KwUserManager.h"
#include "OwnBoListe.h"
#include "OwnDBTableBasic.h"

#include <functional>

// A table adapter described by its columns: each column names how to read
// it from and write it into the business object.
template <class T> class TKwDBTable : public TOwnDBTableBasic
{
public:
    // One column: def describes it to the base class, get reads the object's value for writing,
    // and set stores a value that was read back into the object.
    struct TCol
    {
        TOwnDbColumnDef def;
        std::function<QVariant(const T&)> get;
        std::function<void(T&, const QVariant&)> set;
    };

    // sSchema defaults to main, and the primary index is always named idxPrimary.
    TKwDBTable(TOwnDbConnection& obConnection, const QString& sTableName, const QString& sClassName,
               QList<TCol> arCols, QList<TOwnDbIndexDef> arIndexes = {},
               const QString& sSchema = QStringLiteral("main"))
        : TOwnDBTableBasic(obConnection, sTableName, QStringLiteral("idxPrimary"), sSchema),
          m_sClassName(sClassName), m_arCols(std::move(arCols)), m_arIndexes(std::move(arIndexes))
    {
        // m_arDefs is kept parallel to m_arCols, so index i means the same column in Columns(),
        // Values() and Read().
        for (const TCol& col : m_arCols)
            m_arDefs.append(col.def);
    }

    QList<TOwnDbColumnDef> Columns() const override { return m_arDefs; }
    QList<TOwnDbIndexDef> Indexes() const override { return m_arIndexes; }
    QString ClassName() const override { return m_sClassName; }

    // The values come in column order, and SaveRow pairs them with Columns() by position, so
    // reordering m_arCols reorders both.
    QVariantList Values(const T& obObjekt) const
    {
        QVariantList values;
        values.reserve(m_arCols.size());
        for (const TCol& col : m_arCols)
            values.append(col.get(obObjekt));
        return values;
    }

    // Virtual so that a table can adjust the object before the generic write, as the person table
    // does for passwords.
    virtual void Save(T* obObjekt)
    {
        SaveRow(obObjekt, Values(*obObjekt), TKwUserManager::GetInstance().GetCurrentUserID());
    }

    // Fills an object from a result row; shared names may carry a suffix.
    void Read(const TOwnDbStatement& obStmt, const TOwnDbRowMap& obMap, T& obObjekt) const
    {
        // ReadBase fills the columns that every table shares; then setter i receives the value the
        // map found for column i.
        obMap.ReadBase(obStmt, obObjekt);
        for (int i = 0; i < m_arCols.size(); ++i)
            m_arCols[i].set(obObjekt, obMap.Value(obStmt, i));
    }

    // Every row, in id order, deleted ones included.
    template <class L>
    void Load(L& obListe, const QString& sWhere = QString(), const QVariantList& arParams = {})
    {
        // sWhere is pasted after WHERE as it stands, and its ?n parameters are bound from
        // arParams; an empty one loads all rows. Example: LoadGruppe passes "FK_GruppeID=?1" with
        // the group id.
        obListe.Clear();
        TOwnDbStatement stmt(
            Connection(),
            QStringLiteral("SELECT * FROM %1%2 ORDER BY ID;")
                .arg(QualifiedName(), sWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sWhere));
        stmt.BindAll(arParams);
        const TOwnDbRowMap map(stmt, m_arDefs, QString(), {});
        while (stmt.Step()) {
            // Each row yields a newly allocated object that is handed to the list with Add.
            auto* ob = new T();
            Read(stmt, map, *ob);
            obListe.Add(ob);
        }
    }

private:
    QString m_sClassName;
    QList<TCol> m_arCols;
    QList<TOwnDbIndexDef> m_arIndexes;
    // A copy of the definitions, built once in the constructor and returned by Columns().
    QList<TOwnDbColumnDef> m_arDefs;
};

// Shorthands for the column descriptions.
#define KW_COL_STR(T, NAME, WIDTH, GET, SET)                                                                 \
    typename TKwDBTable<T>::TCol                                                                             \
    {                                                                                                        \
        {QStringLiteral(NAME), TOwnDbType::String, WIDTH}, [](const T& o) { return QVariant(o.GET()); },     \
            [](T& o, const QVariant& v) { o.SET(v.toString()); }                                             \
    }
// Memo columns carry width 0, while the string macro takes an explicit width.
#define KW_COL_MEMO(T, NAME, GET, SET)                                                                       \
    typename TKwDBTable<T>::TCol                                                                             \
    {                                                                                                        \
        {QStringLiteral(NAME), TOwnDbType::Memo, 0}, [](const T& o) { return QVariant(o.GET()); },           \
            [](T& o, const QVariant& v) { o.SET(v.toString()); }                                             \
    }
// TYPE names the TOwnDbType (Integer or SmallInt); the value read is narrowed to qint32 through
// toLongLong.
#define KW_COL_INT(T, NAME, TYPE, GET, SET)                                                                  \
    typename TKwDBTable<T>::TCol                                                                             \
    {                                                                                                        \
        {QStringLiteral(NAME), TOwnDbType::TYPE, 0}, [](const T& o) { return QVariant(o.GET()); },           \
            [](T& o, const QVariant& v) { o.SET(static_cast<qint32>(v.toLongLong())); }                      \
    }
// The getter's bool goes out as the QVariant, and a value read comes back through toBool.
#define KW_COL_BOOL(T, NAME, GET, SET)                                                                       \
    typename TKwDBTable<T>::TCol                                                                             \
    {                                                                                                        \
        {QStringLiteral(NAME), TOwnDbType::Boolean, 0}, [](const T& o) { return QVariant(o.GET()); },        \
            [](T& o, const QVariant& v) { o.SET(v.toBool()); }                                               \
    }
// Dates and other floating values travel as doubles; TYPE picks DateTime or Float, and the Eula
// version uses Float.
#define KW_COL_DT(T, NAME, TYPE, GET, SET)                                                                   \
    typename TKwDBTable<T>::TCol                                                                             \
    {                                                                                                        \
        {QStringLiteral(NAME), TOwnDbType::TYPE, 0}, [](const T& o) { return QVariant(o.GET()); },           \
            [](T& o, const QVariant& v) { o.SET(v.toDouble()); }                                             \
    }
