/*
 * Tests the database layer end to end: creating a new database with its defaults, opening
 * encrypted files, upgrading old table layouts, saving business objects with stamps and statuses,
 * and storing attachment content in numbered attachment databases that roll over at a size limit.
 * Each test builds a TDbFixture, starts it, changes objects through the TKwDataAccessor singleton
 * and often restarts the fixture, so the checks see what was reloaded from storage rather than
 * what stayed in memory. Row counts and single values are read back with plain SQL through Count.
 * Failure tests make the connection fail after a given number of statements and then require that
 * the database and the in-memory objects look as before.
 */
#include "KwAnhangManager.h"
#include "KwBoAnhang.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OtherWorkstation.h"
#include "OwnClock.h"
#include "OwnDb.h"
#include "OwnLogger.h"
#include "TestDb.h"
#include "TestPrompt.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

// Qt Test runs each private slot as a separate test case in declaration order, and a slot with a
// _data twin runs once per row of that table; every slot makes its own fixture, so no test depends
// on what an earlier one stored.
class TstKwDBManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The counts are exact, so any extra default row shows up: one admin person (ID 1, the single
    // function 1), 58 NotizTitel rows, 4 Einstufung rows, one Wohngruppe named Haupthaus and no
    // Gruppe.
    void newDatabaseGetsExactlyTheDefaults()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        // A server run keeps no database file, so the file must exist only when IsServer is false.
        QVERIFY(TTestEnv::IsServer() || QFile::exists(DbFile(f.env)));
        QCOMPARE(acc.GetPersonListe().Count(), 1);
        const TKwBoPerson* admin = acc.GetPersonListe().GetPerson(0);
        QCOMPARE(admin->GetID(), 1);
        QCOMPARE(admin->GetFullName(), QStringLiteral("Admin System"));
        QCOMPARE(admin->GetFunktionen().Items(), QList<qint32>{1});
        QCOMPARE(admin->GetGeschlecht(), 1);
        QCOMPARE(acc.GetNotizTitelListe().Count(), 58);
        // Title types are the entries whose owner id is 0; of the 58 entries, 10 are types and the
        // other 48 carry an owner id.
        int typen = 0;
        for (const TKwBoNotizTitel* t : acc.GetNotizTitelListe())
            typen += t->GetTitelOwnerID() == 0 ? 1 : 0;
        QCOMPARE(typen, 10);
        // Types first, then the titles type by type.
        QCOMPARE(acc.GetNotizTitelListe().GetNotizTitel(5)->GetTitel(),
                 QStringLiteral("Körperliche Erscheinung"));
        QCOMPARE(acc.GetNotizTitelListe().GetNotizTitel(5)->GetTitelOwnerID(), 1);
        QCOMPARE(acc.GetEinstufungListe().Count(), 4);
        const TKwBoEinstufung* r3 = acc.GetEinstufungListe().GetEinstufung(2);
        QCOMPARE(r3->GetFarbe(), 5219839);
        QCOMPARE(r3->GetEinstufungsWert(), -3);
        // The description is multi-line text with CRLF breaks inside it; the check that follows
        // requires that the last line is not followed by one.
        QVERIFY(r3->GetBeschreibung().contains(QStringLiteral("Klienten\r\n- KL/KL: Sexuelle Belästigung")));
        QVERIFY(r3->GetBeschreibung().contains(QStringLiteral("- KL:    Alkohol- und Drogenkonsum")));
        QVERIFY(!r3->GetBeschreibung().endsWith(QStringLiteral("\r\n")));
        QCOMPARE(acc.GetWohngruppeListe().Count(), 1);
        QCOMPARE(acc.GetWohngruppeListe().GetWohngruppe(0)->GetName(), QStringLiteral("Haupthaus"));
        QCOMPARE(acc.GetGruppeListe().Count(), 0);

        // A second start creates nothing.
        f.Restart();
        // the indexes the reports and the statistics count from
        for (const char* index : {"Journal_idxEinstufung", "Journal_idxErfasser", "JournalKind_idxKind"})
            QVERIFY2(TKwDBManager::GetInstance().GetConnection().IndexExists(QLatin1String(index)), index);
        // Counting in SQL rather than through the lists shows that the second start inserted no
        // duplicate default rows into the tables themselves.
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Person")), 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM NotizTitel")), 58);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Einstufung")), 4);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Wohngruppe")), 1);
    }

    void fileIsEncrypted()
    {
        MORVENDO_NUR_DATEIEN("die Verschlüsselung ist die der Datei");
        TDbFixture f;
        f.Start();
        f.Stop();
        QFile file(DbFile(f.env));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is read raw after Stop: a plain SQLite file would begin with its format
        // header, and the default Wohngruppe name would appear in it as plain text, so neither may
        // be found.
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("Haupthaus"));
    }

    // Two rows: foreign is true when the database file is replaced by bytes that are not a
    // database, and false when the file is a real database but the configuration names a different
    // password.
    void wrongPasswordOrForeignFileChangesNothing_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("wrong password") << false;
        QTest::newRow("not a database") << true;
    }
    void wrongPasswordOrForeignFileChangesNothing()
    {
        MORVENDO_NUR_DATEIEN("Passwort und Format der Datei");
        QFETCH(bool, foreign);
        TDbFixture f;
        if (foreign) {
            // 4096 bytes of 'x' stand where the database file is expected; the fixture is never
            // started in this row.
            f.env.WriteFile(QStringLiteral("Database/morvendo.abs"), QByteArray(4096, 'x'));
        } else {
            f.Start();
            f.Stop();
            // The real database is created and stopped first; then the installation settings are
            // rewritten with a different password and reloaded, so that the next Initialize uses
            // it.
            f.env.WriteFile(QStringLiteral("config/morvendo.ini"),
                            "[Installation]\nDatenbankPasswort=falsch\n");
            TKwInstallation::Reload();
        }
        QFile file(DbFile(f.env));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes are kept to prove afterwards that the failed open wrote nothing into the
        // file.
        const QByteArray before = file.readAll();
        file.close();
        try {
            TKwDBManager::GetInstance().Initialize();
            QFAIL("no error");
        } catch (const EOwnDbError& e) {
            // The message must name the file and the word Passwort, but must not contain the
            // configured password value followed by a quote.
            QVERIFY2(e.Message().contains(DbFile(f.env)), qPrintable(e.Message()));
            QVERIFY(e.Message().contains(QStringLiteral("Passwort")));
            QVERIFY(!e.Message().contains(QStringLiteral("falsch\"")));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void oldLayoutsAreUpgradedKeepingValues()
    {
        MORVENDO_NUR_DATEIEN("ein alter Aufbau liegt nur in Dateien vor");
        TDbFixture f;
        // The old layout has a Passwort column only 10 wide, a KampagneNr column in Journal and
        // Quali, none of the later Journal columns, and a JournalAnhang table that the upgrade
        // drops later; each table gets one row to follow through the upgrade.
        CreateOldDatabase(
            f.env,
            {QStringLiteral(
                 "CREATE TABLE Person (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30), Vorname "
                 "VARCHAR(30), Strasse VARCHAR(30), Ort VARCHAR(30), PLZ VARCHAR(4), Passwort VARCHAR(10), "
                 "Geschlecht INTEGER, Geburtsdatum REAL, Funktionen VARCHAR(40), GueltigVon REAL, "
                 "GueltigBis REAL, DbStatus INTEGER, CreateDatum REAL, ModifyDatum REAL, ModifyUser "
                 "INTEGER)"),
             QStringLiteral(
                 "INSERT INTO Person (Name, Vorname, Passwort, Funktionen, GueltigBis, DbStatus) VALUES "
                 "('Muster', 'Anna', 'abc123', '0103', 401768, 2)"),
             QStringLiteral(
                 "CREATE TABLE Journal (ID INTEGER PRIMARY KEY AUTOINCREMENT, Titel VARCHAR(80), Notiz TEXT, "
                 "JournalTyp INTEGER, ErfassungDatum REAL, JournalDatum REAL, ErfasserID INTEGER, AlleKinder "
                 "INTEGER, KampagneNr INTEGER, DbStatus INTEGER, CreateDatum REAL, ModifyDatum REAL, "
                 "ModifyUser INTEGER)"),
             QStringLiteral(
                 "INSERT INTO Journal (Titel, Notiz, ErfassungDatum, KampagneNr, DbStatus) VALUES ('Alt', "
                 "'Text', 46000, 7, 2)"),
             QStringLiteral(
                 "CREATE TABLE Quali (ID INTEGER PRIMARY KEY AUTOINCREMENT, Titel VARCHAR(80), Notiz TEXT, "
                 "QualiTyp INTEGER, ErfassungDatum REAL, QualiDatum REAL, ErfasserID INTEGER, MitarbeiterID "
                 "INTEGER, KampagneNr INTEGER, DbStatus INTEGER, CreateDatum REAL, ModifyDatum REAL, "
                 "ModifyUser INTEGER)"),
             QStringLiteral(
                 "INSERT INTO Quali (Titel, MitarbeiterID, KampagneNr, DbStatus) VALUES ('Q', 1, 3, 2)"),
             QStringLiteral("CREATE TABLE JournalAnhang (ID INTEGER PRIMARY KEY, X INTEGER)")});
        f.Start();
        TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
        const TKwBoPerson* anna = TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(1);
        QVERIFY(anna);
        // The upgrade puts the old person into Wohngruppe 1, keeps the stored password text as it
        // was, and reads the function string '0103' as the two codes 1 and 3.
        QCOMPARE(anna->GetWohngruppeID(), 1);
        QCOMPARE(anna->GetPasswort(), QStringLiteral("abc123"));
        QCOMPARE(anna->GetFunktionen().Items(), (QList<qint32>{1, 3}));
        QCOMPARE(
            Count(QStringLiteral("SELECT count(*) FROM pragma_table_info('Person') WHERE name='Passwort' AND "
                                 "type='VARCHAR(128)'")),
            1);
        // No column row named KampagneNr remains in Journal after the upgrade.
        QCOMPARE(Count(QStringLiteral(
                     "SELECT count(*) FROM pragma_table_info('Journal') WHERE name='KampagneNr'")),
                 0);
        // The query fails unless all four new Journal columns exist; the single old row is
        // expected to read as 0.
        QCOMPARE(Count(QStringLiteral(
                     "SELECT FK_EinstufungID + Einstufungswert + BeziehungTyp + FK_JournalVorlageID "
                     "FROM Journal")),
                 0);
        // The original values of the old Journal and Quali rows survive the upgrade.
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Journal WHERE Titel='Alt' AND Notiz='Text'")), 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Quali WHERE Titel='Q' AND MitarbeiterID=1")), 1);
        // An old journal table gets the indexes the statistics count from.
        for (const char* index : {"Journal_idxEinstufung", "Journal_idxErfasser"})
            QVERIFY2(db.IndexExists(QLatin1String(index)), index);
        // Upgraded this start, so the obsolete table waits for the next one.
        QVERIFY(db.TableExists(QStringLiteral("JournalAnhang")));
        f.Restart();
        QVERIFY(!TKwDBManager::GetInstance().GetConnection().TableExists(QStringLiteral("JournalAnhang")));
        // A new person id continues after the old rows.
        auto* p = new TKwBoPerson();
        p->SetName(QStringLiteral("Neu"));
        TKwDataAccessor::GetInstance().Save(p);
        QCOMPARE(p->GetID(), 2);

        // The old rows carry no modification stamp: they are saved like any
        // other, edited twice and deleted.
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        TKwBoPerson* alt = acc.GetPersonListe().GetPersonWithNr(1);
        // An old row reads ModifyDatum 0.0; it is saved twice in a row, so the second save works
        // on a row the first one has already stamped.
        QCOMPARE(alt->GetModifyDatum(), 0.0);
        alt->SetVorname(QStringLiteral("Annina"));
        acc.Save(alt);
        alt->SetVorname(QStringLiteral("Anna-Lena"));
        acc.Save(alt);
        TKwBoJournal* journal = acc.GetJournalListe().GetObjectWithNr(1);
        QVERIFY(journal);
        // Loeschen gets the journal and a callback that does the actual save; after the restart
        // the row is still in the table, with DbStatus 3 instead of being removed.
        TKwDataAccessor::Loeschen(journal, [&] { acc.Save(journal); });
        f.Restart();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Person WHERE ID=1 AND Vorname='Anna-Lena'")), 1);
        QCOMPARE(Count(QStringLiteral("SELECT DbStatus FROM Journal WHERE ID=1")), 3);
    }

    void legacyPasswordBecomesDigestOnSave()
    {
        TDbFixture f;
        f.Start();
        // SetPasswortHasher swaps in TKwPasswortHasher::Schnell() before the save that hashes the
        // password.
        TKwDBManager::GetInstance().SetPasswortHasher(TKwPasswortHasher::Schnell());
        TKwBoPerson* admin = TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0);
        // By the time Save returns, the object holds an argon2id digest string instead of the
        // plain text it was given.
        admin->SetPasswort(QStringLiteral("alt"));
        TKwDataAccessor::GetInstance().Save(admin);
        QVERIFY(admin->GetPasswort().startsWith(QStringLiteral("$argon2id$")));
        f.Restart();
        const TKwBoPerson* geladen = TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0);
        QVERIFY(geladen->GetPasswort().startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(geladen->CheckPasswort(QStringLiteral("alt")));
        // A trailing space makes a different password, so the check compares the whole input and
        // not a trimmed one.
        QVERIFY(!geladen->CheckPasswort(QStringLiteral("alt ")));
    }

    void saveStampsAndStatus()
    {
        TDbFixture f;
        f.Start();
        // The admin is made the current user, so the stored ModifyUser is expected to be 1.
        TKwUserManager::GetInstance().SetCurrentUser(
            TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0));
        auto* w = new TKwBoWohngruppe();
        w->SetName(QStringLiteral("Seehaus"));
        TKwDataAccessor::GetInstance().Save(w);
        // ID 2 follows the default Wohngruppe with ID 1, and DbStatus 2 is what an object reads
        // after its first save, against 1 for one that was never stored.
        QCOMPARE(w->GetID(), 2);
        QCOMPARE(w->GetDbStatus(), 2);
        QCOMPARE(TKwDataAccessor::GetInstance().GetWohngruppeListe().Count(), 2);
        // Fixing the clock only after the first save separates the two stamps: CreateDatum keeps
        // the time of the first save, while ModifyDatum takes the new fixed time.
        TOwnClock::SetFixed(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
        // Status 3 marks the object deleted; it stays in the list, and its row stays in the table
        // with that status.
        w->SetDbStatus(3);
        TKwDataAccessor::GetInstance().Save(w);
        QCOMPARE(TKwDataAccessor::GetInstance().GetWohngruppeListe().Count(), 2); // not added twice
        TOwnDbStatement row(
            TKwDBManager::GetInstance().GetConnection(),
            QStringLiteral("SELECT DbStatus, CreateDatum, ModifyDatum, ModifyUser FROM Wohngruppe "
                           "WHERE ID=2"));
        QVERIFY(row.Step());
        QCOMPARE(row.Int(0), 3);
        QCOMPARE(OwnDateTime::ToDateTime(row.Double(1)), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        QCOMPARE(OwnDateTime::ToDateTime(row.Double(2)), QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
        QCOMPARE(row.Int(3), 1);
    }

    void membershipRemovedBeforeItWasStoredWritesNothing()
    {
        TDbFixture f;
        f.Start();
        // rows reads the current number of GruppePerson rows, or -1 if the count query yields no
        // row.
        auto rows = [] {
            TOwnDbStatement count(TKwDBManager::GetInstance().GetConnection(),
                                  QStringLiteral("SELECT COUNT(*) FROM GruppePerson"));
            return count.Step() ? count.Int(0) : -1;
        };
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Team"));
        TKwDataAccessor::GetInstance().Save(gruppe);
        // Taken after the group itself is saved, so only rows written by the second save could
        // change it.
        const qint64 before = rows();
        auto* gp = new TKwBoGruppePerson;
        gp->SetPersonID(1);
        gp->SetTyp(kwgptKind);
        // The membership is marked deleted before it was ever stored, so it has no ID yet.
        gp->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        gruppe->GetGruppePersonListe().Add(gp);
        // neither stored as an active membership nor refused as missing
        TKwDataAccessor::GetInstance().Save(gruppe);
        QCOMPARE(gp->GetID(), 0);
        QCOMPARE(rows(), before);
    }

    // Widths count characters as both engines do: a character beyond the
    // basic plane (two UTF-16 units) counts once.
    void textThatFitsIsStoredWhole_data()
    {
        QTest::addColumn<QString>("name");
        // U+1F60A lies beyond the basic plane: one character, two UTF-16 units. Each row has 30
        // characters or fewer: 30 letters, 29 letters plus the emoji (31 units, 30 characters),
        // and 15 emoji (30 units, 15 characters).
        const QString emoji = QString::fromUcs4(U"\U0001F60A");
        QTest::newRow("30 letters") << QString(30, QLatin1Char('x'));
        QTest::newRow("29 letters and an emoji") << QString(29, QLatin1Char('x')) + emoji;
        QTest::newRow("15 emoji") << emoji.repeated(15);
    }
    void textThatFitsIsStoredWhole()
    {
        QFETCH(QString, name);
        TDbFixture f;
        f.Start();
        auto* w = new TKwBoWohngruppe();
        w->SetName(name);
        TKwDataAccessor::GetInstance().Save(w);
        const qint32 id = w->GetID();
        // The name is read back after a restart, so it must come from storage unchanged, with no
        // character dropped or cut.
        f.Restart();
        const TKwBoWohngruppe* geladen =
            TKwDataAccessor::GetInstance().GetWohngruppeListe().GetObjectWithNr(id);
        QVERIFY(geladen);
        QCOMPARE(geladen->GetName(), name);
    }

    void tooLongTextIsRefusedNotCut_data()
    {
        QTest::addColumn<QString>("name");
        // Both rows are one character over 30: 31 letters, and 30 letters plus the emoji, which
        // counts as 31 characters although it has 32 UTF-16 units.
        QTest::newRow("31 letters") << QString(31, QLatin1Char('x'));
        QTest::newRow("30 letters and an emoji")
            << QString(30, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F60A");
    }
    void tooLongTextIsRefusedNotCut()
    {
        QFETCH(QString, name);
        TDbFixture f;
        f.Start();
        auto* w = new TKwBoWohngruppe();
        w->SetName(name);
        // Save must throw rather than store a shortened name.
        QVERIFY_THROWS_EXCEPTION(EOwnException, TKwDataAccessor::GetInstance().Save(w));
        // Nothing stored, and the object is the caller's again.
        QCOMPARE(TKwDataAccessor::GetInstance().GetWohngruppeListe().Count(), 1);
        QCOMPARE(w->GetID(), 0);
        QCOMPARE(w->GetDbStatus(), 1);
        // Because the failed Save left the object with the caller, the test deletes it itself, and
        // the table still holds only the default row.
        delete w;
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Wohngruppe")), 1);
    }

    void journalWithChildrenAndAttachments()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        auto* journal = new TKwBoJournal();
        journal->SetTitel(QStringLiteral("Ausflug"));
        // Two JournalKind links for kinds 7 and 8, both in Wohngruppe 1; after the reload, index 1
        // holding kind 8 shows that their order was kept.
        for (int kind : {7, 8}) {
            auto* link = new TKwBoJournalKind();
            link->SetKindID(kind);
            link->SetWohngruppeID(1);
            journal->GetJournalKindListe().Add(link);
        }
        // A 150000-byte pattern and a 10-byte text with a zero byte in it; constructing the
        // QByteArray with an explicit length keeps the bytes after the zero.
        const QByteArray a = Pattern(150000, 1);
        const QByteArray b = QByteArray("zwei\0Bytes", 10);
        journal->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("a.bin"), a)));
        journal->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("b.txt"), b)));
        acc.Save(journal);
        QCOMPARE(journal->GetID(), 1);
        // After the save, each metadata entry points back at journal 1 and at attachment database
        // 1, and its temporary source path is cleared.
        for (const TKwBoAnhangMeta* meta : journal->GetAnhangListe()) {
            QCOMPARE(meta->GetObjektTyp(), 2);
            QCOMPARE(meta->GetObjektID(), 1);
            QCOMPARE(meta->GetFK_DbNummer(), 1);
            QVERIFY(meta->GetTempPfadOriginal().isEmpty());
        }
        // A person's attachment joined to the same id must not land here.
        TKwBoPerson* admin = acc.GetPersonListe().GetPerson(0);
        admin->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("p.txt"), "person")));
        acc.Save(admin);

        f.Restart();
        TKwDataAccessor& reloaded = TKwDataAccessor::GetInstance();
        QCOMPARE(reloaded.GetJournalListe().Count(), 1);
        const TKwBoJournal* loaded = reloaded.GetJournalListe().GetJournal(0);
        QCOMPARE(loaded->GetJournalKindListe().Count(), 2);
        QCOMPARE(loaded->GetAnhangListe().Count(), 2);
        QCOMPARE(loaded->GetJournalKindListe().GetJournalKind(1)->GetKindID(), 8);
        // The loaded content must match byte for byte, including the zero byte inside b.
        QCOMPARE(LoadContent(loaded->GetAnhangListe().GetObject(0)), a);
        QCOMPARE(LoadContent(loaded->GetAnhangListe().GetObject(1)), b);
        QCOMPARE(reloaded.GetPersonListe().GetPerson(0)->GetAnhangListe().Count(), 1);
        // Content is stored compressed.
        QVERIFY(QFileInfo(DbFile(f.env, QStringLiteral("morvendo_anhang1.abs"))).size() < 150000 + 100000);
    }

    void journalsOlderThanTwelveMonthsStayOnDisk()
    {
        TDbFixture f;
        f.Start();
        // Three entries with capture dates one year and one day back, exactly one year back, and
        // on 2026-03-15; after the reload the list is expected to hold two, so one of the three is
        // not loaded.
        for (const QDate& d : {QDate(2025, 3, 14), QDate(2025, 3, 15), QDate(2026, 3, 15)}) {
            auto* j = new TKwBoJournal();
            j->SetErfassungsDatum(OwnDateTime::FromDate(d));
            TKwDataAccessor::GetInstance().Save(j);
        }
        f.Restart();
        QCOMPARE(TKwDataAccessor::GetInstance().GetJournalListe().Count(), 2);
    }

    void attachmentDatabaseRollsOver()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        // saveOne saves a new journal with one 20000-byte attachment whose pattern seed is the
        // length of the file name; eins.bin, zwei.bin and drei.bin all have 8 characters, so every
        // content equals Pattern(20000, 8).
        auto saveOne = [&](const QString& name) {
            auto* j = new TKwBoJournal();
            j->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, name, Pattern(20000, name.size()))));
            acc.Save(j);
            return j->GetAnhangListe().GetObject(0);
        };
        const TKwBoAnhangMeta* first = saveOne(QStringLiteral("eins.bin"));
        QCOMPARE(first->GetFK_DbNummer(), 1);
        // The size of attachment database 1 after its first content becomes the limit for the next
        // step.
        const qint64 size = AnhangDbSize(1);
        // Exactly at the limit: still room.
        acc.GetEinstellungen().SetAnhangMaxDbSize(size);
        QCOMPARE(saveOne(QStringLiteral("zwei.bin"))->GetFK_DbNummer(), 1);
        const qint64 grown = AnhangDbSize(1);
        QVERIFY(grown > size);
        // One byte less than the file: the next attachment starts database 2.
        acc.GetEinstellungen().SetAnhangMaxDbSize(grown - 1);
        const TKwBoAnhangMeta* third = saveOne(QStringLiteral("drei.bin"));
        QCOMPARE(third->GetFK_DbNummer(), 2);
        QVERIFY(AnhangDbSize(2) > 0);
        // The settings object in memory now points further attachments at database 2.
        QCOMPARE(acc.GetEinstellungen().GetAnhangDbNummer(), 2);
        QCOMPARE(LoadContent(third), Pattern(20000, 8));
        // The new number was stored with the settings.
        TKwBoEinstellungen stored;
        TKwDBManager::GetInstance().LoadEinstellungen(stored);
        QCOMPARE(stored.GetAnhangDbNummer(), 2);
        // The first content is still read from database 1 after the switch.
        QCOMPARE(LoadContent(first), Pattern(20000, 8));
    }

    void replaceAndDeleteAcrossDatabases()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        auto* j = new TKwBoJournal();
        j->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("alt.txt"), "alter Inhalt")));
        acc.Save(j);
        TKwBoAnhangMeta* meta = j->GetAnhangListe().GetObject(0);
        // The id of the content row in database 1 is kept, to check later that the old content was
        // removed.
        const qint32 oldId = meta->GetFK_DbId();
        // Pointing the settings at database 2 makes the replacement content go there, so a move
        // between databases becomes visible.
        acc.GetEinstellungen().SetAnhangDbNummer(2);
        // The user picked a new file for the existing attachment.
        const QString neu = WriteFile(f.env, QStringLiteral("alt.txt"), "neuer Inhalt");
        // The new file keeps the old name; only its directory, followed by a slash, is set as the
        // temp path.
        meta->SetTempPfadOriginal(QFileInfo(neu).absolutePath() + QLatin1Char('/'));
        acc.Save(j);
        QCOMPARE(meta->GetFK_DbNummer(), 2);
        QCOMPARE(LoadContent(meta), QByteArray("neuer Inhalt"));
        TKwBoAnhang gone;
        // Loading the old id from database 1 yields an object with ID 0 and no data, so the
        // replaced content was deleted and not left behind.
        TKwDataAccessor::GetInstance().LoadAnhang(gone, 1, oldId);
        QCOMPARE(gone.GetID(), 0);
        QVERIFY(gone.GetDaten().isEmpty());

        // Deleting the metadata removes its content row from database 2, while the metadata row
        // stays with DbStatus 3.
        meta->SetDbStatus(3);
        acc.Save(j);
        TKwBoAnhang deleted;
        TKwDataAccessor::GetInstance().LoadAnhang(deleted, 2, meta->GetFK_DbId());
        QCOMPARE(deleted.GetID(), 0);
        QCOMPARE(Count(QStringLiteral("SELECT DbStatus FROM AnhangMeta WHERE ID=%1").arg(meta->GetID())), 3);
    }

    // An attachment database that is an empty file (on the server a schema
    // without its table) holds no content: deleting an attachment of it
    // goes through and keeps the metadata as deleted.
    void deletingFromAnEmptyAttachmentDatabase()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        auto* j = new TKwBoJournal();
        j->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("weg.txt"), "Inhalt")));
        acc.Save(j);
        TKwBoAnhangMeta* meta = j->GetAnhangListe().GetObject(0);
        // The server variant drops the Anhang table of the attached schema anhang1; the file
        // variant overwrites the attachment file with zero bytes.
        if (TTestEnv::IsServer())
            TKwDBManager::GetInstance().GetConnection().Exec(QStringLiteral("DROP TABLE anhang1.Anhang;"));
        else
            f.env.WriteFile(QStringLiteral("Database/morvendo_anhang1.abs"), QByteArray());
        meta->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        acc.Save(j);
        QCOMPARE(Count(QStringLiteral("SELECT DbStatus FROM AnhangMeta WHERE ID=%1").arg(meta->GetID())), 3);
        // The empty one stays as it is.
        QCOMPARE(TKwDBManager::GetInstance().GetConnection().AttachState(
                     DbFile(f.env, QStringLiteral("morvendo_anhang1.abs")), QStringLiteral("anhang1")),
                 TOwnDbAttachState::Empty);
    }

    void failureInTheMiddleLeavesThePreviousState()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        const QString path = WriteFile(f.env, QStringLiteral("x.bin"), Pattern(5000, 3));
        // Fail at every statement of the save in turn: each time nothing of
        // the entry is stored and the objects look as before.
        for (int n = 0; n < 40; ++n) {
            auto* j = new TKwBoJournal();
            auto* link = new TKwBoJournalKind();
            link->SetKindID(5);
            j->GetJournalKindListe().Add(link);
            j->GetAnhangListe().Add(NewAnhang(path));
            // Each pass lets one more statement run before the injected failure, until the whole
            // save fits in front of it.
            TKwDBManager::GetInstance().GetConnection().SetFailAfter(n);
            bool failed = false;
            try {
                acc.Save(j);
            } catch (const EOwnDbError&) {
                failed = true;
            }
            // Reset before any check, so that the verification queries themselves do not fail.
            TKwDBManager::GetInstance().GetConnection().SetFailAfter(-1);
            if (!failed) {
                // The first pass that goes through must store exactly one row of each kind; n > 3
                // requires that at least four earlier passes failed.
                QVERIFY(n > 3);
                QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Journal")), 1);
                QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM JournalKind")), 1);
                QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AnhangMeta")), 1);
                QCOMPARE(ContentRows(f.env, 1), 1);
                return;
            }
            // After a failed save the journal, its link and its attachment read as new objects
            // again (ID 0, DbStatus 1), and the attachment still holds its source path.
            QCOMPARE(j->GetID(), 0);
            QCOMPARE(j->GetDbStatus(), 1);
            QCOMPARE(link->GetDbStatus(), 1);
            QCOMPARE(j->GetAnhangListe().GetObject(0)->GetDbStatus(), 1);
            QVERIFY(!j->GetAnhangListe().GetObject(0)->GetTempPfadOriginal().isEmpty());
            QCOMPARE(acc.GetJournalListe().Count(), 0);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Journal")), 0);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM JournalKind")), 0);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AnhangMeta")), 0);
            QCOMPARE(ContentRows(f.env, 1), 0);
            // The failed journal never entered the list, so the caller still owns it and deletes
            // it.
            delete j;
        }
        // Reached only if all 40 passes failed.
        QFAIL("the save never succeeded");
    }

    // Starting the next attachment database belongs to the save that first
    // writes into it. Failing that save at each of its statements in turn
    // leaves the stored number, the settings and every content as they
    // were; the save that goes through stores the number with the content.
    void rollOverIsPartOfTheSave()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
        auto* first = new TKwBoJournal();
        first->GetAnhangListe().Add(
            NewAnhang(WriteFile(f.env, QStringLiteral("eins.bin"), Pattern(20000, 1))));
        acc.Save(first);
        TKwBoEinstellungen& settings = acc.GetEinstellungen();
        // The limit is one byte below the current size of database 1, so the next attachment must
        // start database 2; SaveEinstellungen stores this limit before the loop begins.
        settings.SetAnhangMaxDbSize(AnhangDbSize(1) - 1);
        acc.SaveEinstellungen(settings);
        // storedNumber reads the AnhangDbNummer row as text straight from the table, or an empty
        // string if there is none, bypassing the settings object.
        auto storedNumber = [&db] {
            TOwnDbStatement row(db,
                                QStringLiteral("SELECT Value FROM Einstellungen WHERE Key='AnhangDbNummer'"));
            return row.Step() ? row.Text(0) : QString();
        };
        const QString numberBefore = storedNumber();
        // A snapshot of the stored values of the settings, to show that no failed pass changed
        // them.
        const auto storedBefore = settings.GetStoredValues();
        const QString path = WriteFile(f.env, QStringLiteral("zwei.bin"), Pattern(20000, 2));
        int failures = 0;
        for (int n = 0; n < 100; ++n) {
            auto* j = new TKwBoJournal();
            j->GetAnhangListe().Add(NewAnhang(path));
            db.SetFailAfter(n);
            bool failed = false;
            try {
                acc.Save(j);
            } catch (const EOwnDbError&) {
                failed = true;
            }
            db.SetFailAfter(-1);
            if (!failed) {
                // At least the statements of the save's own write failed one by one.
                QVERIFY2(failures > 6, qPrintable(QString::number(failures)));
                // Only the successful save leaves the number 2 in the table, in memory and on the
                // attachment, with one content row in each database.
                QCOMPARE(storedNumber(), QStringLiteral("2"));
                QCOMPARE(settings.GetAnhangDbNummer(), 2);
                QCOMPARE(j->GetAnhangListe().GetObject(0)->GetFK_DbNummer(), 2);
                QCOMPARE(ContentRows(f.env, 1), 1);
                QCOMPARE(ContentRows(f.env, 2), 1);
                QCOMPARE(LoadContent(j->GetAnhangListe().GetObject(0)), Pattern(20000, 2));
                f.Restart();
                // After a restart, the number read from storage is still 2.
                QCOMPARE(TKwDataAccessor::GetInstance().GetEinstellungen().GetAnhangDbNummer(), 2);
                return;
            }
            ++failures;
            QCOMPARE(j->GetID(), 0);
            QCOMPARE(j->GetAnhangListe().GetObject(0)->GetDbStatus(), 1);
            // A failed pass leaves the attachment unassigned (FK_DbNummer 0), the number at 1 in
            // memory and in the table, and database 2 without content.
            QCOMPARE(j->GetAnhangListe().GetObject(0)->GetFK_DbNummer(), 0);
            QCOMPARE(storedNumber(), numberBefore);
            QCOMPARE(settings.GetAnhangDbNummer(), 1);
            QCOMPARE(settings.GetStoredValues(), storedBefore);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AnhangMeta")), 1);
            QCOMPARE(ContentRows(f.env, 1), 1);
            QCOMPARE(ContentRows(f.env, 2), 0);
            delete j;
        }
        QFAIL("the save never succeeded");
    }

    void lockedByAnotherProgram()
    {
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TDbFixture f;
        f.Start();
        TTestPrompt prompt;
        // Another program holds the write lock.
        TOtherWorkstation other(DbFile(f.env), TKwInstallation::GetInstance().GetDatenbankPasswort());
        QVERIFY(other.Lock());

        auto* w = new TKwBoWohngruppe();
        w->SetName(QStringLiteral("Gesperrt"));
        // No: nothing is written, the object stays the caller's.
        prompt.Answer(TOwnPromptResult::No);
        // Answering No turns the lock into EOwnAbort after the prompt is shown exactly once with
        // the fixed text.
        QVERIFY_THROWS_EXCEPTION(EOwnAbort, TKwDataAccessor::GetInstance().Save(w));
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.LastText(),
                 QStringLiteral("The table is locked. Do you want to try to post this record again?"));
        QCOMPARE(w->GetID(), 0);
        QCOMPARE(TKwDataAccessor::GetInstance().GetWohngruppeListe().Count(), 1);

        // Yes after the other program let go: the save goes through.
        QVERIFY(other.Release());
        prompt.Answer(TOwnPromptResult::Yes);
        TKwDataAccessor::GetInstance().Save(w);
        // ID 2 follows Haupthaus directly, so the refused attempt left no row behind.
        QCOMPARE(w->GetID(), 2);
    }

    void profilePictureLoadedFromItsAttachmentDatabase()
    {
        TDbFixture f;
        f.Start();
        // A 12×9 red image is encoded as PNG into memory through a QBuffer, then written to a file
        // and attached to the admin with the profile picture document type.
        QImage picture(12, 9, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        TKwBoPerson* admin = TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0);
        auto* meta = new TKwBoAnhangMeta();
        TKwAnhangManager::GetInstance().CreateNewAnhangMeta(WriteFile(f.env, QStringLiteral("bild.png"), png),
                                                            meta, TKwBoAnhangMeta::kDokumentTypProfilBild);
        admin->GetAnhangListe().Add(meta);
        TKwDataAccessor::GetInstance().Save(admin);
        f.Restart();
        // After the restart, GetProfilBild must decode the stored PNG from its attachment database
        // with the original size and colour.
        const QImage loaded = TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0)->GetProfilBild();
        QCOMPARE(loaded.size(), QSize(12, 9));
        QCOMPARE(QColor(loaded.pixel(3, 3)), QColor(Qt::red));
    }

    void repairOnSoundDatabase()
    {
        TDbFixture f;
        f.Start();
        // Setting the level to info lets the info line of the repair reach the log.
        TOwnLogger::GetLogger(QString()).SetLevel(TOwnLogLevel::info);
        QCOMPARE(TKwDBManager::GetInstance().DbRepair(), QStringLiteral("OK"));
        QFile log(f.env.FilePath(QStringLiteral("Logs/morvendo.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringDecoder dec(QStringDecoder::Utf16LE);
        // The log is decoded as UTF-16LE, and its first two bytes are skipped, as a byte-order
        // mark would be.
        const QString text = dec.decode(log.readAll().mid(2));
        QVERIFY(
            text.contains(QStringLiteral("[Datenbank]\t[info]\tRepairDatabase durchgeführt. Resultat: OK")));
    }

    void settingsRoundTripAndSmallLimitIgnored()
    {
        TDbFixture f;
        f.Start();
        TKwBoEinstellungen& s = TKwDataAccessor::GetInstance().GetEinstellungen();
        // 50000000000 does not fit in 32 bits, so reading it back unchanged shows that the value
        // is stored and loaded at 64-bit width.
        s.SetAnhangMaxDbSize(50000000000LL);
        s.SetFirmaName(QStringLiteral("Kinderhaus Sonnenberg"));
        TKwDataAccessor::GetInstance().SaveEinstellungen(s);
        // AnhangMaxFileSize is set to 4000 directly in the table, without going through the
        // settings object; on load this small value is ignored and 2000000 is read instead.
        TKwDBManager::GetInstance().GetConnection().Exec(
            QStringLiteral("UPDATE Einstellungen SET Value='4000' WHERE Key='AnhangMaxFileSize'"));
        TKwBoEinstellungen loaded;
        TKwDBManager::GetInstance().LoadEinstellungen(loaded);
        QCOMPARE(loaded.GetAnhangMaxDbSize(), 50000000000LL);
        QCOMPARE(loaded.GetFirmaName(), QStringLiteral("Kinderhaus Sonnenberg"));
        QCOMPARE(loaded.GetAnhangMaxFileSize(), 2000000);
    }

    void defaultGroupForStaffAndPresentChildren()
    {
        TDbFixture f;
        f.Start();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        // addChild saves a person with only the kwfKlient function and the given end of validity,
        // and returns the new ID.
        auto addChild = [&](const QString& name, TDateTime bis) {
            auto* p = new TKwBoPerson();
            p->SetName(name);
            p->SetFunktionen({kwfKlient});
            p->SetGueltigBis(bis);
            acc.Save(p);
            return p->GetID();
        };
        const qint32 present = addChild(QStringLiteral("Da"), OwnDateTime::kOpenEnd);
        // This child's validity ended on 2026-01-01, and it is expected to be left out of the
        // group.
        addChild(QStringLiteral("Weg"), OwnDateTime::EncodeDate(2026, 1, 1));
        f.Restart();
        TKwDataAccessor& reloaded = TKwDataAccessor::GetInstance();
        // After the restart there is one group named Mitarbeiter with GetMitOnline false, holding
        // the admin with type 1 first and the present child second, each linked back to the
        // group's id.
        QCOMPARE(reloaded.GetGruppeListe().Count(), 1);
        const TKwBoGruppe* g = reloaded.GetGruppeListe().GetGruppe(0);
        QCOMPARE(g->GetName(), QStringLiteral("Mitarbeiter"));
        QCOMPARE(g->GetMitOnline(), false);
        QCOMPARE(g->GetGruppePersonListe().Count(), 2);
        QCOMPARE(g->GetGruppePersonListe().GetGruppePerson(0)->GetPersonID(), 1);
        QCOMPARE(g->GetGruppePersonListe().GetGruppePerson(0)->GetTyp(), 1);
        QCOMPARE(g->GetGruppePersonListe().GetGruppePerson(1)->GetPersonID(), present);
        QCOMPARE(g->GetGruppePersonListe().GetGruppePerson(1)->GetGruppeID(), g->GetID());
    }
};

// QTEST_GUILESS_MAIN builds main with a QCoreApplication rather than a GUI application and runs
// every slot of the suite.
QTEST_GUILESS_MAIN(TstKwDBManager)
#include "tst_kwdbmanager.moc"
