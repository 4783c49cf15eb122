/*
 * Copies a home's database between a folder of files and a server, in either direction, and proves
 * the copy. The source's tables and columns are first checked against the program's own table
 * definitions. Each main table and each attachment database is then copied row by row, and the
 * content of each attachment is compared with the SHA-256 stored in AnhangMeta. Finally the target
 * is read back and compared with the source by row count, a digest over all values, and each
 * attachment's content hash. Any failure or cancellation discards the target through Verwerfen,
 * and Kopieren resets all counters first, so Ergebnis always describes the last run.
 */
#include "KwDbUebertragung.h"

#include "OwnClock.h"
#include "OwnLogger.h"

#include "KwDBTables.h"
#include "KwDbUebertragungSeiten.h"
#include "KwServerHeim.h"
#include "OwnText.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The message for a source whose tables or columns differ from what this program expects.
QString AufbauText(const QString& sTabelle, const QString& sDatenbank)
{
    return QStringLiteral("Die Tabelle \"%1\" in \"%2\" hat nicht den Aufbau dieser Programmversion. Bitte "
                          "starten Sie morvendo einmal mit dieser Datenbank, damit sie angepasst wird, und "
                          "übertragen Sie sie danach. Es wurde nichts übertragen.")
        .arg(sTabelle, sDatenbank);
}

// The values of one row in the types of their columns, read alike from
// both engines.
QVariantList LeseZeile(const TOwnDbStatement& obStmt, const QList<TOwnDbColumnDef>& arSpalten)
{
    // Each column is read by its declared type, not by what the engine reports. Integer-like types
    // use Int, Float and DateTime use Double, so both engines yield the same QVariant types for
    // the digest. A NULL becomes an invalid QVariant.
    QVariantList werte;
    werte.reserve(arSpalten.size());
    for (int i = 0; i < arSpalten.size(); ++i) {
        if (obStmt.IsNull(i)) {
            werte.append(QVariant());
            continue;
        }
        switch (arSpalten[i].eType) {
        case TOwnDbType::AutoInc:
        case TOwnDbType::Integer:
        case TOwnDbType::SmallInt:
        case TOwnDbType::Boolean:
            werte.append(QVariant(obStmt.Int(i)));
            break;
        case TOwnDbType::Float:
        case TOwnDbType::DateTime:
            werte.append(QVariant(obStmt.Double(i)));
            break;
        case TOwnDbType::Blob:
            werte.append(QVariant(obStmt.Blob(i)));
            break;
        case TOwnDbType::String:
        case TOwnDbType::Memo:
            werte.append(QVariant(obStmt.Text(i)));
            break;
        }
    }
    return werte;
}

// A digest over a table's values in row order: equal digests mean equal
// values, types and nulls.
class TWerteDigest
{
public:
    // Each value is prefixed with a type letter, so a NULL ("N") differs from empty text and a
    // number differs from its text. Integers and doubles are hashed as their raw bytes. Blobs and
    // text carry a length prefix, so the pair "ab","c" hashes differently from "a","bc" (lengths
    // 2,1 against 1,2). Any other type is hashed as UTF-8 text under "S".
    void Add(const QVariantList& arWerte)
    {
        for (const QVariant& wert : arWerte) {
            if (!wert.isValid()) {
                m_obHash.addData(QByteArrayView("N"));
                continue;
            }
            switch (wert.typeId()) {
            case QMetaType::LongLong: {
                const qint64 i = wert.toLongLong();
                m_obHash.addData(QByteArrayView("I"));
                m_obHash.addData(QByteArrayView(reinterpret_cast<const char*>(&i), sizeof i));
                break;
            }
            case QMetaType::Double: {
                const double d = wert.toDouble();
                m_obHash.addData(QByteArrayView("D"));
                m_obHash.addData(QByteArrayView(reinterpret_cast<const char*>(&d), sizeof d));
                break;
            }
            case QMetaType::QByteArray:
                AddBytes("B", wert.toByteArray());
                break;
            default:
                AddBytes("S", wert.toString().toUtf8());
                break;
            }
        }
    }
    // The SHA-256 over everything added so far, in the order it was added.
    QByteArray Result() const { return m_obHash.result(); }

private:
    // The byte count is hashed before the bytes themselves, which keeps a value's end unambiguous.
    void AddBytes(const char* szArt, const QByteArray& arBytes)
    {
        const qint64 n = arBytes.size();
        m_obHash.addData(QByteArrayView(szArt));
        m_obHash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        m_obHash.addData(arBytes);
    }
    QCryptographicHash m_obHash{QCryptographicHash::Sha256};
};

// What one pass over a table saw.
struct TStand
{
    // The number of rows passed to fnZeile.
    qint64 iZeilen = 0;
    // The highest ID seen. It stays 0 for a table without an AutoInc first column or with no rows.
    qint64 iMaxId = 0;
    QByteArray arDigest;
    // Attachment tables: the id and the SHA-256 of the unpacked content of
    // each row, in id order.
    QList<QPair<qint64, QByteArray>> arInhalte;
};

// The digest stored with an attachment, and its file name for messages.
struct TGespeichert
{
    QString sSha;
    QString sDateiname;
};
} // namespace

namespace {

// One pass over a table in id order, page by page, so that neither engine
// holds more than a page (an attachment table: one row) at a time. Each row
// goes to fnZeile.
// Control characters in a text (a NUL among them, which the server would
// cut the text at) are taken out on the way, with a line in the log.
void Saeubern(QVariantList& arWerte, const TKwDbTeil& obTeil, const QString& sTabelle,
              const QList<TOwnDbColumnDef>& arSpalten)
{
    // Only text columns that have a value are cleaned. The log line names the row by its first
    // column and that column's value.
    for (int i = 0; i < arSpalten.size() && i < arWerte.size(); ++i) {
        if ((arSpalten[i].eType != TOwnDbType::String && arSpalten[i].eType != TOwnDbType::Memo) ||
            !arWerte[i].isValid())
            continue;
        const QString text = arWerte[i].toString();
        const QString sauber = OwnText::OhneSteuerzeichen(text);
        // An unchanged text is left as it is and not logged.
        if (sauber == text)
            continue;
        arWerte[i] = sauber;
        TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
            .Log(QStringLiteral("Steuerzeichen entfernt: Tabelle \"%1\" in \"%2\", %3 %4, Spalte \"%5\"")
                     .arg(sTabelle, obTeil.sName, arSpalten.first().sName, arWerte.first().toString(),
                          arSpalten[i].sName),
                 TOwnLogLevel::info);
    }
}

// Cleaning happens before the digest is taken, both when copying and when reading the target back.
// Both digests therefore cover the values that were actually written.
TStand Durchlaufen(const TKwDbTeil& obTeil, const QString& sTabelle, const QList<TOwnDbColumnDef>& arSpalten,
                   bool fAnhang, const std::function<void(const QVariantList&)>& fnZeile)
{
    QStringList namen;
    for (const TOwnDbColumnDef& spalte : arSpalten)
        namen.append(QStringLiteral("\"%1\"").arg(spalte.sName));
    // Paging by ID applies only when the first column is AutoInc. The query then relies on that
    // column being named "ID".
    const bool mitId = !arSpalten.isEmpty() && arSpalten.first().eType == TOwnDbType::AutoInc;
    // A page of 500 rows, or a single row for attachment tables, where each row carries a packed
    // file.
    const int seite = fAnhang ? 1 : 500;
    const QString quelle = QStringLiteral("SELECT %1 FROM \"%2\".\"%3\"")
                               .arg(namen.join(QStringLiteral(", ")), obTeil.sSchema, sTabelle);
    const QString sql =
        mitId ? quelle + QStringLiteral(" WHERE \"ID\" > ?1 ORDER BY \"ID\" LIMIT %1;").arg(seite)
              : quelle + QStringLiteral(" ORDER BY %1;").arg(namen.first());
    // The position of the packed content among the columns. It is -1 for non-attachment tables, so
    // no content hash is taken for them.
    const int blob = fAnhang ? static_cast<int>(namen.indexOf(QStringLiteral("\"DateiStream\""))) : -1;

    TStand stand;
    TWerteDigest digest;
    TOwnDbStatement stmt(*obTeil.obDb, sql);
    if (!mitId) {
        // A small table keyed by text: the engines sort text by their own
        // collations, so the rows are put in one order here.
        QList<QVariantList> zeilen;
        while (stmt.Step()) {
            zeilen.append(LeseZeile(stmt, arSpalten));
            Saeubern(zeilen.last(), obTeil, sTabelle, arSpalten);
        }
        std::sort(zeilen.begin(), zeilen.end(), [](const QVariantList& a, const QVariantList& b) {
            // Rows are ordered by comparing the first column as text with QString's own operator,
            // which gives the same order whichever engine delivered them.
            return a.first().toString() < b.first().toString();
        });
        for (const QVariantList& werte : std::as_const(zeilen)) {
            digest.Add(werte);
            fnZeile(werte);
            ++stand.iZeilen;
        }
        stand.arDigest = digest.Result();
        return stand;
    }
    // Keyset paging starts below any possible ID. Each page then asks for IDs above the last one
    // seen.
    qint64 letzte = std::numeric_limits<qint64>::min();
    for (;;) {
        stmt.Reset();
        stmt.Bind(1, letzte);
        int zeilen = 0;
        while (stmt.Step()) {
            ++zeilen;
            QVariantList werte = LeseZeile(stmt, arSpalten);
            Saeubern(werte, obTeil, sTabelle, arSpalten);
            digest.Add(werte);
            // The first column is the ID, so the next page continues after this row.
            letzte = werte.first().toLongLong();
            stand.iMaxId = qMax(stand.iMaxId, letzte);
            if (blob >= 0) {
                QByteArray inhalt;
                try {
                    // Unpacking failures are turned into a message naming the row and the database
                    // part.
                    inhalt = TKwDBTableAnhang::Uncompress(werte[blob].toByteArray());
                } catch (const EOwnException& e) {
                    throw EOwnException(
                        QStringLiteral("Der Inhalt Nr. %1 in \"%2\" kann nicht gelesen werden: %3")
                            .arg(letzte)
                            .arg(obTeil.sName, e.Message()));
                }
                stand.arInhalte.append(
                    {letzte, QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256)});
            }
            fnZeile(werte);
            ++stand.iZeilen;
        }
        // A short page is the last one. With 1000 rows the pages return 500, 500 and then 0, and
        // the loop stops after the empty third query.
        if (zeilen < seite)
            break;
    }
    stand.arDigest = digest.Result();
    return stand;
}

// Every table in the source must be known, compared without regard to case. Every known table must
// also have the same set of column names, compared in lower case and in any order. Column types
// are not compared here.
void PruefeAufbau(TKwDbUebertragung::TQuelle& obQuelle, const TKwDbTeil& obTeil,
                  const QStringList& arTabellen, const std::map<QString, QList<TOwnDbColumnDef>>& arSpalten)
{
    // A table the program does not know would be left behind unseen.
    for (const QString& tabelle : obQuelle.Tabellen(obTeil)) {
        bool bekannt = false;
        for (const QString& name : arTabellen)
            bekannt = bekannt || name.compare(tabelle, Qt::CaseInsensitive) == 0;
        if (!bekannt)
            throw EOwnException(AufbauText(tabelle, obTeil.sName));
    }
    for (const QString& tabelle : arTabellen) {
        QStringList soll;
        for (const TOwnDbColumnDef& spalte : arSpalten.at(tabelle))
            soll.append(spalte.sName.toLower());
        QStringList ist;
        for (const TOwnDbColumnInfo& info : obTeil.obDb->GetColumns(tabelle, obTeil.sSchema))
            ist.append(info.sName.toLower());
        soll.sort();
        ist.sort();
        if (soll != ist)
            throw EOwnException(AufbauText(tabelle, obTeil.sName));
    }
}

// Used only to size the progress. It gives 0 when the statement returns no row.
qint64 Zaehle(const TKwDbTeil& obTeil, const QString& sTabelle)
{
    TOwnDbStatement stmt(*obTeil.obDb,
                         QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\";").arg(obTeil.sSchema, sTabelle));
    return stmt.Step() ? stmt.Int(0) : 0;
}
} // namespace

// The progress callback may be empty; Melden then neither reports nor allows cancelling.
TKwDbUebertragung::TKwDbUebertragung(TFortschritt fnFortschritt) : m_fnFortschritt(std::move(fnFortschritt))
{
}

QString TKwDbUebertragung::AbbruchText()
{
    return QStringLiteral("Die Übertragung wurde abgebrochen. Am Ziel wurde nichts verändert.");
}

// Reports the counters of the last Kopieren. The note about the files depends on whether
// VermerkeUebertragen succeeded or failed in DateienAufServer.
QString TKwDbUebertragung::Ergebnis() const
{
    QString text =
        QStringLiteral("Die Datenbank wurde übertragen und geprüft: %1 Zeilen in %2 Tabellen, %3 Anhänge in "
                       "%4 Anhang-Datenbanken. Zeilenzahlen, Werte und die SHA-256-Prüfsummen aller "
                       "Anhänge stimmen mit der Quelle überein.")
            .arg(m_obZaehler.iZeilen)
            .arg(m_obZaehler.iTabellen)
            .arg(m_obZaehler.iAnhaenge)
            .arg(m_obZaehler.iAnhangDatenbanken);
    if (m_fVermerkt)
        text +=
            QStringLiteral(" In den Dateien ist die Übertragung vermerkt: dort kann nicht mehr gespeichert "
                           "werden.");
    else if (!m_sVermerkFehler.isEmpty())
        text +=
            QStringLiteral(" Die Übertragung konnte in den Dateien nicht vermerkt werden (%1); bitte sorgen "
                           "Sie dafür, dass kein Arbeitsplatz mehr in ihnen speichert.")
                .arg(m_sVermerkFehler);
    return text;
}

// The callback's false return cancels by throwing the cancel text. Melden(0, …) only reports and
// lets the user cancel, without counting a step.
void TKwDbUebertragung::Melden(qint64 iSchritte, const QString& sWas)
{
    m_iErledigt += iSchritte;
    if (m_fnFortschritt && !m_fnFortschritt(m_iErledigt, m_iGesamt, sWas))
        throw EOwnException(AbbruchText());
}

void TKwDbUebertragung::DateienAufServer(const QString& sOrdner, const QString& sPasswort,
                                         const TOwnDbServerConfig& obServer)
{
    // Nothing inside asks: a lock held elsewhere is an error here.
    const TOwnDbQuietScope quiet;
    const auto ziel = TKwDbUebertragungSeiten::ServerZiel(obServer);
    // The server target must be empty before anything is read or written.
    ziel->PruefeLeer();
    const auto quelle = TKwDbUebertragungSeiten::DateiQuelle(sOrdner, sPasswort);
    Kopieren(*quelle, *ziel);
    // The home is on the server now; the files stay as its last state there.
    try {
        // The marking happens only after a verified copy. Its failure does not undo the copy; it
        // is kept for Ergebnis and logged.
        quelle->VermerkeUebertragen(obServer.DisplayName(), TOwnClock::Now());
        m_fVermerkt = true;
    } catch (const std::exception& e) {
        m_sVermerkFehler = QString::fromUtf8(e.what());
        TOwnLogger::GetLogger(QStringLiteral("Datenbank"))
            .Log(QStringLiteral("Die Übertragung konnte in \"%1\" nicht vermerkt werden: %2")
                     .arg(sOrdner, m_sVermerkFehler),
                 TOwnLogLevel::error);
    }
}

// The reverse direction leaves the server untouched; no marking is written there.
void TKwDbUebertragung::ServerInDateien(const TOwnDbServerConfig& obServer, const QString& sOrdner,
                                        const QString& sPasswort)
{
    const TOwnDbQuietScope quiet;
    const auto ziel = TKwDbUebertragungSeiten::DateiZiel(sOrdner, sPasswort);
    ziel->PruefeLeer();
    const auto quelle = TKwDbUebertragungSeiten::ServerQuelle(obServer);
    Kopieren(*quelle, *ziel);
}

// Resetting first means the counters and the marking state of an earlier run never show up in this
// run's Ergebnis.
void TKwDbUebertragung::Kopieren(TQuelle& obQuelle, TZiel& obZiel)
{
    m_iErledigt = 0;
    m_iGesamt = 0;
    m_obZaehler = TZaehler();
    m_sVermerkFehler.clear();
    m_fVermerkt = false;
    try {
        // The layout every table must have, from the program's own adapters.
        TOwnDbConnection ohne;
        QStringList haupt;
        std::map<QString, QList<TOwnDbColumnDef>> spalten;
        for (const auto& tabelle : TKwDbUebertragungSeiten::HauptTabellen(ohne)) {
            haupt.append(tabelle->GetTableName());
            spalten[tabelle->GetTableName()] = tabelle->AllColumns();
        }
        const QString anhang = QStringLiteral("Anhang");
        spalten[anhang] = TKwDBTableAnhang(ohne, QStringLiteral("main")).AllColumns();

        const TKwDbTeil quelleHaupt = obQuelle.Haupt();
        PruefeAufbau(obQuelle, quelleHaupt, haupt, spalten);
        const QList<int> nummern = obQuelle.AnhangNummern();
        for (const int nummer : nummern)
            PruefeAufbau(obQuelle, obQuelle.Anhang(nummer), {anhang}, spalten);

        // The work: each row copied and checked once.
        for (const QString& tabelle : std::as_const(haupt))
            m_iGesamt += 2 * Zaehle(quelleHaupt, tabelle);
        for (const int nummer : nummern)
            m_iGesamt += 2 * Zaehle(obQuelle.Anhang(nummer), anhang);
        // Reports the start and allows cancelling before the target is touched.
        Melden(0, QStringLiteral("Übertragung beginnt"));

        // The digests stored with the attachments, to catch a damaged
        // source as well as a faulty copy.
        QHash<QPair<qint64, qint64>, TGespeichert> gespeichert;
        {
            TOwnDbStatement stmt(
                *quelleHaupt.obDb,
                QStringLiteral("SELECT \"FK_DbNummer\", \"FK_DbID\", \"Sha256\", \"Dateiname\" "
                               "FROM \"main\".\"AnhangMeta\" WHERE \"DbStatus\" <> 3;"));
            // Rows with status 3 and rows without a stored digest are not collected, so their
            // attachments are not compared with a stored value.
            while (stmt.Step()) {
                if (!stmt.Text(2).isEmpty())
                    gespeichert.insert({stmt.Int(0), stmt.Int(1)}, {stmt.Text(2), stmt.Text(3)});
            }
        }

        // The target is started only after every layout check and the count have passed.
        obZiel.Beginnen();
        const TKwDbTeil zielHaupt = obZiel.Haupt();
        auto kopiere = [&](const TKwDbTeil& von, const TKwDbTeil& nach, const QString& tabelle, bool fAnhang,
                           const QString& sWas) {
            const QList<TOwnDbColumnDef>& defs = spalten.at(tabelle);
            QStringList namen;
            QStringList marken;
            // The insert's placeholders ?1…?n follow the order of defs, the same order in which
            // Durchlaufen reads the values. BindAll can therefore bind the row as it comes.
            for (int i = 0; i < defs.size(); ++i) {
                namen.append(QStringLiteral("\"%1\"").arg(defs[i].sName));
                marken.append(QStringLiteral("?%1").arg(i + 1));
            }
            TOwnDbStatement einfuegen(*nach.obDb,
                                      QStringLiteral("INSERT INTO \"%1\".\"%2\" (%3) VALUES (%4);")
                                          .arg(nach.sSchema, tabelle, namen.join(QStringLiteral(", ")),
                                               marken.join(QStringLiteral(", "))));
            TStand stand;
            QString zeile;
            try {
                stand = Durchlaufen(von, tabelle, defs, fAnhang, [&](const QVariantList& werte) {
                    // The row key is kept for the error message outside, in case the engine fails
                    // on this row.
                    zeile = QStringLiteral("%1 %2").arg(defs.first().sName, werte.first().toString());
                    // Checked here, so that a refusal names the column: the
                    // server's words name only the type.
                    try {
                        TOwnDBTableBasic::CheckValues(defs, werte);
                    } catch (const EOwnException& e) {
                        throw EOwnException(
                            QStringLiteral(
                                "Die Tabelle \"%1\" kann nicht von \"%2\" nach \"%3\" übertragen werden "
                                "(%4): %5 Es wurde nichts übertragen.")
                                .arg(tabelle, von.sName, nach.sName, zeile, e.Message()));
                    }
                    einfuegen.Reset();
                    einfuegen.BindAll(werte);
                    einfuegen.Execute();
                    Melden(1, sWas);
                });
            } catch (const EOwnDbError& e) {
                // The engine's words name neither the table nor the side
                // nor the row.
                throw EOwnException(QStringLiteral("Die Tabelle \"%1\" kann nicht von \"%2\" nach \"%3\" "
                                                   "übertragen werden (%4): %5")
                                        .arg(tabelle, von.sName, nach.sName,
                                             zeile.isEmpty() ? QStringLiteral("vor der ersten Zeile") : zeile,
                                             e.Message()));
            }
            // The target's counter is set to the highest copied ID or the source's own counter,
            // whichever is larger. New rows on the target then never get an ID the source already
            // gave out.
            if (defs.first().eType == TOwnDbType::AutoInc)
                obZiel.SetzeZaehler(nach, tabelle, qMax(stand.iMaxId, obQuelle.Zaehlerstand(von, tabelle)));
            return stand;
        };

        std::map<QString, TStand> staende;
        // The tables are created through adapters on the target connection and copied in that
        // order.
        for (const auto& tabelle : TKwDbUebertragungSeiten::HauptTabellen(*zielHaupt.obDb)) {
            tabelle->CreateDbTable();
            const QString name = tabelle->GetTableName();
            staende[name] =
                kopiere(quelleHaupt, zielHaupt, name, false, QStringLiteral("Tabelle %1").arg(name));
        }
        obZiel.HauptFertig();

        std::map<int, TStand> anhangStaende;
        for (const int nummer : nummern) {
            const QString was = QStringLiteral("Anhang-Datenbank %1").arg(nummer);
            const TKwDbTeil von = obQuelle.Anhang(nummer);
            const TStand stand = kopiere(von, obZiel.AnhangAnlegen(nummer), anhang, true, was);
            // Only attachments with a stored digest are compared. The hex digests are compared
            // without regard to case.
            for (const auto& [id, sha] : stand.arInhalte) {
                const auto it = gespeichert.constFind({nummer, id});
                if (it != gespeichert.constEnd() &&
                    it->sSha.compare(QString::fromLatin1(sha.toHex()), Qt::CaseInsensitive) != 0)
                    throw EOwnException(
                        QStringLiteral("Der Inhalt des Anhangs \"%1\" (Nr. %2 in \"%3\") stimmt "
                                       "nicht mit seiner gespeicherten SHA-256-Prüfsumme überein: "
                                       "die Quelle ist beschädigt. Es wurde nichts übertragen.")
                            .arg(it->sDateiname)
                            .arg(id)
                            .arg(von.sName));
            }
            obZiel.AnhangFertig();
            anhangStaende[nummer] = stand;
        }
        // A target whose source has no database for the current attachment number gets an empty
        // one, so new attachments have somewhere to go.
        const int aktuell = TKwServerHeim::AktuelleAnhangNummer(*quelleHaupt.obDb);
        if (!nummern.contains(aktuell))
            obZiel.AktuellenAnhangAnlegen(aktuell);

        // The check reads the target back: row counts, every value, and
        // the content of every attachment.
        const TKwDbTeil pruefHaupt = obZiel.ZumPruefen(0);
        for (const QString& tabelle : std::as_const(haupt)) {
            const TStand& soll = staende.at(tabelle);
            // The same pass as the copy, over the target. Row count and digest are computed the
            // same way, so equality means equal values, types and NULLs.
            const TStand ist =
                Durchlaufen(pruefHaupt, tabelle, spalten.at(tabelle), false, [&](const QVariantList&) {
                    Melden(1, QStringLiteral("Prüfen: Tabelle %1").arg(tabelle));
                });
            if (ist.iZeilen != soll.iZeilen)
                throw EOwnException(
                    QStringLiteral("Prüfung fehlgeschlagen: Die Tabelle \"%1\" hat am Ziel %2 "
                                   "Zeilen, in der Quelle %3. Es wurde nichts übertragen.")
                        .arg(tabelle)
                        .arg(ist.iZeilen)
                        .arg(soll.iZeilen));
            if (ist.arDigest != soll.arDigest)
                throw EOwnException(
                    QStringLiteral("Prüfung fehlgeschlagen: Die Werte der Tabelle \"%1\" stimmen am "
                                   "Ziel nicht mit der Quelle überein. Es wurde nichts übertragen.")
                        .arg(tabelle));
            ++m_obZaehler.iTabellen;
            m_obZaehler.iZeilen += ist.iZeilen;
        }
        for (const int nummer : nummern) {
            const QString was = QStringLiteral("Prüfen: Anhang-Datenbank %1").arg(nummer);
            const TStand& soll = anhangStaende.at(nummer);
            const TStand ist = Durchlaufen(obZiel.ZumPruefen(nummer), anhang, spalten.at(anhang), true,
                                           [&](const QVariantList&) { Melden(1, was); });
            // Hashes are compared pair by pair up to the shorter list. A missing or extra row is
            // caught by the row count check that follows.
            const qsizetype n = qMin(ist.arInhalte.size(), soll.arInhalte.size());
            for (qsizetype i = 0; i < n; ++i) {
                if (ist.arInhalte[i] != soll.arInhalte[i])
                    throw EOwnException(
                        QStringLiteral("Prüfung fehlgeschlagen: Der Inhalt Nr. %1 der "
                                       "Anhang-Datenbank %2 stimmt am Ziel nicht mit der Quelle "
                                       "überein (SHA-256). Es wurde nichts übertragen.")
                            .arg(soll.arInhalte[i].first)
                            .arg(nummer));
            }
            if (ist.iZeilen != soll.iZeilen || ist.arDigest != soll.arDigest)
                throw EOwnException(
                    QStringLiteral("Prüfung fehlgeschlagen: Die Anhang-Datenbank %1 hat am Ziel "
                                   "%2 Inhalte, in der Quelle %3, oder ihre Werte stimmen nicht "
                                   "überein. Es wurde nichts übertragen.")
                        .arg(nummer)
                        .arg(ist.iZeilen)
                        .arg(soll.iZeilen));
            // Attachment databases also count toward the table and row totals shown in Ergebnis.
            ++m_obZaehler.iAnhangDatenbanken;
            m_obZaehler.iAnhaenge += ist.iZeilen;
            ++m_obZaehler.iTabellen;
            m_obZaehler.iZeilen += ist.iZeilen;
        }
        // Finishing the target can report progress and can still be cancelled.
        obZiel.Abschliessen([this](const QString& sWas) { Melden(0, sWas); });
    } catch (const EOwnAbort&) {
        // A failure already shown (a constraint the engine reported).
        obZiel.Verwerfen();
        // A cancel from Melden throws an ordinary exception, so it reaches the catch-all below,
        // which discards the target just as any other failure does.
        throw EOwnException(AbbruchText());
    } catch (...) {
        obZiel.Verwerfen();
        throw;
    }
}

// The text of the direction, used for the log lines in Protokolliere.
QString TKwDbUebertragung::Richtung(bool fAufServer, const QString& sOrdner,
                                    const TOwnDbServerConfig& obServer)
{
    return fAufServer
               ? QStringLiteral("aus \"%1\" auf den Server \"%2\"").arg(sOrdner, obServer.DisplayName())
               : QStringLiteral("vom Server \"%1\" in den Ordner \"%2\"")
                     .arg(obServer.DisplayName(), sOrdner);
}

void TKwDbUebertragung::Protokolliere(const QString& sRichtung, const QString& sFehler)
{
    TOwnLogger& log = TOwnLogger::GetLogger(QStringLiteral("Datenbank"));
    // An empty error text means success and is logged as info; anything else is logged as an
    // error.
    if (sFehler.isEmpty())
        log.Log(QStringLiteral("Datenbank %1 übertragen und geprüft.").arg(sRichtung), TOwnLogLevel::info);
    else
        log.Log(QStringLiteral("Datenbank %1 nicht übertragen: %2").arg(sRichtung, sFehler),
                TOwnLogLevel::error);
}
