#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QWidget;

// The main window's commands: each a QAction with the rule that enables it.
// Every command runs through Run, so that an error is shown and never crosses
// the message loop, and every command ends with all states re-evaluated.
class TWinMainAktionen : public QObject
{
    Q_OBJECT
public:
    struct TAktion
    {
        const char* szName;
        QString sText;
        const char* szIcon;
        std::function<void()> fnAusfuehren;
        // none: always enabled
        std::function<bool()> fnEnabled = {};
        // Hidden whenever it is not enabled (commands only some users have).
        bool fAusblenden = false;
    };

    // fnAktualisieren loads everything again; it runs after a command met
    // what another workstation saved meanwhile.
    TWinMainAktionen(QWidget* obFenster, std::function<void()> fnAktualisieren);

    void Add(std::initializer_list<TAktion> arAktionen);
    QAction* Action(const QString& sName) const;
    // Re-evaluates every command's enabled state.
    void Update();
    void Run(const std::function<void()>& fnAktion);

private:
    struct TInfo
    {
        QAction* obAction;
        std::function<bool()> fnEnabled;
        bool fAusblenden;
    };
    QWidget* m_obFenster;
    std::function<void()> m_fnAktualisieren;
    QList<TInfo> m_arActions;
};
