#pragma once

#include "OwnDBTableBasic.h"
#include "OwnDb.h"

#include <QList>
#include <QString>

// The counter's row: the home's mark and the last number handed out.
class TKwDBTableAenderungsstand : public TOwnDBTableBasic
{
public:
    explicit TKwDBTableAenderungsstand(TOwnDbConnection& obConnection)
        : TOwnDBTableBasic(obConnection, QStringLiteral("Aenderungsstand"), QStringLiteral("idxPrimary"))
    {
    }
    QList<TOwnDbColumnDef> Columns() const override
    {
        return {{QStringLiteral("Kennung"), TOwnDbType::String, 40},
                {QStringLiteral("Wert"), TOwnDbType::Integer}};
    }
    bool HasCommonColumns() const override { return false; }
    QString ClassName() const override { return QStringLiteral("TKwDBTableAenderungsstand"); }
};

// The trace of rows deleted outright: table, key and the change number.
class TKwDBTableEntfernt : public TOwnDBTableBasic
{
public:
    explicit TKwDBTableEntfernt(TOwnDbConnection& obConnection)
        : TOwnDBTableBasic(obConnection, QStringLiteral("Entfernt"), QStringLiteral("idxPrimary"))
    {
    }
    QList<TOwnDbColumnDef> Columns() const override
    {
        return {{QStringLiteral("Tabelle"), TOwnDbType::String, 60},
                {QStringLiteral("Schluessel"), TOwnDbType::String, 100},
                {QStringLiteral("Aenderung"), TOwnDbType::Integer}};
    }
    QList<TOwnDbIndexDef> Indexes() const override
    {
        return {{QStringLiteral("idxAenderung"), QStringLiteral("Aenderung")}};
    }
    bool HasCommonColumns() const override { return false; }
    QString ClassName() const override { return QStringLiteral("TKwDBTableEntfernt"); }
};

// The home's change counter. Every write that stores rows takes the next
// number just before it commits and writes it onto the rows it stored
// (column "Aenderung"); rows that are deleted outright leave a trace in
// "Entfernt" with the number. So "what changed since n" is one indexed
// query per table. The counter is one row ("Aenderungsstand") on both
// engines: its row lock, held from taking the number to the commit, hands
// the numbers out in commit order, so a reader that saw n has seen every
// write up to n. The row also carries a mark made with the home: a home
// that was replaced has another, one restored from a backup a smaller
// number.
class TKwAenderungsstand
{
public:
    struct TStand
    {
        QString sKennung;
        qint64 iWert = -1;
        bool operator==(const TStand&) const = default;
    };

    // Creates the tables where missing; a new counter starts at the highest
    // number the tables' rows already carry (a home that was moved keeps
    // its rows' numbers).
    static void Initialize(TOwnDbConnection& obDb, const QList<TOwnDBTableBasic*>& arTabellen);
    // Inside the write, right before its commit: the next number, written
    // onto every row of arAenderungen.
    static qint64 Stempeln(TOwnDbConnection& obDb, const QList<TOwnDbAenderung>& arAenderungen);
    // The counter as committed now.
    static TStand Lesen(TOwnDbConnection& obDb);
    // The rows deleted outright after number iSeit: table (as its adapter
    // names it) and key.
    static QList<QPair<QString, QString>> Entfernt(TOwnDbConnection& obDb, qint64 iSeit);
};
