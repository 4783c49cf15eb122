// The main window's actions: the ribbon, their enabling rules and what they do.
#include "WinMain.h"

#include "DlgEinstellungen.h"
#include "DlgGruppe.h"
#include "DlgJournalVorlageListe.h"
#include "DlgListeEinstufung.h"
#include "DlgListeWohngruppe.h"
#include "DlgNotizTitelListe.h"
#include "DlgPasswortChange.h"
#include "DlgPerson.h"
#include "DlgQualiVorlageListe.h"
#include "DlgRegistry.h"
#include "DlgServerDatenbank.h"
#include "KwAuthorisation.h"
#include "KwBearbeiten.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwDbUebertragung.h"
#include "KwDialogManager.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnComboBox.h"
#include "OwnListView.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"
#include "WinMainRibbon.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <memory>

namespace {

// static_cast does no type check, so the caller must pass the list that holds objects of type T.
// Callers here test the result against null to find out whether anything is selected.
template <class T> T* Selected(TOwnListView* obList)
{
    return static_cast<T*>(obList->SelectedObject());
}

// The application-lifetime dialog of that class, or null when the registry
// holds none (tests that build the window alone).
template <class T> T* Dlg()
{
    // The registry is asked at each call, so an action finds a dialog that was registered after
    // the actions were created.
    return TDlgRegistry::Get() ? TDlgRegistry::Get()->Find<T>() : nullptr;
}

bool Ask(const QString& sText)
{
    // True only when the user answers yes.
    return TOwnUserPrompt::AskYesNo(TOwnPromptKind::Confirmation, sText);
}

} // namespace

void TWinMain::CreateActions()
{
    using A = TKwAuthorisation;
    // The hook is looked up when the action fires, not when it is created, so a hook set after
    // CreateActions still runs, and an empty one does nothing.
    auto hook = [this](TKwAktion e) {
        return [this, e] {
            if (m_arHooks[e])
                m_arHooks[e]();
        };
    };
    // Enabled only when a hook is set for that action and, if a right is given, that right holds
    // too.
    auto hasHook = [this](TKwAktion e, std::function<bool()> fnRight = {}) {
        return [this, e, fnRight] { return bool(m_arHooks[e]) && (!fnRight || fnRight()); };
    };
    // The edit action needs both the person dialog and the right. ActPersonBearbeiten checks both
    // again before it runs.
    NewAction(
        "ActPersonBearbeiten", QStringLiteral("P&erson bearbeiten"), QStringLiteral("person-edit"),
        [this] { ActPersonBearbeiten(); }, [] { return Dlg<TDlgPerson>() && A::AllowedToEditPerson(); });
    NewAction(
        "ActPersonErfassen", QStringLiteral("&Person erfassen"), QStringLiteral("person-new"),
        [this] { ActPersonErfassen(); }, [] { return Dlg<TDlgPerson>() && A::AllowedToCreatePerson(); });
    // Enabled on the right alone. With no person selected, ActPersonLoeschen shows an info
    // instead.
    NewAction(
        "ActPersonLoeschen", QStringLiteral("Pe&rson löschen"), QStringLiteral("person-delete"),
        [this] { ActPersonLoeschen(); }, A::AllowedToDeletePerson);
    NewAction("ActDatenAktualisieren", QStringLiteral("&Daten aktualisieren"), QStringLiteral("refresh"),
              [this] { ActDatenAktualisieren(); });
    NewAction("ActDruckenPerson", QStringLiteral("&Drucken"), QStringLiteral("print"), hook(kwaDruckenPerson),
              hasHook(kwaDruckenPerson));
    NewAction(
        "ActGruppeErfassen", QStringLiteral("G&ruppe erfassen"), QStringLiteral("group-new"),
        [this] { ActGruppeErfassen(); }, [] { return Dlg<TDlgGruppe>() && A::AllowedToModifyGruppe(); });
    NewAction(
        "ActGruppeBearbeiten", QStringLiteral("&Gruppe bearbeiten"), QStringLiteral("group-edit"),
        [this] { ActGruppeBearbeiten(); }, [] { return Dlg<TDlgGruppe>() && A::AllowedToModifyGruppe(); });
    NewAction(
        "ActGruppeLoeschen", QStringLiteral("Gr&uppe löschen"), QStringLiteral("group-delete"),
        [this] { ActGruppeLoeschen(); }, A::AllowedToModifyGruppe);
    NewAction(
        "ActJournalErfassen", QStringLiteral("&Journal erfassen"), QStringLiteral("journal-new"),
        [this] { ActJournalErfassen(); },
        [] { return TKwDialogManager::GetInstance().HasJournalEditor() && A::AllowedToCreateJournal(); });
    NewAction(
        "ActJournalBearbeiten", QStringLiteral("J&ournal bearbeiten"), QStringLiteral("edit-small"),
        [this] { ActJournalBearbeiten(); },
        [this] {
            // AllowedToEditJournal is asked about the selected journal itself, so the answer can
            // differ from row to row. With no selection the action is disabled.
            const auto* journal = Selected<TKwBoJournal>(m_LivJournal);
            return TKwDialogManager::GetInstance().HasJournalEditor() && journal &&
                   A::AllowedToEditJournal(journal);
        });
    NewAction(
        "ActJournalLoeschen", QStringLiteral("Jo&urnal löschen"), QStringLiteral("delete-small"),
        [this] { ActJournalLoeschen(); }, A::AllowedToDeleteJournal);
    NewAction(
        "ActJournalVorlagen", QStringLiteral("&Journalvorlagen verwalten"), QStringLiteral("templates"),
        [] {
            // The dialog is looked up again when the command runs; if it is gone by then, nothing
            // opens.
            if (auto* dlg = Dlg<TDlgJournalVorlageListe>())
                dlg->ShowModal(TKwDataAccessor::GetInstance().GetJournalVorlageListe());
        },
        [] { return Dlg<TDlgJournalVorlageListe>() && A::AllowedToModifyJournalVorlange(); });
    NewAction("ActDruckenJournal", QStringLiteral("&Drucken"), QStringLiteral("print"),
              hook(kwaDruckenJournal), hasHook(kwaDruckenJournal));
    NewAction("ActStatistik", QStringLiteral("&Statistik"), QStringLiteral("statistics"), hook(kwaStatistik),
              hasHook(kwaStatistik));
    NewAction(
        "ActTypenUndTitel", QStringLiteral("&Typen und Titel"), QStringLiteral("types"),
        [] {
            if (auto* dlg = Dlg<TDlgNotizTitelListe>())
                dlg->ShowModal(TKwDataAccessor::GetInstance().GetNotizTitelListe());
        },
        [] { return Dlg<TDlgNotizTitelListe>() && A::AllowedToUseNotizTitelVerwaltung(); });
    NewAction(
        "ActEinstufung", QStringLiteral("&Einstufung"), QStringLiteral("rating"),
        [] {
            if (auto* dlg = Dlg<TDlgListeEinstufung>())
                dlg->ShowModal(TKwDataAccessor::GetInstance().GetEinstufungListe());
        },
        [] { return Dlg<TDlgListeEinstufung>() && A::AllowedToModifyEinstufung(); });
    NewAction(
        "ActWohngruppe", QStringLiteral("&Wohngruppe"), QStringLiteral("residential"),
        [] {
            if (auto* dlg = Dlg<TDlgListeWohngruppe>())
                dlg->ShowModal(TKwDataAccessor::GetInstance().GetWohngruppeListe());
        },
        [] { return Dlg<TDlgListeWohngruppe>() && A::AllowedToModifyWohngruppe(); });
    // Enabled whenever the password dialog is registered, with no further right.
    NewAction(
        "ActPasswortAendern", QStringLiteral("&Passwort ändern"), QStringLiteral("password"),
        [this] { ActPasswortAendern(); },
        [] { return TDlgRegistry::Get() && TDlgRegistry::Get()->Find<TDlgPasswortChange>(); });
    NewAction(
        "ActEinstellungen", QStringLiteral("&Einstellungen"), QStringLiteral("settings"),
        [] {
            if (auto* dlg = Dlg<TDlgEinstellungen>())
                dlg->EditAndApply(TKwDataAccessor::GetInstance().GetEinstellungen());
        },
        [] { return Dlg<TDlgEinstellungen>() != nullptr; });
    NewAction("ActHomepage", QStringLiteral("&Einstellungen auf Hompage"), QStringLiteral("homepage"),
              hook(kwaHomepage), hasHook(kwaHomepage, A::AllowedToExportDatenZuOnlineModul));
    NewAction("ActBenutzeranleitung", QStringLiteral("&Benutzeranleitung"), QStringLiteral("manual"),
              [this] { ActBenutzeranleitung(); });
    NewAction(
        "ActAnyDesk", QStringLiteral("&AnyDesk"), QStringLiteral("support"), [this] { ActAnyDesk(); },
        [] { return QFile::exists(TKwHelper::GetSupportExePfadName()); });
    NewAction("ActDbRepair", QStringLiteral("&DB-Repair"), QStringLiteral("repair"),
              [this] { ActDbRepair(); });
    // Moving the home is the System Admin's: the copy to the server where the
    // program runs on the files, the copy into files where it runs on the server.
    auto systemAdmin = [] {
        // True only for a logged-in user with the system admin function, and only once the
        // database manager is initialised.
        const TKwBoPerson* user = TKwUserManager::GetInstance().GetCurrentUser();
        return user && user->IsFunktionSet(kwfSystemAdmin) && TKwDBManager::GetInstance().IsInitialized();
    };
    NewAction(
        "ActAufServer", QStringLiteral("Datenbank auf Server übertragen"), QStringLiteral("db-server"),
        [this] { ActAufServer(); },
        [systemAdmin] {
            // Only while not connected to a server. ActInDateien needs a server connection, so at
            // most one of the two is enabled at a time.
            return Dlg<TDlgServerDatenbank>() && systemAdmin() &&
                   !TKwDBManager::GetInstance().GetConnection().IsServer();
        });
    // This marks the action just added: it must come directly after its NewAction, because it sets
    // the last entry of m_arActions.
    m_arActions.last().fAusblenden = true;
    NewAction(
        "ActInDateien", QStringLiteral("Datenbank in Dateien übertragen"), QStringLiteral("db-files"),
        [this] { ActInDateien(); },
        [systemAdmin] { return systemAdmin() && TKwDBManager::GetInstance().GetConnection().IsServer(); });
    m_arActions.last().fAusblenden = true;
    // Files whose home went to a server only read; saving into them again is
    // the System Admin's decision.
    NewAction(
        "ActVermerkEntfernen", TKwDbUebertragung::VermerkEntfernenText(), QStringLiteral("db-files"),
        [this] { ActVermerkEntfernen(); },
        [systemAdmin] {
            // Enabled only while the transfer note is set on the files.
            return systemAdmin() && TKwDBManager::GetInstance().GetUebertragungsVermerk().IsGesetzt();
        });
    m_arActions.last().fAusblenden = true;
    NewAction(
        "ActQualiErfassen", QStringLiteral("Quali erfassen"), QStringLiteral("quali-new"),
        [this] { ActQualiErfassen(); }, [] { return TKwDialogManager::GetInstance().HasQualiEditor(); });
    // Editing needs the quali editor and a selected row; creating needs only the editor.
    NewAction(
        "ActQualiBearbeiten", QStringLiteral("Quali bearbeiten"), QStringLiteral("edit-small"),
        [this] { ActQualiBearbeiten(); },
        [this] { return TKwDialogManager::GetInstance().HasQualiEditor() && m_LivQuali->SelectedObject(); });
    // Enabled on the right alone. With no quali selected, ActQualiLoeschen shows an info instead.
    NewAction(
        "ActQualiLoeschen", QStringLiteral("Quali löschen"), QStringLiteral("delete-small"),
        [this] { ActQualiLoeschen(); }, A::AllowedToDeleteQuali);
    NewAction(
        "ActQualiVorlagen", QStringLiteral("Qualivorlagen verwalten"), QStringLiteral("templates"),
        [] {
            if (auto* dlg = Dlg<TDlgQualiVorlageListe>())
                dlg->ShowModal(TKwDataAccessor::GetInstance().GetQualiVorlageListe());
        },
        [] { return Dlg<TDlgQualiVorlageListe>() != nullptr; });
    NewAction("ActDruckenQuali", QStringLiteral("Drucken"), QStringLiteral("print"), hook(kwaDruckenQuali),
              hasHook(kwaDruckenQuali));
    NewAction("ActVersion", QStringLiteral("Info über morvendo"), QStringLiteral("info"), hook(kwaVersion),
              hasHook(kwaVersion));
    QAction* beenden = NewAction("ActProgramBeenden", QStringLiteral("Program beenden"),
                                 QStringLiteral("exit"), [this] { close(); });
    // The window itself holds the action, so the standard Quit shortcut works whenever the window
    // is active.
    beenden->setShortcut(QKeySequence::Quit);
    addAction(beenden);

    // Double click edits, the Delete key deletes, each only when allowed.
    auto bind = [this](TOwnListView* obList, const char* szEdit, const char* szDelete) {
        // A null edit name connects no double click. The Delete key is always connected, so a
        // delete name must always be given.
        if (szEdit)
            connect(obList, &TOwnListView::ObjectActivated, this, [this, szEdit] {
                // Enabled states are evaluated first, so the check below uses the row that was
                // just activated. A double click or Delete on a row the user has no right to
                // therefore does nothing.
                UpdateActions();
                if (QAction* a = Action(QLatin1String(szEdit)); a && a->isEnabled())
                    a->trigger();
            });
        connect(obList, &TOwnListView::DeleteKeyPressed, this, [this, szDelete] {
            UpdateActions();
            if (QAction* a = Action(QLatin1String(szDelete)); a && a->isEnabled())
                a->trigger();
        });
    };
    bind(m_LivPerson, "ActPersonBearbeiten", "ActPersonLoeschen");
    bind(m_LivGruppe, "ActGruppeBearbeiten", "ActGruppeLoeschen");
    // The journal list gets only Delete from bind; its double click is connected separately below.
    bind(m_LivJournal, nullptr, "ActJournalLoeschen");
    // An entry opens on double click whatever the rights; only saving it
    // asks for them.
    connect(m_LivJournal, &TOwnListView::ObjectActivated, this, [this](TOwnBoBasic* ob) {
        // Without a journal editor the double click does nothing.
        if (TKwDialogManager::GetInstance().HasJournalEditor())
            Run([this, ob] { TKwDialogManager::GetInstance().EditJournal(static_cast<TKwBoJournal*>(ob)); });
    });
    bind(m_LivQuali, "ActQualiBearbeiten", "ActQualiLoeschen");
}

void TWinMain::CreateRibbon()
{
    // Each call to a looks up an action by its object name, so CreateActions must run before this.
    // ActDatenAktualisieren appears on several pages as the same QAction, so its enabled state is
    // the same everywhere.
    TWinMainRibbon* r = m_RibbonMain;
    auto a = [this](const char* szName) { return Action(QLatin1String(szName)); };
    // AddPage and AddGroup return indices, and each button is placed under the page and group they
    // name.
    int p = r->AddPage(QStringLiteral("Person"), QStringLiteral("m_RibPagePerson"));
    int g = r->AddGroup(p, QStringLiteral("Person bearbeiten"));
    r->AddLarge(p, g, a("ActPersonBearbeiten"));
    r->AddSmall(p, g, a("ActPersonErfassen"));
    r->AddSmall(p, g, a("ActPersonLoeschen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Daten")), a("ActDatenAktualisieren"));
    // A group with an empty title holds a single large button.
    r->AddLarge(p, r->AddGroup(p, QString()), a("ActDruckenPerson"));

    p = r->AddPage(QStringLiteral("Gruppe"), QStringLiteral("m_RibPageGruppe"));
    g = r->AddGroup(p, QStringLiteral("Gruppe verwalten"));
    r->AddLarge(p, g, a("ActGruppeErfassen"));
    r->AddLarge(p, g, a("ActGruppeBearbeiten"));
    r->AddLarge(p, g, a("ActGruppeLoeschen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Daten")), a("ActDatenAktualisieren"));

    p = r->AddPage(QStringLiteral("Journal"), QStringLiteral("m_RibPageJournal"));
    g = r->AddGroup(p, QStringLiteral("Journal bearbeiten"));
    r->AddLarge(p, g, a("ActJournalErfassen"));
    r->AddSmall(p, g, a("ActJournalBearbeiten"));
    r->AddSmall(p, g, a("ActJournalLoeschen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Vorlagen")), a("ActJournalVorlagen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Daten")), a("ActDatenAktualisieren"));
    r->AddLarge(p, r->AddGroup(p, QString()), a("ActDruckenJournal"));
    r->AddLarge(p, r->AddGroup(p, QString()), a("ActStatistik"));

    p = r->AddPage(QStringLiteral("Extras"), QStringLiteral("m_RibPageExtras"));
    g = r->AddGroup(p, QStringLiteral("Konfiguration"));
    r->AddLarge(p, g, a("ActTypenUndTitel"));
    r->AddLarge(p, g, a("ActEinstufung"));
    r->AddLarge(p, g, a("ActWohngruppe"));
    g = r->AddGroup(p, QStringLiteral("Optionen"));
    r->AddLarge(p, g, a("ActPasswortAendern"));
    r->AddLarge(p, g, a("ActEinstellungen"));
    g = r->AddGroup(p, QStringLiteral("Internet"));
    r->AddLarge(p, g, a("ActHomepage"));
    r->AddLarge(p, g, a("ActBenutzeranleitung"));
    g = r->AddGroup(p, QStringLiteral("Support"));
    r->AddLarge(p, g, a("ActAnyDesk"));
    r->AddLarge(p, g, a("ActDbRepair"));
    r->AddLarge(p, g, a("ActAufServer"));
    r->AddLarge(p, g, a("ActInDateien"));
    r->AddLarge(p, g, a("ActVermerkEntfernen"));
    // The version action becomes the ribbon's help action instead of sitting on a page.
    r->SetHelpAction(a("ActVersion"));
}

void TWinMain::CreateRibbonPageQuali()
{
    // The flag keeps a second quali page from being added, and the page is added only for users
    // with the quali right.
    if (m_fQualiPage || !TKwAuthorisation::AllowedToUseQuali())
        return;
    m_fQualiPage = true;
    TWinMainRibbon* r = m_RibbonMain;
    auto a = [this](const char* szName) { return Action(QLatin1String(szName)); };
    // Unlike the fixed pages, these groups get object names as well.
    const int p = r->AddPage(QStringLiteral("Mitarbeiter Quali"), QStringLiteral("m_RibPageQuali"));
    const int g = r->AddGroup(p, QStringLiteral("Qualifikation bearbeiten"),
                              QStringLiteral("m_RibGroupQualiVerwalten"));
    r->AddLarge(p, g, a("ActQualiErfassen"));
    r->AddSmall(p, g, a("ActQualiBearbeiten"));
    r->AddSmall(p, g, a("ActQualiLoeschen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Vorlagen"), QStringLiteral("m_RibGroupQualiVorlage")),
                a("ActQualiVorlagen"));
    r->AddLarge(p, r->AddGroup(p, QStringLiteral("Daten"), QStringLiteral("m_RibGroupQualiRefresh")),
                a("ActDatenAktualisieren"));
    r->AddLarge(p, r->AddGroup(p, QString(), QStringLiteral("m_RibGroupQualiDrucken")), a("ActDruckenQuali"));
}

void TWinMain::ActPersonErfassen()
{
    TDlgPerson* dlg = Dlg<TDlgPerson>();
    // The list is refreshed only when KwNeuErfassen reports true.
    if (dlg && KwNeuErfassen<TKwBoPerson>(*dlg, QStringLiteral("Die Person")))
        RefreshPersonListe();
}

void TWinMain::ActPersonBearbeiten()
{
    TDlgPerson* dlg = Dlg<TDlgPerson>();
    // The dialog and the right are checked again here, because the action may fire before its
    // enabled state has been updated.
    if (!dlg || !TKwAuthorisation::AllowedToEditPerson())
        return;
    TKwBoPerson* person = Selected<TKwBoPerson>(m_LivPerson);
    if (!person) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Person selektieren"));
        return;
    }
    if (KwAendern(*dlg, *person, QStringLiteral("Die Person")))
        RefreshPersonListe();
}

void TWinMain::ActPersonLoeschen()
{
    TKwBoPerson* person = Selected<TKwBoPerson>(m_LivPerson);
    if (!person) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Person selektieren"));
        return;
    }
    // The full name is put into the question, so the user sees which person would be deleted.
    if (!Ask(QStringLiteral("Soll die Person \"%1\" wirklich gelöscht werden?").arg(person->GetFullName())))
        return;
    // The list is refreshed right after the delete, so the freed row disappears from it.
    TKwDataAccessor::GetInstance().Loeschen(person);
    RefreshPersonListe();
}

void TWinMain::ActGruppeErfassen()
{
    TDlgGruppe* dlg = Dlg<TDlgGruppe>();
    if (dlg && KwNeuErfassen<TKwBoGruppe>(*dlg, QStringLiteral("Die Gruppe")))
        RefreshGruppeListe();
}

void TWinMain::ActGruppeBearbeiten()
{
    TDlgGruppe* dlg = Dlg<TDlgGruppe>();
    if (!dlg || !TKwAuthorisation::AllowedToModifyGruppe())
        return;
    TKwBoGruppe* gruppe = Selected<TKwBoGruppe>(m_LivGruppe);
    if (!gruppe) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Gruppe selektieren"));
        return;
    }
    if (KwAendern(*dlg, *gruppe, QStringLiteral("Die Gruppe")))
        RefreshGruppeListe();
}

void TWinMain::ActGruppeLoeschen()
{
    TKwBoGruppe* gruppe = Selected<TKwBoGruppe>(m_LivGruppe);
    if (!gruppe) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Gruppe selektieren"));
        return;
    }
    if (!Ask(QStringLiteral("Soll die Gruppe \"%1\" wirklich gelöscht werden?").arg(gruppe->GetName())))
        return;
    TKwDataAccessor::GetInstance().Loeschen(gruppe);
    RefreshGruppeListe();
}

void TWinMain::ActJournalErfassen()
{
    TKwDialogManager::GetInstance().CreateJournal();
}

void TWinMain::ActJournalBearbeiten()
{
    // With no journal selected, the command creates a new journal instead of editing one.
    if (auto* journal = Selected<TKwBoJournal>(m_LivJournal))
        TKwDialogManager::GetInstance().EditJournal(journal);
    else
        TKwDialogManager::GetInstance().CreateJournal();
}

void TWinMain::ActJournalLoeschen()
{
    TKwBoJournal* journal = Selected<TKwBoJournal>(m_LivJournal);
    if (!journal) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte ein Journal selektieren"));
        return;
    }
    if (!Ask(QStringLiteral("Soll das Journal \"%1\" wirklich gelöscht werden?").arg(journal->GetTitel())))
        return;
    TKwDataAccessor::GetInstance().Loeschen(journal);
    RefreshJournalListe();
}

void TWinMain::ActQualiErfassen()
{
    TKwDialogManager::GetInstance().CreateQuali();
}

void TWinMain::ActQualiBearbeiten()
{
    // With no quali selected, the command creates a new one instead of editing one.
    if (auto* quali = Selected<TKwBoQuali>(m_LivQuali))
        TKwDialogManager::GetInstance().EditQuali(quali);
    else
        TKwDialogManager::GetInstance().CreateQuali();
}

void TWinMain::ActQualiLoeschen()
{
    TKwBoQuali* quali = Selected<TKwBoQuali>(m_LivQuali);
    if (!quali) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte eine Quali selektieren"));
        return;
    }
    // The employee may be missing from the person list; then the name in the question is empty.
    const TKwBoPerson* mitarbeiter =
        TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(quali->GetMitarbeiterID());
    if (!Ask(QStringLiteral("Soll von %1 die Quali \"%2\" wirklich gelöscht werden?")
                 .arg(mitarbeiter ? mitarbeiter->GetFullName() : QString(), quali->GetTitel())))
        return;
    TKwDataAccessor::GetInstance().Loeschen(quali);
    RefreshQualiListe();
}

void TWinMain::PruefeAndereArbeitsplaetze()
{
    // A dialog may hold objects that loading again would free.
    if (!isVisible() || QApplication::activeModalWidget() || !TKwDBManager::GetInstance().IsInitialized())
        return;
    // Any change saved elsewhere leads to a full reload of every list.
    if (!TKwDBManager::GetInstance().IsVonAnderenGeaendert())
        return;
    Run([this] { ActDatenAktualisieren(); });
}

void TWinMain::ActDatenAktualisieren()
{
    TOwnWaitCursor wait;
    // What the user looked at stays chosen: the rows by their ids, the
    // residential-group filter by its id.
    QList<qint32> gewaehlt;
    // One id per list in this fixed order; 0 stands for nothing selected. The restore loop below
    // uses the same order.
    for (TOwnListView* list : {m_LivPerson, m_LivGruppe, m_LivJournal, m_LivQuali}) {
        const TOwnBoBasic* ob = list->SelectedObject();
        gewaehlt.append(ob ? ob->GetID() : 0);
    }
    // The filter id is read before Neuladen, which rebuilds the lists and the box.
    const qint32 wohngruppe = m_iFilterWohngruppe;
    Neuladen();
    // The filter is chosen again only if it was set and the refilled box still holds that group.
    if (wohngruppe != 0 && m_CbxFilterWohngruppe->IndexOfID(wohngruppe) >= 0)
        m_CbxFilterWohngruppe->SetItemIndexID(wohngruppe);
    int i = 0;
    for (TOwnListView* list : {m_LivPerson, m_LivGruppe, m_LivJournal, m_LivQuali}) {
        const qint32 id = gewaehlt.at(i++);
        // An id of 0 skips the search entirely. For example, a journal with id 42 that lands on
        // row 7 after the reload gets row 7 selected again. If it was deleted, no row is selected.
        for (int row = 0; id != 0 && row < list->Model()->RowCount(); ++row)
            if (list->Model()->ObjectAt(row)->GetID() == id) {
                list->SelectRow(row);
                break;
            }
    }
    UpdateActions();
}

void TWinMain::Neuladen()
{
    // The lists show objects that ClearAll frees: empty them first.
    for (TOwnListView* list : {m_LivPerson, m_LivGruppe, m_LivJournal, m_LivQuali}) {
        // The models are cleared between BeginUpdate and EndUpdate.
        list->BeginUpdate();
        list->Model()->Clear();
        list->EndUpdate();
    }
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // ClearAll frees the objects and LoadAll reads them again; RefreshAll then fills the emptied
    // lists.
    accessor.ClearAll();
    accessor.LoadAll();
    RefreshAll();
}

void TWinMain::ActPasswortAendern()
{
    auto* dialog = TDlgRegistry::Get() ? TDlgRegistry::Get()->Find<TDlgPasswortChange>() : nullptr;
    // The dialog gets the accessor's person for the current user id; with no dialog registered
    // nothing happens.
    if (dialog)
        dialog->AendernUndSpeichern(TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(
            TKwUserManager::GetInstance().GetCurrentUserID()));
}

void TWinMain::ActDbRepair()
{
    TOwnWaitCursor wait;
    // The wait cursor covers the repair, and its result text is then shown to the user.
    const QString result = TKwDBManager::GetInstance().DbRepair();
    TOwnUserPrompt::Info(QStringLiteral("RepairDatabase durchgeführt. Resultat: %1").arg(result));
}

void TWinMain::ActBenutzeranleitung()
{
    QString host = TKwInstallation::GetInstance().GetHerstellerURL();
    // Trailing slashes are cut off, so the joined path has exactly one: "host//" becomes "host"
    // before "/download/…" is appended.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QDesktopServices::openUrl(QUrl(host + QStringLiteral("/download/morvendo_Benutzerhandbuch.pdf")));
}

void TWinMain::ActAnyDesk()
{
    const QString program = TKwHelper::GetSupportExePfadName();
    // Started detached with no arguments; if the start fails, the user sees the program path in
    // the error.
    if (!QProcess::startDetached(program, {}))
        TOwnUserPrompt::Error(
            QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(program));
}
