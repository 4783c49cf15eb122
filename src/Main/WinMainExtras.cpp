/*
 * Runs the main window's workstation commands: changing the logged-in user's password through the
 * injected dialog, repairing the database for users allowed to, opening the user manual at the
 * manufacturer URL, and starting the remote support program. Only PasswortAendern uses the stored
 * accessor and dialog; the other commands are static.
 */
#include "WinMainExtras.h"

#include "DlgPasswortChange.h"
#include "KwAuthorisation.h"
#include "KwBearbeiten.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

TWinMainExtras::TWinMainExtras(TKwDataAccessor& obAccessor, TDlgPasswortChange* obPasswort)
    : m_obAccessor(obAccessor), m_obPasswort(obPasswort)
{
}

void TWinMainExtras::PasswortAendern()
{
    if (!m_obPasswort)
        return;
    // The person passed is the one whose number matches the current user ID.
    m_obPasswort->AendernUndSpeichern(m_obAccessor, m_obAccessor.GetPersonListe().GetPersonWithNr(
                                                        TKwUserManager::GetInstance().GetCurrentUserID()));
}

void TWinMainExtras::DbRepair()
{
    if (!TKwAuthorisation::AllowedToRepairDb()) {
        TOwnUserPrompt::Error(TKwAuthorisation::NurSystemAdminText());
        return;
    }
    // The wait cursor shows during the repair and ends with this scope.
    TOwnWaitCursor wait;
    const QString result = TKwDBManager::GetInstance().DbRepair();
    TOwnUserPrompt::Info(QStringLiteral("RepairDatabase durchgeführt. Resultat: %1").arg(result));
}

void TWinMainExtras::Benutzeranleitung()
{
    QString host = TKwInstallation::GetInstance().GetHerstellerURL();
    // Strips trailing slashes so that exactly one slash joins the host and the path.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QDesktopServices::openUrl(QUrl(host + QStringLiteral("/download/morvendo_Benutzerhandbuch.pdf")));
}

bool TWinMainExtras::KannAnyDesk()
{
    return QFile::exists(TKwHelper::GetSupportExePfadName());
}

void TWinMainExtras::AnyDesk()
{
    const QString program = TKwHelper::GetSupportExePfadName();
    // A false result means the program could not be started, and the error names its path.
    if (!QProcess::startDetached(program, {}))
        TOwnUserPrompt::Error(
            QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(program));
}
