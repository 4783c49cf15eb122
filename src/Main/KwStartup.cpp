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
#include "KwDialogManager.h"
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
    if (!warnungen.isEmpty())
        TOwnUserPrompt::Warning(warnungen.join(QStringLiteral("\r\n")));
    const TKwUebertragungsVermerk& vermerk = manager.GetUebertragungsVermerk();
    if (vermerk.IsGesetzt())
        TOwnUserPrompt::Warning(UebertragenText(vermerk));
}

QString TKwStartup::UebertragenText(const TKwUebertragungsVermerk& obVermerk)
{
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

bool TKwStartup::Login()
{
    m_obDlgLogin = std::make_unique<TDlgLogin>();
    m_obDlgLogin->InitDialog();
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
    TOwnUserPrompt::Info(EulaAbgelehntText());
    return false;
}

void TKwStartup::CreateWindows(TDlgRegistry& obRegistry)
{
    // The order is that of the windows' first showing in the original
    // program; windows that do not exist yet keep their place free.
    auto& winMain = obRegistry.Create<TWinMain>();
    obRegistry.Create<TDlgBasis>();
    obRegistry.Create<TDlgOkCancel>();
    obRegistry.Create<TDlgPerson>();
    obRegistry.Create<TDlgQualiVorlage>();
    obRegistry.Create<TDlgPasswortChange>();
    auto& version = obRegistry.Create<TDlgVersion>(obRegistry.Lieferant<TDlgHistory>(),
                                                   obRegistry.Lieferant<TDlgSystemInfo>(),
                                                   obRegistry.Lieferant<TDlgVersion3rdParty>());
    obRegistry.Create<TDlgHistory>();
    auto& drucken = obRegistry.Create<TDlgDrucken>();
    auto& statistik = obRegistry.Create<TDlgStatistic>();
    obRegistry.Create<TDlgJournalVorlage>();
    obRegistry.Create<TDlgJournalVorlageListe>(obRegistry.Lieferant<TDlgJournalVorlage>());
    obRegistry.Create<TDlgQualiVorlageListe>(obRegistry.Lieferant<TDlgQualiVorlage>());
    auto& quali = obRegistry.Create<TDlgQuali>();
    obRegistry.Create<TDlgNotizTitelListe>(obRegistry.Lieferant<TDlgNotizTitelEdit>());
    obRegistry.Create<TDlgNotizTitelEdit>();
    auto& journal = obRegistry.Create<TDlgJournal>();
    obRegistry.Create<TDlgSystemInfo>();
    obRegistry.Create<TDlgDownloadNewVersion>();
    obRegistry.Create<TDlgVersion3rdParty>();
    obRegistry.Create<TDlgEula>();
    obRegistry.Create<TDlgListeEinstufung>(obRegistry.Lieferant<TDlgEinstufungEdit>());
    obRegistry.Create<TDlgEinstufungEdit>();
    obRegistry.Create<TDlgGruppe>();
    obRegistry.Create<TDlgEinstellungen>();
    obRegistry.Create<TDlgWohngruppeEdit>();
    obRegistry.Create<TDlgListeWohngruppe>(obRegistry.Lieferant<TDlgWohngruppeEdit>());
    obRegistry.Create<TDlgServerDatenbank>();

    winMain.SetAktion(TWinMain::kwaDruckenPerson, [&drucken] { drucken.ShowModal(kwdtPerson); });
    winMain.SetAktion(TWinMain::kwaDruckenJournal, [&drucken] { drucken.ShowModal(kwdtJournal); });
    winMain.SetAktion(TWinMain::kwaDruckenQuali, [&drucken] { drucken.ShowModal(kwdtQuali); });
    winMain.SetAktion(TWinMain::kwaStatistik, [&statistik] { statistik.Execute(); });
    winMain.SetAktion(TWinMain::kwaVersion, [&version] { version.Execute(); });
    winMain.SetAktion(TWinMain::kwaHomepage, [] {
        const TOwnWaitCursor wait;
        QCoreApplication::processEvents();
        TKwExportKonfigToOnline::Execute(TKwDataAccessor::GetInstance());
    });

    TKwDialogManager& manager = TKwDialogManager::GetInstance();
    manager.SetJournalEditor([&journal](TKwBoJournal& j, bool fUngespeichert) {
        journal.SetUngespeichert(fUngespeichert);
        return journal.ShowModal(j);
    });
    manager.SetQualiEditor([&quali](TKwBoQuali& q, bool fUngespeichert) {
        quali.SetUngespeichert(fUngespeichert);
        return quali.ShowModal(q);
    });
}

void TKwStartup::DestroyWindows(TDlgRegistry& obRegistry)
{
    // nothing may reach the dialogs once they are gone; the main window,
    // made first, goes last
    if (auto* winMain = obRegistry.Find<TWinMain>())
        for (auto e : {TWinMain::kwaDruckenPerson, TWinMain::kwaDruckenJournal, TWinMain::kwaDruckenQuali,
                       TWinMain::kwaStatistik, TWinMain::kwaVersion, TWinMain::kwaHomepage})
            winMain->SetAktion(e, {});
    TKwDialogManager::GetInstance().SetJournalEditor({});
    TKwDialogManager::GetInstance().SetQualiEditor({});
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
    int exitCode = 1;
    try {
        TKwStartup startup;
        exitCode = startup.Run();
    } catch (const EOwnAbort& e) {
        if (e.GetReason() == EOwnAbort::TReason::Locked)
            TOwnUserPrompt::Error(GesperrtText());
    } catch (const std::exception& e) {
        // Errors while opening or loading end the program after showing them.
        TOwnUserPrompt::Error(QString::fromUtf8(e.what()));
    }
    try {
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
    if (Login() && ValidateEula()) {
        QElapsedTimer timer;
        timer.start();
        QApplication::setApplicationName(QStringLiteral("morvendo"));
        CreateWindows(m_obRegistry);
        TOwnLogger::GetLogger(QStringLiteral("Zeitmessung"))
            .Log(QStringLiteral("Alle Formulare erzeugen: %1ms").arg(timer.elapsed()), TOwnLogLevel::debug);
        auto* winMain = m_obRegistry.Find<TWinMain>();
        QObject::connect(winMain, &TWinMain::Geschlossen, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        winMain->showMaximized();
        exitCode = QApplication::exec();
    }
    if (m_obDlgLogin) {
        m_obDlgLogin->done(mrCancel);
        m_obDlgLogin.reset();
    }
    DestroyWindows(m_obRegistry);
    CloseDatabase();
    return exitCode;
}

void TKwStartup::DestroySingletons()
{
    // The accessor first waits for its picture thread, then frees its lists;
    // the manager frees its adapters, then the connections.
    TKwEulaManager::DestroyInstance();
    TKwDialogManager::DestroyInstance();
    TKwDataAccessor::DestroyInstance();
    TKwAnhangManager::DestroyInstance();
    TKwDBManager::DestroyInstance();
    TKwUserManager::DestroyInstance();
    TOwnLogger::DestroyLogger();
}
