// A writer process saves journal entries and is killed (SIGKILL) at seeded
// moments, some of them while it starts a new attachment database. After
// each kill the program's own start-up opens the home, and every entry the
// writer acknowledged must be there complete, nothing may be half-written,
// and every file must pass the engine's integrity check.
//   MORVENDO_CRASH_KILLS=500 build/tests/tst_crash    (the long campaign)
#include "CrashCheck.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {
int Kills()
{
    const int n = qEnvironmentVariableIntValue("MORVENDO_CRASH_KILLS");
    return n > 0 ? n : 20;
}
} // namespace

class TstCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterNeverLosesAnAcknowledgedSave()
    {
        // The writer dates its entries by the real clock.
        TTestEnv env(QDateTime::currentDateTime());
        const QString prepared = CrashCheck::PrepareHome();
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        QRandomGenerator random(20261216);
        CrashCheck::TDateien dateien;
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
            QString fehler;
            const int highest = CrashCheck::CheckHome(env, acked, next - 1, dateien, fehler);
            QVERIFY2(highest != -2, qPrintable(QStringLiteral("after kill %1: ").arg(round) + fehler));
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
