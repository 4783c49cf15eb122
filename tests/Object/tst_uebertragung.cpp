// Moving a home from the encrypted files to a PostgreSQL server and back:
// every row and attachment byte arrives, ids and id counters are kept, a
// target that is not empty is refused, and a copy that stops or does not
// check out leaves the target as it was. The server cases run on a
// throw-away cluster started once for the program; they are skipped where
// the machine cannot start one.

#include "DlgServerDatenbank.h"
#include "KwDbUebertragung.h"
#include "KwInstallation.h"
#include "ModalDriver.h"
#include "OwnDb.h"
#include "OwnIniFile.h"
#include "TestDb.h"
#include "TestHome.h"
#include "TestPostgres.h"
#include "TestPrompt.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
TTestPostgres* g_obServer = nullptr;
bool g_fServer = false;
int g_iDatenbanken = 0;

// The home built once for the program: its files, and the content of each
// attachment by metadata id.
QTemporaryDir* g_obHeim = nullptr;
QMap<qint32, QByteArray> g_arInhalte;

#define SERVER_NOETIG()                                                                                      \
    if (!g_fServer)                                                                                          \
    QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()))

QString Passwort()
{
    return TKwInstallation::GetInstance().GetDatenbankPasswort();
}

// A fresh, empty database on the cluster.
TOwnDbServerConfig NeueServerDatenbank()
{
    const QString name = QStringLiteral("heim%1").arg(++g_iDatenbanken);
    if (!g_obServer->CreateDatabase(name))
        qWarning("createdb %s: %s", qPrintable(name), qPrintable(g_obServer->Error()));
    TOwnDbServerConfig config;
    config.sServer = g_obServer->SocketDir();
    config.iPort = g_obServer->Port();
    config.sName = name;
    config.sBenutzer = g_obServer->User();
    return config;
}

// Every table of a database as the engine holds it: each value in the type
// its column is declared with, rows in the order of their first column.
// Keys are "schema.table" in lower case.
using TInhalt = QMap<QString, QList<QVariantList>>;

void LiesTabelle(TOwnDbConnection& db, const QString& sSchema, const QString& sTabelle,
                 const QString& sSchluessel, TInhalt& obInhalt)
{
    const QList<TOwnDbColumnInfo> spalten = db.GetColumns(sTabelle, sSchema);
    TOwnDbStatement stmt(db, QStringLiteral("SELECT * FROM \"%1\".\"%2\";").arg(sSchema, sTabelle));
    QList<QVariantList> zeilen;
    while (stmt.Step()) {
        QVariantList zeile;
        for (int i = 0; i < spalten.size(); ++i) {
            const QString typ = spalten[i].sType.toUpper();
            if (stmt.IsNull(i))
                zeile.append(QVariant());
            else if (typ.contains(QStringLiteral("INT")))
                zeile.append(stmt.Int(i));
            else if (typ.contains(QStringLiteral("REAL")) || typ.contains(QStringLiteral("DOUBLE")))
                zeile.append(stmt.Double(i));
            else if (typ.contains(QStringLiteral("BLOB")) || typ.contains(QStringLiteral("BYTEA")))
                zeile.append(stmt.Blob(i));
            else
                zeile.append(stmt.Text(i));
        }
        zeilen.append(zeile);
    }
    std::sort(zeilen.begin(), zeilen.end(), [](const QVariantList& a, const QVariantList& b) {
        if (a.first().typeId() == QMetaType::LongLong)
            return a.first().toLongLong() < b.first().toLongLong();
        return a.first().toString() < b.first().toString();
    });
    obInhalt.insert(sSchluessel.toLower(), zeilen);
}

// The home in a folder: the main file and every attachment file.
TInhalt LiesDateien(const QString& sOrdner, bool fMitZaehlern)
{
    TInhalt inhalt;
    const QStringList dateien =
        QDir(sOrdner).entryList({QStringLiteral("morvendo*.abs")}, QDir::Files, QDir::Name);
    for (const QString& datei : dateien) {
        const QString schema = datei == QStringLiteral("morvendo.abs")
                                   ? QStringLiteral("main")
                                   : datei.mid(9, datei.size() - 13); // "anhangN"
        TOwnDbConnection db;
        db.Open(QDir(sOrdner).filePath(datei), Passwort(), false);
        QStringList tabellen;
        TOwnDbStatement stmt(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"));
        while (stmt.Step())
            tabellen.append(stmt.Text(0));
        for (const QString& tabelle : std::as_const(tabellen)) {
            if (fMitZaehlern || tabelle != QStringLiteral("sqlite_sequence"))
                LiesTabelle(db, QStringLiteral("main"), tabelle, schema + QLatin1Char('.') + tabelle, inhalt);
        }
    }
    return inhalt;
}

QStringList ServerSchemas(TOwnDbConnection& db)
{
    QStringList schemas;
    TOwnDbStatement stmt(db,
                         QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname = 'main' OR nspname "
                                        "~ '^anhang[0-9]+$' ORDER BY nspname;"));
    while (stmt.Step())
        schemas.append(stmt.Text(0));
    return schemas;
}

QStringList ServerTabellen(TOwnDbConnection& db, const QString& sSchema)
{
    QStringList tabellen;
    TOwnDbStatement stmt(db, QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                            "table_schema=?1 ORDER BY table_name;"));
    stmt.Bind(1, sSchema);
    while (stmt.Step())
        tabellen.append(stmt.Text(0));
    return tabellen;
}

TInhalt LiesServer(const TOwnDbServerConfig& obConfig)
{
    TInhalt inhalt;
    TOwnDbConnection db;
    db.OpenServer(obConfig);
    for (const QString& schema : ServerSchemas(db)) {
        for (const QString& tabelle : ServerTabellen(db, schema))
            LiesTabelle(db, schema, tabelle, schema + QLatin1Char('.') + tabelle, inhalt);
    }
    return inhalt;
}

// Everything of a home on the server: schemas and tables, for "unchanged".
QStringList ServerBestand(const TOwnDbServerConfig& obConfig)
{
    TOwnDbConnection db;
    db.OpenServer(obConfig);
    QStringList bestand;
    for (const QString& schema : ServerSchemas(db)) {
        bestand.append(schema);
        for (const QString& tabelle : ServerTabellen(db, schema))
            bestand.append(schema + QLatin1Char('.') + tabelle);
    }
    return bestand;
}

// The first difference, or empty.
QString Unterschied(const TInhalt& a, const TInhalt& b)
{
    if (a.keys() != b.keys())
        return QStringLiteral("Tabellen: %1 / %2")
            .arg(a.keys().join(QLatin1Char(',')), b.keys().join(QLatin1Char(',')));
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const QList<QVariantList>& x = it.value();
        const QList<QVariantList>& y = b.value(it.key());
        if (x.size() != y.size())
            return QStringLiteral("%1: %2 / %3 Zeilen").arg(it.key()).arg(x.size()).arg(y.size());
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (x[i] != y[i]) {
                QStringList werte;
                for (qsizetype k = 0; k < x[i].size() && k < y[i].size(); ++k) {
                    if (x[i][k] != y[i][k] || x[i][k].typeId() != y[i][k].typeId())
                        werte.append(QStringLiteral("Spalte %1: %2 / %3")
                                         .arg(k)
                                         .arg(x[i][k].toString().left(40), y[i][k].toString().left(40)));
                }
                return QStringLiteral("%1 Zeile %2: %3")
                    .arg(it.key())
                    .arg(i)
                    .arg(werte.join(QStringLiteral("; ")));
            }
        }
    }
    return QString();
}

QStringList Dateien(const QString& sOrdner)
{
    return QDir(sOrdner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void KopiereOrdner(const QString& sVon, const QString& sNach)
{
    QDir().mkpath(sNach);
    for (const QString& datei : Dateien(sVon))
        QFile::copy(QDir(sVon).filePath(datei), QDir(sNach).filePath(datei));
}

// A copy of the program's home to move: a move leaves its note in the files
// it moved, which may not be moved again.
QString HeimKopie(const TTestEnv& env, const QString& sOrdner = QStringLiteral("heim"))
{
    const QString ordner = env.FilePath(sOrdner);
    KopiereOrdner(g_obHeim->path(), ordner);
    return ordner;
}

// A home with what every table can hold, made through the normal save
// paths: persons (a password, one who left), a group of the home, journals
// with children, a deleted journal, a quali, a group with members, changed
// settings, and attachments of journals and of a person in two attachment
// databases; one attachment was replaced, so database 1 lost its last row
// and its id counter is ahead of its ids.
void BaueHeim(const TTestHome& home)
{
    using H = TTestHome;
    TKwDataAccessor& acc = H::Accessor();
    H::LoginAs(H::Admin());
    auto* gruppeHeim = new TKwBoWohngruppe;
    gruppeHeim->SetName(QStringLiteral("Sonnenhof"));
    acc.Save(gruppeHeim);
    auto* leitung = H::AddPerson(QStringLiteral("Mara"), QStringLiteral("Leitner"), {kwfLeitung},
                                 QStringLiteral("geheim1"));
    auto* lena = H::AddPerson(QStringLiteral("Lena"), QStringLiteral("Müller-Öztürk"), {kwfKlient});
    auto* tim = H::AddPerson(QStringLiteral("Tim"), QStringLiteral("Beispiel"), {kwfKlient});
    H::AddPerson(QStringLiteral("Alt"), QStringLiteral("Austritt"), {kwfKlient}, QString(), true);
    H::LoginAs(leitung);

    auto anhang = [&](const QString& sName, const QByteArray& arInhalt) {
        return NewAnhang(WriteFile(home, sName, arInhalt));
    };
    auto* ausflug = new TKwBoJournal;
    ausflug->SetTitel(QStringLiteral("Ausflug"));
    ausflug->SetNotiz(QStringLiteral("Zum See.\nMit Übernachtung; 0.1 + 0.2"));
    ausflug->SetErfassungsDatum(TOwnClock::TodayDt() - 3);
    ausflug->SetNotizDatum(TOwnClock::TodayDt() - 3.25);
    for (const TKwBoPerson* kind : {lena, tim}) {
        auto* link = new TKwBoJournalKind;
        link->SetKindID(kind->GetID());
        ausflug->GetJournalKindListe().Add(link);
    }
    ausflug->GetAnhangListe().Add(anhang(QStringLiteral("plan.txt"), "Plan: Zug um 8:15 Uhr"));
    ausflug->GetAnhangListe().Add(anhang(QStringLiteral("foto.bin"), Pattern(70000, 1)));
    acc.Save(ausflug);

    // From here on new content goes to database 2.
    acc.GetEinstellungen().SetAnhangDbNummer(2);
    acc.SaveEinstellungen(acc.GetEinstellungen());
    TKwBoAnhangMeta* foto = ausflug->GetAnhangListe().GetObject(1);
    const QString neu = WriteFile(home, QStringLiteral("foto.bin"), Pattern(60000, 4));
    foto->SetTempPfadOriginal(QFileInfo(neu).absolutePath() + QLatin1Char('/'));
    acc.Save(ausflug);

    auto* gespraech = H::AddJournal({lena}, TOwnClock::TodayDt() - 1, QStringLiteral("Gespräch"));
    gespraech->GetAnhangListe().Add(anhang(QStringLiteral("bericht.pdf"), Pattern(300000, 2)));
    acc.Save(gespraech);
    tim->GetAnhangListe().Add(anhang(QStringLiteral("ausweis.png"), Pattern(5000, 3)));
    acc.Save(tim);
    auto* irrtum = H::AddJournal({tim}, TOwnClock::TodayDt(), QStringLiteral("Irrtum"));
    acc.Loeschen(irrtum);

    auto* quali = new TKwBoQuali;
    quali->SetMitarbeiterID(leitung->GetID());
    quali->SetTitel(QStringLiteral("Mitarbeitergespräch"));
    quali->SetNotiz(QString(20000, QChar(0x00e4)));
    quali->SetErfassungsDatum(TOwnClock::TodayDt());
    acc.Save(quali);

    auto* gruppe = new TKwBoGruppe;
    gruppe->SetName(QStringLiteral("Wochenende"));
    gruppe->SetMitOnline(true);
    for (const TKwBoPerson* kind : {lena, tim}) {
        auto* mitglied = new TKwBoGruppePerson;
        mitglied->SetPersonID(kind->GetID());
        gruppe->GetGruppePersonListe().Add(mitglied);
    }
    acc.Save(gruppe);

    for (const TKwBoJournal* journal : {ausflug, gespraech})
        for (const TKwBoAnhangMeta* meta : journal->GetAnhangListe())
            g_arInhalte.insert(meta->GetID(), LoadContent(meta));
    for (const TKwBoAnhangMeta* meta : tim->GetAnhangListe())
        g_arInhalte.insert(meta->GetID(), LoadContent(meta));
}

// Creates the home's database on the server under a trigger that changes
// what it is given: a target that does not keep what was written.
void Verfaelschend(const TOwnDbServerConfig& obConfig, const QString& sTabelle, const QString& sZuweisung)
{
    TOwnDbConnection db;
    db.OpenServer(obConfig);
    db.Exec(QStringLiteral("CREATE SCHEMA main;"));
    db.Exec(QStringLiteral("CREATE FUNCTION verfaelschen() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %1; "
                           "RETURN NEW; END $$;")
                .arg(sZuweisung));
    db.Exec(
        QStringLiteral("CREATE FUNCTION einbauen() RETURNS event_trigger LANGUAGE plpgsql AS $$ DECLARE r "
                       "record; BEGIN FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() LOOP IF "
                       "r.command_tag = 'CREATE TABLE' AND r.object_identity = '%1' THEN EXECUTE 'CREATE "
                       "TRIGGER verf BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION verfaelschen()'; END "
                       "IF; END LOOP; END $$;")
            .arg(sTabelle));
    db.Exec(QStringLiteral("CREATE EVENT TRIGGER einbau ON ddl_command_end EXECUTE FUNCTION einbauen();"));
}
} // namespace

class TstUebertragung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        g_obServer = new TTestPostgres;
        g_fServer = g_obServer->Start();
        if (!g_fServer)
            qWarning("PostgreSQL-Cluster nicht gestartet: %s", qPrintable(g_obServer->Error()));
        g_obHeim = new QTemporaryDir;
        TTestHome home;
        BaueHeim(home);
        TKwDBManager::GetInstance().Finalize();
        KopiereOrdner(home.FilePath(QStringLiteral("Database")), g_obHeim->path());
        QVERIFY(QFile::exists(g_obHeim->filePath(QStringLiteral("morvendo_anhang1.abs"))));
        QVERIFY(QFile::exists(g_obHeim->filePath(QStringLiteral("morvendo_anhang2.abs"))));
    }

    void cleanupTestCase()
    {
        delete g_obHeim;
        delete g_obServer;
        g_obServer = nullptr;
    }

    // The home goes to the server and comes back as it was, row by row and
    // byte by byte, with its id counters; on the server it opens and loads
    // through the program, and the next saves take fresh ids.
    void hinUndZurueck()
    {
        SERVER_NOETIG();
        TTestEnv env;
        const TOwnDbServerConfig server = NeueServerDatenbank();
        QStringList arbeiten;
        qint64 gesamt = 0;
        qint64 erledigt = -1;
        bool aufsteigend = true;
        TKwDbUebertragung hin([&](qint64 iErledigt, qint64 iGesamt, const QString& sWas) {
            if (!arbeiten.contains(sWas))
                arbeiten.append(sWas);
            aufsteigend = aufsteigend && iErledigt >= erledigt && iErledigt <= iGesamt;
            erledigt = iErledigt;
            gesamt = iGesamt;
            return true;
        });
        const QString heim = HeimKopie(env);
        hin.DateienAufServer(heim, Passwort(), server);
        QVERIFY(aufsteigend);
        QCOMPARE(erledigt, gesamt);
        QVERIFY(arbeiten.contains(QStringLiteral("Tabelle Journal")));
        QVERIFY(arbeiten.contains(QStringLiteral("Prüfen: Anhang-Datenbank 2")));
        QCOMPARE(hin.Zaehler().iAnhangDatenbanken, 2);
        QCOMPARE(hin.Zaehler().iAnhaenge, 4); // one of database 1 left with the replacement
        QVERIFY(hin.Ergebnis().contains(QStringLiteral("4 Anhänge in 2 Anhang-Datenbanken")));

        const TInhalt dateien = LiesDateien(g_obHeim->path(), true);
        // The files moved carry the note of where and when, and nothing else changed.
        QVERIFY(hin.Ergebnis().contains(QStringLiteral("In den Dateien ist die Übertragung vermerkt")));
        TInhalt vermerkt = LiesDateien(heim, true);
        QList<QVariantList>& einstellungen = vermerkt[QStringLiteral("main.einstellungen")];
        // (key, value, change number: none for the note)
        auto entferne = [&einstellungen](const QString& sKey, const QString& sWert) {
            for (qsizetype i = 0; i < einstellungen.size(); ++i)
                if (einstellungen[i].value(0) == sKey && einstellungen[i].value(1) == sWert) {
                    einstellungen.removeAt(i);
                    return true;
                }
            return false;
        };
        QVERIFY(entferne(QStringLiteral("UebertragenAm"), QStringLiteral("2026-03-15T10:30:00")));
        QVERIFY(entferne(QStringLiteral("UebertragenAufServer"), server.DisplayName()));
        const QString sonst = Unterschied(dateien, vermerkt);
        QVERIFY2(sonst.isEmpty(), qPrintable(sonst));
        TInhalt ohneZaehler = dateien;
        ohneZaehler.remove(QStringLiteral("main.sqlite_sequence"));
        ohneZaehler.remove(QStringLiteral("anhang1.sqlite_sequence"));
        ohneZaehler.remove(QStringLiteral("anhang2.sqlite_sequence"));
        const QString aufServer = Unterschied(ohneZaehler, LiesServer(server));
        QVERIFY2(aufServer.isEmpty(), qPrintable(aufServer));

        const QString zurueck = env.FilePath(QStringLiteral("zurueck"));
        TKwDbUebertragung her;
        her.ServerInDateien(server, zurueck, Passwort());
        // The counters too: they came back through the server's sequences.
        const QString inDateien = Unterschied(dateien, LiesDateien(zurueck, true));
        QVERIFY2(inDateien.isEmpty(), qPrintable(inDateien));

        // This workstation starts on the server from now on.
        env.WriteFile(QStringLiteral("config/morvendo.ini"), "; Heim Sonnenhof\r\n[Pfad]\r\nDB=Daten\r\n");
        TKwInstallation::SchreibeServerDatenbank(server);
        TKwInstallation::Reload();
        QVERIFY(TKwInstallation::GetInstance().IsServerDatenbank());
        QCOMPARE(TKwHelper::GetDBPfadKonfiguriert(), QStringLiteral("Daten"));
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        struct TEnde
        {
            ~TEnde()
            {
                TKwDataAccessor::DestroyInstance();
                TKwDBManager::DestroyInstance();
            }
        } ende;
        QVERIFY(TKwDBManager::GetInstance().GetConnection().IsServer());
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        int geladen = 0;
        auto pruefeAnhaenge = [&](const TKwBoAnhangMetaListe& obListe) {
            for (const TKwBoAnhangMeta* meta : obListe) {
                if (LoadContent(meta) != g_arInhalte.value(meta->GetID()))
                    return false;
                ++geladen;
            }
            return true;
        };
        for (const TKwBoJournal* journal : acc.GetJournalListe())
            QVERIFY(pruefeAnhaenge(journal->GetAnhangListe()));
        for (const TKwBoPerson* person : acc.GetPersonListe())
            QVERIFY(pruefeAnhaenge(person->GetAnhangListe()));
        QCOMPARE(geladen, 4);
        QCOMPARE(acc.GetPersonListe().Count(), dateien.value(QStringLiteral("main.person")).size());

        // New rows continue after the highest id the files ever handed out:
        // database 1 gave out ids 1 and 2 and holds only row 1.
        TTestHome::LoginAs(TTestHome::Admin());
        acc.GetEinstellungen().SetAnhangDbNummer(1);
        auto* neu = new TKwBoJournal;
        neu->SetTitel(QStringLiteral("Auf dem Server"));
        neu->GetAnhangListe().Add(NewAnhang(WriteFile(env, QStringLiteral("neu.txt"), "neu")));
        acc.Save(neu);
        QCOMPARE(neu->GetID(), dateien.value(QStringLiteral("main.journal")).last().first().toLongLong() + 1);
        const TKwBoAnhangMeta* meta = neu->GetAnhangListe().GetObject(0);
        QCOMPARE(meta->GetFK_DbNummer(), 1);
        QCOMPARE(meta->GetFK_DbId(), 3);
        QCOMPARE(LoadContent(meta), QByteArray("neu"));
    }

    // After the move the files carry its note: a workstation that ran on
    // them meanwhile, or starts on them later, reads but cannot save, and a
    // second move is refused; once the System Admin takes the note off,
    // saving works again.
    void vermerkSperrtDieDateien()
    {
        SERVER_NOETIG();
        TTestEnv env;
        const QString ordner = HeimKopie(env, QStringLiteral("Database"));
        const QString datei = QDir(ordner).filePath(QStringLiteral("morvendo.abs"));
        auto journale = [&] {
            TOwnDbConnection db;
            db.Open(datei, Passwort(), false);
            TOwnDbStatement stmt(db, QStringLiteral("SELECT count(*) FROM Journal;"));
            return stmt.Step() ? stmt.Int(0) : -1;
        };
        struct TEnde
        {
            ~TEnde()
            {
                TKwDataAccessor::DestroyInstance();
                TKwDBManager::DestroyInstance();
            }
        } ende;
        auto starte = [] {
            TKwDataAccessor::DestroyInstance();
            TKwDBManager::DestroyInstance();
            TKwDBManager::GetInstance().Initialize();
            TKwDataAccessor::GetInstance().LoadAll();
            TKwDataAccessor::GetInstance().WaitForProfilBildThread();
            TTestHome::LoginAs(TTestHome::Admin());
        };
        auto speichere = [](const QString& sTitel) {
            auto journal = std::make_unique<TKwBoJournal>();
            journal->SetTitel(sTitel);
            try {
                TKwDataAccessor::GetInstance().Save(journal.get());
            } catch (const EOwnException& e) {
                return e.Message();
            }
            (void)journal.release();
            return QString();
        };
        starte(); // runs on while the home is moved
        // A new manager at each start.
        auto vermerk = [] { return TKwDBManager::GetInstance().GetUebertragungsVermerk(); };
        QVERIFY(!vermerk().IsGesetzt());
        const qint64 vorher = journale();
        const TOwnDbServerConfig server = NeueServerDatenbank();
        TKwDbUebertragung().DateienAufServer(ordner, Passwort(), server);

        const QString text = QStringLiteral("Diese Datenbank wurde am 15.03.2026 um 10:30 Uhr auf den Server "
                                            "\"%1\" übertragen.")
                                 .arg(server.DisplayName());
        QString fehler = speichere(QStringLiteral("noch auf den Dateien"));
        QVERIFY2(fehler.startsWith(text) &&
                     fehler.contains(QStringLiteral("In diese Dateien kann nicht mehr gespeichert werden")),
                 qPrintable(fehler));
        QCOMPARE(vermerk().Text(), text);
        TKwDataAccessor::GetInstance().GetEinstellungen().SetFirmaName(QStringLiteral("Neu"));
        QVERIFY_THROWS_EXCEPTION(EOwnException, TKwDataAccessor::GetInstance().SaveEinstellungen(
                                                    TKwDataAccessor::GetInstance().GetEinstellungen()));
        QCOMPARE(journale(), vorher);

        // Started later: the note is known before anything is saved, and
        // everything is still there to read.
        starte();
        QCOMPARE(vermerk().Text(), text);
        QCOMPARE(TKwDataAccessor::GetInstance().GetPersonListe().Count(),
                 LiesDateien(g_obHeim->path(), false).value(QStringLiteral("main.person")).size());
        QVERIFY(speichere(QStringLiteral("nach dem Neustart")).startsWith(text));
        QCOMPARE(journale(), vorher);

        // Moved files are not moved again while they carry the note.
        const TOwnDbServerConfig zweiter = NeueServerDatenbank();
        try {
            TKwDbUebertragung().DateienAufServer(ordner, Passwort(), zweiter);
            QFAIL("moved twice");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().startsWith(text) &&
                         e.Message().contains(QStringLiteral("\"Übertragungsvermerk entfernen\"")) &&
                         e.Message().endsWith(QStringLiteral("Es wurde nichts übertragen.")),
                     qPrintable(e.Message()));
        }
        // Connecting creates nothing on the server, and the refused move left nothing.
        QCOMPARE(ServerBestand(zweiter), QStringList());

        TKwDBManager::GetInstance().EntferneUebertragungsVermerk();
        QVERIFY(!vermerk().IsGesetzt());
        QCOMPARE(speichere(QStringLiteral("wieder auf den Dateien")), QString());
        QCOMPARE(journale(), vorher + 1);
        starte();
        QVERIFY(!vermerk().IsGesetzt());
    }

    // A target that holds anything of a home is refused before anything is
    // written, in both directions, and stays exactly as it was.
    void zielNichtLeer_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QString>("vorhanden");
        QTest::newRow("server mit Tabelle") << "server"
                                            << "CREATE TABLE main.eula (id integer)";
        QTest::newRow("server mit Anhang-Schema") << "server"
                                                  << "CREATE SCHEMA anhang5";
        QTest::newRow("ordner mit Datenbank") << "dateien"
                                              << "morvendo.abs";
        QTest::newRow("ordner mit Anhang-Datenbank") << "dateien"
                                                     << "morvendo_anhang7.abs";
        QTest::newRow("ordner mit altem Journal") << "dateien"
                                                  << "morvendo.abs-journal";
    }
    void zielNichtLeer()
    {
        QFETCH(QString, ziel);
        QFETCH(QString, vorhanden);
        SERVER_NOETIG();
        TTestEnv env;
        QString meldung;
        auto versuche = [&](const std::function<void()>& fn) {
            try {
                fn();
            } catch (const EOwnException& e) {
                meldung = e.Message();
            }
        };
        if (ziel == QLatin1String("server")) {
            const TOwnDbServerConfig server = NeueServerDatenbank();
            {
                TOwnDbConnection db;
                db.OpenServer(server);
                db.Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS main;"));
                db.Exec(vorhanden);
            }
            const QStringList vorher = ServerBestand(server);
            versuche([&] { TKwDbUebertragung().DateienAufServer(g_obHeim->path(), Passwort(), server); });
            QVERIFY2(meldung.contains(QStringLiteral("ist nicht leer")), qPrintable(meldung));
            QCOMPARE(ServerBestand(server), vorher);
        } else {
            const QString ordner = env.FilePath(QStringLiteral("ziel"));
            env.WriteFile(QStringLiteral("ziel/") + vorhanden, "bleibt");
            env.WriteFile(QStringLiteral("ziel/notiz.txt"), "auch");
            versuche([&] { TKwDbUebertragung().ServerInDateien(TOwnDbServerConfig(), ordner, Passwort()); });
            QVERIFY2(meldung.contains(QStringLiteral("enthält bereits eine Datenbank (%1)").arg(vorhanden)),
                     qPrintable(meldung));
            QCOMPARE(Dateien(ordner), QStringList({vorhanden, QStringLiteral("notiz.txt")}));
            QFile datei(QDir(ordner).filePath(vorhanden));
            QVERIFY(datei.open(QIODevice::ReadOnly));
            QCOMPARE(datei.readAll(), QByteArray("bleibt"));
        }
    }

    // A copy stopped at any point (here from the progress callback, the way
    // the cancel button stops it) leaves the target as it was; the next
    // copy into it succeeds.
    void abbruchMittendrin_data()
    {
        QTest::addColumn<QString>("richtung");
        QTest::addColumn<QString>("bei");
        QTest::newRow("auf Server, Tabelle") << "server"
                                             << "Tabelle JournalKind";
        QTest::newRow("auf Server, Anhang") << "server"
                                            << "Anhang-Datenbank 2";
        QTest::newRow("auf Server, Prüfung") << "server"
                                             << "Prüfen: Tabelle Person";
        QTest::newRow("in Dateien, Tabelle") << "dateien"
                                             << "Tabelle Quali";
        QTest::newRow("in Dateien, Anhang") << "dateien"
                                            << "Anhang-Datenbank 2";
        QTest::newRow("in Dateien, Prüfung") << "dateien"
                                             << "Prüfen: Anhang-Datenbank 1";
    }
    void abbruchMittendrin()
    {
        QFETCH(QString, richtung);
        QFETCH(QString, bei);
        SERVER_NOETIG();
        TTestEnv env;
        bool gestoppt = false;
        TKwDbUebertragung halb([&](qint64, qint64, const QString& sWas) {
            gestoppt = gestoppt || sWas == bei;
            return !gestoppt;
        });
        QString meldung;
        const TOwnDbServerConfig server = NeueServerDatenbank();
        const QString ordner = env.FilePath(QStringLiteral("kopie"));
        TOwnDbServerConfig quelle;
        if (richtung == QLatin1String("dateien")) {
            quelle = NeueServerDatenbank();
            TKwDbUebertragung().DateienAufServer(HeimKopie(env), Passwort(), quelle);
        }
        const QString heim = HeimKopie(env, QStringLiteral("heim2"));
        try {
            if (richtung == QLatin1String("server"))
                halb.DateienAufServer(heim, Passwort(), server);
            else
                halb.ServerInDateien(quelle, ordner, Passwort());
        } catch (const EOwnException& e) {
            meldung = e.Message();
        }
        QVERIFY(gestoppt);
        QCOMPARE(meldung, TKwDbUebertragung::AbbruchText());
        if (richtung == QLatin1String("server")) {
            // Connecting creates nothing, and the copy that failed left nothing.
            QCOMPARE(ServerBestand(server), QStringList());
            TKwDbUebertragung().DateienAufServer(heim, Passwort(), server);
        } else {
            // The folder was made by the copy: it goes with its files.
            QVERIFY(!QFileInfo::exists(ordner));
            TKwDbUebertragung().ServerInDateien(quelle, ordner, Passwort());
            QVERIFY(QFile::exists(QDir(ordner).filePath(QStringLiteral("morvendo_anhang2.abs"))));
        }
    }

    // A copy into files killed at any moment leaves no main file under its
    // final name, so nothing there looks like a home, and the next copy into
    // the same folder clears what was left and succeeds. The copy runs in a
    // process of its own, held at a step and killed there, or killed after a
    // while wherever it is then.
    void inDateienGetoetet_data()
    {
        QTest::addColumn<QString>("halt");
        QTest::addColumn<int>("ms");
        QTest::newRow("in der ersten Tabelle") << "Tabelle Person" << 0;
        QTest::newRow("in den Anhang-Metadaten") << "Tabelle AnhangMeta" << 0;
        QTest::newRow("in einer Anhang-Datenbank") << "Anhang-Datenbank 2" << 0;
        QTest::newRow("beim Prüfen") << "Prüfen: Tabelle Journal" << 0;
        QTest::newRow("beim Prüfen der Anhänge") << "Prüfen: Anhang-Datenbank 1" << 0;
        QTest::newRow("zwischen dem Verschieben") << "Abschliessen: morvendo_anhang2.abs" << 0;
        QTest::newRow("vor der Hauptdatei") << "Abschliessen: morvendo.abs" << 0;
        for (const int ms : {150, 400, 650, 900})
            QTest::addRow("nach %d ms", ms) << QString() << ms;
    }
    void inDateienGetoetet()
    {
        QFETCH(QString, halt);
        QFETCH(int, ms);
        SERVER_NOETIG();
        TTestEnv env;
        // One home on the server for every row.
        static TOwnDbServerConfig quelle;
        if (quelle.sName.isEmpty()) {
            quelle = NeueServerDatenbank();
            TKwDbUebertragung().DateienAufServer(HeimKopie(env), Passwort(), quelle);
        }
        const QString ordner = env.FilePath(QStringLiteral("kopie"));
        QProcess kopie;
        kopie.start(QStringLiteral(MORVENDO_KOPIEHALT),
                    {env.Pfad(), quelle.sServer, QString::number(quelle.iPort), quelle.sName,
                     quelle.sBenutzer, ordner, halt.isEmpty() ? QStringLiteral("-") : halt});
        QVERIFY(kopie.waitForStarted());
        QByteArray ausgabe;
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 120000 && kopie.state() != QProcess::NotRunning) {
            kopie.waitForReadyRead(10);
            ausgabe += kopie.readAllStandardOutput();
            if (halt.isEmpty() ? uhr.elapsed() >= ms : ausgabe.contains("HALT\n"))
                break;
        }
        if (!halt.isEmpty() && ausgabe.contains("HALT\n")) {
            // A second copy into the folder meanwhile is refused and takes
            // nothing of the running one away.
            const QStringList vorher =
                QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
            QString zweite;
            try {
                TKwDbUebertragung().ServerInDateien(quelle, ordner, Passwort());
            } catch (const EOwnException& e) {
                zweite = e.Message();
            }
            QVERIFY2(zweite.contains(QStringLiteral("wird gerade von einem anderen Programm übertragen")),
                     qPrintable(zweite));
            QCOMPARE(
                QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                vorher);
        }
        if (kopie.state() != QProcess::NotRunning) {
            kopie.kill();
            QVERIFY(kopie.waitForFinished(10000));
        }
        ausgabe += kopie.readAllStandardOutput();
        const QString fehler = QString::fromUtf8(kopie.readAllStandardError());
        QVERIFY2(halt.isEmpty() || ausgabe.contains("HALT\n"), qPrintable(ausgabe + fehler));
        QVERIFY2(!fehler.contains(QStringLiteral("FEHLER")), qPrintable(fehler));

        const QList<QByteArray> zeilen = ausgabe.trimmed().split('\n');
        qInfo("zuletzt: %s", zeilen.last().constData());

        const TInhalt soll = LiesDateien(g_obHeim->path(), true);
        const QStringList heim{QStringLiteral("morvendo.abs"), QStringLiteral("morvendo_anhang1.abs"),
                               QStringLiteral("morvendo_anhang2.abs")};
        const QDir dir(ordner);
        if (ausgabe.contains("FERTIG\n")) {
            // Done before the kill: the home is there whole.
            QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), heim);
        } else {
            const QStringList haupt =
                dir.entryList({QStringLiteral("morvendo.abs*")}, QDir::AllEntries | QDir::Hidden);
            QVERIFY2(haupt.isEmpty(), qPrintable(haupt.join(QLatin1Char(',')) + QLatin1Char(' ') + ausgabe));
            TKwDbUebertragung().ServerInDateien(quelle, ordner, Passwort());
            // Nothing of the killed run is left beside the home.
            QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), heim);
        }
        const QString unterschied = Unterschied(soll, LiesDateien(ordner, true));
        QVERIFY2(unterschied.isEmpty(), qPrintable(unterschied));
    }

    // The check reads the target back: a server that does not keep what it
    // was given (a trigger alters rows as they arrive) fails the copy, names
    // what differs and leaves nothing behind.
    void pruefungErkenntAbweichung_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("zuweisung");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("ein Name")
            << "main.person"
            << "NEW.name := NEW.name || 'x'"
            << "Die Werte der Tabelle \"Person\" stimmen am Ziel nicht mit der Quelle überein";
        // Another attachment's content, a valid stream: only its digest tells.
        QTest::newRow("ein Anhang")
            << "anhang2.anhang"
            << "NEW.dateistream := coalesce((SELECT a.dateistream FROM anhang2.anhang a "
               "ORDER BY a.id LIMIT 1), NEW.dateistream)"
            << "der Anhang-Datenbank 2 stimmt am Ziel nicht mit der Quelle überein (SHA-256)";
    }
    void pruefungErkenntAbweichung()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, zuweisung);
        QFETCH(QString, meldung);
        SERVER_NOETIG();
        TTestEnv env;
        const TOwnDbServerConfig server = NeueServerDatenbank();
        Verfaelschend(server, tabelle, zuweisung);
        QString fehler;
        try {
            TKwDbUebertragung().DateienAufServer(g_obHeim->path(), Passwort(), server);
        } catch (const EOwnException& e) {
            fehler = e.Message();
        }
        QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
        // As it was: the schema the trigger was made in, empty.
        QCOMPARE(ServerBestand(server), QStringList{QStringLiteral("main")});
    }

    // A source the copy cannot take whole is refused with the reason.
    void quelleUnvollstaendig_data()
    {
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Anhang-Datenbank fehlt")
            << "anhang fehlt"
            << "Die Anhang-Datenbank \"%1/morvendo_anhang2.abs\" wurde nicht "
               "gefunden";
        QTest::newRow("fremde Tabelle")
            << "fremde tabelle"
            << "Die Tabelle \"Notizen\" in \"%1/morvendo.abs\" hat nicht den Aufbau";
        QTest::newRow("Anhang beschädigt")
            << "stream"
            << "stimmt nicht mit seiner gespeicherten SHA-256-Prüfsumme überein";
        // The file engine keeps a text longer than its column; the server
        // would name only the type.
        QTest::newRow("Text zu lang für die Spalte")
            << "zu lang"
            << "Die Tabelle \"Wohngruppe\" kann nicht von \"%1/morvendo.abs\" nach \"\u00a7\" übertragen "
               "werden "
               "(ID \u00b6): Der Wert für das Feld \"Name\" ist zu lang: 40 Zeichen, erlaubt sind höchstens "
               "30.";
    }
    void quelleUnvollstaendig()
    {
        QFETCH(QString, fehler);
        QFETCH(QString, meldung);
        SERVER_NOETIG();
        TTestEnv env;
        const QString ordner = env.FilePath(QStringLiteral("Database"));
        KopiereOrdner(g_obHeim->path(), ordner);
        qint64 id = 0;
        if (fehler == QLatin1String("anhang fehlt")) {
            QVERIFY(QFile::remove(QDir(ordner).filePath(QStringLiteral("morvendo_anhang2.abs"))));
        } else if (fehler == QLatin1String("zu lang")) {
            TOwnDbConnection db;
            db.Open(QDir(ordner).filePath(QStringLiteral("morvendo.abs")), Passwort(), false);
            TOwnDbStatement erste(db, QStringLiteral("SELECT max(ID) FROM Wohngruppe;"));
            QVERIFY(erste.Step());
            id = erste.Int(0);
            db.Exec(QStringLiteral("UPDATE Wohngruppe SET Name = '%1' WHERE ID = %2;")
                        .arg(QString(40, QLatin1Char('w')))
                        .arg(id));
        } else {
            TOwnDbConnection db;
            const bool haupt = fehler == QLatin1String("fremde tabelle");
            db.Open(QDir(ordner).filePath(haupt ? QStringLiteral("morvendo.abs")
                                                : QStringLiteral("morvendo_anhang2.abs")),
                    Passwort(), false);
            // A row whose stored stream unpacks to other bytes than its digest says.
            db.Exec(haupt ? QStringLiteral("CREATE TABLE Notizen (Text TEXT);")
                          : QStringLiteral("UPDATE Anhang SET DateiStream = (SELECT DateiStream FROM Anhang "
                                           "ORDER BY ID LIMIT 1) WHERE ID = (SELECT max(ID) FROM Anhang);"));
        }
        const TOwnDbServerConfig server = NeueServerDatenbank();
        QString text;
        try {
            TKwDbUebertragung().DateienAufServer(ordner, Passwort(), server);
        } catch (const EOwnException& e) {
            text = e.Message();
        }
        if (meldung.contains(QStringLiteral("%1")))
            meldung = meldung.arg(QDir(ordner).path());
        meldung.replace(QChar(u'\u00a7'), server.DisplayName())
            .replace(QChar(u'\u00b6'), QString::number(id));
        QVERIFY2(text.contains(meldung), qPrintable(text));
        // Connecting creates nothing, and the copy that failed left nothing.
        QCOMPARE(ServerBestand(server), QStringList());
    }

    // The administrator's way: [Datenbank] written, the program run once with
    // --auf-server, no display needed; the reverse into a folder.
    void kommandozeile()
    {
        SERVER_NOETIG();
        TTestEnv env;
        const QString programm = env.FilePath(QStringLiteral("morvendo"));
        QVERIFY(QFile::copy(QStringLiteral(MORVENDO_BIN), programm));
        KopiereOrdner(g_obHeim->path(), env.FilePath(QStringLiteral("Database")));
        const TOwnDbServerConfig server = NeueServerDatenbank();
        env.WriteFile(QStringLiteral("config/morvendo.ini"),
                      QStringLiteral("[Datenbank]\nServer=%1\nPort=%2\nName=%3\nBenutzer=%4\n")
                          .arg(server.sServer)
                          .arg(server.iPort)
                          .arg(server.sName, server.sBenutzer)
                          .toUtf8());
        auto starte = [&](const QStringList& arArgs, QString& sAusgabe, QString& sFehler) {
            QProcess p;
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                umgebung.remove(QLatin1String(name));
            p.setProcessEnvironment(umgebung);
            p.setWorkingDirectory(env.Pfad());
            p.start(programm, arArgs);
            if (!p.waitForFinished(120000))
                return -1;
            sAusgabe = QString::fromUtf8(p.readAllStandardOutput());
            sFehler = QString::fromUtf8(p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString aus;
        QString fehler;
        QCOMPARE(starte({QStringLiteral("--auf-server")}, aus, fehler), 0);
        QVERIFY2(aus.trimmed()
                     .split(QLatin1Char('\n'))
                     .last()
                     .startsWith(QStringLiteral("Die Datenbank wurde übertragen und geprüft")),
                 qPrintable(aus + fehler));
        QVERIFY(aus.contains(QStringLiteral("Tabelle Person")));
        TInhalt dateien = LiesDateien(g_obHeim->path(), false);
        QString unterschied = Unterschied(dateien, LiesServer(server));
        QVERIFY2(unterschied.isEmpty(), qPrintable(unterschied));

        // Once more: the server is not empty now.
        QCOMPARE(starte({QStringLiteral("--auf-server")}, aus, fehler), 1);
        QVERIFY2(fehler.contains(QStringLiteral("ist nicht leer")), qPrintable(fehler));

        QCOMPARE(starte({QStringLiteral("--in-dateien"), QStringLiteral("kopie")}, aus, fehler), 0);
        unterschied = Unterschied(dateien, LiesDateien(env.FilePath(QStringLiteral("kopie")), false));
        QVERIFY2(unterschied.isEmpty(), qPrintable(unterschied));

        QCOMPARE(starte({QStringLiteral("--in-dateien")}, aus, fehler), 2);
        QVERIFY(fehler.contains(QStringLiteral("Aufruf: morvendo")));
    }

    // Section [Datenbank] is written in place of the old one (and of a second
    // one further down), every other line stays, and what is written reads
    // back as it was entered, whatever the password holds.
    void konfigurationSchreiben_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("keine Datei") << QString() << "geheim"
                                     << "[Datenbank]\nServer=db.heim.example\nPort=5433\nName=heim\n"
                                        "Benutzer=morvendo\nPasswort=\"geheim\"\nSslModus=verify-full\n";
        QTest::newRow("ersetzt, Rest bleibt")
            << "; "
               "Heim\r\n[Pfad]\r\nDB=Daten\r\n[datenbank]\r\nServer=alt\r\nPasswort=alt\r\n[Installation]\r\n"
               "KundenKey=K1\r\n[Datenbank]\r\nServer=noch-älter\r\n"
            << " Blanks \"und\" ; = "
            << "; "
               "Heim\r\n[Pfad]\r\nDB=Daten\r\n[Datenbank]\r\nServer=db.heim.example\r\nPort=5433\r\nName="
               "heim\r\n"
               "Benutzer=morvendo\r\nPasswort=\" Blanks \"und\" ; = "
               "\"\r\nSslModus=verify-full\r\n[Installation]\r\n"
               "KundenKey=K1\r\n";
    }
    void konfigurationSchreiben()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, passwort);
        QFETCH(QString, nachher);
        TTestEnv env;
        if (!vorher.isNull())
            env.WriteFile(QStringLiteral("config/morvendo.ini"), vorher.toUtf8());
        TOwnDbServerConfig server;
        server.sServer = QStringLiteral("db.heim.example");
        server.iPort = 5433;
        server.sName = QStringLiteral("heim");
        server.sBenutzer = QStringLiteral("morvendo");
        server.sPasswort = passwort;
        server.sSslModus = QStringLiteral("verify-full");
        TKwInstallation::SchreibeServerDatenbank(server);
        QFile datei(env.FilePath(QStringLiteral("config/morvendo.ini")));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(datei.readAll()), nachher);
        TKwInstallation::Reload();
        const TOwnDbServerConfig gelesen = TKwInstallation::GetInstance().GetServerDatenbank();
        QCOMPARE(gelesen.sServer, server.sServer);
        QCOMPARE(gelesen.iPort, server.iPort);
        QCOMPARE(gelesen.sPasswort, passwort);
        QCOMPARE(gelesen.sSslModus, server.sSslModus);
    }

    // The dialog shows [Datenbank] with the password masked, refuses a
    // missing server and hands back what was entered.
    void dialogServerDatenbank()
    {
        TTestEnv env;
        TTestPrompt prompt;
        TDlgServerDatenbank dlg;
        dlg.InitDialog();
        TOwnDbServerConfig server;
        server.sServer = QStringLiteral("db.heim.example");
        server.iPort = 5433;
        server.sName = QStringLiteral("heim");
        server.sBenutzer = QStringLiteral("morvendo");
        server.sPasswort = QStringLiteral("geheim");
        server.sSslModus = QStringLiteral("require");
        QStringList gesehen;
        bool nochOffen = false;
        OnNextModal([&](QWidget*) {
            gesehen << dlg.m_EdtServer->text() << QString::number(dlg.m_SpnPort->value())
                    << dlg.m_EdtName->text() << dlg.m_EdtPasswort->text() << dlg.m_CbxSslModus->currentText();
            gesehen << QString::number(dlg.m_EdtPasswort->echoMode() == QLineEdit::Password);
            dlg.m_EdtServer->clear();
            dlg.BtnOk()->click();
            nochOffen = dlg.isVisible();
            dlg.m_EdtServer->setText(QStringLiteral(" neu.heim.example "));
            dlg.m_SpnPort->setValue(6543);
            dlg.BtnOk()->click();
        });
        QCOMPARE(dlg.ShowModal(server), int(mrOk));
        QCOMPARE(gesehen, QStringList({QStringLiteral("db.heim.example"), QStringLiteral("5433"),
                                       QStringLiteral("heim"), QStringLiteral("geheim"),
                                       QStringLiteral("require"), QStringLiteral("1")}));
        QVERIFY(nochOffen);
        QCOMPARE(prompt.LastText(), QStringLiteral("Bitte geben Sie den Server an."));
        QCOMPARE(server.sServer, QStringLiteral("neu.heim.example"));
        QCOMPARE(server.iPort, 6543);
        QCOMPARE(server.sPasswort, QStringLiteral("geheim"));
        QVERIFY(dlg.m_EdtPasswort->text().isEmpty());
    }
};

QTEST_MAIN(TstUebertragung)
#include "tst_uebertragung.moc"
