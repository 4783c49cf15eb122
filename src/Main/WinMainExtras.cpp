#include "WinMainExtras.h"

#include "DlgPasswortChange.h"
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
    TKwBoPerson* person =
        m_obAccessor.GetPersonListe().GetPersonWithNr(TKwUserManager::GetInstance().GetCurrentUserID());
    // Until stored or given up: a failed save tells why and asks again.
    for (;;) {
        TKwBoPerson* ziel = person;
        if (m_obPasswort->ShowModal(ziel) != mrOk || !ziel)
            return;
        try {
            m_obAccessor.Save(ziel);
        } catch (...) {
            // not stored: the person keeps the password that is stored
            ziel->SetPasswort(m_obPasswort->GetPasswortVorher());
            const QString grund = KwSpeicherFehlerGrund(std::current_exception());
            if (!grund.isEmpty())
                TOwnUserPrompt::Error(
                    QStringLiteral("Das Passwort konnte nicht gespeichert werden:\r\n\r\n") + grund);
            continue;
        }
        // The logged-in user is a copy made at login: only the password
        // follows; rights stay as they were until the next start.
        if (ziel->GetID() == TKwUserManager::GetInstance().GetCurrentUserID())
            TKwUserManager::GetInstance().GetCurrentUser()->SetPasswort(ziel->GetPasswort());
        return;
    }
}

void TWinMainExtras::DbRepair()
{
    TOwnWaitCursor wait;
    const QString result = TKwDBManager::GetInstance().DbRepair();
    TOwnUserPrompt::Info(QStringLiteral("RepairDatabase durchgeführt. Resultat: %1").arg(result));
}

void TWinMainExtras::Benutzeranleitung()
{
    QString host = TKwInstallation::GetInstance().GetHerstellerURL();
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
    if (!QProcess::startDetached(program, {}))
        TOwnUserPrompt::Error(
            QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(program));
}
