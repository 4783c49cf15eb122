#include "KwStartup.h"
#include "OwnApplication.h"
#include "OwnException.h"
#include "OwnUserPromptWidget.h"

#include <QApplication>
#include <QMessageBox>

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
    int exitCode = 0;
    try {
        TKwStartup startup;
        exitCode = startup.Run();
    } catch (const std::exception& e) {
        // Errors while opening or loading end the program after showing them.
        QMessageBox::critical(nullptr, QStringLiteral("morvendo"), QString::fromUtf8(e.what()));
        exitCode = 1;
    }
    TKwStartup::DestroySingletons();
    TOwnUserPrompt::Set(nullptr);
    return exitCode;
}
