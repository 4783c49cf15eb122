// Saves journal entries one after the other into a home until it is killed.
// After each save it prints "ACK <i>", flushed: what it printed was stored.
// Before a save that will start a new attachment database it prints
// "ROLL <i>", so that the killing side can aim at that moment.
//   morvendo-crashwriter <program folder> <first entry index>
//                        [--power-cut=<operation>,<seed>[,<after acks>]
//                        [--journal-delete-without-folder-sync]]
// With --power-cut its files go through a disk that loses its power at that
// operation (PowerCutVfs.h): the writer then ends with PowerCutVfs::kExitCode.
#include "CrashHome.h"
#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnAppPaths.h"
#include "PowerCutVfs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    TOwnAppPaths::SetApplPfad(QString::fromLocal8Bit(argv[1]));
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    int i = QByteArray(argv[2]).toInt();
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
            return 2;
        }
    }
    // Before the first connection: every file of the home goes through it.
    if (cut.iCutAt > 0)
        PowerCutVfs::Install(cut);
    TKwDBManager::GetInstance().Initialize();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    accessor.LoadAll();
    accessor.WaitForProfilBildThread();
    const QString quelle = TKwHelper::GetApplPfad() + QStringLiteral("quelle/");
    QDir().mkpath(quelle);
    std::printf("READY\n");
    std::fflush(stdout);
    for (;; ++i) {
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
            QFileInfo(TKwHelper::GetDBPfad() + TKwHelper::GetDatabaseAnhangNameAktuell(true)).size() >
                accessor.GetEinstellungen().GetAnhangMaxDbSize()) {
            std::printf("ROLL %d\n", i);
            std::fflush(stdout);
        }
        accessor.SaveJournal(journal);
        std::printf("ACK %d\n", i);
        std::fflush(stdout);
        if (cut.iCutAt > 0)
            PowerCutVfs::Acknowledged();
    }
}
