// The storage under what a home with several workstations meets: locks held
// by another program, a full disk, folders that are not there, files that
// are empty, damaged or put back from a backup, rows an older version wrote.
#include "KwAnhangManager.h"
#include "KwHelper.h"
#include "KwThreadProfilBildLoad.h"
#include "KwUserManager.h"
#include "OtherWorkstation.h"
#include "OwnClock.h"
#include "OwnLogger.h"
#include "TestDb.h"
#include "TestPrompt.h"
#include "TestTmpfs.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {
// Returns the installation's database password, so the test's own connections and the locking
// workstation open the encrypted files the same way the program does.
QString Key()
{
    return TKwInstallation::GetInstance().GetDatenbankPasswort();
}

// Builds a one-colour picture of 12 by 9 pixels, PNG-encoded in memory. Its odd size and colour
// let a test tell a loaded picture apart from the 400 by 400 one a person shows when none was
// loaded.
QByteArray Png(const QColor& color)
{
    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Runs SQL on the home through a connection of its own, as another
// workstation would.
void OtherSql(const QString& sFile, const QStringList& arSql)
{
    // A separate connection, never the program's shared one, so its changes reach the home the way
    // another workstation's would. On a server set-up sFile is not used, and the server database
    // from the installation is opened instead.
    TOwnDbConnection db;
    if (TTestEnv::IsServer())
        db.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
    else
        db.Open(sFile, Key(), false);
    // Each statement runs on its own, in the order given. A DELETE followed by an INSERT therefore
    // replaces a settings row the way another program would.
    for (const QString& sql : arSql)
        db.Exec(sql);
}

// Writes raw bytes into a closed database file, past the engine, to damage a page on purpose. A
// failed check here only returns from this helper, and the test notices the failure afterwards.
void Overwrite(const QString& sFile, qint64 iOffset, const QByteArray& arBytes)
{
    QFile file(sFile);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(iOffset));
    file.write(arBytes);
}

// Logger level 3 is set in the stored settings and then applied to the running logger. Tests that
// look for messages in LogText need both: the save keeps the level across a restart, and the apply
// makes it take effect at once.
void SetLogLevelInfo()
{
    TKwBoEinstellungen& s = TKwDataAccessor::GetInstance().GetEinstellungen();
    s.SetLoggerLevel(3);
    TKwDataAccessor::GetInstance().SaveEinstellungen(s);
    TKwHelper::SetLoggerConfig(s);
}

// Writes arContent to a file named sName, attaches it to a new journal titled with the same name,
// and saves at once. Later checks can then find an entry by its attachment's file name, as with
// "b.txt" in a message.
TKwBoJournal* JournalWithAnhang(const TTestEnv& env, const QString& sName, const QByteArray& arContent)
{
    auto* j = new TKwBoJournal();
    j->SetTitel(sName);
    j->GetAnhangListe().Add(NewAnhang(WriteFile(env, sName, arContent)));
    TKwDataAccessor::GetInstance().Save(j);
    return j;
}
} // namespace

class TstDbFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stores a red profile picture for the first person, then starts again while another
    // workstation holds attachment database 1 locked. The picture thread must give up quietly;
    // once the lock is gone, a reload brings the picture.
    void pictureThreadNeverAsksAndSkipsALockedDatabase()
    {
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TDbFixture f;
        f.Start();
        SetLogLevelInfo();
        TKwBoPerson* admin = TKwDataAccessor::GetInstance().GetPersonListe().GetPerson(0);
        auto* meta = new TKwBoAnhangMeta();
        // The picture lands in attachment database 1, the file the other workstation locks below.
        TKwAnhangManager::GetInstance().CreateNewAnhangMeta(
            WriteFile(f.env, QStringLiteral("bild.png"), Png(Qt::red)), meta,
            TKwBoAnhangMeta::kDokumentTypProfilBild);
        admin->GetAnhangListe().Add(meta);
        TKwDataAccessor::GetInstance().Save(admin);
        f.Stop();

        // Another workstation is in the middle of writing the attachment file.
        TOtherWorkstation other(DbFile(f.env, QStringLiteral("morvendo_anhang1.abs")), Key());
        // The lock is taken while the program is stopped, so the start below meets it from its
        // very first read of the attachment file.
        QVERIFY(other.Lock());
        TTestPrompt prompt;
        // The short retry time makes the start give up after about 300 ms instead of waiting. It
        // is set back right after the start, so later waits use the long time again.
        TKwThreadProfilBildLoad::SetRetryDauerMs(300);
        f.Start();
        TKwThreadProfilBildLoad::SetRetryDauerMs(10000);
        // The window thread waits for the picture thread: a question from
        // there would never be answered.
        QVERIFY(!prompt.AskedFromWorker());
        // Not only no question from the worker thread: no message was shown at all.
        QVERIFY(prompt.Shown().isEmpty());
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        // The stored 12 by 9 picture was not read, so the person keeps the 400 by 400 picture
        // checked here.
        QCOMPARE(acc.GetPersonListe().GetPerson(0)->GetProfilBild().size(), QSize(400, 400));
        QVERIFY(f.env.LogText().contains(QStringLiteral("Profilbild der Person 1 nicht geladen")));

        // Once the lock is gone, "Daten aktualisieren" brings the picture.
        QVERIFY(other.Release());
        // ClearAll before LoadAll, so the list is read again from the files rather than kept from
        // the start above.
        acc.ClearAll();
        acc.LoadAll();
        acc.WaitForProfilBildThread();
        const QImage loaded = acc.GetPersonListe().GetPerson(0)->GetProfilBild();
        QCOMPARE(loaded.size(), QSize(12, 9));
        // Pixel (2, 2) lies inside the 12 by 9 picture. Red proves that the stored bytes
        // themselves were decoded.
        QCOMPARE(QColor(loaded.pixel(2, 2)), QColor(Qt::red));
    }

    // The same section and key in three spellings: the configuration lookup must not depend on
    // case.
    void configuredFolderMustExist_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("as written") << QByteArray("Pfad") << QByteArray("DB");
        QTest::newRow("upper case") << QByteArray("PFAD") << QByteArray("db");
        QTest::newRow("lower case") << QByteArray("pfad") << QByteArray("Db");
    }
    // The configuration points the database folder at a folder that does not exist yet. Initialize
    // must refuse and name it, and must create neither that folder nor the default "Database"
    // folder beside the program.
    void configuredFolderMustExist()
    {
        MORVENDO_NUR_DATEIEN("Datenbankordner");
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        TTestEnv env;
        const QString netz = env.FilePath(QStringLiteral("netz/Daten"));
        // Written with CRLF line ends and spaces around "=", as an ini edited on Windows would be.
        env.WriteFile(QStringLiteral("config/morvendo.ini"),
                      "[" + section + "]\r\n" + key + " = " + netz.toUtf8() + "\r\n");
        try {
            TKwDBManager::GetInstance().Initialize();
            QFAIL("a folder that is not there became a new home");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(netz), qPrintable(e.Message()));
        }
        TKwDBManager::DestroyInstance();
        QVERIFY(!QFileInfo::exists(env.FilePath(QStringLiteral("netz"))));
        QVERIFY(!QFileInfo::exists(env.FilePath(QStringLiteral("Database"))));

        // With the drive connected the home is made there.
        QVERIFY(QDir().mkpath(netz));
        // Once the folder exists, the same configuration makes a new home there, and morvendo.abs
        // appears inside it.
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
        QVERIFY(QFileInfo::exists(netz + QStringLiteral("/morvendo.abs")));
    }

    // Two main files that are not usable databases: one with no bytes at all, and one of 8192
    // bytes of a single repeated value. Each must get its own message.
    void emptyOrDamagedMainFileIsRefusedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("leer oder beschädigt");
        QTest::newRow("damaged") << QByteArray(8192, '\x5a')
                                 << QStringLiteral("falsches Passwort oder beschädigte Datei");
    }
    // The start must not take an unusable main file for a first start. The message names the file
    // and the reason, and the file afterwards holds exactly the bytes it had before.
    void emptyOrDamagedMainFileIsRefusedAndKept()
    {
        MORVENDO_NUR_DATEIEN("beschädigte Datei");
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        TTestEnv env;
        env.WriteFile(QStringLiteral("Database/morvendo.abs"), content);
        try {
            TKwDBManager::GetInstance().Initialize();
            QFAIL("taken for a first start");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(DbFile(env)), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(expected), qPrintable(e.Message()));
        }
        TKwDBManager::DestroyInstance();
        QFile file(DbFile(env));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void damagedPagesAreNamedWithTheirFile()
    {
        MORVENDO_NUR_DATEIEN("beschädigte Seiten");
        TDbFixture f;
        f.Start();
        // Three hundred rows make the main file span many pages. A page three from the end then
        // lies well inside the data and is not the file's first page.
        for (int i = 0; i < 300; ++i) {
            auto* w = new TKwBoWohngruppe();
            w->SetName(QStringLiteral("Haus %1").arg(i));
            TKwDataAccessor::GetInstance().Save(w);
        }
        // The saved attachment makes sure morvendo_anhang1.abs exists for the damage below.
        JournalWithAnhang(f.env, QStringLiteral("a.txt"), "Inhalt");
        f.Stop();
        // The main file's first page decides whether it opens at all.
        {
            const QString anhang = DbFile(f.env, QStringLiteral("morvendo_anhang1.abs"));
            // Zeroes 64 bytes at offset 200, inside the first page of the attachment database.
            // Reading the attachment's content must then fail with that file's name, even though
            // the program itself started.
            Overwrite(anhang, 200, QByteArray(64, '\x00'));
            f.Start();
            const TKwBoAnhangMeta* meta =
                TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0)->GetAnhangListe().GetObject(0);
            try {
                LoadContent(meta);
                QFAIL("damaged attachment database read");
            } catch (const EOwnException& e) {
                QVERIFY2(e.Message().contains(anhang), qPrintable(e.Message()));
                QVERIFY2(e.Message().contains(QStringLiteral("beschädigte Datei")), qPrintable(e.Message()));
            }
            f.Stop();
        }
        // A page in the middle: the message names the file and the way out.
        const qint64 size = QFileInfo(DbFile(f.env)).size();
        // Assuming pages of 4096 bytes, this damages 200 bytes starting 100 bytes into the third
        // page from the end. For a file of 40960 bytes the offset is 40960 - 12288 + 100 = 28772.
        Overwrite(DbFile(f.env), size - 3 * 4096 + 100, QByteArray(200, '\x11'));
        // The start is inside the try as well, so an EOwnDbError counts whether the start or the
        // query meets the damaged page.
        try {
            f.Start();
            // A LIKE with a leading wildcard has to read every row, so the scan is sure to reach
            // the damaged page.
            TOwnDbStatement all(TKwDBManager::GetInstance().GetConnection(),
                                QStringLiteral("SELECT count(*) FROM Wohngruppe WHERE Name LIKE '%9%'"));
            all.Step();
            QFAIL("the damaged page was not noticed");
        } catch (const EOwnDbError& e) {
            QVERIFY2(e.Message().contains(DbFile(f.env)), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("DB-Repair")), qPrintable(e.Message()));
        }
    }

    // Spreads twelve attachments over twelve attachment databases, then changes all of them in one
    // save that also writes to a thirteenth database.
    void twelveAttachmentDatabasesInOneSave()
    {
        TDbFixture f;
        f.Start();
        SetLogLevelInfo();
        TKwDataAccessor& acc = TKwDataAccessor::GetInstance();
        TKwBoEinstellungen& settings = acc.GetEinstellungen();
        auto* j = new TKwBoJournal();
        j->SetTitel(QStringLiteral("Verlauf"));
        acc.Save(j);
        // One attachment in each of twelve attachment databases.
        for (int n = 1; n <= 12; ++n) {
            // Choosing the database number before each save puts attachment n into database n. For
            // example, "a5.bin" with Pattern(3000, 5) goes into database 5.
            settings.SetAnhangDbNummer(n);
            acc.SaveEinstellungen(settings);
            j->GetAnhangListe().Add(
                NewAnhang(WriteFile(f.env, QStringLiteral("a%1.bin").arg(n), Pattern(3000, n))));
            acc.Save(j);
        }
        for (int n = 1; n <= 12; ++n) {
            QCOMPARE(j->GetAnhangListe().GetObject(n - 1)->GetFK_DbNummer(), n);
            QCOMPARE(ContentRows(f.env, n), 1);
        }
        // Delete six, replace six: one save touching all twelve and a new one.
        settings.SetAnhangDbNummer(13);
        // New content from now on goes into database 13, so every replaced attachment moves there.
        acc.SaveEinstellungen(settings);
        for (int i = 0; i < 12; ++i) {
            TKwBoAnhangMeta* meta = j->GetAnhangListe().GetObject(i);
            // Even positions are deleted and odd positions get new content: six of each.
            if (i % 2 == 0) {
                meta->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
            } else {
                const QString neu =
                    WriteFile(f.env, QStringLiteral("neu/") + meta->GetDateiname(), Pattern(2000, 100 + i));
                // The temporary original path points at the folder of the new file, which has the
                // attachment's own file name. The save then takes the content from there.
                meta->SetTempPfadOriginal(QFileInfo(neu).absolutePath() + QLatin1Char('/'));
            }
        }
        // One save deletes six contents, moves six into database 13, and touches all twelve old
        // files.
        acc.Save(j);
        for (int i = 0; i < 12; ++i) {
            const TKwBoAnhangMeta* meta = j->GetAnhangListe().GetObject(i);
            // Every old database ends up empty: a deleted attachment loses its content, and a
            // replaced one leaves its old row behind when it moves. For i = 1, database 2 drops to
            // 0 rows, while Pattern(2000, 101) is read back from database 13.
            QCOMPARE(ContentRows(f.env, i + 1), 0);
            if (i % 2 == 1) {
                QCOMPARE(meta->GetFK_DbNummer(), 13);
                QCOMPARE(LoadContent(meta), Pattern(2000, 100 + i));
            }
        }
        QCOMPARE(ContentRows(f.env, 13), 6);
        // The count matches the six attachments marked as deleted above.
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM AnhangMeta WHERE DbStatus = 3")), 6);

        // Later saves, also after a restart, leave the deletions as stored.
        const QString logBefore = f.env.LogText();
        // Logger level info is set, so each deletion writes one "Anhang löschen" line: six in all.
        QCOMPARE(logBefore.count(QStringLiteral("Anhang löschen")), 6);
        // A fixed clock after all the changes above. Any deleted row written again from here on
        // would carry that date or a later one.
        TOwnClock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        j->SetTitel(QStringLiteral("Verlauf 2"));
        acc.Save(j);
        // Saving the reloaded journal checks that deleted rows read back from the file are not
        // deleted a second time.
        f.Restart();
        TKwBoJournal* reloaded = TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0);
        reloaded->SetTitel(QStringLiteral("Verlauf 3"));
        TKwDataAccessor::GetInstance().Save(reloaded);
        QCOMPARE(f.env.LogText().count(QStringLiteral("Anhang löschen")), 6);
        // No row of status 3 was changed at or after the fixed time, so neither later save touched
        // the deletions.
        QCOMPARE(
            Count(QStringLiteral("SELECT count(*) FROM AnhangMeta WHERE DbStatus = 3 AND ModifyDatum >= %1")
                      .arg(OwnDateTime::FromDate(QDate(2026, 3, 20)))),
            0);
    }

    // A save that writes no attachment must not need attachment database 1, so another
    // workstation's lock on that file must neither block it nor raise a question.
    void aSaveLocksOnlyTheFilesItWrites()
    {
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TDbFixture f;
        f.Start();
        JournalWithAnhang(f.env, QStringLiteral("a.txt"), "Inhalt");
        const TKwBoAnhangMeta* meta =
            TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0)->GetAnhangListe().GetObject(0);
        QCOMPARE(LoadContent(meta), QByteArray("Inhalt"));
        // Another workstation writes into the attachment database meanwhile.
        TOtherWorkstation other(DbFile(f.env, QStringLiteral("morvendo_anhang1.abs")), Key());
        QVERIFY(other.Lock());
        TTestPrompt prompt;
        auto* w = new TKwBoWohngruppe();
        w->SetName(QStringLiteral("Seehaus"));
        TKwDataAccessor::GetInstance().Save(w);
        QVERIFY2(prompt.Shown().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
        // 2 is the status the save leaves on the group when it went through without a question.
        QCOMPARE(w->GetDbStatus(), 2);
        QVERIFY(other.Release());
    }

    // Settings rows holding values the program cannot use: a level of 0, a level that is no
    // number, and a database number that is no number.
    void badSettingsRowsFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("level 0") << QStringLiteral("LoggerLevel") << QStringLiteral("0");
        QTest::newRow("level text") << QStringLiteral("LoggerLevel") << QStringLiteral("abc");
        QTest::newRow("number text") << QStringLiteral("AnhangDbNummer") << QStringLiteral("x");
    }
    // Database 3 is made the one in use and gets an attachment. The bad value is written while the
    // program is stopped, through a connection of its own, so the next start has to read it.
    void badSettingsRowsFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TDbFixture f;
        f.Start();
        SetLogLevelInfo();
        TKwBoEinstellungen& settings = TKwDataAccessor::GetInstance().GetEinstellungen();
        settings.SetAnhangDbNummer(3);
        TKwDataAccessor::GetInstance().SaveEinstellungen(settings);
        JournalWithAnhang(f.env, QStringLiteral("a.txt"), "Inhalt");
        f.Stop();
        OtherSql(DbFile(f.env),
                 {QStringLiteral("UPDATE Einstellungen SET Value='%1' WHERE Key='%2'").arg(value, key)});
        f.Start();
        TKwBoEinstellungen& loaded = TKwDataAccessor::GetInstance().GetEinstellungen();
        if (key == QLatin1String("LoggerLevel")) {
            // Either bad logger level falls back to level 1.
            QCOMPARE(loaded.GetLoggerLevel(), 1);
        } else {
            // The newest database in use, not the long full first one.
            QCOMPARE(loaded.GetAnhangDbNummer(), 3);
            // The fallback is written to the log with the key's name, so the bad row can be found.
            QVERIFY(
                f.env.LogText().contains(QStringLiteral("\"AnhangDbNummer\" hat einen unbrauchbaren Wert")));
        }
        // The settings dialog stores a good value over the bad one.
        TKwDataAccessor::GetInstance().SaveEinstellungen(loaded);
        // Saving the loaded settings writes the fallback back to the file. Afterwards the row must
        // parse as an integer of at least 1.
        TOwnDbStatement row(TKwDBManager::GetInstance().GetConnection(),
                            QStringLiteral("SELECT Value FROM Einstellungen WHERE Key=?1"));
        row.Bind(1, key);
        QVERIFY(row.Step());
        bool number = false;
        QVERIFY(row.Text(0).toInt(&number) >= 1 && number);
    }

    // Fills a small file system until only about 48 KiB are free, then saves an entry far bigger
    // than that. The error must be the engine's first one and name the main file, and the entry
    // must be neither stored nor listed.
    void fullDiskReportsTheEnginesFirstError()
    {
        MORVENDO_NUR_DATEIEN("volles Dateisystem");
        TTestEnv env;
        // A 4 MiB tmpfs is mounted over the database folder. Mounting needs root, so the test is
        // skipped without it.
        TTestTmpfs disk(env.FilePath(QStringLiteral("Database")), QStringLiteral("4m"));
        if (!disk.Mounted())
            QSKIP("a small file system needs root");
        // The home is created before the disk is filled, so only the save below meets the full
        // disk.
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        // Fill the disk, then leave room for the journal of the write but
        // not for the entry itself: the commit is what fails.
        {
            QFile ballast(DbFile(env, QStringLiteral("ballast")));
            QVERIFY(ballast.open(QIODevice::WriteOnly));
            const QByteArray block(65536, 'b');
            // Writes 64 KiB blocks until a write or a flush comes up short, which means the file
            // system is full.
            while (ballast.write(block) == block.size() && ballast.flush()) {
            }
            ballast.close();
            // Shrinking the ballast gives back 48 KiB.
            QVERIFY(ballast.resize(ballast.size() - 48 * 1024));
        }
        auto* j = new TKwBoJournal();
        QString text;
        // 40000 numbers below 100003, most of five digits: about 196,000 characters. That is
        // roughly four times the room left.
        for (int i = 0; i < 40000; ++i)
            text += QString::number(i * 7919 % 100003);
        j->SetNotiz(text);
        try {
            TKwDataAccessor::GetInstance().Save(j);
            QFAIL("saved on a full disk");
        } catch (const EOwnDbError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("database or disk is full")),
                     qPrintable(e.Message()));
            // The message must hold the engine's "database or disk is full" and no "rollback" from
            // a later error.
            QVERIFY2(!e.Message().contains(QStringLiteral("rollback")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(DbFile(env)), qPrintable(e.Message()));
        }
        // The entry keeps ID 0 and stays out of the journal list, so the failed save left nothing
        // behind in memory.
        QCOMPARE(j->GetID(), 0);
        QCOMPARE(TKwDataAccessor::GetInstance().GetJournalListe().Count(), 0);
        // With room again, the same object saves normally and exactly one row appears.
        QVERIFY(QFile::remove(DbFile(env, QStringLiteral("ballast"))));
        TKwDataAccessor::GetInstance().Save(j);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Journal")), 1);
        // Both instances are destroyed here, before the mount and the test folder leave scope at
        // the closing brace.
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
    }

    // Cuts the first start's creation of the default data at points 9 apart: n = 0, 9, 18, and so
    // on. A cut must leave either none of the defaults or all of them, and the next start must
    // complete them.
    void interruptedFirstStartLeavesAllOrNothing()
    {
        // Fail the first start at many points: each next start completes the
        // default data, never a part of them.
        for (int n = 0;; n += 9) {
            TTestEnv env;
            TKwDBManager::GetInstance().Initialize();
            // Arms the connection with n, so LoadAll's first start fails at a point that moves
            // further each round.
            TKwDBManager::GetInstance().GetConnection().SetFailAfter(n);
            bool failed = false;
            try {
                TKwDataAccessor::GetInstance().LoadAll();
            } catch (const EOwnDbError&) {
                failed = true;
            }
            // The connection is disarmed before the instances are destroyed, so tearing down is
            // not cut as well.
            TKwDBManager::GetInstance().GetConnection().SetFailAfter(-1);
            TKwDataAccessor::DestroyInstance();
            TKwDBManager::DestroyInstance();
            TKwDBManager::GetInstance().Initialize();
            // Before any LoadAll on the new start, the file holds what the cut start left: 0 or
            // all 58 default titles, never a part of them.
            const qint64 titel = Count(QStringLiteral("SELECT count(*) FROM NotizTitel"));
            QVERIFY2(titel == 0 || titel == 58,
                     qPrintable(QStringLiteral("n=%1: %2 titles").arg(n).arg(titel)));
            // The second start completes the defaults: one person, 58 titles, 4 rows of
            // Einstufung, and one group.
            TKwDataAccessor::GetInstance().LoadAll();
            TKwDataAccessor::GetInstance().WaitForProfilBildThread();
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Person")), 1);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM NotizTitel")), 58);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Einstufung")), 4);
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Wohngruppe")), 1);
            TKwDataAccessor::DestroyInstance();
            TKwDBManager::DestroyInstance();
            // A round whose first start was not cut means n has passed every point there is to
            // cut, so the loop ends.
            if (!failed)
                return;
        }
    }

    // A database roll-over must store only the new database number. A setting another workstation
    // changed in the meantime must keep that workstation's value.
    void rollOverWritesOnlyTheDatabaseNumber()
    {
        TDbFixture f;
        f.Start();
        f.Stop();
        // A limit of 6000 makes a single attachment of 9000 bytes put database 1 over it, so the
        // next attachment rolls over to database 2.
        OtherSql(DbFile(f.env), {QStringLiteral("INSERT INTO Einstellungen (Key, Value) VALUES "
                                                "('AnhangMaxDbSize', '6000')")});
        f.Start();
        JournalWithAnhang(f.env, QStringLiteral("eins.bin"), Pattern(9000, 1));
        // Another workstation changes a setting meanwhile.
        OtherSql(DbFile(f.env), {QStringLiteral("DELETE FROM Einstellungen WHERE Key='FirmaName'"),
                                 QStringLiteral("INSERT INTO Einstellungen (Key, Value) VALUES "
                                                "('FirmaName', 'Haus B')")});
        const TKwBoJournal* j = JournalWithAnhang(f.env, QStringLiteral("zwei.bin"), Pattern(9000, 2));
        // The second attachment went into database 2, so a roll-over did happen.
        QCOMPARE(j->GetAnhangListe().GetObject(0)->GetFK_DbNummer(), 2);
        TOwnDbStatement row(TKwDBManager::GetInstance().GetConnection(),
                            QStringLiteral("SELECT Value FROM Einstellungen WHERE Key=?1"));
        row.Bind(1, QStringLiteral("FirmaName"));
        QVERIFY(row.Step());
        QCOMPARE(row.Text(0), QStringLiteral("Haus B"));
        // Reset before binding again, so the same statement can be stepped for the second key.
        row.Reset();
        row.Bind(1, QStringLiteral("AnhangDbNummer"));
        QVERIFY(row.Step());
        // The number the roll-over stored, while FirmaName above kept the other workstation's
        // "Haus B".
        QCOMPARE(row.Text(0), QStringLiteral("2"));
    }

    // A workstation that still has an older attachment database number when
    // its database is full never stores it over the newer number another
    // workstation stored meanwhile; it goes on with the newer one.
    void anOlderDatabaseNumberIsNeverWrittenBack()
    {
        TDbFixture f;
        f.Start();
        f.Stop();
        // Same limit as before: the first attachment fills database 1.
        OtherSql(DbFile(f.env), {QStringLiteral("INSERT INTO Einstellungen (Key, Value) VALUES "
                                                "('AnhangMaxDbSize', '6000')")});
        f.Start();
        JournalWithAnhang(f.env, QStringLiteral("eins.bin"), Pattern(9000, 1));
        QCOMPARE(TKwDataAccessor::GetInstance().GetEinstellungen().GetAnhangDbNummer(), 1);
        // Meanwhile the other workstation went on to database 3.
        OtherSql(DbFile(f.env), {QStringLiteral("DELETE FROM Einstellungen WHERE Key='AnhangDbNummer'"),
                                 QStringLiteral("INSERT INTO Einstellungen (Key, Value) VALUES "
                                                "('AnhangDbNummer', '3')")});
        // This workstation still holds number 1 in memory. When it rolls over, it must take the
        // stored 3 rather than write 2 over it.
        const TKwBoJournal* j = JournalWithAnhang(f.env, QStringLiteral("zwei.bin"), Pattern(9000, 2));
        QCOMPARE(j->GetAnhangListe().GetObject(0)->GetFK_DbNummer(), 3);
        QCOMPARE(TKwDataAccessor::GetInstance().GetEinstellungen().GetAnhangDbNummer(), 3);
        TOwnDbStatement row(TKwDBManager::GetInstance().GetConnection(),
                            QStringLiteral("SELECT Value FROM Einstellungen WHERE Key='AnhangDbNummer'"));
        QVERIFY(row.Step());
        QCOMPARE(row.Text(0), QStringLiteral("3"));
        // The content stored under database 3 reads back exactly.
        QCOMPARE(LoadContent(j->GetAnhangListe().GetObject(0)), Pattern(9000, 2));
    }

    // Puts an older copy of attachment database 1 back, and then removes or empties it. An
    // attachment must never open another entry's bytes, and a missing or empty file must not be
    // made anew.
    void anAttachmentOpensItsOwnBytesOrFails()
    {
        MORVENDO_NUR_DATEIEN("ersetzte Anhang-Datei");
        TDbFixture f;
        f.Start();
        const QString anhang1 = DbFile(f.env, QStringLiteral("morvendo_anhang1.abs"));
        JournalWithAnhang(f.env, QStringLiteral("a.txt"), "erstes");
        // The backup copy holds only a's content, taken before b was saved.
        QVERIFY(QFile::copy(anhang1, f.env.FilePath(QStringLiteral("sicherung.abs"))));
        const TKwBoJournal* b = JournalWithAnhang(f.env, QStringLiteral("b.txt"), "zweites");
        // b's row number inside the attachment database, which the restored copy no longer holds.
        const qint32 idB = b->GetAnhangListe().GetObject(0)->GetFK_DbId();

        // An older copy put back: the next content takes b's row number.
        f.Stop();
        QVERIFY(QFile::remove(anhang1));
        QVERIFY(QFile::copy(f.env.FilePath(QStringLiteral("sicherung.abs")), anhang1));
        f.Start();
        // After the copy is put back, c's content takes the same row number b had, as checked
        // next.
        JournalWithAnhang(f.env, QStringLiteral("c.txt"), "drittes");
        const TKwBoJournal* bLoaded = TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(1);
        QCOMPARE(bLoaded->GetTitel(), QStringLiteral("b.txt"));
        QCOMPARE(bLoaded->GetAnhangListe().GetObject(0)->GetFK_DbId(), idB);
        TTestPrompt prompt;
        // Opening b must fail and name both b.txt and the file, instead of handing out c's bytes
        // under b's name.
        try {
            TKwAnhangManager::GetInstance().OpenAnhang(TKwDataAccessor::GetInstance(),
                                                       bLoaded->GetAnhangListe().GetObject(0), false);
            QFAIL("another entry's bytes were opened");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("b.txt")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(anhang1), qPrintable(e.Message()));
        }

        // The file that attachments refer to is gone: it is not made anew.
        f.Stop();
        // The attachment file is removed while the program is stopped, so the start below finds it
        // missing.
        QVERIFY(QFile::remove(anhang1));
        f.Start();
        auto* d = new TKwBoJournal();
        d->GetAnhangListe().Add(NewAnhang(WriteFile(f.env, QStringLiteral("d.txt"), "viertes")));
        try {
            TKwDataAccessor::GetInstance().Save(d);
            QFAIL("a new file took the place of the missing one");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(anhang1), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("nicht gefunden")), qPrintable(e.Message()));
        }
        // The failed save made no new file in place of the missing one, and the journal kept ID 0.
        QVERIFY(!QFileInfo::exists(anhang1));
        QCOMPARE(d->GetID(), 0);

        // An empty file in its place is a damaged file, not a new one.
        f.env.WriteFile(QStringLiteral("Database/morvendo_anhang1.abs"), QByteArray());
        try {
            TKwDataAccessor::GetInstance().Save(d);
            QFAIL("an empty file was taken for a new one");
        } catch (const EOwnException& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("leer")), qPrintable(e.Message()));
        }
        // The empty file stays empty: it was not set up as a new database.
        QCOMPARE(QFileInfo(anhang1).size(), 0);
        delete d;
    }

    // An opened attachment gets a copy of its own. That copy, and the folder holding it, must be
    // closed to other users.
    void openedAttachmentsAreTheUsersAlone()
    {
        TDbFixture f;
        f.Start();
        // TEMP points into the test folder and XDG_RUNTIME_DIR is unset, so the open runs with
        // only this test's environment.
        qputenv("TEMP", f.env.FilePath(QStringLiteral("tmp")).toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
        const TKwBoJournal* j = JournalWithAnhang(f.env, QStringLiteral("bericht.txt"), "vertraulich");
        const QString pfad = TKwAnhangManager::GetInstance().OpenAnhang(
            TKwDataAccessor::GetInstance(), j->GetAnhangListe().GetObject(0), false);
        // Qt's User bits stand for the current user and are masked out. What is left must be
        // exactly read and write for the owner: nothing for group or others, and no execute.
        QCOMPARE(QFileInfo(pfad).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The folder holding the copy must not be readable by its group or by others, nor open to
        // others.
        QCOMPARE(QFileInfo(QFileInfo(pfad).absolutePath()).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        // TEMP is unset again so it does not carry over into later tests.
        qunsetenv("TEMP");
    }

    // Rows written by an older version have no Sha256 column. The start must add the column back,
    // and attachments without a digest must still open.
    void olderAttachmentsWithoutDigestStillOpen()
    {
        TDbFixture f;
        f.Start();
        JournalWithAnhang(f.env, QStringLiteral("alt.txt"), "von früher");
        f.Stop();
        // Dropping the column makes the file look like one an older version wrote.
        OtherSql(DbFile(f.env), {QStringLiteral("ALTER TABLE AnhangMeta DROP COLUMN Sha256")});
        f.Start();
        int spalten = 0;
        for (const TOwnDbColumnInfo& spalte :
             TKwDBManager::GetInstance().GetConnection().GetColumns(QStringLiteral("AnhangMeta")))
            spalten += spalte.sName.compare(QStringLiteral("Sha256"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        // The start added the column again, exactly once under any spelling.
        QCOMPARE(spalten, 1);
        const TKwBoAnhangMeta* meta =
            TKwDataAccessor::GetInstance().GetJournalListe().GetJournal(0)->GetAnhangListe().GetObject(0);
        // Old rows get no digest from the start, so opening them below must work without one.
        QVERIFY(meta->GetSha256().isEmpty());
        const QString pfad =
            TKwAnhangManager::GetInstance().OpenAnhang(TKwDataAccessor::GetInstance(), meta, false);
        QFile file(pfad);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("von früher"));
    }

    // A database folder that becomes read-only must be reported by the start itself, and a later
    // save must fail with the file's name.
    void readOnlyFolderIsToldAtStart()
    {
        MORVENDO_NUR_DATEIEN("schreibgeschützter Ordner");
        TTestEnv env;
        // Same mount as for the full disk, and skipped without root for the same reason.
        TTestTmpfs disk(env.FilePath(QStringLiteral("Database")), QStringLiteral("8m"));
        if (!disk.Mounted())
            QSKIP("a small file system needs root");
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        // On a writable folder a full start gives no warning, so the warning below comes from the
        // read-only mount alone.
        QVERIFY(TKwDBManager::GetInstance().GetSchreibschutzWarnungen().isEmpty());
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
        // The home already exists, so the next start opens existing files on a read-only file
        // system.
        QVERIFY(disk.SetReadOnly(true));
        // Initialize alone collects the warnings. Nothing was loaded or saved yet.
        TKwDBManager::GetInstance().Initialize();
        const QStringList warnungen = TKwDBManager::GetInstance().GetSchreibschutzWarnungen();
        QVERIFY(!warnungen.isEmpty());
        QVERIFY2(warnungen.join(QLatin1Char(' ')).contains(QStringLiteral("schreibgeschützt")),
                 qPrintable(warnungen.join(QLatin1Char(' '))));
        // A save then fails with a message naming the file, not silently.
        auto* w = new TKwBoWohngruppe();
        w->SetName(QStringLiteral("Seehaus"));
        try {
            // The save goes straight through the DB manager. It must fail with the main file's
            // path.
            TKwDBManager::GetInstance().Save(w);
            QFAIL("saved on a read-only folder");
        } catch (const EOwnDbError& e) {
            QVERIFY2(e.Message().contains(DbFile(env)), qPrintable(e.Message()));
        }
        delete w;
        TKwDBManager::DestroyInstance();
        // The folder is made writable again before the mount leaves scope at the closing brace.
        QVERIFY(disk.SetReadOnly(false));
    }
};

QTEST_GUILESS_MAIN(TstDbFaults)
#include "tst_dbfaults.moc"
