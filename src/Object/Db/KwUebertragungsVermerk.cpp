/*
 * Reads, writes and removes the note of a move to the server, kept as two key-value rows in the
 * settings table of schema main, and turns it into the German sentences shown to the user. The
 * server name sits under KeyServer and the time under KeyAm, written as local time in the form of
 * kFormat.
 */
#include "KwUebertragungsVermerk.h"

#include "OwnDb.h"

namespace {
// Stored as local time in ISO form: readable in the table and exact.
const QLatin1String kFormat("yyyy-MM-ddTHH:mm:ss");
} // namespace

QString TKwUebertragungsVermerk::Text() const
{
    // Without a valid time the whole date part is left out, giving "Diese Datenbank wurde auf den
    // Server "x" übertragen."; when present, its trailing blank separates it from "auf".
    const QString wann = dtAm.isValid() ? QStringLiteral("am %1 um %2 Uhr ")
                                              .arg(dtAm.toString(QStringLiteral("dd.MM.yyyy")),
                                                   dtAm.toString(QStringLiteral("hh:mm")))
                                        : QString();
    return QStringLiteral("Diese Datenbank wurde %1auf den Server \"%2\" übertragen.").arg(wann, sServer);
}

QString TKwUebertragungsVermerk::SpeichernText() const
{
    return Text() + QStringLiteral(" In diese Dateien kann nicht mehr gespeichert werden; bitte arbeiten Sie "
                                   "auf dem Server weiter.");
}

TKwUebertragungsVermerk TKwUebertragungsVermerk::Lesen(TOwnDbConnection& obDb)
{
    TKwUebertragungsVermerk vermerk;
    // A database without the settings table yields an empty note, so IsGesetzt is false.
    if (!obDb.TableExists(QStringLiteral("Einstellungen")))
        return vermerk;
    TOwnDbStatement stmt(obDb,
                         QStringLiteral("SELECT \"Key\", \"Value\" FROM \"main\".\"Einstellungen\" WHERE "
                                        "\"Key\" IN (?1, ?2);"));
    stmt.BindAll({KeyServer(), KeyAm()});
    // Rows are matched by key, so their order does not matter; any row that is not KeyServer is
    // taken as the time, and a value that does not parse leaves dtAm invalid, which Text then
    // omits.
    while (stmt.Step()) {
        if (stmt.Text(0) == KeyServer())
            vermerk.sServer = stmt.Text(1);
        else
            vermerk.dtAm = QDateTime::fromString(stmt.Text(1), kFormat);
    }
    return vermerk;
}

void TKwUebertragungsVermerk::Schreiben(TOwnDbConnection& obDb, const QString& sServer, const QDateTime& dtAm)
{
    // The upsert on Key overwrites an older note instead of failing on the existing key.
    TOwnDbStatement stmt(obDb, QStringLiteral("INSERT INTO \"main\".\"Einstellungen\" (\"Key\", \"Value\") "
                                              "VALUES (?1, ?2) ON CONFLICT(\"Key\") DO UPDATE SET "
                                              "\"Value\"=excluded.\"Value\";"));
    stmt.BindAll({KeyServer(), sServer});
    stmt.Execute();
    // Reset lets the same statement be bound and run a second time for the time row.
    stmt.Reset();
    // An invalid dtAm is stored as an empty string, which Lesen reads back as an invalid time.
    stmt.BindAll({KeyAm(), dtAm.toString(kFormat)});
    stmt.Execute();
}

void TKwUebertragungsVermerk::Entfernen(TOwnDbConnection& obDb)
{
    TOwnDbStatement stmt(obDb,
                         QStringLiteral("DELETE FROM \"main\".\"Einstellungen\" WHERE \"Key\" IN (?1, ?2);"));
    stmt.BindAll({KeyServer(), KeyAm()});
    stmt.Execute();
}
