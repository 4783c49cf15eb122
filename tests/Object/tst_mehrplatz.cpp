// Several workstations on one home, each a process of its own (the crash
// writer): two saving attachments while the attachment database rolls over
// at almost every save, and first starts killed at seeded moments.
#include "CrashHome.h"
#include "OwnNeueDatei.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QSet>
#include <QTest>

#include <memory>
#include <vector>

namespace {
QString Key()
{
    return TKwInstallation::GetInstance().GetDatenbankPasswort();
}

// The temporary files of new databases in the home's folder.
QStringList Provisorien(const TTestEnv& env)
{
    return QDir(env.FilePath(QStringLiteral("Database"))).entryList({QStringLiteral("*.neu-*")}, QDir::Files);
}

// Starts the home as the program does, in the program folder in force.
void Starten()
{
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor::GetInstance().LoadAll();
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();
}

void Beenden()
{
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::GetInstance().Finalize();
    TKwDBManager::DestroyInstance();
}

struct TSchreiber
{
    std::unique_ptr<QProcess> obProzess = std::make_unique<QProcess>();
    QByteArray arAusgabe;
};
} // namespace

class TstMehrplatz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each save that carries an attachment finds the current attachment
    // database full and starts the next one, on both workstations at once:
    // none of them may fail, and every one is stored whole.
    void twoWorkstationsRollOverAtEverySave()
    {
        // The writers date their entries by the real clock.
        TTestEnv env(QDateTime::currentDateTime());
        {
            Starten();
            TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
            for (int k = 0; k < CrashHome::kKinder; ++k) {
                auto* kind = new TKwBoPerson();
                kind->SetName(QStringLiteral("Kind%1").arg(k));
                kind->SetFunktionen({kwfKlient});
                accessor.Save(kind);
            }
            // The smallest limit a home keeps: one attachment fills a database.
            accessor.GetEinstellungen().SetAnhangMaxDbSize(TKwBoEinstellungen::kMinStoredSize + 1);
            accessor.SaveEinstellungen(accessor.GetEinstellungen());
            Beenden();
        }
        constexpr int kSaves = 12;
        const QList<int> anfang{1, 1001};
        std::vector<TSchreiber> schreiber(anfang.size());
        for (size_t w = 0; w < schreiber.size(); ++w) {
            schreiber[w].obProzess->start(
                QStringLiteral(MORVENDO_CRASHWRITER),
                {env.Pfad(), QString::number(anfang[static_cast<int>(w)]), QString::number(kSaves)});
            QVERIFY(schreiber[w].obProzess->waitForStarted());
        }
        QDeadlineTimer frist(240000);
        for (TSchreiber& s : schreiber) {
            while (s.obProzess->state() != QProcess::NotRunning && !frist.hasExpired())
                s.obProzess->waitForFinished(200);
            s.arAusgabe = s.obProzess->readAllStandardOutput();
            QVERIFY2(s.obProzess->state() == QProcess::NotRunning, "a workstation did not finish its saves");
            QVERIFY2(s.obProzess->exitStatus() == QProcess::NormalExit && s.obProzess->exitCode() == 0,
                     qPrintable(QString::fromUtf8(s.arAusgabe + s.obProzess->readAllStandardError())));
        }

        Starten();
        QSet<int> gesehen;
        int mitAnhang = 0;
        QSet<int> datenbanken;
        for (const TKwBoJournal* journal : TKwDataAccessor::GetInstance().GetJournalListe()) {
            const int i = journal->GetTitel().mid(1).toInt();
            gesehen.insert(i);
            QCOMPARE(journal->GetNotiz(), CrashHome::Notiz(i));
            QCOMPARE(journal->GetAnhangListe().Count(), CrashHome::Anhaenge(i));
            // (The server returns an entry's attachments in no fixed order.)
            for (const TKwBoAnhangMeta* meta : journal->GetAnhangListe()) {
                const int k = meta->GetDateiname() == CrashHome::AnhangName(i, 1) ? 1 : 0;
                QCOMPARE(meta->GetDateiname(), CrashHome::AnhangName(i, k));
                QCOMPARE(LoadContent(meta), CrashHome::Inhalt(i, k));
                datenbanken.insert(meta->GetFK_DbNummer());
            }
            mitAnhang += CrashHome::Anhaenge(i) > 0 ? 1 : 0;
        }
        for (const int a : anfang) {
            for (int i = a; i < a + kSaves; ++i)
                QVERIFY2(gesehen.contains(i), qPrintable(QStringLiteral("entry %1 is missing").arg(i)));
        }
        QCOMPARE(gesehen.size(), anfang.size() * kSaves);
        // The databases rolled over at almost every save with attachments
        // (two saves at once may share a new one).
        qInfo("%d saves with attachments, %d attachment databases", mitAnhang, int(datenbanken.size()));
        QVERIFY(datenbanken.size() > mitAnhang / 3);
        Beenden();
        QVERIFY2(Provisorien(env).isEmpty(), qPrintable(Provisorien(env).join(QLatin1Char(' '))));
    }

    // A first start killed at any moment leaves either no home or a whole
    // one (tables and default data), and the next start opens it.
    void killedFirstStartLeavesNoHalfHome()
    {
        MORVENDO_NUR_DATEIEN("die neue Datei einer ersten Inbetriebnahme");
        TTestEnv env(QDateTime::currentDateTime());
        const QString datei = DbFile(env);
        int ohneHeim = 0;
        for (int runde = 0; runde < 14; ++runde) {
            QProcess schreiber;
            schreiber.start(QStringLiteral(MORVENDO_CRASHWRITER), {env.Pfad(), QStringLiteral("0")});
            QVERIFY(schreiber.waitForStarted());
            // Spread over the start: before, during and after the key derivation.
            const int ms = runde * 90;
            QDeadlineTimer bis(ms);
            QByteArray ausgabe;
            while (!bis.hasExpired() && !ausgabe.contains("READY")) {
                schreiber.waitForReadyRead(qMax<qint64>(1, bis.remainingTime()));
                ausgabe += schreiber.readAllStandardOutput();
            }
            schreiber.kill();
            QVERIFY(schreiber.waitForFinished(10000));
            if (QFileInfo::exists(datei)) {
                TOwnDbConnection db;
                db.Open(datei, Key(), false);
                TOwnDbStatement titel(db, QStringLiteral("SELECT count(*) FROM NotizTitel"));
                QVERIFY2(titel.Step() && titel.Int(0) == 58,
                         qPrintable(QStringLiteral("round %1: a home without its default data").arg(runde)));
            } else {
                ++ohneHeim;
            }
            // The next start opens (or makes) the home and clears what the
            // killed one left.
            Starten();
            const qint64 titel = Count(QStringLiteral("SELECT count(*) FROM NotizTitel"));
            Beenden();
            QCOMPARE(titel, 58);
            QVERIFY2(Provisorien(env).isEmpty(), qPrintable(Provisorien(env).join(QLatin1Char(' '))));
            QVERIFY(QDir(env.FilePath(QStringLiteral("Database"))).removeRecursively());
        }
        QVERIFY2(ohneHeim > 0, "no kill came before the home was in place");
    }

    // What a first start (or a save starting an attachment database) that
    // was killed left is removed by the next start; a new home another
    // workstation is making right now is not.
    void leftoversOfAFirstStart()
    {
        MORVENDO_NUR_DATEIEN("die neue Datei einer ersten Inbetriebnahme");
        TTestEnv env;
        const QString datei = DbFile(env);
        QVERIFY(QDir().mkpath(QFileInfo(datei).absolutePath()));
        env.WriteFile(QStringLiteral("Database/morvendo.abs.neu-0123456789abcdef"), QByteArray());
        env.WriteFile(QStringLiteral("Database/morvendo.abs.neu-0123456789abcdef-journal"), "journal");
        env.WriteFile(QStringLiteral("Database/morvendo.abs.neu-fedcba9876543210"), QByteArray(8192, 'x'));
        env.WriteFile(QStringLiteral("Database/morvendo_anhang2.abs.neu-00000000000000bb"),
                      QByteArray(4096, 'y'));
        std::unique_ptr<TOwnNeueDatei> andere = std::make_unique<TOwnNeueDatei>(datei);
        const QString andererPfad = andere->Pfad();
        // A first start that fails before its default data are stored
        // leaves nothing behind either.
        TKwDBManager::GetInstance().Initialize();
        TKwDBManager::GetInstance().GetConnection().SetFailAfter(20);
        QVERIFY_THROWS_EXCEPTION(EOwnDbError, TKwDataAccessor::GetInstance().LoadAll());
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::GetInstance().Finalize();
        TKwDBManager::DestroyInstance();
        QVERIFY(!QFileInfo::exists(datei));
        QCOMPARE(Provisorien(env), QStringList{QFileInfo(andererPfad).fileName()});

        // The other workstation is still at it: its file stays, ours is made.
        Starten();
        QVERIFY(QFileInfo::exists(datei));
        QCOMPARE(Provisorien(env), QStringList{QFileInfo(andererPfad).fileName()});
        // It finishes after this one: the home already there is kept.
        QVERIFY(!andere->Einsetzen());
        andere.reset();
        QVERIFY(Provisorien(env).isEmpty());
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM NotizTitel")), 58);
        Beenden();
    }

    // Two first starts at once: the home that is in place first is the
    // home, and the other workstation goes on with it.
    void anotherFirstStartCameFirst()
    {
        MORVENDO_NUR_DATEIEN("die neue Datei einer ersten Inbetriebnahme");
        QByteArray andererHeim;
        {
            TTestEnv anderer;
            Starten();
            auto* w = new TKwBoWohngruppe();
            w->SetName(QStringLiteral("Von B"));
            TKwDataAccessor::GetInstance().Save(w);
            Beenden();
            QFile datei(DbFile(anderer));
            QVERIFY(datei.open(QIODevice::ReadOnly));
            andererHeim = datei.readAll();
        }
        TTestEnv env;
        const QString datei = DbFile(env);
        TKwDBManager::GetInstance().Initialize();
        {
            TOwnNeueDatei anderer(datei);
            QFile kopie(anderer.Pfad());
            QVERIFY(kopie.open(QIODevice::WriteOnly));
            QCOMPARE(kopie.write(andererHeim), andererHeim.size());
            kopie.close();
            QVERIFY(anderer.Einsetzen());
        }
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        QStringList namen;
        for (const TKwBoWohngruppe* w : TKwDataAccessor::GetInstance().GetWohngruppeListe())
            namen.append(w->GetName());
        QCOMPARE(namen, (QStringList{QStringLiteral("Haupthaus"), QStringLiteral("Von B")}));
        QCOMPARE(TKwDataAccessor::GetInstance().GetPersonListe().Count(), 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM Wohngruppe")), 2);
        QVERIFY(Provisorien(env).isEmpty());
        Beenden();
    }
};

QTEST_GUILESS_MAIN(TstMehrplatz)
#include "tst_mehrplatz.moc"
