/*
 * Offers the System Admin commands that copy the database between local files and a server, and
 * take off the transfer note. The Kann functions decide which command is offered, based on
 * authorisation, whether the DB manager is initialized and whether the current connection is a
 * server. Each command checks again through Erlaubt, then returns silently if the connection does
 * not fit. AufServer and InDateien both run the copy through Uebertragen, which puts it on a
 * worker thread behind a progress dialog. VermerkEntfernen asks before removing the note.
 */
#include "WinMainUebertragung.h"

#include "DlgServerDatenbank.h"
#include "KwAuthorisation.h"
#include "KwDBManager.h"
#include "KwDbUebertragung.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnUserPrompt.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

TWinMainUebertragung::TWinMainUebertragung(QWidget* obFenster, TDlgServerDatenbank* obDlg)
    : m_obFenster(obFenster), m_obDlg(obDlg)
{
}

// Unlike Erlaubt, this also needs an initialized DB manager and reports nothing.
bool TWinMainUebertragung::IstSystemAdmin()
{
    return TKwAuthorisation::AllowedToUebertragenDb() && TKwDBManager::GetInstance().IsInitialized();
}

bool TWinMainUebertragung::Erlaubt()
{
    if (TKwAuthorisation::AllowedToUebertragenDb())
        return true;
    TOwnUserPrompt::Error(TKwAuthorisation::NurSystemAdminText());
    return false;
}

// Also needs the server dialog, which may be null.
bool TWinMainUebertragung::KannAufServer() const
{
    return m_obDlg && IstSystemAdmin() && !TKwDBManager::GetInstance().GetConnection().IsServer();
}

bool TWinMainUebertragung::KannInDateien() const
{
    return IstSystemAdmin() && TKwDBManager::GetInstance().GetConnection().IsServer();
}

bool TWinMainUebertragung::KannVermerkEntfernen() const
{
    return IstSystemAdmin() && TKwDBManager::GetInstance().GetUebertragungsVermerk().IsGesetzt();
}

// The copy runs on a QThread while a local QEventLoop keeps the window responsive; the loop quits
// when the thread finishes.
bool TWinMainUebertragung::Uebertragen(const QString& sTitel, const QString& sRichtung,
                                       const std::function<void(TKwDbUebertragung&)>& fnKopie)
{
    // The range is 0 to 1000. With autoClose and autoReset off, reaching the maximum neither hides
    // nor resets the dialog, and a minimum duration of 0 shows it at once.
    QProgressDialog fortschritt(sTitel, QStringLiteral("Abbrechen"), 0, 1000, m_obFenster);
    fortschritt.setObjectName(QStringLiteral("DlgUebertragungFortschritt"));
    fortschritt.setWindowTitle(sTitel);
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(0);
    fortschritt.setAutoClose(false);
    fortschritt.setAutoReset(false);
    fortschritt.setMinimumWidth(420);

    // The worker only reports; the dialog shows at most ten reports a second.
    std::atomic<bool> abbrechen{false};
    // Starting expired lets the first report through. After that, at most one report passes every
    // 100 ms.
    QDeadlineTimer naechste(0);
    // Called on the worker thread, so the dialog is only touched through queued calls. For
    // example, 3 of 8 done gives 3*1000/8 = 375, and a total of 0 gives 0. Returning false after a
    // cancel tells the copy to stop.
    TKwDbUebertragung uebertragung([&](qint64 iErledigt, qint64 iGesamt, const QString& sWas) {
        if (naechste.hasExpired()) {
            naechste.setRemainingTime(100);
            const int wert = iGesamt > 0 ? static_cast<int>(iErledigt * 1000 / iGesamt) : 0;
            QMetaObject::invokeMethod(
                &fortschritt,
                [&fortschritt, &abbrechen, wert, sWas] {
                    if (abbrechen)
                        return;
                    fortschritt.setValue(wert);
                    fortschritt.setLabelText(sWas);
                },
                Qt::QueuedConnection);
        }
        return !abbrechen.load();
    });
    // Showing the dialog again keeps the cancel message visible while the worker winds down.
    const QMetaObject::Connection abbruch =
        QObject::connect(&fortschritt, &QProgressDialog::canceled, &fortschritt, [&] {
            abbrechen = true;
            fortschritt.setLabelText(QStringLiteral("Die Übertragung wird abgebrochen …"));
            fortschritt.show();
        });

    QString fehler;
    QEventLoop schleife;
    // Exceptions are caught inside the thread. Ones not derived from std::exception get the copy's
    // own cancel text.
    std::unique_ptr<QThread> arbeit(QThread::create([&] {
        try {
            fnKopie(uebertragung);
        } catch (const std::exception& e) {
            fehler = QString::fromUtf8(e.what());
        } catch (...) {
            fehler = TKwDbUebertragung::AbbruchText();
        }
    }));
    QObject::connect(arbeit.get(), &QThread::finished, &schleife, &QEventLoop::quit);
    fortschritt.show();
    arbeit->start();
    schleife.exec();
    // The locals captured by reference must outlive the worker, so the thread is joined before
    // they go out of scope.
    arbeit->wait();
    // Closing the dialog reports a cancel too: nothing is left to stop.
    QObject::disconnect(abbruch);
    fortschritt.close();
    // Every outcome is logged; an empty error text means success.
    TKwDbUebertragung::Protokolliere(sRichtung, fehler);
    if (!fehler.isEmpty()) {
        TOwnUserPrompt::Error(QStringLiteral("Die Datenbank wurde nicht übertragen:\r\n\r\n") + fehler);
        return false;
    }
    return true;
}

void TWinMainUebertragung::AufServer()
{
    if (!Erlaubt())
        return;
    if (!m_obDlg || TKwDBManager::GetInstance().GetConnection().IsServer())
        return;
    TOwnDbServerConfig server = TKwInstallation::GetInstance().GetServerDatenbank();
    // An empty server name is filled with a default before the dialog is shown.
    if (server.sName.isEmpty())
        server.sName = QStringLiteral("morvendo");
    const QString ordner = TKwHelper::GetDBPfad();
    const QString passwort = TKwInstallation::GetInstance().GetDatenbankPasswort();
    // A copy that failed (a server not reached, a wrong name) has told why;
    // the dialog comes back with everything typed, to correct it or give up.
    for (;;) {
        // Cancelling the server dialog ends the command without copying.
        if (m_obDlg->ShowModal(server) != mrOk)
            return;
        if (Uebertragen(QStringLiteral("Datenbank auf Server übertragen"),
                        TKwDbUebertragung::Richtung(true, ordner, server),
                        [&](TKwDbUebertragung& u) { u.DateienAufServer(ordner, passwort, server); }))
            break;
    }
    const QString frage =
        QStringLiteral(
            "Die Datenbank wurde auf den Server \"%1\" übertragen und geprüft.\r\n\r\nSoll dieser "
            "Arbeitsplatz ab dem nächsten Start die Datenbank auf dem Server verwenden? Dazu wird der "
            "Abschnitt [Datenbank] der Konfigurationsdatei \"%2\" geschrieben; die übrigen Einträge "
            "bleiben, wie sie sind.")
            .arg(server.DisplayName(), TKwHelper::GetConfigFileName());
    const QString andere =
        QStringLiteral("Auf allen anderen Arbeitsplätzen muss der Abschnitt [Datenbank] ebenso in die "
                       "Konfigurationsdatei eingetragen werden. In den Dateien kann ab jetzt nichts mehr "
                       "gespeichert werden: bitte beenden Sie morvendo jetzt und starten Sie es neu.");
    // Declining still shows the note for the other workstations and the need to restart.
    if (!TOwnUserPrompt::AskYesNo(TOwnPromptKind::Confirmation, frage)) {
        TOwnUserPrompt::Info(andere);
        return;
    }
    // If writing the configuration fails, the user is asked to enter the section by hand.
    try {
        TKwInstallation::SchreibeServerDatenbank(server);
    } catch (const std::exception& e) {
        TOwnUserPrompt::Error(
            QString::fromUtf8(e.what()) +
            QStringLiteral("\r\n\r\nBitte tragen Sie den Abschnitt [Datenbank] von Hand ein."));
        return;
    }
    TOwnUserPrompt::Info(
        QStringLiteral("Dieser Arbeitsplatz verwendet ab dem nächsten Start die Datenbank auf "
                       "dem Server.\r\n\r\n") +
        andere);
}

void TWinMainUebertragung::InDateien()
{
    if (!Erlaubt())
        return;
    if (!TKwDBManager::GetInstance().GetConnection().IsServer())
        return;
    // Cancelling the folder choice gives an empty path and ends the command.
    const QString ordner = QFileDialog::getExistingDirectory(
        m_obFenster, QStringLiteral("Leerer Ordner für die Dateien der Datenbank"), TKwHelper::GetApplPfad());
    if (ordner.isEmpty())
        return;
    // The server stays the one configured for this installation.
    const TOwnDbServerConfig server = TKwInstallation::GetInstance().GetServerDatenbank();
    const QString passwort = TKwInstallation::GetInstance().GetDatenbankPasswort();
    if (!Uebertragen(QStringLiteral("Datenbank in Dateien übertragen"),
                     TKwDbUebertragung::Richtung(false, ordner, server),
                     [&](TKwDbUebertragung& u) { u.ServerInDateien(server, ordner, passwort); }))
        return;
    TOwnUserPrompt::Info(
        QStringLiteral(
            "Die Datenbank wurde in den Ordner \"%1\" übertragen und geprüft. Die Dateien sind mit "
            "dem Datenbank-Passwort dieser Installation verschlüsselt.\r\n\r\nUm sie zu verwenden, "
            "tragen Sie den Ordner in der Konfigurationsdatei unter [Pfad] DB= ein und lassen Sie "
            "unter [Datenbank] den Server leer.")
            .arg(ordner));
}

void TWinMainUebertragung::VermerkEntfernen()
{
    if (!Erlaubt())
        return;
    TKwDBManager& manager = TKwDBManager::GetInstance();
    const TKwUebertragungsVermerk vermerk = manager.GetUebertragungsVermerk();
    // A note that is not set means there is nothing to ask.
    if (!vermerk.IsGesetzt())
        return;
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            vermerk.Text() +
                QStringLiteral(
                    "\r\n\r\nSoll der Vermerk entfernt werden? Danach wird wieder in diese Dateien "
                    "gespeichert. Tun Sie das nur, wenn die Dateien wieder die Datenbank des Heims "
                    "sein sollen: was inzwischen auf dem Server gespeichert wurde, fehlt in ihnen.")))
        return;
    // A failure is reported with its reason, and the note stays.
    try {
        manager.EntferneUebertragungsVermerk();
    } catch (const std::exception& e) {
        TOwnUserPrompt::Error(QStringLiteral("Der Vermerk konnte nicht entfernt werden:\r\n\r\n") +
                              QString::fromUtf8(e.what()));
        return;
    }
    TOwnUserPrompt::Info(
        QStringLiteral("Der Vermerk wurde entfernt: in diese Dateien wird wieder gespeichert."));
}
