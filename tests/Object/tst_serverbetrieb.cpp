// The server engine as workstations and administrators meet it: a server
// that restarts, a connection an administrator ends, a row another
// workstation holds, several workstations starting on a new database at
// once, a database that is not a home, and a daily role that may not change
// the home's tables. Everything runs through the program's own code on a
// throw-away cluster started once for the test program.

#include "DlgBasis.h"
#include "KwBearbeiten.h"
#include "KwDbUebertragung.h"
#include "KwHelper.h"
#include "KwServerHeim.h"
#include "OwnClock.h"
#include "TestDb.h"
#include "TestPostgres.h"
#include "TestPrompt.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace {
TTestPostgres* g_obServer = nullptr;
bool g_fServer = false;
int g_iDatenbanken = 0;

#define SERVER_NOETIG()                                                                                      \
    if (!g_fServer)                                                                                          \
    QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()))

TOwnDbServerConfig Verbindung(const QString& sName, const QString& sBenutzer = QString())
{
    TOwnDbServerConfig config;
    config.sServer = g_obServer->SocketDir();
    config.iPort = g_obServer->Port();
    config.sName = sName;
    config.sBenutzer = sBenutzer.isEmpty() ? g_obServer->User() : sBenutzer;
    return config;
}

// A fresh, empty database on the cluster.
TOwnDbServerConfig NeueDatenbank()
{
    const QString name = QStringLiteral("betrieb%1").arg(++g_iDatenbanken);
    if (!g_obServer->CreateDatabase(name))
        qWarning("createdb %s: %s", qPrintable(name), qPrintable(g_obServer->Error()));
    return Verbindung(name);
}

// [Datenbank] of the program folder names that database (and role).
void Konfiguriere(const TTestEnv& env, const TOwnDbServerConfig& obConfig, const QString& sPort = QString())
{
    env.WriteFile(QStringLiteral("config/morvendo.ini"),
                  QStringLiteral("[Datenbank]\nServer=%1\nPort=%2\nName=%3\nBenutzer=%4\n")
                      .arg(obConfig.sServer, sPort.isEmpty() ? QString::number(obConfig.iPort) : sPort,
                           obConfig.sName, obConfig.sBenutzer)
                      .toUtf8());
    TKwInstallation::Reload();
}

QStringList PsqlArgumente(const TOwnDbServerConfig& obConfig)
{
    return {QStringLiteral("-X"), QStringLiteral("-q"),
            QStringLiteral("-A"), QStringLiteral("-t"),
            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-h"), obConfig.sServer,
            QStringLiteral("-p"), QString::number(obConfig.iPort),
            QStringLiteral("-U"), obConfig.sBenutzer,
            QStringLiteral("-d"), obConfig.sName};
}

// Runs SQL as the cluster's administrator (or the config's role); the output.
QString Psql(const TOwnDbServerConfig& obConfig, const QString& sSql)
{
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("psql"),
               PsqlArgumente(obConfig) + QStringList{QStringLiteral("-c"), sSql});
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
        return QStringLiteral("FEHLER ") + QString::fromUtf8(psql.readAll());
    return QString::fromUtf8(psql.readAll()).trimmed();
}

// Everything of a database, schema and rows, as pg_dump writes it.
QByteArray Dump(const TOwnDbServerConfig& obConfig)
{
    QProcess dump;
    dump.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("pg_dump"),
               {QStringLiteral("-h"), obConfig.sServer, QStringLiteral("-p"), QString::number(obConfig.iPort),
                QStringLiteral("-U"), g_obServer->User(), obConfig.sName});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0)
        return QByteArray("FEHLER ") + dump.readAllStandardError();
    // pg_dump guards its output with a key of its own each time.
    QByteArrayList zeilen = dump.readAllStandardOutput().split('\n');
    zeilen.removeIf(
        [](const QByteArray& z) { return z.startsWith("\\restrict") || z.startsWith("\\unrestrict"); });
    return zeilen.join('\n');
}

// Another workstation: psql held open, doing what it is sent.
class TAndererPlatz
{
public:
    explicit TAndererPlatz(const TOwnDbServerConfig& obConfig)
    {
        m_obProcess.setProcessChannelMode(QProcess::MergedChannels);
        m_obProcess.start(QString::fromLatin1(TTestPostgres::kBin) + QStringLiteral("psql"),
                          PsqlArgumente(obConfig));
        m_obProcess.waitForStarted();
    }
    ~TAndererPlatz()
    {
        m_obProcess.closeWriteChannel();
        if (!m_obProcess.waitForFinished(20000))
            m_obProcess.kill();
    }
    // Runs the statements and waits until psql has done them.
    bool Send(const QByteArray& arSql)
    {
        const QByteArray marke = "fertig" + QByteArray::number(++m_iMarke);
        m_obProcess.write(arSql + "\nSELECT '" + marke + "';\n");
        QByteArray gesehen;
        const QDeadlineTimer frist(30000);
        while (!gesehen.contains(marke) && !frist.hasExpired()) {
            m_obProcess.waitForReadyRead(200);
            gesehen += m_obProcess.readAll();
        }
        return gesehen.contains(marke);
    }

private:
    QProcess m_obProcess;
    int m_iMarke = 0;
};

qint64 Zahl(TOwnDbConnection& obDb, const QString& sSql)
{
    TOwnDbStatement stmt(obDb, sSql);
    return stmt.Step() ? stmt.Int(0) : -1;
}

// Ends the backend of a connection as an administrator does, and waits
// until it is gone.
bool Beende(TOwnDbConnection& obDb)
{
    const qint64 pid = Zahl(obDb, QStringLiteral("SELECT pg_backend_pid();"));
    TOwnDbConnection admin;
    admin.OpenServer(Verbindung(QStringLiteral("morvendo")));
    if (Zahl(admin, QStringLiteral("SELECT pg_terminate_backend(%1)::integer;").arg(pid)) != 1)
        return false;
    const QDeadlineTimer frist(20000);
    while (!frist.hasExpired()) {
        if (Zahl(admin, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1;").arg(pid)) ==
            0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Whether the manager hears of another workstation's write within a while.
bool HoertAndere(TKwDBManager& obManager)
{
    const QDeadlineTimer frist(10000);
    while (!frist.hasExpired()) {
        if (obManager.IsVonAnderenGeaendert())
            return true;
        QThread::msleep(20);
    }
    return false;
}

void SchreibtAnderer(const TOwnDbServerConfig& obConfig)
{
    TOwnDbConnection andere;
    andere.OpenServer(obConfig);
    TOwnDbTransaction tx(andere, TOwnDbWriteKind::Edit);
    andere.Exec(QStringLiteral("UPDATE \"Wohngruppe\" SET \"Name\"='Andere' WHERE ID=-1;"));
    tx.Commit();
}

TKwBoWohngruppe* NeueWohngruppe(const QString& sName)
{
    auto* w = new TKwBoWohngruppe();
    w->SetName(sName);
    return w;
}

// A database owned by role heim_eigner, whose tables role heim_alltag may
// use, made as the README has the administrator do it before the first
// start. Empty when it worked, else what went wrong.
QString RollenDatenbank(const QString& sName)
{
    const TOwnDbServerConfig admin = Verbindung(QStringLiteral("morvendo"));
    for (const QString& sql :
         {QStringLiteral(
              "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'heim_eigner') THEN "
              "CREATE ROLE heim_eigner LOGIN; END IF; IF NOT EXISTS (SELECT FROM pg_roles WHERE "
              "rolname = 'heim_alltag') THEN CREATE ROLE heim_alltag LOGIN; END IF; END $$;"),
          QStringLiteral("CREATE DATABASE %1 OWNER heim_eigner;").arg(sName)}) {
        const QString ausgabe = Psql(admin, sql);
        if (ausgabe.startsWith(QStringLiteral("FEHLER")))
            return ausgabe;
    }
    const QString rechte =
        Psql(Verbindung(sName),
             QStringLiteral(
                 "ALTER DEFAULT PRIVILEGES FOR ROLE heim_eigner GRANT USAGE ON SCHEMAS TO heim_alltag; "
                 "ALTER DEFAULT PRIVILEGES FOR ROLE heim_eigner GRANT SELECT, INSERT, UPDATE, DELETE ON "
                 "TABLES TO heim_alltag; ALTER DEFAULT PRIVILEGES FOR ROLE heim_eigner GRANT USAGE, "
                 "SELECT ON SEQUENCES TO heim_alltag;"));
    return rechte.startsWith(QStringLiteral("FEHLER")) ? rechte : QString();
}

// Saves a journal entry with one attachment of 20000 bytes of pattern iArt.
void SpeichereMitAnhang(const TTestEnv& env, const QString& sTitel, int iArt)
{
    auto* journal = new TKwBoJournal();
    journal->SetTitel(sTitel);
    journal->GetAnhangListe().Add(
        NewAnhang(WriteFile(env, sTitel + QStringLiteral(".bin"), Pattern(20000, iArt))));
    TKwDataAccessor::GetInstance().Save(journal);
}

// The content of the attachment of the journal entry titled sTitel, loaded
// anew; empty when there is none.
QByteArray AnhangVon(const QString& sTitel)
{
    TKwBoJournalListe& liste = TKwDataAccessor::GetInstance().GetJournalListe();
    for (int i = 0; i < liste.Count(); ++i) {
        const TKwBoJournal* journal = liste.GetJournal(i);
        if (journal->GetTitel() == sTitel && journal->GetAnhangListe().Count() == 1)
            return LoadContent(journal->GetAnhangListe().GetObject(0));
    }
    return {};
}

// What every message of the server must be: the server named, a reason
// after the colon, no advice written for files, and on one line (libpq's
// own texts span several, indented with tabs).
void PruefeMeldung(const QString& sText, const QString& sServer)
{
    QVERIFY2(sText.contains(sServer), qPrintable(sText));
    QVERIFY2(!sText.trimmed().endsWith(QLatin1Char(':')), qPrintable(sText));
    QVERIFY2(!sText.contains(QStringLiteral("Datei")), qPrintable(sText));
    QVERIFY2(!sText.contains(QLatin1Char('\t')), qPrintable(sText));
    QVERIFY2(!sText.contains(QLatin1Char('\n')) && !sText.contains(QLatin1Char('\r')), qPrintable(sText));
}

// The cluster's messages in German while it lives, where the machine has
// that locale; set back when it ends.
class TDeutscherServer
{
public:
    bool Setzen()
    {
        if (Psql(Admin(), QStringLiteral("ALTER SYSTEM SET lc_messages = 'de_DE.UTF-8';"))
                .startsWith(QStringLiteral("FEHLER")))
            return false;
        m_fGesetzt = true;
        return Neu(QStringLiteral("de_DE.UTF-8"));
    }
    ~TDeutscherServer()
    {
        if (!m_fGesetzt)
            return;
        Psql(Admin(), QStringLiteral("ALTER SYSTEM RESET lc_messages;"));
        Neu(QStringLiteral("C.UTF-8"));
    }

private:
    static TOwnDbServerConfig Admin() { return Verbindung(QStringLiteral("morvendo")); }
    // Until new sessions have it.
    static bool Neu(const QString& sWert)
    {
        Psql(Admin(), QStringLiteral("SELECT pg_reload_conf();"));
        const QDeadlineTimer frist(20000);
        while (!frist.hasExpired()) {
            if (Psql(Admin(), QStringLiteral("SHOW lc_messages;")) == sWert)
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    bool m_fGesetzt = false;
};
} // namespace

class TstServerbetrieb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        g_obServer = new TTestPostgres;
        g_fServer = g_obServer->Start();
        if (!g_fServer)
            qWarning("PostgreSQL-Cluster nicht gestartet: %s", qPrintable(g_obServer->Error()));
    }
    void cleanupTestCase()
    {
        delete g_obServer;
        g_obServer = nullptr;
    }

    // The connection goes (the server restarts, an administrator ends the
    // backend); the next save connects anew, the lists are loaded once, and
    // other workstations' writes are heard again. While the server is away
    // a save fails with the server's reason and keeps nothing.
    void wiederverbinden_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("beendet, dann gespeichert") << QStringLiteral("speichern");
        QTest::newRow("beendet, dann nachgeschaut") << QStringLiteral("schauen");
        QTest::newRow("Server neu gestartet") << QStringLiteral("neustart");
    }
    void wiederverbinden()
    {
        QFETCH(QString, fall);
        SERVER_NOETIG();
        TDbFixture f;
        const TOwnDbServerConfig config = NeueDatenbank();
        Konfiguriere(f.env, config);
        f.Start();
        TTestPrompt prompt;
        TKwDBManager& manager = TKwDBManager::GetInstance();
        TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
        QVERIFY(!manager.IsVonAnderenGeaendert());

        if (fall == QLatin1String("neustart")) {
            QVERIFY2(g_obServer->Restart(false), qPrintable(g_obServer->Error()));
            std::unique_ptr<TKwBoWohngruppe> waehrend(NeueWohngruppe(QStringLiteral("Während")));
            try {
                accessor.Save(waehrend.get());
                QFAIL("saved while the server was away");
            } catch (const EOwnException& e) {
                QVERIFY2(e.Message().contains(QStringLiteral("ist nicht erreichbar")),
                         qPrintable(e.Message()));
                PruefeMeldung(e.Message(), config.DisplayName());
            }
            QCOMPARE(waehrend->GetID(), 0);
            QVERIFY(!manager.IsVonAnderenGeaendert());
            QVERIFY2(g_obServer->Restart(true), qPrintable(g_obServer->Error()));
        } else {
            QVERIFY(Beende(manager.GetConnection()));
        }
        if (fall == QLatin1String("schauen")) {
            // Noticed without a save (once the backend's end has reached
            // the socket), and the lists are loaded once.
            QVERIFY(HoertAndere(manager));
            QVERIFY(!manager.IsVonAnderenGeaendert());
        }
        TKwBoWohngruppe* danach = NeueWohngruppe(QStringLiteral("Danach"));
        accessor.Save(danach);
        QVERIFY(danach->GetID() > 0);
        if (fall != QLatin1String("schauen")) {
            QVERIFY(manager.IsVonAnderenGeaendert());
            QVERIFY(!manager.IsVonAnderenGeaendert());
        }
        SchreibtAnderer(config);
        QVERIFY(HoertAndere(manager));
        QCOMPARE(Zahl(manager.GetConnection(),
                      QStringLiteral(
                          "SELECT count(*) FROM \"Wohngruppe\" WHERE \"Name\" IN ('Danach', 'Während');")),
                 1);
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
    }

    // A save whose transaction goes with the connection says that nothing
    // was stored; the dialog comes back with what was typed, and saving
    // again stores it once.
    void unterbrocheneSpeicherung()
    {
        SERVER_NOETIG();
        TDbFixture f;
        const TOwnDbServerConfig config = NeueDatenbank();
        Konfiguriere(f.env, config);
        f.Start();
        TTestPrompt prompt;
        TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
        auto neu = std::make_unique<TKwBoWohngruppe>();
        TKwBoWohngruppe* gruppe = neu.get();
        QList<bool> ungespeichert;
        QStringList angezeigt;
        const int ergebnis = KwBearbeitenUndSpeichern<TKwBoWohngruppe>(
            *gruppe,
            [&](bool fUngespeichert) {
                ungespeichert.append(fUngespeichert);
                angezeigt.append(gruppe->GetName());
                if (ungespeichert.size() == 1)
                    gruppe->SetName(QStringLiteral("Eingetippt"));
                return ungespeichert.size() <= 2 ? int(mrOk) : int(mrCancel);
            },
            [&] {
                if (ungespeichert.size() > 1) {
                    TKwDataAccessor::GetInstance().SaveNew(neu);
                    return;
                }
                // Written, and the connection ends before the commit.
                TOwnDbTransaction tx(db, TOwnDbWriteKind::Post);
                TKwDBManager::GetInstance().Save(gruppe);
                QVERIFY(Beende(db));
                tx.Commit();
            },
            QStringLiteral("Die Wohngruppe"));
        QCOMPARE(ergebnis, int(mrOk));
        QCOMPARE(ungespeichert, (QList<bool>{false, true}));
        QCOMPARE(angezeigt.at(1), QStringLiteral("Eingetippt"));
        QCOMPARE(prompt.Shown().size(), 1);
        const QString text = prompt.LastText();
        QVERIFY2(text.contains(
                     QStringLiteral("Die Verbindung zum Server \"%1\" wurde unterbrochen; es wurde nichts "
                                    "gespeichert.")
                         .arg(config.DisplayName())),
                 qPrintable(text));
        // The dialog sets the server's message apart with blank lines.
        PruefeMeldung(text.split(QLatin1Char('\n'))
                          .filter(QStringLiteral("Die Verbindung zum Server"))
                          .value(0)
                          .trimmed(),
                      config.DisplayName());
        QVERIFY(!neu);
        QVERIFY(gruppe->GetID() > 0);
        QCOMPARE(Zahl(db, QStringLiteral("SELECT count(*) FROM \"Wohngruppe\" WHERE \"Name\"='Eingetippt';")),
                 1);
    }

    // A database that is not there and a port that is no number are told
    // as such, before anything is written, without advice meant for files.
    void meldungen_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Datenbank fehlt")
            << QStringLiteral("name") << QStringLiteral("gibt es auf dem Datenbank-Server");
        QTest::newRow("Datenbank fehlt, der Server spricht Deutsch")
            << QStringLiteral("deutsch") << QStringLiteral("gibt es auf dem Datenbank-Server");
        QTest::newRow("Port mit Buchstaben")
            << QStringLiteral("port") << QStringLiteral("keine gültige Portnummer");
    }
    void meldungen()
    {
        QFETCH(QString, fall);
        QFETCH(QString, erwartet);
        SERVER_NOETIG();
        TDeutscherServer deutsch;
        if (fall == QLatin1String("deutsch") && !deutsch.Setzen())
            QSKIP("Das Gebietsschema de_DE.UTF-8 fehlt auf diesem Rechner.");
        TDbFixture f;
        TOwnDbServerConfig config = Verbindung(QStringLiteral("gibtsnicht"));
        const QString port = QString::number(config.iPort) + QStringLiteral("x");
        if (fall == QLatin1String("port"))
            config.sName = QStringLiteral("morvendo");
        Konfiguriere(f.env, config, fall == QLatin1String("port") ? port : QString());
        try {
            TKwDBManager::GetInstance().Initialize();
            QFAIL("the start went on");
        } catch (const EOwnDbError& e) {
            QVERIFY2(e.Message().contains(erwartet), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(fall == QLatin1String("port") ? port : config.sName),
                     qPrintable(e.Message()));
            QVERIFY2(!e.Message().contains(QStringLiteral("Benutzer und Passwort")), qPrintable(e.Message()));
            QVERIFY2(!e.Message().contains(QStringLiteral("Datei konnte")), qPrintable(e.Message()));
            if (fall != QLatin1String("port"))
                PruefeMeldung(e.Message(), config.DisplayName());
        }
        QVERIFY(!TKwDBManager::GetInstance().IsInitialized());
    }

    // A row that another workstation holds for longer than the busy time:
    // the "locked, try again?" question; Yes saves the whole object once
    // the row is free, No leaves the row as it was.
    void gesperrteZeile_data()
    {
        QTest::addColumn<bool>("nochmals");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void gesperrteZeile()
    {
        QFETCH(bool, nochmals);
        SERVER_NOETIG();
        TDbFixture f;
        const TOwnDbServerConfig config = NeueDatenbank();
        Konfiguriere(f.env, config);
        f.Start();
        TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
        TKwBoWohngruppe* gruppe = NeueWohngruppe(QStringLiteral("Vorher"));
        accessor.Save(gruppe);
        const double gespeichert = gruppe->GetModifyDatum();

        TAndererPlatz andere(config);
        QVERIFY(andere.Send(QStringLiteral("BEGIN; SELECT 1 FROM main.wohngruppe WHERE id = %1 FOR UPDATE;")
                                .arg(gruppe->GetID())
                                .toUtf8()));
        TTestPrompt prompt;
        prompt.AnswerWith([&](const TTestPrompt::TEntry& e) {
            if (e.eButtons != TOwnPromptButtons::YesNo)
                return TOwnPromptResult::Ok;
            if (!nochmals)
                return TOwnPromptResult::No;
            andere.Send("ROLLBACK;");
            return TOwnPromptResult::Yes;
        });
        TOwnClock::SetFixed(TOwnClock::Now().addSecs(60));
        gruppe->SetName(QStringLiteral("Nachher"));
        if (nochmals) {
            accessor.Save(gruppe);
        } else {
            QVERIFY_THROWS_EXCEPTION(EOwnAbort, accessor.Save(gruppe));
            QCOMPARE(gruppe->GetModifyDatum(), gespeichert);
            andere.Send("ROLLBACK;");
        }
        QCOMPARE(prompt.Texts(), QStringList{TOwnDbConnection::LockedQuestion(TOwnDbWriteKind::Edit, true)});
        QVERIFY(!prompt.AskedFromWorker());
        QCOMPARE(Zahl(TKwDBManager::GetInstance().GetConnection(),
                      QStringLiteral("SELECT count(*) FROM \"Wohngruppe\" WHERE \"Name\"='%1';")
                          .arg(nochmals ? QStringLiteral("Nachher") : QStringLiteral("Vorher"))),
                 1);
    }

    // A text with a NUL and other control characters (typed, pasted or
    // imported) is stored whole, without them, alike on both engines.
    void steuerzeichen_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("Dateien") << false;
        QTest::newRow("Server") << true;
    }
    void steuerzeichen()
    {
        QFETCH(bool, server);
        if (server && !g_fServer)
            QSKIP(qPrintable(QStringLiteral("kein PostgreSQL: ") + g_obServer->Error()));
        TDbFixture f;
        if (server)
            Konfiguriere(f.env, NeueDatenbank());
        f.Start();
        auto* journal = new TKwBoJournal();
        journal->SetTitel(QStringLiteral("Ti") + QChar(u'\0') + QStringLiteral("tel"));
        journal->SetNotiz(QStringLiteral("vor") + QChar(u'\0') + QStringLiteral("nach") + QChar(u'\x1b') +
                          QStringLiteral("[0m\tTab\r\nZeile") + QChar(u'\x7f') + QStringLiteral("!"));
        TKwDataAccessor::GetInstance().Save(journal);
        f.Restart();
        const TKwBoJournal* geladen = TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0);
        QVERIFY(geladen);
        QCOMPARE(geladen->GetTitel(), QStringLiteral("Titel"));
        QCOMPARE(geladen->GetNotiz(), QStringLiteral("vornach[0m\tTab\r\nZeile!"));
    }

    // A home on the files holding such a text (written before it was
    // cleaned on the way in) moves to the server: the text arrives without
    // the control characters, and the log names table, id and column.
    void umzugOhneSteuerzeichen()
    {
        SERVER_NOETIG();
        TDbFixture f;
        f.Start();
        TKwBoEinstellungen& einstellungen = TKwDataAccessor::GetInstance().GetEinstellungen();
        einstellungen.SetLoggerLevel(3);
        TKwDataAccessor::GetInstance().SaveEinstellungen(einstellungen);
        TKwHelper::SetLoggerConfig(einstellungen);
        auto* journal = new TKwBoJournal();
        journal->SetNotiz(QStringLiteral("sauber"));
        TKwDataAccessor::GetInstance().Save(journal);
        const qint32 id = journal->GetID();
        TKwDBManager::GetInstance().GetConnection().Exec(
            QStringLiteral("UPDATE Journal SET Notiz = 'vor' || char(0) || 'nach' WHERE ID = %1;").arg(id));
        f.Stop();
        const TOwnDbServerConfig ziel = NeueDatenbank();
        TKwDbUebertragung().DateienAufServer(TKwHelper::GetDBPfad(),
                                             TKwInstallation::GetInstance().GetDatenbankPasswort(), ziel);
        TOwnDbConnection db;
        db.OpenServer(ziel);
        TOwnDbStatement notiz(db, QStringLiteral("SELECT \"Notiz\" FROM \"Journal\" WHERE ID = ?1;"));
        notiz.Bind(1, id);
        QVERIFY(notiz.Step());
        QCOMPARE(notiz.Text(0), QStringLiteral("vornach"));
        QVERIFY2(f.env.LogText().contains(
                     QStringLiteral(
                         "Steuerzeichen entfernt: Tabelle \"Journal\" in \"%1\", ID %2, Spalte \"Notiz\"")
                         .arg(TKwHelper::GetDBFileName())
                         .arg(id)),
                 qPrintable(f.env.LogText()));
    }

    // Three workstations started at the same moment on a new, empty
    // database: all reach the login, and the home has one administrator and
    // one set of default data.
    void gleichzeitigerStart()
    {
        SERVER_NOETIG();
        // The default data of one start, for comparing.
        QList<qint64> einmal;
        const QStringList tabellen{QStringLiteral("Person"), QStringLiteral("NotizTitel"),
                                   QStringLiteral("Einstufung"), QStringLiteral("Wohngruppe"),
                                   QStringLiteral("Gruppe")};
        {
            TDbFixture f;
            Konfiguriere(f.env, NeueDatenbank());
            f.Start();
            for (const QString& tabelle : tabellen)
                einmal.append(Count(QStringLiteral("SELECT count(*) FROM \"%1\";").arg(tabelle)));
        }
        QCOMPARE(einmal.first(), 1);
        for (int runde = 0; runde < 2; ++runde) {
            TTestEnv env;
            const TOwnDbServerConfig config = NeueDatenbank();
            Konfiguriere(env, config);
            std::vector<std::unique_ptr<QProcess>> plaetze;
            for (int i = 0; i < 3; ++i) {
                plaetze.push_back(std::make_unique<QProcess>());
                plaetze.back()->start(QStringLiteral(MORVENDO_ARBEITSPLATZ), {env.Pfad()});
                QVERIFY(plaetze.back()->waitForStarted());
            }
            for (auto& platz : plaetze)
                platz->write("los\n");
            for (auto& platz : plaetze) {
                QVERIFY(platz->waitForFinished(120000));
                const QString fehler = QString::fromUtf8(platz->readAllStandardError());
                QVERIFY2(platz->exitStatus() == QProcess::NormalExit && platz->exitCode() == 0,
                         qPrintable(fehler));
                QVERIFY2(platz->readAllStandardOutput().contains("ANMELDUNG"), qPrintable(fehler));
                QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
            }
            TOwnDbConnection db;
            db.OpenServer(config);
            QList<qint64> gezaehlt;
            for (const QString& tabelle : tabellen)
                gezaehlt.append(Zahl(db, QStringLiteral("SELECT count(*) FROM \"%1\";").arg(tabelle)));
            QCOMPARE(gezaehlt, einmal);
        }
    }

    // A start that fails half-way (a table the program cannot create) is
    // reported, and closing the database afterwards is safe.
    void halberStart()
    {
        TDbFixture f;
        TTestPrompt prompt;
        CreateOldDatabase(f.env, {QStringLiteral("CREATE VIEW Journal AS SELECT 1 AS ID;")});
        QVERIFY_THROWS_EXCEPTION(EOwnDbError, TKwDBManager::GetInstance().Initialize());
        TKwDBManager::GetInstance().Finalize();
        QVERIFY(!TKwDBManager::GetInstance().IsInitialized());
    }

    // A database holding anything else is refused before anything changes:
    // its dump, schema and rows, is the same afterwards. An empty one
    // becomes a home with the mark; a home made before the mark existed is
    // taken and marked.
    void fremdeDatenbank_data()
    {
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<QString>("genannt");
        QTest::newRow("eine andere Person-Tabelle")
            << QStringLiteral(
                   "CREATE SCHEMA main; CREATE TABLE main.person (id integer PRIMARY KEY, nachname text); "
                   "INSERT INTO main.person VALUES (1, 'Fremd');")
            << QStringLiteral("main.person");
        QTest::newRow("eine Tabelle in public")
            << QStringLiteral(
                   "CREATE TABLE public.kunden (nr integer); INSERT INTO public.kunden VALUES (7);")
            << QStringLiteral("public.kunden");
        QTest::newRow("ein Heim ohne Tabelle Person")
            << QStringLiteral("CREATE SCHEMA main; CREATE TABLE main.eula (id integer);")
            << QStringLiteral("main.eula");
    }
    void fremdeDatenbank()
    {
        QFETCH(QString, inhalt);
        QFETCH(QString, genannt);
        SERVER_NOETIG();
        TDbFixture f;
        const TOwnDbServerConfig config = NeueDatenbank();
        const QString ausgabe = Psql(config, inhalt);
        QVERIFY2(!ausgabe.startsWith(QStringLiteral("FEHLER")), qPrintable(ausgabe));
        const QByteArray vorher = Dump(config);
        Konfiguriere(f.env, config);
        try {
            TKwDBManager::GetInstance().Initialize();
            QFAIL("a foreign database was taken");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("weder leer noch eine Datenbank von morvendo")),
                     qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(genannt), qPrintable(e.Message()));
        }
        QVERIFY(!TKwDBManager::GetInstance().IsInitialized());
        QCOMPARE(Dump(config), vorher);
    }
    void heimMarke()
    {
        SERVER_NOETIG();
        TDbFixture f;
        const TOwnDbServerConfig config = NeueDatenbank();
        Konfiguriere(f.env, config);
        f.Start();
        const QString marke = QStringLiteral("SELECT obj_description('main'::regnamespace, 'pg_namespace');");
        QCOMPARE(Psql(config, marke), TKwServerHeim::Marke());
        // A home of an earlier version, without the mark.
        f.Stop();
        QCOMPARE(Psql(config, QStringLiteral("COMMENT ON SCHEMA main IS NULL;")), QString());
        f.Start();
        QCOMPARE(Psql(config, marke), TKwServerHeim::Marke());
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM \"Person\";")), 1);
    }

    // The home's owner creates and upgrades it; the workstations' daily
    // role, with rights on its tables only, opens it, saves, stores and
    // loads attachments, and is told that an upgrade needs the owner.
    void tagesrolle()
    {
        SERVER_NOETIG();
        const QString name = QStringLiteral("rollenheim");
        const QString angelegt = RollenDatenbank(name);
        QVERIFY2(angelegt.isEmpty(), qPrintable(angelegt));
        const TOwnDbServerConfig eigner = Verbindung(name, QStringLiteral("heim_eigner"));
        const TOwnDbServerConfig alltag = Verbindung(name, QStringLiteral("heim_alltag"));
        TDbFixture f;
        TTestPrompt prompt;
        auto startVerweigert = [&](const QString& sErwartet) {
            try {
                f.Start();
                return QStringLiteral("the start went on");
            } catch (const EOwnException& e) {
                if (!e.Message().contains(sErwartet) ||
                    !e.Message().contains(QStringLiteral("Es wurde nichts verändert")))
                    return e.Message();
            }
            return QString();
        };

        // A new home only the owner may create.
        Konfiguriere(f.env, alltag);
        QString fehler = startVerweigert(QStringLiteral("Ein neues Heim darin anlegen darf nur die Rolle"));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        f.Stop();
        QCOMPARE(
            Psql(Verbindung(name), QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname='main';")),
            QStringLiteral("0"));
        Konfiguriere(f.env, eigner);
        f.Start();
        f.Stop();

        // Daily work with the daily role, which may not create anything.
        Konfiguriere(f.env, alltag);
        f.Start();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM pg_namespace n WHERE has_schema_privilege(n.oid, "
                                      "'CREATE') OR has_database_privilege(current_database(), 'CREATE');")),
                 0);
        auto* journal = new TKwBoJournal();
        journal->SetTitel(QStringLiteral("Mit Anhang"));
        journal->GetAnhangListe().Add(
            NewAnhang(WriteFile(f.env, QStringLiteral("a.bin"), Pattern(50000, 3))));
        TKwDataAccessor::GetInstance().Save(journal);
        TKwDataAccessor::GetInstance().Save(NeueWohngruppe(QStringLiteral("Alltag")));
        f.Restart();
        const TKwBoJournal* geladen = TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0);
        QVERIFY(geladen && geladen->GetAnhangListe().Count() == 1);
        QCOMPARE(LoadContent(geladen->GetAnhangListe().GetObject(0)), Pattern(50000, 3));
        f.Stop();

        // An older layout: the daily role is told to have it upgraded.
        QCOMPARE(Psql(Verbindung(name), QStringLiteral("ALTER TABLE main.person DROP COLUMN emailonline;")),
                 QString());
        fehler = startVerweigert(QStringLiteral("muss an diese Version von morvendo angepasst werden"));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        f.Stop();
        const QString spalte = QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE "
                                              "table_schema='main' AND table_name='person' AND "
                                              "column_name='emailonline';");
        QCOMPARE(Psql(Verbindung(name), spalte), QStringLiteral("0"));
        Konfiguriere(f.env, eigner);
        f.Start();
        f.Stop();
        QCOMPARE(Psql(Verbindung(name), spalte), QStringLiteral("1"));

        // A missing index as well: the daily role changes nothing, the
        // owner's start makes it.
        const QString index = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname='main' AND "
                                             "indexname='journal_idxeinstufung';");
        QCOMPARE(Psql(Verbindung(name), index), QStringLiteral("1"));
        QCOMPARE(Psql(Verbindung(name), QStringLiteral("DROP INDEX main.journal_idxeinstufung;")), QString());
        const QByteArray ohneIndex = Dump(Verbindung(name));
        Konfiguriere(f.env, alltag);
        fehler = startVerweigert(QStringLiteral("der Index \"Journal_idxEinstufung\" fehlt"));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        f.Stop();
        QCOMPARE(Dump(Verbindung(name)), ohneIndex);
        Konfiguriere(f.env, eigner);
        f.Start();
        f.Stop();
        QCOMPARE(Psql(Verbindung(name), index), QStringLiteral("1"));

        Konfiguriere(f.env, alltag);
        f.Start();
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
    }

    // A home on the files without any attachment database moves to the
    // server: the move makes the attachment schema new attachments go to,
    // so that the daily role, which cannot create schemas, stores them.
    // Should it be missing later, the daily role is told that the owner
    // must start the program once, and the owner's start makes it.
    void tagesrolleOhneAnhangSchema()
    {
        SERVER_NOETIG();
        const QString name = QStringLiteral("rollenumzug");
        const QString angelegt = RollenDatenbank(name);
        QVERIFY2(angelegt.isEmpty(), qPrintable(angelegt));
        const TOwnDbServerConfig eigner = Verbindung(name, QStringLiteral("heim_eigner"));
        const TOwnDbServerConfig alltag = Verbindung(name, QStringLiteral("heim_alltag"));
        TDbFixture f;
        TTestPrompt prompt;
        f.Start();
        f.Stop();
        QDir ordner(TKwHelper::GetDBPfad());
        for (const QString& datei : ordner.entryList({QStringLiteral("*anhang*")}, QDir::Files))
            QVERIFY(ordner.remove(datei));
        TKwDbUebertragung().DateienAufServer(TKwHelper::GetDBPfad(),
                                             TKwInstallation::GetInstance().GetDatenbankPasswort(), eigner);

        Konfiguriere(f.env, alltag);
        f.Start();
        SpeichereMitAnhang(f.env, QStringLiteral("Nach dem Umzug"), 4);
        f.Restart();
        QCOMPARE(AnhangVon(QStringLiteral("Nach dem Umzug")), Pattern(20000, 4));
        f.Stop();

        // New attachments go to a schema that is not there.
        QCOMPARE(
            Psql(Verbindung(name),
                 QStringLiteral("INSERT INTO main.einstellungen (key, value) VALUES ('AnhangDbNummer', '2') "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value;")),
            QString());
        f.Start();
        try {
            SpeichereMitAnhang(f.env, QStringLiteral("Ohne Schema"), 5);
            QFAIL("saved without the attachment schema");
        } catch (const EOwnException& e) {
            QVERIFY2(
                e.Message().contains(QStringLiteral("das Anhang-Schema \"anhang2\" fehlt")) &&
                    e.Message().contains(QStringLiteral("Administrator morvendo einmal mit dieser Rolle")),
                qPrintable(e.Message()));
            PruefeMeldung(e.Message(), alltag.DisplayName());
        }
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM \"Journal\" WHERE \"Titel\" = 'Ohne Schema';")),
                 0);
        f.Stop();
        Konfiguriere(f.env, eigner);
        f.Start();
        f.Stop();
        Konfiguriere(f.env, alltag);
        f.Start();
        SpeichereMitAnhang(f.env, QStringLiteral("Ohne Schema"), 5);
        f.Restart();
        QCOMPARE(AnhangVon(QStringLiteral("Ohne Schema")), Pattern(20000, 5));
        QCOMPARE(Psql(Verbindung(name), QStringLiteral("SELECT count(*) FROM anhang2.anhang;")),
                 QStringLiteral("1"));
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstServerbetrieb)
#include "tst_serverbetrieb.moc"
