// Saves journal entries one after the other into a home until it is killed.
// After each save it prints "ACK <i>", flushed: what it printed was stored.
// Before a save that will start a new attachment database it prints
// "ROLL <i>", so that the killing side can aim at that moment.
//   morvendo-crashwriter <program folder> <first entry index> [<saves>]
//                        [--power-cut=<operation>,<seed>[,<after acks>]
//                        [--journal-delete-without-folder-sync]]
// With --power-cut its files go through a disk that loses its power at that
// operation (PowerCutVfs.h): the writer then ends with PowerCutVfs::kExitCode.
// With a number of saves it stops after them (exit code 0), as a
// workstation beside others: it waits for every lock as a user answering
// "Ja" would, and any failed save ends it with "FEHLER <text>" (exit code 1).
#include "CrashHome.h"
#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnAppPaths.h"
#include "OwnException.h"
#include "OwnUserPrompt.h"
#include "PowerCutVfs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
// A user who answers every "locked, try again?" with "Ja".
class TWartet : public TOwnUserPrompt
{
public:
    TOwnPromptResult Show(TOwnPromptKind, const QString&, TOwnPromptButtons eButtons) override
    {
        return eButtons == TOwnPromptButtons::YesNo ? TOwnPromptResult::Yes : SafeAnswer(eButtons);
    }
};

int Fehler(const QString& sText)
{
    std::printf("FEHLER %s\n", qPrintable(sText));
    std::fflush(stdout);
    return 1;
}
} // namespace

int Schreiben(int i, int iBis, bool fPowerCut);

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    TOwnAppPaths::SetApplPfad(QString::fromLocal8Bit(argv[1]));
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    const int i = QByteArray(argv[2]).toInt();
    int iSaves = -1;
    PowerCutVfs::TOptions cut;
    for (int a = 3; a < argc; ++a) {
        const QByteArray arg(argv[a]);
        if (arg.startsWith("--power-cut=")) {
            const QList<QByteArray> teile = arg.mid(12).split(',');
            cut.iCutAt = teile.value(0).toULongLong();
            cut.iSeed = teile.value(1).toUInt();
            cut.iAfterAck = teile.value(2).toUInt();
        } else if (arg == "--journal-delete-without-folder-sync") {
            cut.fJournalDeleteWithoutFolderSync = true;
        } else {
            bool ok = false;
            iSaves = arg.toInt(&ok);
            if (!ok || iSaves < 0)
                return 2;
        }
    }
    // Before the first connection: every file of the home goes through it.
    if (cut.iCutAt > 0)
        PowerCutVfs::Install(cut);
    if (iSaves < 0)
        return Schreiben(i, -1, cut.iCutAt > 0);
    TWartet wartet;
    TOwnUserPrompt::Set(&wartet);
    int ergebnis = 0;
    try {
        ergebnis = Schreiben(i, i + iSaves, cut.iCutAt > 0);
    } catch (const std::exception& e) {
        ergebnis = Fehler(QString::fromUtf8(e.what()));
    } catch (const EOwnAbort&) {
        ergebnis = Fehler(QStringLiteral("abgebrochen"));
    }
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TOwnUserPrompt::Set(nullptr);
    return ergebnis;
}

// Saves entries from i on, until iBis (never, when below 0).
int Schreiben(int i, int iBis, bool fPowerCut)
{
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    accessor.LoadAll();
    accessor.WaitForProfilBildThread();
    const QString quelle = TKwHelper::GetApplPfad() + QStringLiteral("quelle/");
    QDir().mkpath(quelle);
    std::printf("READY\n");
    std::fflush(stdout);
    for (; iBis < 0 || i < iBis; ++i) {
        auto* journal = new TKwBoJournal();
        journal->SetTitel(CrashHome::Titel(i));
        journal->SetNotiz(CrashHome::Notiz(i));
        for (const qint32 kind : CrashHome::Kinder(i)) {
            auto* link = new TKwBoJournalKind();
            link->SetKindID(kind);
            link->SetWohngruppeID(1);
            journal->GetJournalKindListe().Add(link);
        }
        for (int k = 0; k < CrashHome::Anhaenge(i); ++k) {
            QFile file(quelle + CrashHome::AnhangName(i, k));
            if (!file.open(QIODevice::WriteOnly) || file.write(CrashHome::Inhalt(i, k)) < 0)
                return 3;
            file.close();
            auto* meta = new TKwBoAnhangMeta();
            TKwAnhangManager::GetInstance().CreateNewAnhangMeta(file.fileName(), meta,
                                                                TKwBoAnhangMeta::kDokumentTypAnhang);
            journal->GetAnhangListe().Add(meta);
        }
        if (CrashHome::Anhaenge(i) > 0 &&
            QFileInfo(TKwHelper::GetDBPfad() + TKwHelper::GetDatabaseAnhangNameSpez(
                                                   accessor.GetEinstellungen().GetAnhangDbNummer(), true))
                    .size() > accessor.GetEinstellungen().GetAnhangMaxDbSize()) {
            std::printf("ROLL %d\n", i);
            std::fflush(stdout);
        }
        accessor.Save(journal);
        std::printf("ACK %d\n", i);
        std::fflush(stdout);
        if (fPowerCut)
            PowerCutVfs::Acknowledged();
    }
    return 0;
}
