// One workstation's start, as far as the login: opens (or creates) the home
// named in the program folder's configuration and loads it, then closes it
// again, as the program does after a start that failed too.
//   morvendo-arbeitsplatz <program folder>
// It waits for a line on standard input before it begins, so that several
// can be let go at once. "ANMELDUNG" on standard output: the login was
// reached; every message the program shows goes to standard error.
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "OwnAppPaths.h"
#include "OwnUserPrompt.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
class TMeldungen : public TOwnUserPrompt
{
public:
    TOwnPromptResult Show(TOwnPromptKind, const QString& sText, TOwnPromptButtons eButtons) override
    {
        std::fprintf(stderr, "MELDUNG %s\n", sText.toUtf8().constData());
        return SafeAnswer(eButtons);
    }
};
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TOwnAppPaths::SetApplPfad(QString::fromLocal8Bit(argv[1]));
    TOwnAppPaths::SetApplName(QStringLiteral("morvendo"));
    TMeldungen meldungen;
    TOwnUserPrompt::Set(&meldungen);
    std::string los;
    std::getline(std::cin, los);
    int rc = 0;
    try {
        TKwDBManager::GetInstance().Initialize();
        TKwDataAccessor::GetInstance().LoadAll();
        TKwDataAccessor::GetInstance().WaitForProfilBildThread();
        std::printf("ANMELDUNG\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FEHLER %s\n", e.what());
        rc = 1;
    } catch (const EOwnAbort&) {
        std::fprintf(stderr, "ABBRUCH\n");
        rc = 1;
    }
    TKwDataAccessor::DestroyInstance();
    TKwDBManager::GetInstance().Finalize();
    TKwDBManager::DestroyInstance();
    TOwnUserPrompt::Set(nullptr);
    return rc;
}
