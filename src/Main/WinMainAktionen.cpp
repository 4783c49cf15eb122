/*
 * Turns TAktion descriptions into QActions parented to the window and keeps each one with its
 * enable rule. Every triggered signal goes to Run, which shows the command's errors, reloads
 * through the refresh callback when a conflict asks for it, and then calls Update to recompute all
 * enabled and visible states.
 */
#include "WinMainAktionen.h"

#include "OwnException.h"
#include "OwnUserPrompt.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

TWinMainAktionen::TWinMainAktionen(QWidget* obFenster, std::function<void()> fnAktualisieren)
    : QObject(obFenster), m_obFenster(obFenster), m_fnAktualisieren(std::move(fnAktualisieren))
{
}

void TWinMainAktionen::Add(std::initializer_list<TAktion> arAktionen)
{
    for (const TAktion& a : arAktionen) {
        // Icons come from the resources by szIcon, so "save" gives ":/icons/save.svg".
        auto* action = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(a.szIcon))),
                                   a.sText, m_obFenster);
        action->setObjectName(QLatin1String(a.szName));
        // The lambda holds its own copy of fnAusfuehren.
        connect(action, &QAction::triggered, this, [this, fn = a.fnAusfuehren] { Run(fn); });
        m_arActions.append({action, a.fnEnabled, a.fAusblenden});
    }
}

QAction* TWinMainAktionen::Action(const QString& sName) const
{
    // Linear search: the first action with that name wins, and an unknown name gives null.
    for (const TInfo& info : m_arActions)
        if (info.obAction->objectName() == sName)
            return info.obAction;
    return nullptr;
}

void TWinMainAktionen::Update()
{
    for (const TInfo& info : m_arActions) {
        // An empty rule counts as enabled.
        const bool enabled = !info.fnEnabled || info.fnEnabled();
        info.obAction->setEnabled(enabled);
        if (info.fAusblenden)
            info.obAction->setVisible(enabled);
    }
}

void TWinMainAktionen::Run(const std::function<void()>& fnAktion)
{
    // Errors must not cross the message loop: show them here, as the
    // program's default error display.
    try {
        fnAktion();
    } catch (const EOwnAbort&) {
        // already answered by the user
    } catch (const EOwnKonflikt& e) {
        TOwnUserPrompt::Warning(e.Message());
    } catch (const std::exception& e) {
        TOwnUserPrompt::Error(QString::fromUtf8(e.what()));
    }
    // Another workstation saved what this one tried to change: show what is
    // stored now.
    if (EOwnKonflikt::AktualisierenAngefordert() && m_fnAktualisieren)
        Run(m_fnAktualisieren);
    Update();
}
