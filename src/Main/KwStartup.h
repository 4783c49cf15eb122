#pragma once

#include <QElapsedTimer>
#include <QMainWindow>

#include <memory>

// The entry sequence: database, loading, login, agreement, the windows that
// live for the whole run, the message loop, and the way out.
class TKwStartup
{
public:
    TKwStartup();
    ~TKwStartup();

    // Runs the whole sequence; the process's exit code.
    int Run();

    // Frees the process-wide services in their fixed order (the log file
    // last, so that everything before can still write to it).
    static void DestroySingletons();

private:
    void InitApplication();
    void OpenDatabase();
    void LoadData();
    bool Login();
    bool ValidateEula();
    void CreateWindows();
    void CloseDatabase();

    std::unique_ptr<QMainWindow> m_obWinMain;
};
