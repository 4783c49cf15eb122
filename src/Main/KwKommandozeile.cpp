/*
 * Runs the database transfer without a window. IstUebertragung looks for either option anywhere
 * among the raw arguments. Ausfuehren checks the exact form, requires a server in the
 * configuration, prints the direction, copies with progress lines and logs the outcome. While it
 * runs, a console prompt replaces the interactive one, so messages go to standard error and every
 * question gets its safe answer. Usage and configuration problems exit with 2, a failed copy with
 * 1.
 */
#include "KwKommandozeile.h"

#include "KwDbUebertragung.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "OwnUserPrompt.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace {
const char* const kAufServer = "--auf-server";
const char* const kInDateien = "--in-dateien";

void Zeile(std::FILE* obZiel, const QString& sText)
{
    // The text is written in the local 8-bit encoding and flushed at once, so each line appears
    // immediately even when the output is piped.
    std::fputs((sText + QLatin1Char('\n')).toLocal8Bit().constData(), obZiel);
    std::fflush(obZiel);
}

// Nobody answers on the command line: a message is printed, every question
// gets its safe answer.
class TKonsolenPrompt : public TOwnUserPrompt
{
public:
    TOwnPromptResult Show(TOwnPromptKind, const QString& sText, TOwnPromptButtons eButtons) override
    {
        Zeile(stderr, sText);
        return SafeAnswer(eButtons);
    }
};

} // namespace

bool TKwKommandozeile::IstUebertragung(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // Any position is enough here; Ausfuehren then insists on the exact form.
        if (std::strcmp(argv[i], kAufServer) == 0 || std::strcmp(argv[i], kInDateien) == 0)
            return true;
    }
    return false;
}

int TKwKommandozeile::Ausfuehren(const QStringList& arArgumente)
{
    // mid(1) drops the program name. "--auf-server" must be the only argument, "--in-dateien" must
    // be followed by exactly one non-empty folder. For example, "--auf-server x" gets the usage
    // line and exit code 2.
    const QStringList args = arArgumente.mid(1);
    const bool aufServer = args == QStringList{QLatin1String(kAufServer)};
    const bool inDateien = args.size() == 2 && args[0] == QLatin1String(kInDateien) && !args[1].isEmpty();
    if (!aufServer && !inDateien) {
        Zeile(stderr, QStringLiteral("Aufruf: morvendo --auf-server | morvendo --in-dateien <Ordner>"));
        return 2;
    }
    const TKwInstallation& installation = TKwInstallation::GetInstance();
    if (!installation.IsServerDatenbank()) {
        Zeile(stderr, QStringLiteral("In der Konfigurationsdatei \"%1\" ist kein Server angegeben (Abschnitt "
                                     "[Datenbank], Schlüssel Server). Es wurde nichts übertragen.")
                          .arg(TKwHelper::GetConfigFileName()));
        return 2;
    }
    const TOwnDbServerConfig& server = installation.GetServerDatenbank();
    // A relative folder such as "backup" is resolved against the current directory.
    const QString ordner = aufServer ? TKwHelper::GetDBPfad() : QDir::current().absoluteFilePath(args[1]);
    const QString richtung = TKwDbUebertragung::Richtung(aufServer, ordner, server);
    Zeile(stdout, QStringLiteral("Die Datenbank wird %1 übertragen.").arg(richtung));

    TKonsolenPrompt prompt;
    TOwnUserPrompt::Set(&prompt);
    // A line when the work turns to the next table and every ten percent.
    QString letzteArbeit;
    qint64 letzterSchritt = -1;
    TKwDbUebertragung uebertragung([&](qint64 iErledigt, qint64 iGesamt, const QString& sWas) {
        // With 250 of 1000 done, prozent is 25 and the step is 2. A line is printed only when the
        // step or the table changes. A total of 0 counts as 0 percent, and the percentage is
        // right-aligned in three characters.
        const qint64 prozent = iGesamt > 0 ? iErledigt * 100 / iGesamt : 0;
        if (sWas != letzteArbeit || prozent / 10 != letzterSchritt) {
            letzteArbeit = sWas;
            letzterSchritt = prozent / 10;
            Zeile(stdout, QStringLiteral("%1 % %2").arg(prozent, 3).arg(sWas));
        }
        return true;
    });
    int exitCode = 0;
    try {
        if (aufServer)
            uebertragung.DateienAufServer(ordner, installation.GetDatenbankPasswort(), server);
        else
            uebertragung.ServerInDateien(server, ordner, installation.GetDatenbankPasswort());
        // The transfer is logged only after it succeeded; a failure is logged with its error text
        // instead.
        TKwDbUebertragung::Protokolliere(richtung);
        Zeile(stdout, uebertragung.Ergebnis());
    } catch (const std::exception& e) {
        const QString fehler = QString::fromUtf8(e.what());
        TKwDbUebertragung::Protokolliere(richtung, fehler);
        Zeile(stderr, QStringLiteral("Die Datenbank wurde nicht übertragen: %1").arg(fehler));
        exitCode = 1;
    }
    // The console prompt is a local, so the global pointer is cleared before it goes out of scope.
    TOwnUserPrompt::Set(nullptr);
    return exitCode;
}
