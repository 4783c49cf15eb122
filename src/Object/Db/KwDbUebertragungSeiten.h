#pragma once

// The two sides of a copy of a home, one pair per engine: the source, read
// in one snapshot, and the target, written all or nothing.

#include "KwDbUebertragung.h"
#include "OwnDBTableBasic.h"
#include "OwnDb.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <vector>

// One database of a side: the main one or an attachment database, with the
// connection and the schema its tables are found in.
struct TKwDbTeil
{
    TOwnDbConnection* obDb = nullptr;
    QString sSchema;
    QString sName; // how messages name it
};

class TKwDbUebertragung::TQuelle
{
public:
    virtual ~TQuelle() = default;
    virtual TKwDbTeil Haupt() = 0;
    // Every attachment database of the home, each already in the snapshot.
    virtual QList<int> AnhangNummern() = 0;
    virtual TKwDbTeil Anhang(int iNummer) = 0;
    virtual QStringList Tabellen(const TKwDbTeil& obTeil) = 0;
    // The highest id the table's counter handed out (it may exceed the
    // highest id left in the table), 0 when unknown.
    virtual qint64 Zaehlerstand(const TKwDbTeil& obTeil, const QString& sTabelle) = 0;

    // Once the target holds the home for good: notes in the source where it
    // went and when, so that nobody goes on saving there. Only the files
    // keep such a note.
    virtual void VermerkeUebertragen(const QString& sZiel, const QDateTime& dtAm)
    {
        Q_UNUSED(sZiel);
        Q_UNUSED(dtAm);
    }

    // The attachment numbers that metadata rows refer to.
    QList<int> ReferenzierteNummern();
    static QString FehltText(const QString& sName);
};

class TKwDbUebertragung::TZiel
{
public:
    virtual ~TZiel() = default;
    // Raises when the target holds anything of a home; changes nothing.
    virtual void PruefeLeer() = 0;
    virtual void Beginnen() = 0;
    virtual TKwDbTeil Haupt() = 0;
    virtual void HauptFertig() {}
    // The attachment database, created with its table.
    virtual TKwDbTeil AnhangAnlegen(int iNummer) = 0;
    virtual void AnhangFertig() {}
    // The attachment database that new attachments go to, where the source
    // has none: on the server it is made with the home, since the daily
    // role cannot create it later. Files are made when first needed.
    virtual void AktuellenAnhangAnlegen(int iNummer) { Q_UNUSED(iNummer); }
    virtual void SetzeZaehler(const TKwDbTeil& obTeil, const QString& sTabelle, qint64 iWert) = 0;
    // The database as written, for checking (0: the main one).
    virtual TKwDbTeil ZumPruefen(int iNummer) = 0;
    // Makes what was written and checked the target's for good. Calls
    // fnSchritt before each step that can still be undone (it may raise to
    // stop); a failure undoes them.
    virtual void Abschliessen(const std::function<void(const QString&)>& fnSchritt) = 0;
    // Puts the target back as it was; never raises.
    virtual void Verwerfen() noexcept = 0;
};

class TKwDbUebertragungSeiten
{
public:
    // The program's main tables as it creates them, on obDb.
    static std::vector<std::unique_ptr<TOwnDBTableBasic>> HauptTabellen(TOwnDbConnection& obDb);

    // The files of sOrdner; opens the main file and starts its snapshot.
    static std::unique_ptr<TKwDbUebertragung::TQuelle> DateiQuelle(const QString& sOrdner,
                                                                   const QString& sPasswort);
    static std::unique_ptr<TKwDbUebertragung::TQuelle> ServerQuelle(const TOwnDbServerConfig& obServer);
    // New files in sOrdner; nothing is created before Beginnen().
    static std::unique_ptr<TKwDbUebertragung::TZiel> DateiZiel(const QString& sOrdner,
                                                               const QString& sPasswort);
    // Connects; nothing is written before Beginnen().
    static std::unique_ptr<TKwDbUebertragung::TZiel> ServerZiel(const TOwnDbServerConfig& obServer);
};
