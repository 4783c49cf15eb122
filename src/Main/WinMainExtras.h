#pragma once

class QWidget;
class TDlgPasswortChange;
class TKwDataAccessor;

// The main window's commands for this workstation and its support: the own
// password, the database repair, the user manual and the remote support
// program.
class TWinMainExtras
{
public:
    // obPasswort may be null: then no password is changed here.
    TWinMainExtras(TKwDataAccessor& obAccessor, TDlgPasswortChange* obPasswort);

    bool KannPasswortAendern() const { return m_obPasswort != nullptr; }
    void PasswortAendern();
    static void DbRepair();
    static void Benutzeranleitung();
    static bool KannAnyDesk();
    static void AnyDesk();

private:
    TKwDataAccessor& m_obAccessor;
    TDlgPasswortChange* m_obPasswort;
};
