// A writer process saves journal entries on a disk that loses its power at
// a seeded moment (PowerCutVfs.h): of what was written, created or deleted
// since the last sync of its file or folder a random part is lost, and a
// write may be torn. Afterwards the program's own start-up opens the home,
// and every entry the writer acknowledged must be there complete, with its
// children and the bytes of its attachments, nothing may belong to nothing,
// and every file must pass the engine's integrity check.
//   MORVENDO_POWERCUT_CUTS=1000 QTEST_FUNCTION_TIMEOUT=7200000 build/tests/tst_powercut
// is the long campaign; MORVENDO_POWERCUT_SEED=<n> draws other moments.
#include "CrashCheck.h"
#include "PowerCutVfs.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
int Cuts()
{
    const int n = qEnvironmentVariableIntValue("MORVENDO_POWERCUT_CUTS");
    return n > 0 ? n : 30;
}

quint32 Seed()
{
    return qEnvironmentVariableIsSet("MORVENDO_POWERCUT_SEED")
               ? quint32(qEnvironmentVariableIntValue("MORVENDO_POWERCUT_SEED"))
               : 20261217u;
}

// The writer saves an entry in some 30 to 80 disk operations. A cut falls
// anywhere in its first saves, within the first operations after one of its
// first acknowledged saves, or within its first operations at all.
constexpr int kMaxCutAt = 500;
constexpr int kMaxAck = 8;
constexpr int kMaxCutAfterAck = 4;
constexpr int kMaxCutAtStart = 8;

struct TCampaign
{
    int iCuts = 0;
    int iCutsBeforeReady = 0;
    QSet<int> arAcked;
    int iDataLost = 0; // unsynced writes and truncations that did not survive
    int iDataKept = 0;
    int iTorn = 0;
    int iFolderLost = 0; // unsynced creations and deletions that did not survive
    int iFolderKept = 0;
    QString sFehler; // the first failed check
};

// One writer until its power goes (sCut: what --power-cut= takes); false
// when it did not end by the cut.
bool RunWriter(const TTestEnv& env, int iNext, const QString& sCut, bool fOhneOrdnerSync,
               TCampaign& obCampaign, QString& sFehler)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{env.Pfad(), QString::number(iNext), QStringLiteral("--power-cut=") + sCut};
    if (fOhneOrdnerSync)
        args.append(QStringLiteral("--journal-delete-without-folder-sync"));
    writer.start(QStringLiteral(MORVENDO_CRASHWRITER), args);
    if (!writer.waitForStarted() || !writer.waitForFinished(120000)) {
        writer.kill();
        writer.waitForFinished(10000);
        sFehler = QStringLiteral("the writer did not reach its power cut");
        return false;
    }
    const QByteArray output = writer.readAllStandardOutput();
    if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != PowerCutVfs::kExitCode) {
        sFehler = QStringLiteral("the writer ended otherwise (%1): ").arg(writer.exitCode()) +
                  QString::fromLocal8Bit(writer.readAllStandardError());
        return false;
    }
    static const QRegularExpression cutLine(
        QStringLiteral("^CUT \\d+ daten (\\d+)/(\\d+) zerrissen (\\d+) ordner (\\d+)/(\\d+)$"));
    bool cut = false;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("ACK ")) {
            obCampaign.arAcked.insert(line.mid(4).toInt());
        } else if (const QRegularExpressionMatch m = cutLine.match(QString::fromLatin1(line)); m.hasMatch()) {
            cut = true;
            obCampaign.iDataKept += m.captured(1).toInt();
            obCampaign.iDataLost += m.captured(2).toInt() - m.captured(1).toInt();
            obCampaign.iTorn += m.captured(3).toInt();
            obCampaign.iFolderKept += m.captured(4).toInt();
            obCampaign.iFolderLost += m.captured(5).toInt() - m.captured(4).toInt();
        }
    }
    if (!cut) {
        sFehler = QStringLiteral("the writer did not report its power cut: ") + QString::fromLatin1(output);
        return false;
    }
    obCampaign.iCutsBeforeReady += output.contains("READY") ? 0 : 1;
    return true;
}

// Cuts the power of one writer after another on one home, and checks what
// the program finds afterwards. The cuts take turns: anywhere in the
// writer's first saves; just behind an acknowledged save; anywhere, with
// the home left as the cut left it for the next writer, whose power then
// goes within its first operations, while its start-up rolls back what the
// last cut interrupted. With fNurNachQuittung every cut falls just behind an
// acknowledged save. Stops at the first failed check (the campaign's
// sFehler); a writer that misbehaves fails the test.
TCampaign Campaign(int iCuts, quint32 iSeed, bool fOhneOrdnerSync, bool fNurNachQuittung)
{
    TCampaign campaign;
    // The writer dates its entries by the real clock.
    TTestEnv env(QDateTime::currentDateTime());
    const QString prepared = CrashCheck::PrepareHome();
    if (!prepared.isEmpty()) {
        campaign.sFehler = prepared;
        return campaign;
    }
    QRandomGenerator random(iSeed);
    CrashCheck::TDateien dateien;
    int next = 0;
    int checkFrom = -1;
    for (int round = 0; round < iCuts; ++round) {
        const int art = fNurNachQuittung ? 1 : round % 4;
        const bool pruefen = art != 2 || round + 1 == iCuts;
        const int ack = art == 1 ? int(random.bounded(1, kMaxAck + 1)) : 0;
        const int maxCutAt = art == 1 ? kMaxCutAfterAck : art == 3 ? kMaxCutAtStart : kMaxCutAt;
        const int cutAt = int(random.bounded(1, maxCutAt + 1));
        const QString cut = QStringLiteral("%1,%2,%3").arg(cutAt).arg(random.generate()).arg(ack);
        QString fehler;
        const int ackedBefore = int(campaign.arAcked.size());
        if (!RunWriter(env, next, cut, fOhneOrdnerSync, campaign, fehler)) {
            QTest::qFail(qPrintable(QStringLiteral("cut %1 (--power-cut=%2): ").arg(round).arg(cut) + fehler),
                         __FILE__, __LINE__);
            return campaign;
        }
        ++campaign.iCuts;
        if (!pruefen) {
            // The entry after the last acknowledged one may be stored too.
            if (int(campaign.arAcked.size()) > ackedBefore)
                next = *std::max_element(campaign.arAcked.cbegin(), campaign.arAcked.cend()) + 2;
            continue;
        }
        const int highest = CrashCheck::CheckHome(env, campaign.arAcked, checkFrom, dateien, fehler);
        if (highest == -2) {
            campaign.sFehler = QStringLiteral("after cut %1 (--power-cut=%2): ").arg(round).arg(cut) + fehler;
            return campaign;
        }
        next = std::max(next, highest + 1);
        checkFrom = next - 1;
    }
    return campaign;
}
} // namespace

class TstPowerCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The campaign cannot see it for attached files (their commits with the
    // main file are made durable by the engine's extra journal for several
    // files), so it is asked here: a commit to the main file and one to an
    // attached file alone both sync the folder when the journal goes.
    void everyFileCommitsWithItsFolderSynced()
    {
        TTestEnv env;
        QVERIFY(QDir().mkpath(env.FilePath(QStringLiteral("Database"))));
        const QString key = TKwInstallation::GetInstance().GetDatenbankPasswort();
        {
            // Attaching never creates a file: the attachment database exists first.
            TOwnDbConnection anhang;
            anhang.Open(DbFile(env, QStringLiteral("morvendo_anhang1.abs")), key, true);
            anhang.Exec(QStringLiteral("CREATE TABLE t (x INTEGER);"));
        }
        TOwnDbConnection db;
        db.Open(DbFile(env), key, true);
        db.Attach(DbFile(env, QStringLiteral("morvendo_anhang1.abs")), QStringLiteral("anhang1"), key);
        for (const char* schema : {"main", "anhang1"}) {
            TOwnDbStatement stmt(db, QStringLiteral("PRAGMA \"%1\".synchronous;").arg(QLatin1String(schema)));
            QVERIFY(stmt.Step());
            QCOMPARE(stmt.Int(0), 3); // EXTRA
        }
    }

    void powerCutNeverLosesAnAcknowledgedSave()
    {
        const TCampaign campaign = Campaign(Cuts(), Seed(), false, false);
        if (QTest::currentTestFailed())
            return;
        qInfo("%d power cuts (%d during the start-up), %d saves acknowledged and checked; unsynced changes "
              "lost/kept: %d/%d writes (%d torn), %d/%d folder changes",
              campaign.iCuts, campaign.iCutsBeforeReady, int(campaign.arAcked.size()), campaign.iDataLost,
              campaign.iDataKept, campaign.iTorn, campaign.iFolderLost, campaign.iFolderKept);
        QVERIFY2(campaign.sFehler.isEmpty(), qPrintable(campaign.sFehler));
        // The cuts must have had something to take away, or they prove nothing.
        QVERIFY2(int(campaign.arAcked.size()) > campaign.iCuts,
                 "too few saves between the cuts to mean anything");
        QVERIFY(campaign.iDataLost > 0);
        QVERIFY(campaign.iTorn > 0);
        QVERIFY(campaign.iFolderLost > 0);
    }

    // The campaign itself is the test: on a disk whose journal deletions do
    // not reach the folder (the engine's synchronous=FULL), the deleted
    // journal of a committed save can come back after the power cut and
    // undo it. The campaign must notice that.
    void campaignNoticesACommitThatThePowerCutUndoes()
    {
        const TCampaign campaign = Campaign(Cuts(), Seed(), true, true);
        if (QTest::currentTestFailed())
            return;
        qInfo("without the folder sync: %s after %d cuts", qPrintable(campaign.sFehler), campaign.iCuts);
        QVERIFY2(campaign.sFehler.contains(QLatin1String("lost")),
                 qPrintable(QStringLiteral("no acknowledged save lost in %1 cuts: %2")
                                .arg(campaign.iCuts)
                                .arg(campaign.sFehler)));
    }
};

QTEST_GUILESS_MAIN(TstPowerCut)
#include "tst_powercut.moc"
