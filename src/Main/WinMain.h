#pragma once

// the cards are numbered as the data types the print dialog takes
#include "DlgDrucken.h"
#include "KwDialogManager.h"
#include "WinMainAktionen.h"
#include "WinMainGruppeListe.h"
#include "WinMainJournalDetail.h"
#include "WinMainJournalListe.h"
#include "WinMainPersonListe.h"
#include "WinMainQualiListe.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDlgDownloadNewVersion;
class TDlgDrucken;
class TDlgEinstellungen;
class TDlgGruppe;
class TDlgLogin;
class TDlgJournalVorlageListe;
class TDlgListeEinstufung;
class TDlgListeWohngruppe;
class TDlgNotizTitelListe;
class TDlgPasswortChange;
class TDlgPerson;
class TDlgQualiVorlageListe;
class TDlgServerDatenbank;
class TDlgStatistic;
class TDlgVersion;
class TKwDataAccessor;
class TOwnBalloonHint;
class TOwnComboBox;
class TOwnListView;
class TOwnStatusBar;
class TThreadCheckUpdate;
class TWebUpdater;
class TWinMainExtras;
class TWinMainListe;
class TWinMainProfilBildStrip;
class TWinMainRibbon;
class TWinMainSperre;
class TWinMainUebertragung;

// What the main window's commands open. A command whose dialog is not given
// stays visible and disabled (a window built alone, as in tests).
struct TWinMainDialoge
{
    TDlgPerson* obPerson = nullptr;
    TDlgGruppe* obGruppe = nullptr;
    // the journal and quali entry dialogs, run by the dialog manager
    TKwDialogManager::TJournalEditor fnJournalEditor = {};
    TKwDialogManager::TQualiEditor fnQualiEditor = {};
    TDlgJournalVorlageListe* obJournalVorlagen = nullptr;
    TDlgQualiVorlageListe* obQualiVorlagen = nullptr;
    TDlgNotizTitelListe* obTypenUndTitel = nullptr;
    TDlgListeEinstufung* obEinstufungen = nullptr;
    TDlgListeWohngruppe* obWohngruppen = nullptr;
    TDlgPasswortChange* obPasswort = nullptr;
    TDlgEinstellungen* obEinstellungen = nullptr;
    TDlgServerDatenbank* obServerDatenbank = nullptr;
    TDlgDownloadNewVersion* obDownload = nullptr;
    TDlgDrucken* obDrucken = nullptr;
    TDlgStatistic* obStatistik = nullptr;
    TDlgVersion* obVersion = nullptr;
    // the export of the configuration to the homepage
    std::function<void()> fnHomepage = {};
    // a new login dialog, as at start-up, for another user to log in
    std::function<std::unique_ptr<TDlgLogin>()> fnLogin = {};
};

// The main window: the ribbon over five cards (the person, group, journal
// and quali lists and the extras), the journal detail pane and the status
// bar. Each list is a controller of its own; the window wires them to the
// ribbon's commands, to the notices of saved data and to the update check.
// It holds no business data: the lists read the accessor's.
class TWinMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TWinMain(TWinMainDialoge obDialoge = {}, QWidget* obParent = nullptr);
    ~TWinMain() override;

    void RefreshAll();
    // Takes in what another workstation saved meanwhile, unless a dialog is
    // open; selections, sort and filters stay. A timer calls it every few
    // seconds.
    void PruefeAndereArbeitsplaetze();
    // Takes what other workstations stored into the lists, row by row (or
    // everything, where that is needed); the rows read.
    qint64 AenderungenUebernehmen();
    void RefreshGruppeListe() { m_obGruppen->Refresh(); }
    // The person list and the picture strip of the journal card.
    void RefreshPersonListe() { m_obPersonen->Refresh(); }
    void RefreshJournalListe() { m_obJournale->Refresh(); }
    void RefreshQualiListe() { m_obQualis->Refresh(); }
    // Re-evaluates every action's enabled state.
    void UpdateActions() { m_obAktionen->Update(); }

    // Parts for tests and screenshots.
    TWinMainRibbon* Ribbon() const { return m_RibbonMain; }
    TOwnListView* LivPerson() const { return m_obPersonen->ListView(); }
    TOwnListView* LivGruppe() const { return m_obGruppen->ListView(); }
    TOwnListView* LivJournal() const { return m_obJournale->ListView(); }
    TOwnListView* LivQuali() const { return m_obQualis->ListView(); }
    TWinMainProfilBildStrip* ProfilBildStrip() const { return m_obJournale->ProfilBildStrip(); }
    TOwnComboBox* CbxFilterWohngruppe() const { return m_obJournale->CbxFilterWohngruppe(); }
    QToolButton* DatumButton(int iDatumId) const { return m_obJournale->DatumButton(iDatumId); }
    TOwnStatusBar* StatusBar() const { return m_StatusBar; }
    QWidget* JournalDetail() const { return m_obJournale->Detail(); }
    QLabel* LblJournalKind() const { return m_obJournale->Detail()->LblJournalKind(); }
    QAction* Action(const QString& sObjectName) const { return m_obAktionen->Action(sObjectName); }
    QPushButton* BtnUpdateNewVersion() const { return m_BtnUpdateNewVersion; }
    TOwnBalloonHint* BalloonHintVersionUpdate() const { return m_obBalloonHintVersionUpdate; }
    TWebUpdater* WebUpdate() const { return m_obWebUpdate; }
    TWinMainSperre* Sperre() const { return m_obSperre; }
    // Waits until the update check started at the first showing has ended.
    void WaitForUpdateCheck();

public Q_SLOTS:
    // Points the user at the update button: a new version is there.
    void ShowBallonHint();

Q_SIGNALS:
    // The user closed the window: the run ends.
    void Geschlossen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateRibbonPageQuali();
    void SetFensterTitel();
    void ShowCard(int iIndex);
    QList<TWinMainListe*> Listen() const;
    void ActDatenAktualisieren();
    void BtnUpdateNewVersionClick();
    // Another user logged in: what depends on him is built again.
    void BenutzerGewechselt();

    TWinMainDialoge m_obDialoge;
    TKwDataAccessor& m_obAccessor;
    TKwDialogManager m_obEintraege;
    TWinMainAktionen* m_obAktionen;
    TWinMainPersonListe* m_obPersonen;
    TWinMainGruppeListe* m_obGruppen;
    TWinMainJournalListe* m_obJournale;
    TWinMainQualiListe* m_obQualis;
    std::unique_ptr<TWinMainExtras> m_obExtras;
    std::unique_ptr<TWinMainUebertragung> m_obUebertragung;
    TWinMainSperre* m_obSperre;

    TWinMainRibbon* m_RibbonMain;
    QStackedWidget* m_CardPanBackground;
    TOwnStatusBar* m_StatusBar;
    QPushButton* m_BtnUpdateNewVersion;
    TOwnBalloonHint* m_obBalloonHintVersionUpdate;
    TWebUpdater* m_obWebUpdate;
    TThreadCheckUpdate* m_obThreadCheckUpdate = nullptr;
    bool m_fErsteAnzeige = true;
    bool m_fQualiPage = false;
};
