#include "KwStartup.h"
#include "OwnApplication.h"
#include "OwnUserPromptWidget.h"

#include <QApplication>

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
    if (!HasDisplay()) {
        std::fprintf(stderr, "morvendo: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n");
        return 2;
    }
    TOwnApplication app(argc, argv);
    // Every message of the program goes through this binding.
    TOwnUserPromptWidget prompt;
    TOwnUserPrompt::Set(&prompt);
    const int exitCode = TKwStartup::RunGuarded();
    TKwStartup::DestroySingletons();
    TOwnUserPrompt::Set(nullptr);
    return exitCode;
}
