/*
 * Builds the main window and keeps its lists in step with the data. The constructor lays out the
 * ribbon above a stacked widget of cards, with the journal detail pane beside it and a status bar
 * holding a hidden update button. It creates one controller per list; these share the action
 * registry, the data accessor and the dialog manager. Commands are registered once in
 * CreateActions and looked up by object name through Action, which is also how the ribbon places
 * its buttons. The first showEvent does the initial fill and starts the update check, and the
 * destructor stops that check first. Data saved elsewhere arrives either row by row
 * (AenderungenUebernehmen) or as a full reload that keeps each list's selection by id
 * (ActDatenAktualisieren).
 */
#include "WinMain.h"

#include "DlgDownloadNewVersion.h"
#include "DlgDrucken.h"
#include "DlgEinstellungen.h"
#include "DlgJournalVorlageListe.h"
#include "DlgListeEinstufung.h"
#include "DlgListeWohngruppe.h"
#include "DlgLogin.h"
#include "DlgNotizTitelListe.h"
#include "DlgQualiVorlageListe.h"
#include "DlgSperre.h"
#include "DlgStatistic.h"
#include "DlgVersion.h"
#include "KwAuthorisation.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwDbUebertragung.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwNotifier.h"
#include "KwUserManager.h"
#include "OwnBalloonHint.h"
#include "OwnException.h"
#include "OwnStatusBar.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"
#include "ThreadCheckUpdate.h"
#include "WebUpdater.h"
#include "WinMainAktionen.h"
#include "WinMainExtras.h"
#include "WinMainGruppeListe.h"
#include "WinMainJournalListe.h"
#include "WinMainPersonListe.h"
#include "WinMainQualiListe.h"
#include "WinMainRibbon.h"
#include "WinMainSperre.h"
#include "WinMainUebertragung.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// m_obEintraege is built from the editors inside m_obDialoge, so m_obDialoge must already be moved
// in. This holds only because the header declares m_obDialoge before m_obEintraege; reordering
// those members would hand empty editors to the dialog manager.
TWinMain::TWinMain(TWinMainDialoge obDialoge, QWidget* obParent)
    : QMainWindow(obParent), m_obDialoge(std::move(obDialoge)), m_obAccessor(TKwDataAccessor::GetInstance()),
      m_obEintraege(m_obDialoge.fnJournalEditor, m_obDialoge.fnQualiEditor)
{
    setObjectName(u"WinMain"_s);
    setWindowTitle(u"morvendo"_s);
    auto* central = new QWidget(this);
    central->setObjectName(u"WinMainCentral"_s);
    central->setStyleSheet(u"#WinMainCentral { background: white; }"_s);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_RibbonMain = new TWinMainRibbon(central);
    column->addWidget(m_RibbonMain);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_CardPanBackground = new QStackedWidget(central);
    m_CardPanBackground->setObjectName(u"m_CardPanBackground"_s);
    m_CardPanBackground->setContentsMargins(10, 10, 10, 10);
    // The stack gets stretch 1 in the body row, so it takes all spare width. The journal detail
    // pane added to the same row further down keeps its own width to the right of it.
    body->addWidget(m_CardPanBackground, 1);
    column->addLayout(body, 1);
    setCentralWidget(central);

    // The three status bar panels are added in this order with these widths. The update button is
    // placed right-aligned inside the bar and stays hidden here; it is handed to the update check
    // thread in showEvent.
    m_StatusBar = new TOwnStatusBar(this);
    m_StatusBar->setObjectName(u"m_StatusBar"_s);
    m_StatusBar->setFixedHeight(30);
    m_StatusBar->AddPanel(150);
    m_StatusBar->AddPanel(220);
    m_StatusBar->AddPanel(150);
    setStatusBar(m_StatusBar);
    m_BtnUpdateNewVersion = new QPushButton(u"Update..."_s, m_StatusBar);
    m_BtnUpdateNewVersion->setObjectName(u"m_BtnUpdateNewVersion"_s);
    m_BtnUpdateNewVersion->hide();
    m_StatusBar->PlaceRightAligned(m_BtnUpdateNewVersion, 40);
    m_obBalloonHintVersionUpdate = new TOwnBalloonHint(this);
    m_obBalloonHintVersionUpdate->setObjectName(u"m_obBalloonHintVersionUpdate"_s);
    connect(m_BtnUpdateNewVersion, &QPushButton::clicked, this, &TWinMain::BtnUpdateNewVersionClick);
    m_obWebUpdate = new TWebUpdater(this);
    m_obWebUpdate->SetUpdateURL(TKwInstallation::GetInstance().GetUpdateURL());
    m_obWebUpdate->SetIniName(u"UpdateInfo.ini"_s);
    // Closing from the updater goes through close(), so closeEvent runs and Geschlossen is emitted
    // as for a close by the user.
    m_obWebUpdate->OnCloseProgram = [this] { close(); };

    // The action registry is created before the lists, because each list controller takes it by
    // reference.
    m_obAktionen = new TWinMainAktionen(this, [this] { ActDatenAktualisieren(); });
    // Every list controller gets the shared actions and accessor and becomes a child of the stack.
    // The journal and quali lists also share m_obEintraege, the dialog manager built from the two
    // entry editors.
    m_obPersonen =
        new TWinMainPersonListe(*m_obAktionen, m_obAccessor, m_obDialoge.obPerson, m_CardPanBackground);
    m_obGruppen =
        new TWinMainGruppeListe(*m_obAktionen, m_obAccessor, m_obDialoge.obGruppe, m_CardPanBackground);
    m_obJournale = new TWinMainJournalListe(*m_obAktionen, m_obAccessor, &m_obEintraege, m_StatusBar,
                                            m_CardPanBackground);
    m_obQualis = new TWinMainQualiListe(*m_obAktionen, m_obAccessor, &m_obEintraege, m_CardPanBackground);
    m_obExtras = std::make_unique<TWinMainExtras>(m_obAccessor, m_obDialoge.obPasswort);
    m_obUebertragung = std::make_unique<TWinMainUebertragung>(this, m_obDialoge.obServerDatenbank);
    // These callbacks are all the lock needs from the window: a fresh login dialog, the lock delay
    // read from the current settings, the current user's name, a password check, and a reaction to
    // a user switch.
    TWinMainSperre::TPartner sitzung;
    sitzung.fnLogin = m_obDialoge.fnLogin;
    sitzung.fnSperreMinuten = [this] { return m_obAccessor.GetEinstellungen().GetSperreMinuten(); };
    sitzung.fnBenutzerName = [] { return TKwUserManager::GetInstance().GetCurrentUser()->GetFullName(); };
    sitzung.fnPasswortPruefen = [this](const QString& sPasswort) {
        // The list's person: a password changed in this session counts.
        // Checked as a login, so that wrong passwords at the lock count
        // and wait as they do there.
        TKwUserManager& users = TKwUserManager::GetInstance();
        // The user manager's own person is the fallback when the accessor's person list holds no
        // one with the current user's number.
        TKwBoPerson* person = m_obAccessor.GetPersonListe().GetPersonWithNr(users.GetCurrentUserID());
        if (!person)
            person = users.GetCurrentUser();
        try {
            // An empty string means the password was accepted; any other string is the message the
            // lock shows. For example, Gesperrt with 60 seconds gives GesperrtText(60); a wrong
            // password with 3 seconds to wait gives FalschText(3); with 0 seconds it gives
            // UngueltigText().
            const TKwAnmeldung::TErgebnis ergebnis = TDlgLogin::Anmelden(*person, sPasswort);
            if (ergebnis.eArt == TKwAnmeldung::TArt::Angemeldet)
                return QString();
            if (ergebnis.eArt == TKwAnmeldung::TArt::Gesperrt)
                return TKwAnmeldung::GesperrtText(ergebnis.iWarteSekunden);
            return ergebnis.iWarteSekunden > 0 ? TKwAnmeldung::FalschText(ergebnis.iWarteSekunden)
                                               : TDlgSperre::UngueltigText();
        } catch (const EOwnException& e) {
            // An exception from the check becomes the message the lock shows, so it never leaves
            // the lambda.
            return e.Message();
        }
    };
    sitzung.fnBenutzerGewechselt = [this] { BenutzerGewechselt(); };
    // The lock is a child of the window. Each time it is shown, every action's enabled state is
    // evaluated again.
    m_obSperre = new TWinMainSperre(this, std::move(sitzung));
    connect(m_obSperre, &TWinMainSperre::Gezeigt, this, &TWinMain::UpdateActions);
    // Every list asks the same rule, with the user logged in at the time.
    for (TWinMainListe* liste : Listen())
        liste->SetSichtbarkeit([this] {
            // The rule is built fresh on each call, so it also picks up the current settings and
            // group list, not only the current user.
            return TKwSichtbarkeit(TKwUserManager::GetInstance().GetCurrentUser(),
                                   m_obAccessor.GetEinstellungen(), m_obAccessor.GetGruppeListe());
        });
    // When the person list has been rebuilt, the journal card's profile pictures are refreshed
    // from it.
    connect(m_obPersonen, &TWinMainPersonListe::Aufgebaut, m_obJournale,
            &TWinMainJournalListe::RefreshProfilBilder);
    // The card indices follow the order of these addWidget calls: persons, groups, journal,
    // extras, quali. ShowCard and the ribbon use the kwdt values as indices, so this order must
    // match them.
    m_CardPanBackground->addWidget(m_obPersonen->ListView());
    m_CardPanBackground->addWidget(m_obGruppen->ListView());
    m_CardPanBackground->addWidget(m_obJournale->Karte());
    // The extras page has its commands in the ribbon only: below it the
    // window's own colour, not an empty white sheet.
    auto* extras = new QWidget(m_CardPanBackground);
    extras->setObjectName(u"PanExtras"_s);
    extras->setAutoFillBackground(true);
    extras->setBackgroundRole(QPalette::Window);
    m_CardPanBackground->addWidget(extras);
    m_CardPanBackground->addWidget(m_obQualis->ListView());
    // The detail pane sits in the body row beside the stack, not inside it. ShowCard makes it
    // visible only while the journal card is current.
    m_obJournale->Detail()->hide();
    body->addWidget(m_obJournale->Detail());

    // The actions must exist before AddPages, because the pages fetch their buttons' actions by
    // name through Action.
    CreateActions();
    m_RibbonMain->AddPages([this](const QString& sName) { return Action(sName); });
    // Choosing a ribbon page shows the card with the same index.
    connect(m_RibbonMain, &TWinMainRibbon::PageChanged, this, &TWinMain::ShowCard);

    TKwNotifier& notifier = TKwNotifier::GetInstance();
    // Notices of saved data refresh only the list concerned; AllesGeaendert refreshes all of them.
    connect(&notifier, &TKwNotifier::AllesGeaendert, this, &TWinMain::RefreshAll);
    connect(&notifier, &TKwNotifier::PersonenGeaendert, this, &TWinMain::RefreshPersonListe);
    connect(&notifier, &TKwNotifier::JournalGespeichert, this, &TWinMain::RefreshJournalListe);
    connect(&notifier, &TKwNotifier::QualiGespeichert, this, &TWinMain::RefreshQualiListe);
    // Any focus change anywhere in the application re-evaluates all actions. The destructor
    // removes this connection before the widgets are torn down.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
    // Rights that depend on an entry's age change with the clock.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TWinMain::UpdateActions);
    // Every 30 seconds, since QTimer counts in milliseconds.
    timer->start(30000);
    // What other workstations save shows up within a few seconds.
    auto* andere = new QTimer(this);
    andere->setObjectName(u"TimerAndereArbeitsplaetze"_s);
    connect(andere, &QTimer::timeout, this, &TWinMain::PruefeAndereArbeitsplaetze);
    // Polls every 5 seconds. A tick that comes while a modal dialog is open just returns, so the
    // check waits for the next tick.
    andere->start(5000);
}

TWinMain::~TWinMain()
{
    // The check uses the updater and reports to this window: it ends first.
    delete m_obThreadCheckUpdate;
    // Cleared after the delete, so a later WaitForUpdateCheck finds no thread and returns at once.
    m_obThreadCheckUpdate = nullptr;
    // Focus changes while the widgets go must not reach the actions.
    disconnect(qApp, nullptr, this, nullptr);
    // The copies of attachments opened for viewing go with the window.
    try {
        // Any std::exception from the cleanup is swallowed, so the destructor never throws.
        TKwHelper::ClearApplTempPfad();
    } catch (const std::exception&) {
        // A folder that is not the user's own was never written either.
    }
}

void TWinMain::CreateActions()
{
    using A = TKwAuthorisation;
    const TWinMainDialoge& d = m_obDialoge;
    // the commands of a list, each enabled as its list allows
    auto neu = [](TWinMainListe* l) { return [l] { l->Neu(); }; };
    auto kannNeu = [](TWinMainListe* l) { return [l] { return l->KannNeu(); }; };
    auto bearbeiten = [](TWinMainListe* l) { return [l] { l->Bearbeiten(); }; };
    auto kannBearbeiten = [](TWinMainListe* l) { return [l] { return l->KannBearbeiten(); }; };
    auto loeschen = [](TWinMainListe* l) { return [l] { l->Loeschen(); }; };
    auto kannLoeschen = [](TWinMainListe* l) { return [l] { return l->KannLoeschen(); }; };
    // a dialog that shows one of the accessor's lists
    auto liste = [](auto* obDlg, auto fnListe) { return [obDlg, fnListe] { obDlg->ShowModal(fnListe()); }; };
    // Enabled only when the dialog pointer is set and, if a right is given, that right holds. For
    // example, da(d.obJournalVorlagen, AllowedToModifyJournalVorlange) with a null dialog stays
    // disabled even for a user with the right, while da(d.obDrucken) with a dialog present is
    // always enabled.
    auto da = [](const void* ob, std::function<bool()> fnRecht = {}) {
        return [ob, fnRecht] { return ob && (!fnRecht || fnRecht()); };
    };
    TKwDataAccessor& a = m_obAccessor;
    TWinMainExtras* x = m_obExtras.get();
    TWinMainUebertragung* u = m_obUebertragung.get();
    // Each entry is: object name, caption with & mnemonic, icon name, what it runs and,
    // optionally, when it is enabled. Action and the ribbon find entries by the object name, so
    // renaming one breaks every lookup by the old name.
    m_obAktionen->Add({
        {"ActPersonBearbeiten", u"P&erson bearbeiten"_s, "person-edit", bearbeiten(m_obPersonen),
         kannBearbeiten(m_obPersonen)},
        {"ActPersonErfassen", u"&Person erfassen"_s, "person-new", neu(m_obPersonen), kannNeu(m_obPersonen)},
        {"ActPersonLoeschen", u"Pe&rson löschen"_s, "person-delete", loeschen(m_obPersonen),
         kannLoeschen(m_obPersonen)},
        {"ActDatenAktualisieren", u"&Daten aktualisieren"_s, "refresh", [this] { ActDatenAktualisieren(); }},
        {"ActDruckenPerson", u"Dru&cken"_s, "print", [p = d.obDrucken] { p->ShowModal(kwdtPerson); },
         da(d.obDrucken)},
        {"ActGruppeErfassen", u"G&ruppe erfassen"_s, "group-new", neu(m_obGruppen), kannNeu(m_obGruppen)},
        {"ActGruppeBearbeiten", u"&Gruppe bearbeiten"_s, "group-edit", bearbeiten(m_obGruppen),
         kannBearbeiten(m_obGruppen)},
        {"ActGruppeLoeschen", u"Gr&uppe löschen"_s, "group-delete", loeschen(m_obGruppen),
         kannLoeschen(m_obGruppen)},
        {"ActJournalErfassen", u"&Journal erfassen"_s, "journal-new", neu(m_obJournale),
         kannNeu(m_obJournale)},
        {"ActJournalBearbeiten", u"J&ournal bearbeiten"_s, "edit-small", bearbeiten(m_obJournale),
         kannBearbeiten(m_obJournale)},
        {"ActJournalLoeschen", u"Jo&urnal löschen"_s, "delete-small", loeschen(m_obJournale),
         kannLoeschen(m_obJournale)},
        {"ActJournalVorlagen", u"Journal&vorlagen verwalten"_s, "templates",
         liste(
             d.obJournalVorlagen, [&a]() -> auto& { return a.GetJournalVorlageListe(); }),
         da(d.obJournalVorlagen, A::AllowedToModifyJournalVorlange)},
        {"ActDruckenJournal", u"Dru&cken"_s, "print", [p = d.obDrucken] { p->ShowModal(kwdtJournal); },
         da(d.obDrucken)},
        {"ActStatistik", u"&Statistik"_s, "statistics", [p = d.obStatistik] { p->Execute(); },
         da(d.obStatistik)},
        {"ActTypenUndTitel", u"&Typen und Titel"_s, "types",
         liste(
             d.obTypenUndTitel, [&a]() -> auto& { return a.GetNotizTitelListe(); }),
         da(d.obTypenUndTitel, A::AllowedToUseNotizTitelVerwaltung)},
        {"ActEinstufung", u"&Einstufung"_s, "rating",
         liste(
             d.obEinstufungen, [&a]() -> auto& { return a.GetEinstufungListe(); }),
         da(d.obEinstufungen, A::AllowedToModifyEinstufung)},
        {"ActWohngruppe", u"&Wohngruppe"_s, "residential",
         liste(
             d.obWohngruppen, [&a]() -> auto& { return a.GetWohngruppeListe(); }),
         da(d.obWohngruppen, A::AllowedToModifyWohngruppe)},
        {"ActPasswortAendern", u"&Passwort ändern"_s, "password", [x] { x->PasswortAendern(); },
         [x] { return x->KannPasswortAendern(); }},
        {"ActBenutzerWechseln", u"Ben&utzer wechseln"_s, "switch-user",
         [this] { m_obSperre->BenutzerWechseln(); }, [this] { return m_obSperre->KannBenutzerWechseln(); }},
        {"ActEinstellungen", u"Ei&nstellungen"_s, "settings",
         [this, p = d.obEinstellungen, &a] {
             // who sees what may have changed with them
             if (p->EditAndApply(a.GetEinstellungen()) == mrOk)
                 RefreshAll();
         },
         da(d.obEinstellungen, A::AllowedToModifyEinstellungen)},
        {"ActHomepage", u"Einstellungen auf &Hompage"_s, "homepage",
         [&d] {
             // The right is checked again when the command runs, not only in its enabled test. A
             // trigger that comes before the next UpdateActions therefore still gets the error
             // message instead of the export.
             if (!A::AllowedToExportDatenZuOnlineModul())
                 TOwnUserPrompt::Error(A::NurSystemAdminText());
             else if (d.fnHomepage)
                 d.fnHomepage();
         },
         [&d] { return d.fnHomepage && A::AllowedToExportDatenZuOnlineModul(); }},
        {"ActBenutzeranleitung", u"&Benutzeranleitung"_s, "manual", TWinMainExtras::Benutzeranleitung},
        {"ActAnyDesk", u"&AnyDesk"_s, "support", TWinMainExtras::AnyDesk, TWinMainExtras::KannAnyDesk},
        {"ActDbRepair", u"&DB-Repair"_s, "repair", TWinMainExtras::DbRepair, A::AllowedToRepairDb},
        // moving the home: to the server from the files, into files from the server
        {"ActAufServer", u"Datenbank auf Server übertragen"_s, "db-server", [u] { u->AufServer(); },
         [u] { return u->KannAufServer(); }, true},
        {"ActInDateien", u"Datenbank in Dateien übertragen"_s, "db-files", [u] { u->InDateien(); },
         [u] { return u->KannInDateien(); }, true},
        {"ActVermerkEntfernen", TKwDbUebertragung::VermerkEntfernenText(), "db-files",
         [u] { u->VermerkEntfernen(); }, [u] { return u->KannVermerkEntfernen(); }, true},
        {"ActQualiErfassen", u"Quali erfassen"_s, "quali-new", neu(m_obQualis), kannNeu(m_obQualis)},
        {"ActQualiBearbeiten", u"Quali bearbeiten"_s, "edit-small", bearbeiten(m_obQualis),
         kannBearbeiten(m_obQualis)},
        {"ActQualiLoeschen", u"Quali löschen"_s, "delete-small", loeschen(m_obQualis),
         kannLoeschen(m_obQualis)},
        {"ActQualiVorlagen", u"Qualivorlagen verwalten"_s, "templates",
         liste(
             d.obQualiVorlagen, [&a]() -> auto& { return a.GetQualiVorlageListe(); }),
         da(d.obQualiVorlagen)},
        {"ActDruckenQuali", u"Drucken"_s, "print", [p = d.obDrucken] { p->ShowModal(kwdtQuali); },
         da(d.obDrucken)},
        {"ActVersion", u"Info über morvendo"_s, "info", [p = d.obVersion] { p->Execute(); }, da(d.obVersion)},
        {"ActProgramBeenden", u"Program beenden"_s, "exit", [this] { close(); }},
    });
    // Adding the action to the window itself keeps its standard Quit shortcut active whenever the
    // window is active, even where no ribbon button has focus.
    QAction* beenden = Action(u"ActProgramBeenden"_s);
    beenden->setShortcut(QKeySequence::Quit);
    addAction(beenden);
}

void TWinMain::CreateRibbonPageQuali()
{
    // The flag keeps a second quali page from being added. Users without the quali right get no
    // page at all.
    if (m_fQualiPage || !TKwAuthorisation::AllowedToUseQuali())
        return;
    m_fQualiPage = true;
    m_RibbonMain->AddQualiPage([this](const QString& sName) { return Action(sName); });
}

void TWinMain::BenutzerGewechselt()
{
    // The quali page exists only for those who may use it.
    if (m_fQualiPage && !TKwAuthorisation::AllowedToUseQuali()) {
        // If the quali page is on screen, the ribbon moves to the journal page before that page is
        // removed.
        if (m_RibbonMain->CurrentPage() == kwdtQuali)
            m_RibbonMain->SetCurrentPage(kwdtJournal);
        m_RibbonMain->RemovePage(kwdtQuali);
        m_fQualiPage = false;
    }
    // This adds the page again when the new user has the right. For example, switching from a
    // quali user to one without the right removes the page; switching back adds it again, because
    // the flag was cleared.
    CreateRibbonPageQuali();
    RefreshAll();
    SetFensterTitel();
    UpdateActions();
}

void TWinMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show does the set-up below; later show events only reach the base class.
    if (!m_fErsteAnzeige)
        return;
    m_fErsteAnzeige = false;
    // The date filter is set before RefreshAll, so the first fill of the journal list already uses
    // it.
    m_obJournale->SetDatumFilter(7);
    RefreshAll();
    SetFensterTitel();
    CreateRibbonPageQuali();
    m_RibbonMain->SetCurrentPage(kwdtJournal);
    ShowCard(kwdtJournal);
    UpdateActions();
    // The check starts only once the window is visible. It gets the updater and the update button,
    // and the window is its parent.
    m_obThreadCheckUpdate = new TThreadCheckUpdate(m_obWebUpdate, m_BtnUpdateNewVersion, this);
    m_obThreadCheckUpdate->start();
}

void TWinMain::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Emitted after the base class has handled the event, for a close by the user, by the updater
    // or by the quit action alike.
    Q_EMIT Geschlossen();
}

void TWinMain::WaitForUpdateCheck()
{
    // Blocks until the thread ends. Before the first show, and after the destructor's delete, the
    // pointer is null and nothing waits.
    if (m_obThreadCheckUpdate)
        m_obThreadCheckUpdate->wait();
}

void TWinMain::ShowBallonHint()
{
    m_obBalloonHintVersionUpdate->ShowHint(m_BtnUpdateNewVersion, u"Neue Version verfügbar!"_s,
                                           u"Bitte klicken Sie hier, um die\n"
                                           u"neuste Version von \"morvendo\"\n"
                                           u"herunterzuladen.\n"_s,
                                           10000);
}

void TWinMain::BtnUpdateNewVersionClick()
{
    // The hint is hidden first. Without a download dialog the click does nothing more.
    m_obBalloonHintVersionUpdate->HideHint();
    if (TDlgDownloadNewVersion* dialog = m_obDialoge.obDownload)
        m_obAktionen->Run([this, dialog] { dialog->ShowModal(m_obWebUpdate); });
}

void TWinMain::SetFensterTitel()
{
    const TKwBoPerson* user = TKwUserManager::GetInstance().GetCurrentUser();
    // The title reads "application - company [full name]"; with no current user the brackets stay
    // empty, as in "App - Firm []".
    setWindowTitle(TKwHelper::GetApplName() + u" - "_s + m_obAccessor.GetEinstellungen().GetFirmaName() +
                   u" ["_s + (user ? user->GetFullName() : QString()) + u"]"_s);
}

void TWinMain::ShowCard(int iIndex)
{
    m_CardPanBackground->setCurrentIndex(iIndex);
    // The detail pane follows the card, so it never shows beside the person, group, extras or
    // quali card.
    m_obJournale->Detail()->setVisible(iIndex == kwdtJournal);
    if (iIndex == kwdtJournal)
        LivJournal()->setFocus();
    // Enabled states are evaluated again because the commands depend on which card and list are
    // current.
    UpdateActions();
}

QList<TWinMainListe*> TWinMain::Listen() const
{
    // The order is fixed: persons, groups, journals, qualis. ActDatenAktualisieren collects ids
    // and restores them with takeFirst in this same order.
    return {m_obPersonen, m_obGruppen, m_obJournale, m_obQualis};
}

void TWinMain::RefreshAll()
{
    // The residential-group box below starts again at "Alle Wohngruppen";
    // the filter follows it, so what the box shows is what the list holds.
    m_obJournale->WohngruppeZuruecksetzen();
    // Groups are refreshed first, then journals and qualis.
    RefreshGruppeListe();
    RefreshJournalListe();
    RefreshQualiListe();
    // The person refresh also covers the journal card's picture strip, so it waits until the
    // accessor's profile picture thread has finished.
    m_obAccessor.WaitForProfilBildThread();
    RefreshPersonListe();
    // The residential-group box is filled again after the lists, then the actions follow the new
    // state.
    m_obJournale->FuelleWohngruppen();
    UpdateActions();
}

void TWinMain::PruefeAndereArbeitsplaetze()
{
    // A dialog may hold objects that loading again would free.
    if (!isVisible() || QApplication::activeModalWidget() || !TKwDBManager::GetInstance().IsInitialized())
        return;
    // Returns early when nothing was changed elsewhere, so most ticks end here.
    TKwDBManager& manager = TKwDBManager::GetInstance();
    if (!manager.IsVonAnderenGeaendert())
        return;
    // The server announces the number of each write: one already taken
    // needs no look. After a new connection nobody knows what was missed.
    const qint64 angekuendigt = manager.TakeAngekuendigteNummer();
    // Case by case, with a stored change stand of 120: kNeuVerbunden triggers a full reload. An
    // announced 125 takes in the rows. An announced 118 or 120 was already taken and does nothing.
    // An announced 0 or less is unknown and also takes in the rows.
    if (angekuendigt == TKwDBManager::kNeuVerbunden)
        m_obAktionen->Run([this] { ActDatenAktualisieren(); });
    else if (angekuendigt <= 0 || angekuendigt > m_obAccessor.GetAenderungsstand())
        m_obAktionen->Run([this] { AenderungenUebernehmen(); });
}

qint64 TWinMain::AenderungenUebernehmen()
{
    // The second argument and the contents of neu are set by the accessor. This method only reads
    // the flags and the lists it fills.
    TKwAktualisierung neu;
    m_obAccessor.Aktualisieren(neu, true);
    // If the accessor asks for a full reload, the lists are rebuilt completely and the rows read
    // are still returned.
    if (neu.fNeuLaden) {
        ActDatenAktualisieren();
        return neu.iZeilen;
    }
    // The removed objects stay owned by neu, so the raw pointers handed to the lists stay valid
    // until this method returns.
    QList<const TOwnBoBasic*> weg;
    for (const auto& ob : neu.arWeg)
        weg.append(ob.get());
    // The residential-group box is updated before the journal rows, so the filter sees the current
    // groups.
    if (neu.fWohngruppen)
        m_obJournale->WohngruppenNachfuehren();
    // Every list receives the same set of removed objects together with its own changed rows.
    m_obPersonen->Aktualisiere(neu.arPersonen, weg);
    m_obGruppen->Aktualisiere(neu.arGruppen, weg);
    m_obJournale->Aktualisiere(neu.arJournale, weg);
    m_obQualis->Aktualisiere(neu.arQualis, weg);
    // The strip from the pictures in memory: only changed ones were read.
    if (!neu.arPersonen.isEmpty())
        m_obJournale->RefreshProfilBilder();
    // The window title shows the company name from the settings, so a change there updates the
    // title.
    if (neu.fEinstellungen)
        SetFensterTitel();
    UpdateActions();
    return neu.iZeilen;
}

void TWinMain::ActDatenAktualisieren()
{
    // The wait cursor stays for the whole reload and goes when wait leaves scope.
    TOwnWaitCursor wait;
    // What the user looked at stays chosen: the rows by their ids, the
    // residential-group filter by its id.
    QList<qint32> gewaehlt;
    // One id per list, in Listen order; the restore below takes them back out in that same order.
    for (TWinMainListe* liste : Listen())
        gewaehlt.append(liste->GewaehltId());
    // The filter id is read now, because RefreshAll resets the box.
    const qint32 wohngruppe = m_obJournale->FilterWohngruppe();
    // The lists show objects that ClearAll frees: empty them first.
    for (TWinMainListe* liste : Listen())
        liste->Leeren();
    m_obAccessor.ClearAll();
    m_obAccessor.LoadAll();
    RefreshAll();
    // The filter is chosen again only after RefreshAll has refilled and reset the box; chosen
    // earlier, it would be reset.
    m_obJournale->WaehleWohngruppe(wohngruppe);
    for (TWinMainListe* liste : Listen())
        liste->WaehleId(gewaehlt.takeFirst());
    UpdateActions();
}
