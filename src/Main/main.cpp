#include "KwKommandozeile.h"
#include "KwStartup.h"
#include "OwnApplication.h"
#include "OwnDateiAnzeige.h"
#include "OwnUserPromptWidget.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
bool HasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}
} // namespace

int main(int argc, char* argv[])
{
    if (TKwKommandozeile::IstUebertragung(argc, argv)) {
        // Moving the home is work for a server room or a shell over ssh: no
        // window, so no display and no platform plugin are needed.
        QCoreApplication app(argc, argv);
        const int exitCode = TKwKommandozeile::Ausfuehren(QCoreApplication::arguments());
        TKwStartup::DestroySingletons();
        return exitCode;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "morvendo: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n");
        return 2;
    }
    TOwnApplication app(argc, argv);
    // Every message of the program goes through this binding.
    TOwnUserPromptWidget prompt;
    TOwnUserPrompt::Set(&prompt);
    // Reports and attachments are shown with the desktop's programs.
    TOwnDateiAnzeige anzeige;
    TOwnDateiAnzeige::Set(&anzeige);
    const int exitCode = TKwStartup::RunGuarded();
    TKwStartup::DestroySingletons();
    TOwnDateiAnzeige::Set(nullptr);
    TOwnUserPrompt::Set(nullptr);
    return exitCode;
}
