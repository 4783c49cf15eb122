/*
 * Drives a windowed run from start to end. RunGuarded builds a TKwStartup and runs it, shows the
 * message for a locked database or any std::exception, then finalizes the database manager once
 * more. Run keeps a fixed order: settings, temporary-folder cleanup, opening the database with its
 * warnings, loading data, waiting for the picture thread, login and licence agreement, then the
 * windows and the event loop, and finally teardown. The registry owns every window; CreateWindows
 * fills it and DestroyWindows empties it. DestroySingletons frees the process-wide managers
 * afterwards.
 */
#include "KwStartup.h"

#include "DlgDownloadNewVersion.h"
#include "DlgDrucken.h"
#include "DlgEinstellungen.h"
#include "DlgEinstufungEdit.h"
#include "DlgEula.h"
#include "DlgGruppe.h"
#include "DlgHistory.h"
#include "DlgJournal.h"
#include "DlgJournalVorlage.h"
#include "DlgJournalVorlageListe.h"
#include "DlgListeEinstufung.h"
#include "DlgListeWohngruppe.h"
#include "DlgLogin.h"
#include "DlgNotizTitelEdit.h"
#include "DlgNotizTitelListe.h"
#include "DlgPasswortChange.h"
#include "DlgPerson.h"
#include "DlgQuali.h"
#include "DlgQualiVorlage.h"
#include "DlgQualiVorlageListe.h"
#include "DlgServerDatenbank.h"
#include "DlgStatistic.h"
#include "DlgSystemInfo.h"
#include "DlgVersion.h"
#include "DlgVersion3rdParty.h"
#include "DlgWohngruppeEdit.h"
#include "KwAnhangManager.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwDbUebertragung.h"
#include "KwExportKonfigToOnline.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnLogger.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"
#include "WinMain.h"

#include <QApplication>
#include <QElapsedTimer>

TKwStartup::TKwStartup() = default;

// Also reached when an exception leaves Run, which then skips its own DestroyWindows call.
TKwStartup::~TKwStartup()
{
    DestroyWindows(m_obRegistry);
}

void TKwStartup::InitApplication()
{
    // The main window ends the run itself; closing the login or agreement
    // dialog must not stop the message loop before it has started.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TKwStartup::OpenDatabase()
{
    TKwDBManager& manager = TKwDBManager::GetInstance();
    manager.Initialize();
    // Better told now than when the first entry cannot be saved.
    const QStringList warnungen = manager.GetSchreibschutzWarnungen();
    // All warnings are joined into one message, one per line.
    if (!warnungen.isEmpty())
        TOwnUserPrompt::Warning(warnungen.join(QStringLiteral("\r\n")));
    const TKwUebertragungsVermerk& vermerk = manager.GetUebertragungsVermerk();
    if (vermerk.IsGesetzt())
        TOwnUserPrompt::Warning(UebertragenText(vermerk));
}

QString TKwStartup::UebertragenText(const TKwUebertragungsVermerk& obVermerk)
{
    // %1 is the configuration file name, %2 the menu entry that removes the note.
    return obVermerk.Text() +
           QStringLiteral("\r\n\r\nSie kann hier gelesen, aber nicht mehr gespeichert werden. Damit dieser "
                          "Arbeitsplatz auf dem Server arbeitet, tragen Sie den Server in der "
                          "Konfigurationsdatei \"%1\" unter [Datenbank] ein. Nur wenn die Dateien wieder die "
                          "Datenbank des Heims sein sollen, entfernt der System Admin den Vermerk "
                          "(\"Extras\" → \"%2\").")
               .arg(TKwHelper::GetConfigFileName(), TKwDbUebertragung::VermerkEntfernenText());
}

void TKwStartup::LoadData()
{
    TKwDataAccessor::GetInstance().LoadAll();
}

std::unique_ptr<TDlgLogin> TKwStartup::NeuerLogin()
{
    // The dialog is returned already initialised. The main window receives this same function as
    // fnLogin to show a login again later.
    auto dialog = std::make_unique<TDlgLogin>();
    dialog->InitDialog();
    return dialog;
}

bool TKwStartup::Login()
{
    // The dialog is kept in a member so that Run can close and free it after the event loop.
    m_obDlgLogin = NeuerLogin();
    return m_obDlgLogin->Execute() == mrOk;
}

QString TKwStartup::EulaAbgelehntText()
{
    return QStringLiteral(
               "Da Sie dem aktuellen Endbenutzer-Lizenzvertrag nicht zugestimmt haben, kann leider das "
               "Programm nicht weiter verwendet werden. Wir hoffen, dass Sie weiterhin Interesse haben und "
               "bitte Sie, beim nächsten Start der Applikation, der Lizenz zuzustimmen. ") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("Bei Fragen wenden Sie sich bitte an den Hersteller: ") +
           TKwInstallation::GetInstance().GetHerstellerURL();
}

bool TKwStartup::ValidateEula()
{
    if (TKwEulaManager::GetInstance().ProcessValidateEula())
        return true;
    // After a refusal, Run creates no windows and returns exit code 0, as it does after a
    // cancelled login.
    TOwnUserPrompt::Info(EulaAbgelehntText());
    return false;
}

void TKwStartup::CreateWindows(TDlgRegistry& obRegistry)
{
    // Each window is created after the windows it opens, which it is given;
    // the main window, which opens most, comes last (and goes first).
    obRegistry.Create<TDlgBasis>();
    // These two are only registered; their references are not kept here.
    obRegistry.Create<TDlgOkCancel>();
    TWinMainDialoge d;
    d.obPerson = &obRegistry.Create<TDlgPerson>();
    auto& qualiVorlage = obRegistry.Create<TDlgQualiVorlage>();
    d.obPasswort = &obRegistry.Create<TDlgPasswortChange>();
    auto& history = obRegistry.Create<TDlgHistory>();
    auto& systemInfo = obRegistry.Create<TDlgSystemInfo>();
    auto& frameworks = obRegistry.Create<TDlgVersion3rdParty>();
    d.obVersion = &obRegistry.Create<TDlgVersion>(KwEditDialog(history), KwEditDialog(systemInfo),
                                                  KwEditDialog(frameworks));
    d.obDrucken = &obRegistry.Create<TDlgDrucken>();
    d.obStatistik = &obRegistry.Create<TDlgStatistic>();
    auto& journalVorlage = obRegistry.Create<TDlgJournalVorlage>();
    d.obJournalVorlagen = &obRegistry.Create<TDlgJournalVorlageListe>(KwEditDialog(journalVorlage));
    d.obQualiVorlagen = &obRegistry.Create<TDlgQualiVorlageListe>(KwEditDialog(qualiVorlage));
    auto& quali = obRegistry.Create<TDlgQuali>();
    auto& notizTitel = obRegistry.Create<TDlgNotizTitelEdit>();
    d.obTypenUndTitel = &obRegistry.Create<TDlgNotizTitelListe>(KwEditDialog(notizTitel));
    auto& journal = obRegistry.Create<TDlgJournal>();
    d.obDownload = &obRegistry.Create<TDlgDownloadNewVersion>();
    obRegistry.Create<TDlgEula>();
    auto& einstufung = obRegistry.Create<TDlgEinstufungEdit>();
    d.obEinstufungen = &obRegistry.Create<TDlgListeEinstufung>(KwEditDialog(einstufung));
    d.obGruppe = &obRegistry.Create<TDlgGruppe>();
    d.obEinstellungen = &obRegistry.Create<TDlgEinstellungen>();
    auto& wohngruppe = obRegistry.Create<TDlgWohngruppeEdit>();
    d.obWohngruppen = &obRegistry.Create<TDlgListeWohngruppe>(KwEditDialog(wohngruppe));
    d.obServerDatenbank = &obRegistry.Create<TDlgServerDatenbank>();
    // The journal and quali editors are captured by reference. They stay valid because the
    // registry holds them until the main window, created last, is gone.
    d.fnJournalEditor = [&journal](TKwBoJournal& j, bool fUngespeichert) {
        // The unsaved flag is set before the dialog is shown, so it applies to that showing.
        journal.SetUngespeichert(fUngespeichert);
        return journal.ShowModal(j);
    };
    d.fnQualiEditor = [&quali](TKwBoQuali& q, bool fUngespeichert) {
        quali.SetUngespeichert(fUngespeichert);
        return quali.ShowModal(q);
    };
    d.fnLogin = NeuerLogin;
    d.fnHomepage = [] {
        const TOwnWaitCursor wait;
        // Pending events, such as the new cursor, are handled before the export blocks.
        QCoreApplication::processEvents();
        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());
    };
    // The collected dialogs are moved into the main window, which is created last.
    obRegistry.Create<TWinMain>(std::move(d));
}

void TKwStartup::DestroyWindows(TDlgRegistry& obRegistry)
{
    // the last created first: the main window before the dialogs it opens
    obRegistry.DestroyAll();
}

void TKwStartup::CloseDatabase()
{
    TKwDBManager::GetInstance().Finalize();
}

QString TKwStartup::GesperrtText()
{
    return QStringLiteral("Die Datenbank wird gerade von einem anderen Arbeitsplatz verwendet. morvendo wird "
                          "beendet; bitte starten Sie das Programm später noch einmal.");
}

int TKwStartup::RunGuarded()
{
    // Stays 1 when an exception ends the run. The local startup is destroyed during unwinding, so
    // its windows are gone before the message appears.
    int exitCode = 1;
    try {
        TKwStartup startup;
        exitCode = startup.Run();
    } catch (const EOwnAbort& e) {
        // Other abort reasons end the run without a message.
        if (e.GetReason() == EOwnAbort::TReason::Locked)
            TOwnUserPrompt::Error(GesperrtText());
    } catch (const std::exception& e) {
        // Errors while opening or loading end the program after showing them.
        TOwnUserPrompt::Error(QString::fromUtf8(e.what()));
    }
    try {
        // Runs after every outcome, including after Run's own CloseDatabase; any exception from
        // this second call is discarded.
        TKwDBManager::GetInstance().Finalize();
    } catch (...) {
        // The connection goes with the manager in any case.
    }
    return exitCode;
}

int TKwStartup::Run()
{
    InitApplication();
    try {
        // Copies of attachments left by a run that did not end normally.
        TKwHelper::ClearApplTempPfad();
    } catch (const std::exception&) {
        // Reported when the folder is used.
    }
    OpenDatabase();
    LoadData();
    // The picture thread walks the persons; the windows read them after it.
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();

    int exitCode = 0;
    // The licence is checked only after a successful login.
    if (Login() && ValidateEula()) {
        QElapsedTimer timer;
        timer.start();
        QApplication::setApplicationName(QStringLiteral("morvendo"));
        CreateWindows(m_obRegistry);
        TOwnLogger::GetLogger(QStringLiteral("Zeitmessung"))
            .Log(QStringLiteral("Alle Formulare erzeugen: %1ms").arg(timer.elapsed()), TOwnLogLevel::debug);
        auto* winMain = m_obRegistry.Find<TWinMain>();
        // Queued, so quit is handled only after the main window's closing code has returned to the
        // event loop.
        QObject::connect(winMain, &TWinMain::Geschlossen, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        winMain->showMaximized();
        exitCode = QApplication::exec();
    }
    if (m_obDlgLogin) {
        // The login dialog may still exist after the loop or after a refusal; it is closed with
        // cancel before being freed.
        m_obDlgLogin->done(mrCancel);
        m_obDlgLogin.reset();
    }
    // Windows go before the database is closed.
    DestroyWindows(m_obRegistry);
    CloseDatabase();
    return exitCode;
}

void TKwStartup::DestroySingletons()
{
    // The accessor first waits for its picture thread, then frees its lists;
    // the manager frees its adapters, then the connections.
    TKwEulaManager::DestroyInstance();
    // Six singletons are freed, with the logger last, after everything else freed here.
    TKwDataAccessor::DestroyInstance();
    TKwAnhangManager::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
}
