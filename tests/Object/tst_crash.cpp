// A writer process saves journal entries and is killed (SIGKILL) at seeded
// moments, some of them while it starts a new attachment database. After
// each kill the program's own start-up opens the home, and every entry the
// writer acknowledged must be there complete, nothing may be half-written,
// and every file must pass the engine's integrity check.
//   MORVENDO_CRASH_KILLS=500 build/tests/tst_crash    (the long campaign)
#include "CrashHome.h"
#include "KwUserManager.h"
#include "TestDb.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {
int Kills()
{
    const int n = qEnvironmentVariableIntValue("MORVENDO_CRASH_KILLS");
    return n > 0 ? n : 20;
}

QString IntegrityOf(const QString& sFile)
{
    TOwnDbConnection db;
    db.Open(sFile, TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
    TOwnDbStatement check(db, QStringLiteral("PRAGMA integrity_check;"));
    QStringList lines;
    while (check.Step())
        lines.append(check.Text(0));
    return lines.join(QLatin1Char(' '));
}
} // namespace

class TstCrash : public QObject
{
    Q_OBJECT

    // Opens the home as the program does and checks the entries from iVon
    // on in full (earlier ones were checked after earlier kills) and that
    // every acknowledged one is there; returns the highest entry index found.
    static int CheckHome(const TTestEnv& env, const QSet<int>& arAcked, int iVon)
    {
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
        accessor.LoadAll();
        accessor.WaitForProfilBildThread();
        int highest = -1;
        QSet<int> found;
        for (const TKwBoJournal* journal : accessor.GetJournalListe()) {
            const int i = journal->GetTitel().mid(1).toInt();
            found.insert(i);
            highest = qMax(highest, i);
            if (i < iVon)
                continue;
            const QString what = QStringLiteral("entry %1").arg(i);
            // Whatever is there is there whole.
            QList<qint32> kinder;
            for (const TKwBoJournalKind* kind : journal->GetJournalKindListe())
                kinder.append(kind->GetKindID());
            QList<qint32> expected = CrashHome::Kinder(i);
            std::sort(kinder.begin(), kinder.end());
            std::sort(expected.begin(), expected.end());
            if (kinder != expected || journal->GetNotiz() != CrashHome::Notiz(i))
                return Fail(what + QStringLiteral(": children or text incomplete"));
            if (journal->GetAnhangListe().Count() != CrashHome::Anhaenge(i))
                return Fail(what + QStringLiteral(": attachments missing"));
            for (int k = 0; k < CrashHome::Anhaenge(i); ++k) {
                const TKwBoAnhangMeta* meta = journal->GetAnhangListe().GetObject(k);
                const QByteArray expected = CrashHome::Inhalt(i, k);
                if (meta->GetDateiname() != CrashHome::AnhangName(i, k) || LoadContent(meta) != expected ||
                    meta->GetSha256() !=
                        QString::fromLatin1(
                            QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex()))
                    return Fail(what + QStringLiteral(": attachment content differs"));
            }
        }
        for (const int i : arAcked) {
            if (!found.contains(i))
                return Fail(QStringLiteral("acknowledged entry %1 lost").arg(i));
        }
        // No row that belongs to nothing.
        if (Count(QStringLiteral(
                "SELECT count(*) FROM JournalKind WHERE FK_JournalID NOT IN (SELECT ID FROM Journal)")) !=
                0 ||
            Count(QStringLiteral(
                "SELECT count(*) FROM AnhangMeta WHERE FK_ObjektID NOT IN (SELECT ID FROM Journal)")) != 0)
            return Fail(QStringLiteral("rows of an entry that is not stored"));
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();
        for (const QFileInfo& file : QDir(env.FilePath(QStringLiteral("Database")))
                                         .entryInfoList({QStringLiteral("*.abs")}, QDir::Files)) {
            const QString result = IntegrityOf(file.absoluteFilePath());
            if (result != QLatin1String("ok"))
                return Fail(file.fileName() + QStringLiteral(": ") + result);
        }
        return highest;
    }

    static int Fail(const QString& sWhy)
    {
        s_sFehler = sWhy;
        return -2;
    }
    static inline QString s_sFehler;

private Q_SLOTS:
    void killedWriterNeverLosesAnAcknowledgedSave()
    {
        // The writer dates its entries by the real clock.
        TTestEnv env(QDateTime::currentDateTime());
        {
            // A small home: the administrator, three children, a low limit
            // for attachment databases so that they roll over often.
            TKwDBManager::GetInstance().Initialize();
            TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
            accessor.LoadAll();
            accessor.WaitForProfilBildThread();
            for (int k = 0; k < CrashHome::kKinder; ++k) {
                auto* kind = new TKwBoPerson();
                kind->SetName(QStringLiteral("Kind%1").arg(k));
                kind->SetFunktionen({kwfKlient});
                accessor.SavePerson(kind);
                QCOMPARE(kind->GetID(), CrashHome::kErstesKind + k);
            }
            accessor.GetEinstellungen().SetAnhangMaxDbSize(CrashHome::kAnhangMaxDbSize);
            accessor.SaveEinstellungen(accessor.GetEinstellungen());
            TKwDataAccessor::DestroyInstance();
            TKwDBManager::DestroyInstance();
        }
        QRandomGenerator random(20261216);
        QSet<int> acked;
        int next = 0;
        int rollKills = 0;
        const int kills = Kills();
        for (int round = 0; round < kills; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::SeparateChannels);
            writer.start(QStringLiteral(MORVENDO_CRASHWRITER), {env.Pfad(), QString::number(next)});
            QVERIFY(writer.waitForStarted());
            // Every fourth kill aims at a new attachment database.
            const bool aimAtRoll = round % 4 == 3;
            const int delayMs = aimAtRoll ? int(random.bounded(40)) : int(random.bounded(400));
            QByteArray output;
            QElapsedTimer timer;
            bool armed = false;
            QElapsedTimer sinceArmed;
            timer.start();
            while (timer.elapsed() < 30000) {
                writer.waitForReadyRead(5);
                output += writer.readAllStandardOutput();
                if (!armed && output.contains(aimAtRoll ? "ROLL" : "READY")) {
                    armed = true;
                    sinceArmed.start();
                }
                if (armed && sinceArmed.elapsed() >= delayMs)
                    break;
                if (writer.state() == QProcess::NotRunning)
                    QFAIL(qPrintable(QStringLiteral("writer ended: ") + writer.readAllStandardError()));
            }
            QVERIFY2(armed, "the writer never got going");
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            output += writer.readAllStandardOutput();
            rollKills += aimAtRoll ? 1 : 0;
            for (const QByteArray& line : output.split('\n')) {
                if (line.startsWith("ACK "))
                    acked.insert(line.mid(4).toInt());
            }
            const int highest = CheckHome(env, acked, next - 1);
            QVERIFY2(highest != -2, qPrintable(QStringLiteral("after kill %1: ").arg(round) + s_sFehler));
            next = highest + 1;
        }
        qInfo("%d kills (%d at a new attachment database), %d saves acknowledged, highest entry %d", kills,
              rollKills, int(acked.size()), next - 1);
        QVERIFY(rollKills > 0);
        QVERIFY2(acked.size() > kills, "too few saves between the kills to mean anything");
        QVERIFY(QFileInfo::exists(env.FilePath(QStringLiteral("Database/morvendo_anhang3.abs"))));
    }
};

QTEST_GUILESS_MAIN(TstCrash)
#include "tst_crash.moc"
