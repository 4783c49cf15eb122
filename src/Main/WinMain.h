#pragma once

#include "DlgDrucken.h"

#include "OwnDateTime.h"
#include "OwnIntList.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TKwBoJournal;
class TKwDbUebertragung;
class TOwnComboBox;
class TOwnListView;
class TOwnBalloonHint;
class TOwnStatusBar;
class TThreadCheckUpdate;
class TWebUpdater;
class TWinMainJournalDetail;
class TWinMainProfilBildStrip;
class TWinMainRibbon;

// The main window: ribbon, the five cards with the person, group, journal
// and quali lists, the picture strip with the date and residential-group
// filters, and the journal detail pane. It holds no business data: it reads
// the accessor's lists, asks the rights and rebuilds after every change.
class TWinMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TWinMain(QWidget* obParent = nullptr);
    ~TWinMain() override;

    // Hooks for the actions whose dialogs other parts of the program bring;
    // an action without its hook stays visible and disabled.
    enum TKwAktion
    {
        kwaHomepage,
        kwaDruckenPerson,
        kwaDruckenJournal,
        kwaDruckenQuali,
        kwaStatistik,
        kwaVersion,
        kwaAnzahl
    };
    void SetAktion(TKwAktion eAktion, std::function<void()> fnAusfuehren);

    void RefreshAll();
    // Loads everything again when another workstation saved meanwhile,
    // unless a dialog is open; selections and filters stay. A timer calls
    // it every few seconds.
    void PruefeAndereArbeitsplaetze();
    void RefreshGruppeListe();
    void RefreshPersonListe();
    void RefreshJournalListe();
    void RefreshQualiListe();
    // Re-evaluates every action's enabled state.
    void UpdateActions();

    void SetDatumFilter(int iDatumId);
    TDateTime GetFilterVon() const { return m_dtFilterVon; }
    TDateTime GetFilterBis() const { return m_dtFilterBis; }
    const TOwnIntList& GetExcludeList() const { return m_obFilterExcludePersonIdList; }
    void ProfilBildClick(qint32 iPersonID);

    // Parts for tests and screenshots.
    TWinMainRibbon* Ribbon() const { return m_RibbonMain; }
    TOwnListView* LivPerson() const { return m_LivPerson; }
    TOwnListView* LivGruppe() const { return m_LivGruppe; }
    TOwnListView* LivJournal() const { return m_LivJournal; }
    TOwnListView* LivQuali() const { return m_LivQuali; }
    TWinMainProfilBildStrip* ProfilBildStrip() const { return m_PanJournalProfilBild; }
    TOwnComboBox* CbxFilterWohngruppe() const { return m_CbxFilterWohngruppe; }
    TOwnStatusBar* StatusBar() const { return m_StatusBar; }
    QWidget* JournalDetail() const;
    QLabel* LblJournalKind() const;
    QAction* Action(const QString& sObjectName) const;
    QPushButton* BtnUpdateNewVersion() const { return m_BtnUpdateNewVersion; }
    TOwnBalloonHint* BalloonHintVersionUpdate() const { return m_obBalloonHintVersionUpdate; }
    TWebUpdater* WebUpdate() const { return m_obWebUpdate; }
    // Waits until the update check started at the first showing has ended.
    void WaitForUpdateCheck();

public Q_SLOTS:
    // Points the user at the update button: a new version is there.
    void ShowBallonHint();

    QToolButton* DatumButton(int iDatumId) const;

Q_SIGNALS:
    // The user closed the window: the run ends.
    void Geschlossen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateRibbon();
    void CreateRibbonPageQuali();
    QWidget* CreateJournalCard();
    void SetFensterTitel();
    void ShowCard(int iIndex);
    void Run(const std::function<void()>& fnAktion);

    void ActPersonErfassen();
    void ActPersonBearbeiten();
    void ActPersonLoeschen();
    void ActGruppeErfassen();
    void ActGruppeBearbeiten();
    void ActGruppeLoeschen();
    void ActJournalErfassen();
    void ActJournalBearbeiten();
    void ActJournalLoeschen();
    void ActQualiErfassen();
    void ActQualiBearbeiten();
    void ActQualiLoeschen();
    void ActDatenAktualisieren();
    void Neuladen();
    void ActPasswortAendern();
    void ActDbRepair();
    void ActBenutzeranleitung();
    void ActAnyDesk();
    void ActAufServer();
    void ActInDateien();
    void ActVermerkEntfernen();
    // Runs the copy on a worker thread behind a progress dialog with a
    // cancel button, logs how it ended (sRichtung: from where to where) and
    // shows a failure; true after a checked copy.
    bool Uebertragen(const QString& sTitel, const QString& sRichtung,
                     const std::function<void(TKwDbUebertragung&)>& fnKopie);
    void BtnUpdateNewVersionClick();

    QAction* NewAction(const char* szName, const QString& sText, const QString& sIcon,
                       std::function<void()> fnAusfuehren, std::function<bool()> fnEnabled = {});

    struct TActionInfo
    {
        QAction* obAction;
        std::function<bool()> fnEnabled;
        // Hidden whenever it is not enabled (actions only some users have).
        bool fAusblenden = false;
    };
    QList<TActionInfo> m_arActions;
    std::function<void()> m_arHooks[kwaAnzahl];

    TWinMainRibbon* m_RibbonMain;
    QStackedWidget* m_CardPanBackground;
    TOwnListView* m_LivPerson;
    TOwnListView* m_LivGruppe;
    TOwnListView* m_LivJournal;
    TOwnListView* m_LivQuali;
    TWinMainProfilBildStrip* m_PanJournalProfilBild;
    QButtonGroup* m_obDatumButtons;
    TOwnComboBox* m_CbxFilterWohngruppe;
    TWinMainJournalDetail* m_JournalSplitView;
    TOwnStatusBar* m_StatusBar;
    QPushButton* m_BtnUpdateNewVersion;
    TOwnBalloonHint* m_obBalloonHintVersionUpdate;
    TWebUpdater* m_obWebUpdate;
    TThreadCheckUpdate* m_obThreadCheckUpdate = nullptr;

    TDateTime m_dtFilterVon = 0;
    TDateTime m_dtFilterBis = 0;
    qint32 m_iFilterWohngruppe = 0;
    TOwnIntList m_obFilterExcludePersonIdList;
    bool m_fErsteAnzeige = true;
    bool m_fQualiPage = false;
};
