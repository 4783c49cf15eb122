#pragma once

#include "DlgRegistry.h"

#include <memory>

class TDlgLogin;
struct TKwUebertragungsVermerk;

// The entry sequence: database, loading, login, agreement, the windows that
// live for the whole run, the message loop, and the way out. It owns the
// registry of those windows.
class TKwStartup
{
public:
    TKwStartup();
    ~TKwStartup();

    // Runs the whole sequence; the process's exit code.
    int Run();
    // Runs it and ends cleanly whatever stops it: an error is shown, a lock
    // the user gave up on is explained, the database is closed.
    static int RunGuarded();
    static QString GesperrtText();

    // Frees the process-wide services in their fixed order (the log file
    // last, so that everything before can still write to it).
    static void DestroySingletons();

    static QString EulaAbgelehntText();
    // What a start on files whose home went to a server is told.
    static QString UebertragenText(const TKwUebertragungsVermerk& obVermerk);

    // Creates the windows that live as long as the application, in their
    // fixed order; the last is the main window.
    static void CreateWindows(TDlgRegistry& obRegistry);
    static void DestroyWindows(TDlgRegistry& obRegistry);
    // The login dialog, ready to show: at start-up and whenever another
    // user logs in at a running program.
    static std::unique_ptr<TDlgLogin> NeuerLogin();

private:
    void InitApplication();
    void OpenDatabase();
    void LoadData();
    bool Login();
    bool ValidateEula();
    void CloseDatabase();

    TDlgRegistry m_obRegistry;
    std::unique_ptr<TDlgLogin> m_obDlgLogin;
};
