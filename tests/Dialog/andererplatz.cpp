// A second running program on the same home: opens it as the program does,
// changes or deletes one journal entry and saves; or changes the person with
// the id, or the settings (log level Info, 5 MB per file), and saves.
//   morvendo-andererplatz <program folder> <clock, ms since the epoch> <id>
//   aendern|loeschen|person|einstellungen
// Prints "GESPEICHERT" and ends with 0, or prints the error and ends with 1.
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "OwnAppPaths.h"
#include "OwnClock.h"
#include "OwnException.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    TOwnAppPaths::SetApplPfad(QString::fromLocal8Bit(argv[1]));
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TOwnClock::SetFixed(QDateTime::fromMSecsSinceEpoch(QByteArray(argv[2]).toLongLong()));
    const qint32 id = QByteArray(argv[3]).toInt();
    const bool loeschen = QByteArray(argv[4]) == "loeschen";
    int ergebnis = 1;
    try {
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
        accessor.LoadAll();
        accessor.WaitForProfilBildThread();
        TKwBoJournal* journal = accessor.GetJournalListe().GetObjectWithNr(id);
        TKwBoPerson* person = accessor.GetPersonListe().GetPersonWithNr(id);
        if (QByteArray(argv[4]) == "einstellungen") {
            accessor.GetEinstellungen().SetLoggerLevel(3);
            accessor.GetEinstellungen().SetAnhangMaxFileSize(5000000);
            accessor.SaveEinstellungen(accessor.GetEinstellungen());
            std::printf("GESPEICHERT\n");
            ergebnis = 0;
        } else if (QByteArray(argv[4]) == "person") {
            if (person) {
                person->SetStrasse(QStringLiteral("Weg von B"));
                accessor.Save(person);
                std::printf("GESPEICHERT\n");
                ergebnis = 0;
            }
        } else if (journal == nullptr) {
            std::printf("Journal %d nicht geladen\n", id);
        } else {
            if (loeschen) {
                TKwDataAccessor::Loeschen(journal, [&] { accessor.Save(journal); });
            } else {
                journal->SetTitel(QStringLiteral("Von B"));
                accessor.Save(journal);
            }
            std::printf("GESPEICHERT\n");
            ergebnis = 0;
        }
    } catch (const EOwnException& e) {
        std::printf("%s\n", qPrintable(e.Message()));
    }
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::GetInstance().Finalize();
    TKwDBManager::DestroyInstance();
    return ergebnis;
}
