// The storage layer on both engines. Every data-driven case runs once on the
// encrypted files and once on a throw-away PostgreSQL cluster; the server
// rows are skipped where the machine cannot start one.

#include "KwDBTables.h"
#include "KwInstallation.h"
#include "OwnClock.h"
#include "OwnDBTableBasic.h"
#include "OwnDb.h"
#include "OwnDbDialect.h"
#include "OwnException.h"
#include "OwnNeueDatei.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestPostgres.h"
#include "TestPrompt.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Every column type in one table.
class TTableAlleTypen : public TOwnDBTableBasic
{
public:
    // iTextBreite sets the width of the Text column, 20 by default. Both Columns and ExecuteUpdate
    // read it. Two instances with different widths on one connection can therefore stand for an
    // older and a newer form of the same table: the widen case first uses 5, then 30.
    explicit TTableAlleTypen(TOwnDbConnection& obConnection, int iTextBreite = 20)
        : TOwnDBTableBasic(obConnection, QStringLiteral("AlleTypen"), QString()), m_iTextBreite(iTextBreite)
    {
    }
    // The order here is the order of the QVariantList that the cases pass to SaveRow and get back
    // from LoadRow. For example, werte[0] is always Text and werte[7] is always Inhalt, so a
    // change of order breaks every case that indexes the list.
    QList<TOwnDbColumnDef> Columns() const override
    {
        return {{QStringLiteral("Text"), TOwnDbType::String, m_iTextBreite},
                {QStringLiteral("Memo"), TOwnDbType::Memo},
                {QStringLiteral("Zahl"), TOwnDbType::Integer},
                {QStringLiteral("Klein"), TOwnDbType::SmallInt},
                {QStringLiteral("Ja"), TOwnDbType::Boolean},
                {QStringLiteral("Wert"), TOwnDbType::Float},
                {QStringLiteral("Datum"), TOwnDbType::DateTime},
                {QStringLiteral("Inhalt"), TOwnDbType::Blob}};
    }
    QList<TOwnDbIndexDef> Indexes() const override
    {
        // A single index, named Zahl, on the column Zahl.
        return {{QStringLiteral("Zahl"), QStringLiteral("Zahl")}};
    }
    // mainTables prints this name when a table is restructured on the second start, so it
    // identifies the failing table.
    QString ClassName() const override { return QStringLiteral("TTableAlleTypen"); }
    // Widens Text to the current width. In the widen case, the table is first created with width
    // 5; Initialize with width 30 then leads here, and the case expects IsDbRestructed to be true
    // afterwards.
    void ExecuteUpdate() override { WidenStep(QStringLiteral("Text"), m_iTextBreite); }

    // The row of that id: false when there is none.
    bool LoadRow(qint32 iID, TOwnBoBasic& obObjekt, QVariantList& arWerte)
    {
        // Uses the ?1 marker form; the dialect case shows this form being rewritten to $1 for the
        // server.
        TOwnDbStatement stmt(Connection(),
                             QStringLiteral("SELECT * FROM %1 WHERE ID=?1;").arg(QualifiedName()));
        stmt.Bind(1, iID);
        // The map is built over Columns() before the statement steps. ReadBase fills the object's
        // bookkeeping, which the cases then read as GetModifyDatum, GetModifyUser and GetDbStatus.
        // Value(stmt, i) gives column i in the order of Columns.
        const TOwnDbRowMap map(stmt, Columns(), QString(), {});
        // An unknown id returns false and leaves both the object and arWerte as they were.
        if (!stmt.Step())
            return false;
        map.ReadBase(stmt, obObjekt);
        // Cleared because cases reuse one list over several loads (rowWithoutStamp, roundTrip), so
        // it must hold only this row's values.
        arWerte.clear();
        for (int i = 0; i < Columns().size(); ++i)
            arWerte.append(map.Value(stmt, i));
        return true;
    }

private:
    int m_iTextBreite;
};

// A row object whose only state is the inherited id, status and stamps; the column values travel
// separately in a QVariantList.
class TZeile : public TOwnBoBasic
{
};

// Returns the 256 byte values 0 to 255 once each, in order, including zero and the high bytes. A
// blob round trip that alters or text-decodes any byte therefore fails the comparison.
QByteArray AlleBytes()
{
    QByteArray bytes;
    // Loop bound 256 gives exactly one entry per byte value.
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// The one test cluster shared by all cases. It is created in initTestCase and deleted in
// cleanupTestCase, so skip messages may call Error() on it even when it did not start.
TTestPostgres* g_obServer = nullptr;
// True only when Start succeeded; every server path checks it before using the cluster.
bool g_fServer = false;

// One open connection on the engine the case names; a fresh database each.
class TEngine
{
public:
    // "server" gives a fresh database on the cluster; any other engine string opens an encrypted
    // file in this object's own temporary folder. On the server path, an unavailable cluster or a
    // failed CreateDatabase returns early and leaves db unopened. For that reason the ENGINE macro
    // skips before constructing, and germanOrder checks g_fServer before asking for "server".
    explicit TEngine(const QString& sEngine)
    {
        // Counts across the whole run, so each server TEngine gets its own database: fall1, then
        // fall2, and so on.
        static int s_iNummer = 0;
        if (sEngine == QLatin1String("server")) {
            if (!g_fServer)
                return;
            const QString name = QStringLiteral("fall%1").arg(++s_iNummer);
            if (!g_obServer->CreateDatabase(name))
                return;
            // Connects over the cluster's socket folder with its port and user and no password,
            // unlike serverConnection, which uses TCP and a password.
            TOwnDbServerConfig config;
            config.sServer = g_obServer->SocketDir();
            config.iPort = g_obServer->Port();
            config.sName = name;
            config.sBenutzer = g_obServer->User();
            db.OpenServer(config);
            // Where the program's tables live; connecting creates nothing.
            db.Exec(QStringLiteral("CREATE SCHEMA main;"));
        } else {
            // The temporary folder is removed with the TEngine, so every case starts with no file
            // at this path.
            db.Open(m_obDir.filePath(QStringLiteral("morvendo.abs")), QStringLiteral("geheim"), true);
        }
    }
    // Public so cases reach the connection as e.db.
    TOwnDbConnection db;

private:
    QTemporaryDir m_obDir;
};

// Points the home of the fixture at a fresh server database of that name,
// as [Datenbank] in the configuration does.
bool HeimAufServer(TDbFixture& obFixture, const QString& sName)
{
    // A failed CreateDatabase returns false before the configuration is written. Callers must run
    // this before TDbFixture::Start, as missingAttachmentDatabase and homeOnServer do, so that the
    // start reads the new [Datenbank] section.
    if (!g_obServer->CreateDatabase(sName))
        return false;
    // Each one-argument arg() fills the lowest remaining marker, %1 then %2. The final
    // two-argument arg() fills %3 with the name and %4 with the user. Like TEngine, this gives no
    // password.
    obFixture.env.WriteFile(QStringLiteral("config/morvendo.ini"),
                            QStringLiteral("[Datenbank]\nServer=%1\nPort=%2\nName=%3\nBenutzer=%4\n")
                                .arg(g_obServer->SocketDir())
                                .arg(g_obServer->Port())
                                .arg(sName, g_obServer->User())
                                .toUtf8());
    // Reload makes the installation read the file just written; without it, the old settings would
    // stay in effect.
    TKwInstallation::Reload();
    return true;
}

// This must be the first statement of a data-driven case whose _data called BothEngines. It
// fetches the engine column, leaves the function through QSKIP on server rows when no cluster
// runs, and otherwise declares a TEngine with the given name.
#define ENGINE(name)                                                                                         \
    QFETCH(QString, engine);                                                                                 \
    if (engine == QLatin1String("server") && !g_fServer)                                                     \
        QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));                        \
    TEngine name(engine)
} // namespace

class TstEngines : public QObject
{
    Q_OBJECT

    static void BothEngines() { QTest::addColumn<QString>("engine"); }
    // Each call adds two rows, first the file engine and then the server, with the engine string
    // in column 0 followed by args in the order the columns were added. For example, Row("leer",
    // list) adds "dateien/leer" and "server/leer"; Row("") adds "dateien/" and "server/".
    // BothEngines and every addColumn must come before the first call.
    template <class... A> static void Row(const char* sName, A... args)
    {
        // The fold expression streams each extra argument after the engine string into the new
        // row.
        for (const char* engine : {"dateien", "server"})
            ((QTest::newRow(
                  qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(engine), QLatin1String(sName))))
              << QString::fromLatin1(engine))
             << ... << args);
    }

private Q_SLOTS:
    // One cluster serves the whole run. A failed start only warns, so the file-engine rows still
    // run and the server rows skip with the Error() text.
    void initTestCase()
    {
        g_obServer = new TTestPostgres;
        g_fServer = g_obServer->Start();
        if (!g_fServer)
            qWarning("PostgreSQL-Cluster nicht gestartet: %s", qPrintable(g_obServer->Error()));
    }
    void cleanupTestCase()
    {
        // Reset to null after deletion, so the global never points at a freed cluster.
        delete g_obServer;
        g_obServer = nullptr;
    }

    void dialect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        // Quoted names are lowered, ?N becomes $N, and IS before a marker becomes IS NOT DISTINCT
        // FROM. The unquoted ID and ModifyDatum stay as written.
        QTest::newRow("marks, names, IS")
            << QStringLiteral("UPDATE \"main\".\"Person\" SET \"Name\"=?1 WHERE ID=?2 AND ModifyDatum IS ?3;")
            << QStringLiteral("UPDATE \"main\".\"person\" SET \"name\"=$1 WHERE ID=$2 "
                              "AND ModifyDatum IS NOT DISTINCT FROM $3;");
        // Nothing inside a single-quoted literal changes, including the doubled quotes and the ?1
        // in it. Outside it, LIKE becomes ILIKE and IS NULL stays.
        QTest::newRow("literal untouched")
            << QStringLiteral("SELECT 'Wer? \"Ich\" LIKE ''?1''' FROM t WHERE a LIKE ?1 AND b IS NULL")
            << QStringLiteral("SELECT 'Wer? \"Ich\" LIKE ''?1''' FROM t WHERE a ILIKE $1 AND b IS NULL");
        // AUTOINCREMENT becomes an identity column, REAL becomes double precision and BLOB becomes
        // bytea; identifiers are lowered as before.
        QTest::newRow("types") << QStringLiteral("CREATE TABLE \"main\".\"T\" (\"ID\" INTEGER PRIMARY KEY "
                                                 "AUTOINCREMENT, \"Real\" REAL, \"B\" BLOB);")
                               << QStringLiteral(
                                      "CREATE TABLE \"main\".\"t\" (\"id\" INTEGER PRIMARY KEY GENERATED "
                                      "BY DEFAULT AS IDENTITY, \"real\" double precision, \"b\" bytea);");
        // The schema moves from the index name onto the table, and the index name keeps no schema.
        QTest::newRow("index") << QStringLiteral("CREATE INDEX \"anhang3\".\"T_Nr\" ON \"T\" (Nr);")
                               << QStringLiteral("CREATE INDEX \"t_nr\" ON \"anhang3\".\"t\" (Nr);");
        // The collation name is matched whatever its case and spacing, while a column that happens
        // to be called Deutsch is left alone.
        QTest::newRow("German order")
            << QStringLiteral("SELECT Deutsch FROM t ORDER BY Name collate  DEUTSCH ASC, x COLLATE Deutsch;")
            << QStringLiteral("SELECT Deutsch FROM t ORDER BY Name collate  \"de-CH-x-icu\" ASC, x COLLATE "
                              "\"de-CH-x-icu\";");
    }
    void dialect()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        // The whole string is compared, so any change in spacing or case elsewhere fails the row.
        QCOMPARE(TOwnDbDialect::ServerSql(sql), server);
    }

    // Only this machine may be reached without checking the certificate.
    void sslDefault_data()
    {
        // With no explicit mode, a remote host name or address gives verify-full; a socket folder
        // path or the loopback address gives prefer. An explicit mode is kept as given. Only these
        // five inputs are checked.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("other host") << QStringLiteral("db.heim.example") << QString()
                                    << QStringLiteral("verify-full");
        QTest::newRow("other address")
            << QStringLiteral("10.1.2.3") << QString() << QStringLiteral("verify-full");
        QTest::newRow("socket folder")
            << QStringLiteral("/run/postgresql") << QString() << QStringLiteral("prefer");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << QString() << QStringLiteral("prefer");
        QTest::newRow("set explicitly")
            << QStringLiteral("db.heim.example") << QStringLiteral("require") << QStringLiteral("require");
    }
    void sslDefault()
    {
        QFETCH(QString, server);
        QFETCH(QString, modus);
        QFETCH(QString, erwartet);
        // Only server and mode are set; every other field keeps its default.
        TOwnDbServerConfig config;
        config.sServer = server;
        config.sSslModus = modus;
        QCOMPARE(config.EffectiveSslModus(), erwartet);
    }

    // A server that cannot be used is named in a German message that never
    // carries the password; the right certificate opens a TLS connection.
    void serverConnection_data()
    {
        // fall names the part of the working configuration that is broken. erwartet is a fragment
        // the error message must contain; when it is empty, the connection must open over TLS.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("wrong password")
            << QStringLiteral("passwort") << QStringLiteral("hat die Anmeldung abgelehnt");
        QTest::newRow("nobody listening") << QStringLiteral("port") << QStringLiteral("ist nicht erreichbar");
        QTest::newRow("foreign certificate") << QStringLiteral("zertifikat") << QStringLiteral("Zertifikat");
        QTest::newRow("verified TLS") << QStringLiteral("tls") << QString();
    }
    void serverConnection()
    {
        if (!g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        QFETCH(QString, fall);
        QFETCH(QString, erwartet);
        TOwnDbServerConfig config;
        // The working baseline: TCP to localhost with the cluster's password, verify-full and the
        // cluster's CA file. The TLS row uses it unchanged.
        config.sServer = QStringLiteral("localhost");
        config.iPort = g_obServer->Port();
        config.sName = QStringLiteral("morvendo");
        config.sBenutzer = g_obServer->User();
        config.sPasswort = g_obServer->Password();
        config.sSslModus = QStringLiteral("verify-full");
        config.sSslCa = g_obServer->CaFile();
        // Created for every row, but only the certificate row writes into it; it is removed when
        // the function returns.
        QTemporaryDir fremd;
        if (fall == QLatin1String("passwort")) {
            config.sPasswort = QStringLiteral("falsch-Geheim-123");
        } else if (fall == QLatin1String("port")) {
            // The row name says nothing listens on this port, so the open must fail at the connect
            // step.
            config.iPort = 1;
        } else if (fall == QLatin1String("zertifikat")) {
            config.sSslCa = fremd.filePath(QStringLiteral("fremd.crt"));
            // Makes a fresh self-signed certificate with an unencrypted key, valid for one day,
            // and names it as the CA. It also carries the subject localhost, so in this row only
            // the issuer differs from the baseline, and the server's real certificate cannot
            // verify against it.
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                           QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                           QStringLiteral("-keyout"), fremd.filePath(QStringLiteral("fremd.key")),
                           QStringLiteral("-out"), config.sSslCa});
            // The 60 s allowance covers slow key generation. A non-zero exit fails the row here
            // rather than letting it test a missing CA file.
            QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        }
        TOwnDbConnection db;
        if (erwartet.isEmpty()) {
            db.OpenServer(config);
            // pg_stat_ssl for this session's own backend pid. Its ssl column reads "t" only when
            // this very connection runs over TLS.
            TOwnDbStatement ssl(db,
                                QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid=pg_backend_pid();"));
            QVERIFY(ssl.Step());
            QCOMPARE(ssl.Text(0), QStringLiteral("t"));
            return;
        }
        try {
            db.OpenServer(config);
            QFAIL("the connection was opened");
        } catch (const EOwnDbError& e) {
            // The message must name the failing part and the target as host:port/database. In the
            // port row, for example, that starts with "localhost:1/".
            QVERIFY2(e.Message().contains(erwartet), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("localhost:%1/morvendo").arg(config.iPort)),
                     qPrintable(e.Message()));
            // In the password row this is the wrong password, in the others the cluster's real
            // one; neither may appear in the message.
            QVERIFY(!e.Message().contains(config.sPasswort));
        }
        // A failed open must leave the connection closed.
        QVERIFY(!db.IsOpen());
    }

    // A row written and read back holds exactly what was saved; an update
    // made from a stale copy is refused and changes nothing.
    void roundTrip_data()
    {
        BothEngines();
        QTest::addColumn<QVariantList>("werte");
        // Eight values per row in Columns order. The typical row mixes umlauts, ß, the euro sign,
        // quotes, backslash, percent and a literal ?1 inside a value, all of which must come back
        // unchanged.
        Row("typisch",
            QVariantList{QStringLiteral("Müller-Ä ß €"), QStringLiteral("Zeile 1\n'?1' \"x\" \\ %"), 42, -7,
                         true, 3.25, 46096.4375123, AlleBytes()});
        // Twenty ü fill the width-20 column exactly while taking 40 bytes in UTF-8, a
        // 100000-character memo, the largest 32-bit integer, the smallest 16-bit value, 0.1 + 0.2,
        // 1e-300 and 300000 zero bytes.
        Row("grenzen", QVariantList{QString(20, QChar(0x00FC)), QString(100000, QLatin1Char('m')), 2147483647,
                                    -32768, false, 0.1 + 0.2, 1e-300, QByteArray(300000, '\0')});
        // Null strings, zeros, false and an empty blob.
        Row("leer", QVariantList{QString(), QString(), 0, 0, false, 0.0, 0.0, QByteArray()});
    }
    void roundTrip()
    {
        ENGINE(e);
        QFETCH(QVariantList, werte);
        TTestEnv env;
        TTableAlleTypen table(e.db);
        // Creates the table on this connection before any save.
        table.Initialize();

        TZeile zeile;
        // New status makes SaveRow insert and assign an id; 5 becomes the modify user that is
        // checked after loading.
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
        table.SaveRow(&zeile, werte, 5);
        QVERIFY(zeile.GetID() > 0);

        TZeile geladen;
        QVariantList gelesen;
        QVERIFY(table.LoadRow(zeile.GetID(), geladen, gelesen));
        // Booleans and ints are compared by value, because the variant read back may have another
        // type for them. All other values are compared as whole QVariants.
        for (int i = 0; i < werte.size(); ++i) {
            if (werte[i].typeId() == QMetaType::Bool)
                QCOMPARE(gelesen[i].toBool(), werte[i].toBool());
            else if (werte[i].typeId() == QMetaType::Int)
                QCOMPARE(gelesen[i].toLongLong(), werte[i].toLongLong());
            else
                QCOMPARE(gelesen[i], werte[i]);
        }
        // The stamp that SaveRow set on the object is exactly what was stored.
        QCOMPARE(geladen.GetModifyDatum(), zeile.GetModifyDatum());
        QCOMPARE(geladen.GetModifyUser(), 5);

        // Two workstations hold the row; the first saves, the second's copy is stale.
        TOwnClock::SetFixed(TOwnClock::Now().addSecs(60));
        QVariantList erste = werte;
        erste[0] = QStringLiteral("erste");
        // Saved status makes the next SaveRow an update of the existing row.
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
        table.SaveRow(&zeile, erste, 5);
        QVariantList zweite = werte;
        zweite[0] = QStringLiteral("zweite");
        geladen.SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
        // geladen still carries the stamp from before the first save, so its update by user 6 must
        // be refused.
        QVERIFY_THROWS_EXCEPTION(EOwnKonflikt, table.SaveRow(&geladen, zweite, 6));
        TZeile nachher;
        // gelesen is reused; LoadRow clears it first.
        QVERIFY(table.LoadRow(zeile.GetID(), nachher, gelesen));
        QCOMPARE(gelesen[0].toString(), QStringLiteral("erste"));
        // The stamp is still the first save's, so the refused save wrote nothing.
        QCOMPARE(nachher.GetModifyDatum(), zeile.GetModifyDatum());
    }

    // Another program on the server: its committed change wins over a stale
    // copy here, and a row it holds locked makes a save fail as locked
    // without writing anything.
    void serverOtherProcess()
    {
        if (!g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        TTestEnv env;
        // Not data-driven: the server is always wanted here, and g_fServer was checked above.
        TEngine e(QStringLiteral("server"));
        TTableAlleTypen table(e.db);
        table.Initialize();
        const QVariantList werte{QStringLiteral("hier"), QString(), 1, 1, true, 1.0, 1.0, QByteArray()};
        TZeile zeile;
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
        table.SaveRow(&zeile, werte, 1);
        // From here on, saves of this object are updates.
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);

        // section(-1) keeps the text after the last slash of the connection path and uses it as
        // psql's database name.
        const QString datenbank = e.db.GetPath().section(QLatin1Char('/'), -1);
        // ON_ERROR_STOP=1 makes psql stop at the first failing statement and exit non-zero, so the
        // exit-code checks below see SQL failures.
        const QStringList verbindung{QStringLiteral("-h"), g_obServer->SocketDir(),
                                     QStringLiteral("-p"), QString::number(g_obServer->Port()),
                                     QStringLiteral("-U"), g_obServer->User(),
                                     QStringLiteral("-d"), datenbank,
                                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")};
        QProcess andere;
        // A separate process commits this change before SaveRow runs. The names are unquoted lower
        // case, as the dialect stores them on the server. Raising modifydatum by 1 makes the stamp
        // this program holds out of date.
        andere.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("psql"),
                     verbindung + QStringList{QStringLiteral("-c"),
                                              QStringLiteral("UPDATE main.alletypen SET text='andere', "
                                                             "modifydatum=modifydatum+1 WHERE id=%1")
                                                  .arg(zeile.GetID())});
        QVERIFY(andere.waitForFinished(30000) && andere.exitCode() == 0);
        // The program's copy is stale, so its save is refused and the other program's text stays.
        QVERIFY_THROWS_EXCEPTION(EOwnKonflikt, table.SaveRow(&zeile, werte, 1));
        TZeile geladen;
        QVariantList gelesen;
        QVERIFY(table.LoadRow(zeile.GetID(), geladen, gelesen));
        QCOMPARE(gelesen[0].toString(), QStringLiteral("andere"));

        // A second psql kept open on its standard input holds a transaction. Merged channels let
        // its errors show up in the output that is read below.
        QProcess sperre;
        sperre.setProcessChannelMode(QProcess::MergedChannels);
        sperre.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("psql"), verbindung);
        QVERIFY(sperre.waitForStarted());
        // FOR UPDATE takes a row lock that lasts until the transaction ends. The selected word
        // shows when the lock is held.
        sperre.write(QStringLiteral("BEGIN; SELECT 'gesperrt' FROM main.alletypen WHERE id=%1 FOR UPDATE;\n")
                         .arg(zeile.GetID())
                         .toUtf8());
        QByteArray ausgabe;
        const QDeadlineTimer frist(30000);
        // Polls every 200 ms for up to 30 s until psql has printed the word on its own line. Only
        // then is the lock known to be held, so the save below meets it.
        while (!ausgabe.contains("gesperrt\n") && !frist.hasExpired()) {
            sperre.waitForReadyRead(200);
            ausgabe += sperre.readAll();
        }
        QVERIFY2(ausgabe.contains("gesperrt\n"), ausgabe.constData());
        QVariantList neu = werte;
        neu[0] = QStringLiteral("neu");
        // geladen was loaded after the other program's change and holds the current stamp. Any
        // failure can therefore come only from the lock, not from a conflict, which is why
        // IsLocked is required.
        try {
            table.SaveRow(&geladen, neu, 1);
            QFAIL("saved through another program's row lock");
        } catch (const EOwnDbError& fehler) {
            QVERIFY2(fehler.IsLocked(), qPrintable(fehler.Message()));
        }
        // ROLLBACK releases the lock; closing the write channel lets psql end at end of input.
        sperre.write("ROLLBACK;\n");
        sperre.closeWriteChannel();
        QVERIFY(sperre.waitForFinished(30000));
        // The locked attempt left the row as the other program wrote it.
        QVERIFY(table.LoadRow(zeile.GetID(), geladen, gelesen));
        QCOMPARE(gelesen[0].toString(), QStringLiteral("andere"));
        // With the lock gone the same save goes through.
        table.SaveRow(&geladen, neu, 1);
    }

    // A write that fails leaves no row behind and gives the object back its state.
    void rollback_data()
    {
        BothEngines();
        QTest::addColumn<bool>("commitFails");
        // In this row the exception is thrown from inside the transaction.
        Row("exception in the transaction", false);
        // In this row the failure is left to Commit, after SetFailAfter(0).
        Row("commit fails", true);
    }
    void rollback()
    {
        ENGINE(e);
        QFETCH(bool, commitFails);
        TTestEnv env;
        TTestPrompt prompt;
        TTableAlleTypen table(e.db);
        table.Initialize();
        const QVariantList werte{QStringLiteral("a"), QString(), 1, 1, true, 1.0, 1.0, QByteArray("x")};
        TZeile zeile;
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
        // Either branch must end in the catch. The catch takes any EOwnException, and QFAIL is
        // reached only if Commit succeeds. Leaving the block by the exception ends tx uncommitted.
        try {
            TOwnDbTransaction tx(e.db, TOwnDbWriteKind::Post);
            table.SaveRow(&zeile, werte, 1);
            if (commitFails)
                e.db.SetFailAfter(0);
            else
                throw EOwnException(QStringLiteral("abgebrochen"));
            tx.Commit();
            QFAIL("the write did not fail");
        } catch (const EOwnException&) {
        }
        // The object has its id 0 back, as before the failed insert.
        QCOMPARE(zeile.GetID(), 0);
        // No row of the failed insert is in the table.
        TOwnDbStatement count(e.db, QStringLiteral("SELECT count(*) FROM \"AlleTypen\";"));
        QVERIFY(count.Step());
        QCOMPARE(count.Int(0), 0);
        // The connection is usable afterwards.
        table.SaveRow(&zeile, werte, 1);
        QVERIFY(zeile.GetID() > 0);
    }

    // A broken constraint is shown to the user, but never from a worker
    // thread: there it is an error for the caller to report.
    void constraintOnAWorkerThread_data()
    {
        BothEngines();
        QTest::addColumn<bool>("quiet");
        Row("main thread", false);
        Row("worker thread", true);
    }
    void constraintOnAWorkerThread()
    {
        ENGINE(e);
        QFETCH(bool, quiet);
        TTestPrompt prompt;
        // A primary key on ID makes the second insert of 1 below break a constraint.
        e.db.Exec(QStringLiteral("CREATE TABLE Eindeutig (ID INTEGER PRIMARY KEY)"));
        e.db.Exec(QStringLiteral("INSERT INTO Eindeutig (ID) VALUES (1)"));
        // The quiet scope exists only for the worker-thread row and lasts to the end of the
        // function, covering the insert. In the other row the pointer stays null.
        std::unique_ptr<TOwnDbQuietScope> scope(quiet ? new TOwnDbQuietScope : nullptr);
        try {
            e.db.Exec(QStringLiteral("INSERT INTO Eindeutig (ID) VALUES (1)"));
            QFAIL("the second row was taken");
        } catch (const EOwnAbort&) {
            QVERIFY(!quiet);
        } catch (const EOwnDbError& fehler) {
            QVERIFY(quiet && fehler.IsConstraint());
        }
        // Exactly one prompt on the main thread, none under the quiet scope.
        QCOMPARE(prompt.Shown().size(), quiet ? 0 : 1);
    }

    // A narrow text column of an older table is widened with its rows kept,
    // and new rows still get fresh ids.
    void widen_data()
    {
        BothEngines();
        Row("");
    }
    void widen()
    {
        ENGINE(e);
        TTestEnv env;
        TTestPrompt prompt;
        // "kurz" has 4 characters and fits the old width of 5.
        const QVariantList kurz{QStringLiteral("kurz"), QString(), 1, 1, true, 1.0, 1.0, QByteArray()};
        qint32 alteID = 0;
        {
            TTableAlleTypen alt(e.db, 5);
            alt.Initialize();
            TZeile zeile;
            zeile.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
            alt.SaveRow(&zeile, kurz, 1);
            alteID = zeile.GetID();
        }
        TTableAlleTypen neu(e.db, 30);
        // Initialize finds the width-5 column and widens it without asking the user.
        neu.Initialize();
        QVERIFY(neu.IsDbRestructed());
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
        QVariantList lang = kurz;
        // Thirty characters fill the new width and would not fit the old one.
        lang[0] = QString(30, QLatin1Char('w'));
        TZeile zeile;
        zeile.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
        neu.SaveRow(&zeile, lang, 1);
        // Ids continue past the kept row after widening rather than starting again.
        QVERIFY(zeile.GetID() > alteID);
        TZeile alt;
        QVariantList gelesen;
        // The row saved before widening is still there with its text.
        QVERIFY(neu.LoadRow(alteID, alt, gelesen));
        QCOMPARE(gelesen[0].toString(), QStringLiteral("kurz"));
    }

    // The program starts its home on the server named in [Datenbank] as it
    // does on the files: the same tables with the same default rows, found
    // again on the next start, and no database file beside it.
    void homeOnServer()
    {
        if (!g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        // Tables whose default row counts must match between the two engines.
        const QStringList tables{QStringLiteral("Person"), QStringLiteral("JournalKind"),
                                 QStringLiteral("Einstellungen"), QStringLiteral("Wohngruppe"),
                                 QStringLiteral("Eula")};
        // Counts in the order of tables, so two results compare position by position.
        auto counts = [&] {
            QList<qint64> n;
            for (const QString& table : tables)
                n.append(TestDb::Count(QStringLiteral("SELECT count(*) FROM \"%1\";").arg(table)));
            return n;
        };
        // Content and metadata of an attachment come back byte for byte
        // after a restart, and the default rows are the same on both.
        const QByteArray inhalt = AlleBytes().repeated(800);
        // Starts the home, records the default row counts, saves a journal with one attachment,
        // restarts and loads the first journal. It returns the counts, or {-1} when the journal or
        // its one attachment is missing, or {-2} when the content differs, so one list comparison
        // covers all three outcomes.
        auto heim = [&](TDbFixture& f) {
            f.Start();
            const QList<qint64> n = counts();
            auto* j = new TKwBoJournal();
            j->SetTitel(QStringLiteral("Mit Anhang"));
            j->GetAnhangListe().Add(
                TestDb::NewAnhang(TestDb::WriteFile(f.env, QStringLiteral("b.bin"), inhalt)));
            TKwDataAccessor::GetInstance().Save(j);
            f.Restart();
            const TKwBoJournal* geladen = TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0);
            if (!geladen || geladen->GetAnhangListe().Count() != 1)
                return QList<qint64>{-1};
            if (TestDb::LoadContent(geladen->GetAnhangListe().GetObject(0)) != inhalt)
                return QList<qint64>{-2};
            return n;
        };
        // The file fixture lives in its own block, so it is torn down before the server fixture is
        // made.
        QList<qint64> aufDateien;
        {
            TDbFixture f;
            aufDateien = heim(f);
        }
        // The file run itself must have succeeded, or comparing with it would prove nothing.
        QVERIFY(!aufDateien.startsWith(-1) && !aufDateien.startsWith(-2));
        TDbFixture f;
        // This must precede heim, whose f.Start reads the server section.
        QVERIFY(HeimAufServer(f, QStringLiteral("heim")));
        // Same counts on the server. Since the file list holds neither -1 nor -2, this also proves
        // the attachment survived the restart there.
        QCOMPARE(heim(f), aufDateien);
        QVERIFY(TKwDBManager::GetInstance().GetConnection().IsServer());
        // On the server home, the Database folder holds no files.
        QVERIFY(QDir(f.env.FilePath(QStringLiteral("Database"))).entryList(QDir::Files).isEmpty());

        // Another workstation's write is noticed once; the home's own is not.
        TKwDBManager& manager = TKwDBManager::GetInstance();
        // Each call reports a change once, so this first call drops whatever the start and the
        // saves above left.
        manager.IsVonAnderenGeaendert();
        auto* eigene = new TKwBoWohngruppe();
        eigene->SetName(QStringLiteral("Eigene"));
        TKwDataAccessor::GetInstance().Save(eigene);
        // No waiting: the server hands a session the announcements received
        // during its transaction, its own included, before it reports the
        // COMMIT done, so the own one is here when the save returns.
        QVERIFY(!manager.IsVonAnderenGeaendert());
        // A second connection with the home's server settings stands for another workstation.
        TOwnDbConnection andere;
        andere.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
        {
            TOwnDbTransaction tx(andere, TOwnDbWriteKind::Edit);
            // Changes the row with ID -1 and commits it as an edit.
            andere.Exec(QStringLiteral("UPDATE \"Wohngruppe\" SET \"Name\"='Andere' WHERE ID=-1;"));
            tx.Commit();
        }
        // Each call tells of a change once, so wait by hand, not with QTRY
        // (which asks again at the end).
        bool gemeldet = false;
        // Polls for up to 5 s. qWait lets events run between calls, so the announcement can
        // arrive.
        const QDeadlineTimer frist(5000);
        while (!gemeldet && !frist.hasExpired()) {
            gemeldet = manager.IsVonAnderenGeaendert();
            if (!gemeldet)
                QTest::qWait(20);
        }
        QVERIFY(gemeldet);
        // Already reported once, so the next call says no change.
        QVERIFY(!manager.IsVonAnderenGeaendert());

        // The repair on the server home reports OK.
        QCOMPARE(manager.DbRepair(), QStringLiteral("OK"));
    }

    // A row an older version wrote without the bookkeeping stamps is saved
    // like any other: its missing stamp is its stamp. It can be edited,
    // edited again and deleted, and a stale copy is still refused.
    void rowWithoutStamp_data()
    {
        BothEngines();
        Row("");
    }
    void rowWithoutStamp()
    {
        ENGINE(e);
        TTestEnv env;
        TTableAlleTypen table(e.db);
        table.Initialize();
        // Two rows get only Text, Zahl and DbStatus, with no stamps; on the fresh table they take
        // ids 1 and 2.
        for (int i = 0; i < 2; ++i)
            e.db.Exec(QStringLiteral("INSERT INTO AlleTypen (Text, Zahl, DbStatus) VALUES ('alt', 7, 2);"));
        TZeile zeile;
        QVariantList werte;
        QVERIFY(table.LoadRow(1, zeile, werte));
        // A missing stamp reads as 0.0.
        QCOMPARE(zeile.GetModifyDatum(), 0.0);
        TZeile veraltet;
        // A second copy of row 1 with the same missing stamp; it becomes stale after the saves
        // below.
        QVERIFY(table.LoadRow(1, veraltet, werte));

        werte[0] = QStringLiteral("bearbeitet");
        // The first save accepts 0.0 as the row's stamp.
        table.SaveRow(&zeile, werte, 5);
        // Clock 60 s ahead, so the second save's stamp differs from the first.
        TOwnClock::SetFixed(TOwnClock::Now().addSecs(60));
        werte[0] = QStringLiteral("nochmals");
        table.SaveRow(&zeile, werte, 5);
        // veraltet still holds 0.0 while the row now carries a real stamp, so it is refused.
        QVERIFY_THROWS_EXCEPTION(EOwnKonflikt, table.SaveRow(&veraltet, werte, 6));
        TZeile nachher;
        QVERIFY(table.LoadRow(1, nachher, werte));
        QCOMPARE(werte[0].toString(), QStringLiteral("nochmals"));
        QCOMPARE(nachher.GetModifyDatum(), zeile.GetModifyDatum());

        TZeile zweite;
        QVERIFY(table.LoadRow(2, zweite, werte));
        // Deleting goes through SaveRow with the deleted status. The row stays loadable
        // afterwards, with that status.
        zweite.SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        table.SaveRow(&zweite, werte, 5);
        QVERIFY(table.LoadRow(2, nachher, werte));
        QCOMPARE(nachher.GetDbStatus(), TOwnBoBasic::kDbStatusGeloescht);
    }

    // Attaching never makes an attachment database: one that is not there
    // (deleted just after it was looked for) is reported and stays missing.
    void attachNeverCreates_data()
    {
        BothEngines();
        Row("");
    }
    void attachNeverCreates()
    {
        ENGINE(e);
        QTemporaryDir ordner;
        // A fresh folder, so nothing exists at this path.
        const QString pfad = ordner.filePath(QStringLiteral("morvendo_anhang7.abs"));
        const QString schema = QStringLiteral("anhang7");
        try {
            // Attaching must fail with "nicht gefunden" and with the name this connection uses for
            // the attachment on its engine.
            e.db.Attach(pfad, schema, QStringLiteral("geheim"));
            QFAIL("a missing attachment database was made by attaching it");
        } catch (const EOwnDbError& fehler) {
            QVERIFY2(fehler.Message().contains(QStringLiteral("nicht gefunden")),
                     qPrintable(fehler.Message()));
            QVERIFY2(fehler.Message().contains(e.db.AttachmentName(pfad, schema)),
                     qPrintable(fehler.Message()));
        }
        // Still missing after the failed attach, and on the files no file was left at the path.
        QCOMPARE(e.db.AttachState(pfad, schema), TOwnDbAttachState::Missing);
        QVERIFY(!QFileInfo::exists(pfad));
    }

    // A new attachment database is there complete with its table, or not
    // at all; one another workstation made first is kept. On the files,
    // what a maker that was killed left beside it goes, what a maker still
    // at work holds stays.
    void createAttachment_data()
    {
        BothEngines();
        Row("");
    }
    void createAttachment()
    {
        ENGINE(e);
        // The file-only checks below depend on this flag.
        const bool server = e.db.IsServer();
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("morvendo_anhang3.abs"));
        const QString schema = QStringLiteral("anhang3");
        const QString key = QStringLiteral("geheim");
        int angelegt = 0;
        // Creates the table inside whatever schema name CreateAttachment hands over.
        auto anlegen = [&angelegt](TOwnDbConnection& obDb, const QString& sSchema) {
            ++angelegt;
            obDb.Exec(QStringLiteral("CREATE TABLE \"%1\".\"Inhalt\" (\"Wert\" INTEGER);").arg(sSchema));
        };
        auto frei = [] { return true; };
        // The first creation leaves the attachment present and complete, with its table.
        e.db.CreateAttachment(pfad, schema, key, anlegen, frei);
        QCOMPARE(e.db.AttachState(pfad, schema), TOwnDbAttachState::Present);
        e.db.Attach(pfad, schema, key);
        QVERIFY(e.db.TableExists(QStringLiteral("Inhalt"), schema));
        // One row, counted again after the second creation, shows the first database was kept.
        e.db.Exec(QStringLiteral("INSERT INTO \"%1\".\"Inhalt\" (\"Wert\") VALUES (1);").arg(schema));
        e.db.Detach(schema);

        std::unique_ptr<TOwnNeueDatei> amWerk;
        if (!server) {
            // Leftovers of a killed maker: an empty ".neu-" file and its journal beside the
            // database.
            QVERIFY(QFile(pfad + QStringLiteral(".neu-00000000000000aa")).open(QIODevice::WriteOnly));
            QVERIFY(QFile(pfad + QStringLiteral(".neu-00000000000000aa-journal")).open(QIODevice::WriteOnly));
            // A TOwnNeueDatei for the path stands for a maker still at work, with a ".neu-" file
            // of its own.
            amWerk = std::make_unique<TOwnNeueDatei>(pfad);
        }
        // Made again by a workstation that found it missing a moment ago.
        e.db.CreateAttachment(pfad, schema, key, anlegen, frei);
        e.db.Attach(pfad, schema, key);
        TOwnDbStatement zeilen(e.db, QStringLiteral("SELECT count(*) FROM \"%1\".\"Inhalt\";").arg(schema));
        QVERIFY(zeilen.Step());
        QCOMPARE(zeilen.Int(0), 1);
        if (!server) {
            // Only the live maker's file remains among the ".neu-" files; the killed maker's two
            // are gone.
            QCOMPARE(QDir(ordner.path()).entryList({QStringLiteral("*.neu-*")}, QDir::Files),
                     QStringList{QFileInfo(amWerk->Pfad()).fileName()});
            // Ending the live maker removes its file, leaving only the database file in the
            // folder.
            amWerk.reset();
            QCOMPARE(QDir(ordner.path()).entryList(QDir::Files), QStringList{QFileInfo(pfad).fileName()});
        }
    }

    // A file deleted or replaced while it is attached is named as such when
    // a write meets it, not taken for a read-only file.
    void deletedOrReplacedWhileAttached_data()
    {
        QTest::addColumn<bool>("ersetzt");
        QTest::addColumn<QString>("text");
        QTest::newRow("deleted") << false << QStringLiteral("nicht gefunden");
        QTest::newRow("replaced") << true << QStringLiteral("fremde Datei");
    }
    void deletedOrReplacedWhileAttached()
    {
        QFETCH(bool, ersetzt);
        QFETCH(QString, text);
        // Files only: the case is about a file on disk changing under an attached database.
        TEngine e(QStringLiteral("dateien"));
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("morvendo_anhang1.abs"));
        // Makes a fresh encrypted database with table Inhalt at the path; its connection closes
        // when the lambda returns.
        auto neueDatei = [&pfad] {
            TOwnDbConnection db;
            db.Open(pfad, QStringLiteral("geheim"), true);
            db.Exec(QStringLiteral("CREATE TABLE Inhalt (Wert INTEGER);"));
        };
        neueDatei();
        e.db.Attach(pfad, QStringLiteral("anhang1"), QStringLiteral("geheim"));
        // Moved away while attached; in the replaced row a new database then takes its path.
        QVERIFY(QFile::rename(pfad, pfad + QStringLiteral(".alt")));
        if (ersetzt)
            neueDatei();
        // The write must fail with a message naming the path and the right cause, never taken for
        // a read-only file.
        try {
            TOwnDbTransaction tx(e.db, TOwnDbWriteKind::Post);
            e.db.Exec(QStringLiteral("INSERT INTO anhang1.Inhalt (Wert) VALUES (1);"));
            tx.Commit();
            QFAIL("written into a file that is no longer there");
        } catch (const EOwnDbError& fehler) {
            QVERIFY2(fehler.Message().contains(pfad), qPrintable(fehler.Message()));
            QVERIFY2(fehler.Message().contains(text), qPrintable(fehler.Message()));
            QVERIFY2(!fehler.Message().contains(QStringLiteral("schreibgeschützt")),
                     qPrintable(fehler.Message()));
        }
    }

    // An attachment database that attachments refer to is never made anew
    // when it is gone: loading and saving report it as not found, an empty
    // one in its place as damaged, and both leave it as it is. A number
    // nothing refers to is made when a save needs it.
    void missingAttachmentDatabase_data()
    {
        BothEngines();
        Row("");
    }
    void missingAttachmentDatabase()
    {
        // Fetched by hand rather than through ENGINE, because this case runs a whole home on a
        // TDbFixture instead of a TEngine.
        QFETCH(QString, engine);
        const bool server = engine == QLatin1String("server");
        if (server && !g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        // Gives each server run its own database, fehltheim1, fehltheim2 and so on.
        static int s_iHeim = 0;
        TDbFixture f;
        if (server)
            QVERIFY(HeimAufServer(f, QStringLiteral("fehltheim%1").arg(++s_iHeim)));
        f.Start();
        TTestPrompt prompt;
        // Makes a journal titled with the file name, with one attachment whose content is
        // "Inhalt".
        auto journal = [&](const QString& sDatei) {
            auto* j = new TKwBoJournal();
            j->SetTitel(sDatei);
            j->GetAnhangListe().Add(TestDb::NewAnhang(TestDb::WriteFile(f.env, sDatei, "Inhalt")));
            return j;
        };
        TKwBoJournal* erstes = journal(QStringLiteral("a.txt"));
        TKwDataAccessor::GetInstance().Save(erstes);
        const TKwBoAnhangMeta* meta = erstes->GetAnhangListe().GetObject(0);
        // The attachment's database number gives both the file and the schema: number 1, for
        // example, is schema anhang1.
        const int nummer = meta->GetFK_DbNummer();
        const QString pfad = TestDb::DbFile(f.env, QStringLiteral("morvendo_anhang%1.abs").arg(nummer));
        const QString schema = QStringLiteral("anhang%1").arg(nummer);
        TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
        // The attachment's database is present, and the content loads back.
        QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Present);
        QCOMPARE(TestDb::LoadContent(meta), QByteArray("Inhalt"));

        // Gone: a backup of the files put back without it, a dropped schema.
        if (server)
            db.Exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE;").arg(schema));
        else
            QVERIFY(QFile::remove(pfad));
        QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Missing);
        TKwBoJournal* zweites = journal(QStringLiteral("b.txt"));
        // Loading the first attachment and saving a second journal must both fail with "nicht
        // gefunden". The message names the schema on the server and the path on the files, and the
        // database stays missing.
        const std::function<void()> zugriffe[] = {[&] { TestDb::LoadContent(meta); },
                                                  [&] { TKwDataAccessor::GetInstance().Save(zweites); }};
        for (const auto& zugriff : zugriffe) {
            try {
                zugriff();
                QFAIL("the missing attachment database was not reported");
            } catch (const EOwnException& e) {
                QVERIFY2(e.Message().contains(QStringLiteral("nicht gefunden")), qPrintable(e.Message()));
                QVERIFY2(e.Message().contains(server ? schema : pfad), qPrintable(e.Message()));
            }
            QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Missing);
        }
        // The refused save gave the second journal no id.
        QCOMPARE(zweites->GetID(), 0);

        // Empty in its place: damaged, not new.
        if (server)
            db.Exec(QStringLiteral("CREATE SCHEMA \"%1\";").arg(schema));
        else
            f.env.WriteFile(QStringLiteral("Database/morvendo_anhang%1.abs").arg(nummer), QByteArray());
        // An empty schema or a zero-byte file counts as Empty, not as missing.
        QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Empty);
        // Saving into the empty database must fail with "leer" rather than fill it as if new, and
        // the state stays Empty.
        try {
            TKwDataAccessor::GetInstance().Save(zweites);
            QFAIL("an empty attachment database was taken for a new one");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("leer")), qPrintable(e.Message()));
        }
        QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Empty);
        delete zweites;

        // The entries that referred to it gone, the number is free again and
        // a save makes it.
        db.Exec(QStringLiteral("DELETE FROM AnhangMeta;"));
        TKwBoJournal* drittes = journal(QStringLiteral("c.txt"));
        TKwDataAccessor::GetInstance().Save(drittes);
        // The next save takes the same number and creates its database anew.
        QCOMPARE(drittes->GetAnhangListe().GetObject(0)->GetFK_DbNummer(), nummer);
        QCOMPARE(db.AttachState(pfad, schema), TOwnDbAttachState::Present);
        QCOMPARE(TestDb::LoadContent(drittes->GetAnhangListe().GetObject(0)), QByteArray("Inhalt"));
    }

    // A refused login ends the start before anything is created.
    void homeServerRefused()
    {
        if (!g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        TDbFixture f;
        // Connects over TCP to the loopback address with a wrong password and TLS required, so the
        // server refuses the login.
        f.env.WriteFile(QStringLiteral("config/morvendo.ini"),
                        QStringLiteral("[Datenbank]\nServer=127.0.0.1\nPort=%1\nName=morvendo\nBenutzer=%2\n"
                                       "Passwort=Falsch-und-geheim\nSslModus=require\n")
                            .arg(g_obServer->Port())
                            .arg(g_obServer->User())
                            .toUtf8());
        TKwInstallation::Reload();
        try {
            // The start must throw at the login, before anything is created.
            TKwDBManager::GetInstance().Initialize();
            QFAIL("the start went on");
        } catch (const EOwnDbError& e) {
            // The message names the target, quoted, as address:port/name, and must not contain the
            // password.
            QVERIFY2(
                e.Message().contains(QStringLiteral("\"127.0.0.1:%1/morvendo\"").arg(g_obServer->Port())),
                qPrintable(e.Message()));
            QVERIFY(!e.Message().contains(QStringLiteral("Falsch-und-geheim")));
        }
        // No database file was created, and the connection stays closed.
        QVERIFY(!QFile::exists(TestDb::DbFile(f.env)));
        QVERIFY(!TKwDBManager::GetInstance().GetConnection().IsOpen());
    }

    // The program's main tables are created, found again on the next start
    // without any upgrade step, and a person is saved and loaded.
    // Text sorted in SQL comes out in one German order on both engines:
    // "adam" before "Ähm" before "Oberle", umlauts with their vowels, and
    // texts the order finds equal (a composed and a decomposed "ä") by their
    // bytes, as the server breaks such ties.
    void germanOrder()
    {
        // The five names, out of order.
        const QStringList fuenf{QStringLiteral("Oberle"), QStringLiteral("Zander"), QStringLiteral("adam"),
                                QStringLiteral("Özdemir"), QStringLiteral("Ähm")};
        // Adds case variants, umlauts and their spelled-out forms, ß, punctuation, digits, a null
        // string, leading spaces, a tab, other Latin letters, a composed and a decomposed ä, and
        // CJK text.
        const QStringList viele =
            fuenf +
            QStringList{QStringLiteral("Adam"),     QStringLiteral("ADAM"),      QStringLiteral("Müller"),
                        QStringLiteral("Mueller"),  QStringLiteral("Muller"),    QStringLiteral("müller"),
                        QStringLiteral("Straße"),   QStringLiteral("Strasse"),   QStringLiteral("Strasser"),
                        QStringLiteral("de Vries"), QStringLiteral("D'Angelo"),  QStringLiteral("van Gogh"),
                        QStringLiteral("Zoë"),      QStringLiteral("Zoe"),       QStringLiteral("Élise"),
                        QStringLiteral("Elise"),    QStringLiteral("eli"),       QStringLiteral("1. Kind"),
                        QStringLiteral("10 Kind"),  QStringLiteral("2 Kind"),    QString(),
                        QStringLiteral("Æsir"),     QStringLiteral("Øster"),     QStringLiteral("Ångström"),
                        QStringLiteral("Łukasz"),   QStringLiteral("Çelik"),     QStringLiteral("İlhan"),
                        QStringLiteral("Ilhan"),    QStringLiteral("ılık"),      QStringLiteral("Šimon"),
                        QStringLiteral("Sören"),    QStringLiteral("Söhne"),     QStringLiteral("Sohn"),
                        QStringLiteral("Ärger"),    QStringLiteral("Aerger"),    QStringLiteral("ä"),
                        QStringLiteral("a\u0308"),  QStringLiteral("A"),         QStringLiteral("O'Brien"),
                        QStringLiteral("Obrien"),   QStringLiteral("o-bert"),    QStringLiteral("  Leer"),
                        QStringLiteral("Tab\tX"),   QStringLiteral("Émile-Zoé"), QStringLiteral("日本")};
        // Each call uses a fresh TEngine, so every list is sorted on its own database. All the
        // texts fit in 30 characters.
        auto sortiert = [](const QString& sEngine, const QStringList& arTexte) {
            TEngine e(sEngine);
            e.db.Exec(QStringLiteral("CREATE TABLE \"main\".\"Namen\" (\"ID\" INTEGER PRIMARY KEY "
                                     "AUTOINCREMENT, \"Name\" VARCHAR(30));"));
            TOwnDbStatement einfuegen(
                e.db, QStringLiteral("INSERT INTO \"main\".\"Namen\" (\"Name\") VALUES (?1);"));
            for (const QString& text : arTexte) {
                einfuegen.Reset();
                // A null QString is bound as an empty one, so that row holds an empty text like
                // any other string.
                einfuegen.Bind(1, text.isNull() ? QStringLiteral("") : text);
                einfuegen.Execute();
            }
            // ID breaks any tie left after the collation, in insertion order, so the output is
            // fully determined.
            TOwnDbStatement lesen(e.db, QStringLiteral("SELECT \"Name\" FROM \"main\".\"Namen\" ORDER BY "
                                                       "\"Name\" COLLATE DEUTSCH, \"ID\";"));
            QStringList ergebnis;
            while (lesen.Step())
                ergebnis.append(lesen.Text(0));
            return ergebnis;
        };
        const QStringList deutsch{QStringLiteral("adam"), QStringLiteral("Ähm"), QStringLiteral("Oberle"),
                                  QStringLiteral("Özdemir"), QStringLiteral("Zander")};
        // The file engine sorts the five names into the expected German order.
        QCOMPARE(sortiert(QStringLiteral("dateien"), fuenf), deutsch);
        const QStringList dateien = sortiert(QStringLiteral("dateien"), viele);
        // A decomposed "ä" before the composed one: equal in the order, the
        // bytes decide ("a" is 0x61, "ä" begins with 0xC3).
        QCOMPARE(dateien.indexOf(QStringLiteral("a\u0308")) + 1, dateien.indexOf(QStringLiteral("ä")));
        // The server part is skipped only after the file engine's checks have run.
        if (!g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        QCOMPARE(sortiert(QStringLiteral("server"), fuenf), deutsch);
        // The server must return the long list in exactly the file engine's order, element for
        // element.
        QCOMPARE(sortiert(QStringLiteral("server"), viele), dateien);
    }

    void mainTables_data()
    {
        BothEngines();
        Row("");
    }
    void mainTables()
    {
        ENGINE(e);
        TTestEnv env;
        TTestPrompt prompt;
        // Start 0 creates the tables; start 1 must find them all with no restructuring.
        for (int start = 0; start < 2; ++start) {
            std::vector<std::unique_ptr<TOwnDBTableBasic>> tables;
            tables.push_back(std::make_unique<TKwDBTablePerson>(e.db));
            tables.push_back(std::make_unique<TKwDBTableJournal>(e.db));
            tables.push_back(std::make_unique<TKwDBTableJournalKind>(e.db));
            tables.push_back(std::make_unique<TKwDBTableJournalVorlage>(e.db));
            tables.push_back(std::make_unique<TKwDBTableAnhangMeta>(e.db));
            tables.push_back(std::make_unique<TKwDBTableNotizTitel>(e.db));
            tables.push_back(std::make_unique<TKwDBTableQuali>(e.db));
            tables.push_back(std::make_unique<TKwDBTableQualiVorlage>(e.db));
            tables.push_back(std::make_unique<TKwDBTableGruppe>(e.db));
            tables.push_back(std::make_unique<TKwDBTableGruppePerson>(e.db));
            tables.push_back(std::make_unique<TKwDBTableEinstufung>(e.db));
            tables.push_back(std::make_unique<TKwDBTableWohngruppe>(e.db));
            tables.push_back(std::make_unique<TKwDBTableEinstellungen>(e.db));
            tables.push_back(std::make_unique<TKwDBTableEula>(e.db));
            for (auto& table : tables) {
                table->Initialize();
                // A restructure is allowed only on the first start, and the message names the
                // table.
                QVERIFY2(!table->IsDbRestructed() || start == 0, qPrintable(table->ClassName()));
            }
        }
        // Neither start showed the user anything.
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));

        // A second table object on the same connection; Save inserts and Load reads every person
        // back.
        TKwDBTablePerson personen(e.db);
        TKwBoPerson person;
        person.SetDbStatus(TOwnBoBasic::kDbStatusNeu);
        person.SetName(QStringLiteral("Zürcher"));
        person.SetVorname(QStringLiteral("Anna"));
        person.SetGeburtsdatum(40000.0);
        personen.Save(&person);
        TKwBoPersonListe liste;
        personen.Load(liste);
        QCOMPARE(liste.Count(), 1);
        QCOMPARE(liste.GetItem(0)->GetName(), QStringLiteral("Zürcher"));
        QCOMPARE(liste.GetItem(0)->GetGeburtsdatum(), 40000.0);
        // Name, birth date and id come back unchanged.
        QCOMPARE(liste.GetItem(0)->GetID(), person.GetID());
    }
};

// Runs the cases without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this file.
QTEST_GUILESS_MAIN(TstEngines)
#include "tst_engines.moc"
