#include "WinMain.h"

#include "DlgDownloadNewVersion.h"
#include "DlgPasswortChange.h"
#include "DlgRegistry.h"
#include "KwAuthorisation.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwDialogManager.h"
#include "KwHelper.h"
#include "KwInstallation.h"
#include "KwNotifier.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnBalloonHint.h"
#include "OwnComboBox.h"
#include "OwnException.h"
#include "OwnListView.h"
#include "OwnStatusBar.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"
#include "ThreadCheckUpdate.h"
#include "WebUpdater.h"
#include "WinMainJournalDetail.h"
#include "WinMainProfilBild.h"
#include "WinMainRibbon.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TWinMain::TWinMain(QWidget* obParent) : QMainWindow(obParent)
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("morvendo"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("WinMainCentral"));
    central->setStyleSheet(QStringLiteral("#WinMainCentral { background: white; }"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_RibbonMain = new TWinMainRibbon(central);
    column->addWidget(m_RibbonMain);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_CardPanBackground = new QStackedWidget(central);
    m_CardPanBackground->setObjectName(QStringLiteral("m_CardPanBackground"));
    m_CardPanBackground->setContentsMargins(10, 10, 10, 10);
    body->addWidget(m_CardPanBackground, 1);
    m_JournalSplitView = new TWinMainJournalDetail(this);
    m_JournalSplitView->hide();
    body->addWidget(m_JournalSplitView);
    column->addLayout(body, 1);
    setCentralWidget(central);

    auto listView = [this](const char* szName, const QList<TOwnListViewColumn>& arColumns,
                           const QList<TOwnListViewColumnType>& arTypes, int iSortColumn) {
        auto* list = new TOwnListView(this);
        list->setObjectName(QLatin1String(szName));
        list->SetColumns(arColumns);
        list->RegisterColumnType(arTypes);
        list->SetSortImages(QIcon(QStringLiteral(":/icons/sort-asc.svg")),
                            QIcon(QStringLiteral(":/icons/sort-desc.svg")));
        list->SetOwnSortedColumn(iSortColumn);
        connect(list, &TOwnListView::ObjectSelected, this, [this] { UpdateActions(); });
        return list;
    };
    m_LivPerson = listView("LivPerson",
                           {{QStringLiteral("Name"), 120},
                            {QStringLiteral("Vorname"), 120},
                            {QStringLiteral("Geburtsdatum"), 80},
                            {QStringLiteral("PLZ"), 60},
                            {QStringLiteral("Ort"), 120},
                            {QStringLiteral("Funktionen"), 180},
                            {QStringLiteral("Eintritt"), 80},
                            {QStringLiteral("Austritt"), 80},
                            {QStringLiteral("Sozialvers.-Nr"), 110},
                            {QStringLiteral("Wohngruppe"), 110}},
                           {ownLV_ctText, ownLV_ctText, ownLV_ctDatum, ownLV_ctZahl, ownLV_ctText,
                            ownLV_ctText, ownLV_ctDatum, ownLV_ctDatum, ownLV_ctText, ownLV_ctText},
                           1);
    // the social-insurance number is never cut either
    m_LivPerson->SetFitColumns({8});
    m_LivGruppe = listView("LivGruppe",
                           {{QStringLiteral("Gruppe Name"), 250},
                            {QStringLiteral("Online verfügbar"), 120},
                            {QStringLiteral("Anzahl Mitarbeiter"), 100},
                            {QStringLiteral("Anzahl Klienten"), 100}},
                           {ownLV_ctText, ownLV_ctText, ownLV_ctZahl, ownLV_ctZahl}, 0);
    m_LivJournal = listView("LivJournal",
                            {{QStringLiteral("Journaldatum"), 90},
                             {QStringLiteral("Klient"), 120},
                             {QStringLiteral("Einstufung"), 120},
                             {QStringLiteral("Journaltyp"), 120},
                             {QStringLiteral("Titel"), 180},
                             {QStringLiteral("Notiz"), 240},
                             {QStringLiteral("Beziehungsart"), 100},
                             {QStringLiteral("Vorlage"), 65},
                             {QStringLiteral("Erfasser"), 110},
                             {QStringLiteral("Erfasst am"), 80}},
                            {ownLV_ctDatum, ownLV_ctText, ownLV_ctText, ownLV_ctText, ownLV_ctText,
                             ownLV_ctText, ownLV_ctText, ownLV_ctText, ownLV_ctText, ownLV_ctDatum},
                            1);
    m_LivQuali = listView("LivQuali",
                          {{QStringLiteral("Qualidatum"), 90},
                           {QStringLiteral("Mitarbeiter"), 120},
                           {QStringLiteral("Einstufung"), 120},
                           {QStringLiteral("Qualityp"), 120},
                           {QStringLiteral("Titel"), 180},
                           {QStringLiteral("Notiz"), 240},
                           {QStringLiteral("Vorlage"), 80},
                           {QStringLiteral("Erfasser"), 120},
                           {QStringLiteral("Erfasst am"), 80}},
                          {ownLV_ctDatum, ownLV_ctText, ownLV_ctText, ownLV_ctText, ownLV_ctText,
                           ownLV_ctText, ownLV_ctText, ownLV_ctText, ownLV_ctDatum},
                          -1);
    // no label names the lists: their contents do
    m_LivPerson->setAccessibleName(QStringLiteral("Personen"));
    m_LivGruppe->setAccessibleName(QStringLiteral("Gruppen"));
    m_LivJournal->setAccessibleName(QStringLiteral("Journale"));
    m_LivQuali->setAccessibleName(QStringLiteral("Qualis"));
    connect(m_LivJournal, &TOwnListView::ObjectSelected, this,
            [this](TOwnBoBasic* ob) { m_JournalSplitView->Show(static_cast<TKwBoJournal*>(ob)); });

    m_CardPanBackground->addWidget(m_LivPerson);
    m_CardPanBackground->addWidget(m_LivGruppe);
    m_CardPanBackground->addWidget(CreateJournalCard());
    auto* extras = new QWidget(m_CardPanBackground);
    m_CardPanBackground->addWidget(extras);
    m_CardPanBackground->addWidget(m_LivQuali);

    m_StatusBar = new TOwnStatusBar(this);
    m_StatusBar->setObjectName(QStringLiteral("m_StatusBar"));
    m_StatusBar->setFixedHeight(30);
    m_StatusBar->AddPanel(150);
    m_StatusBar->AddPanel(220);
    m_StatusBar->AddPanel(150);
    setStatusBar(m_StatusBar);
    m_BtnUpdateNewVersion = new QPushButton(QStringLiteral("Update..."), m_StatusBar);
    m_BtnUpdateNewVersion->setObjectName(QStringLiteral("m_BtnUpdateNewVersion"));
    m_BtnUpdateNewVersion->hide();
    m_StatusBar->PlaceRightAligned(m_BtnUpdateNewVersion, 40);
    m_obBalloonHintVersionUpdate = new TOwnBalloonHint(this);
    m_obBalloonHintVersionUpdate->setObjectName(QStringLiteral("m_obBalloonHintVersionUpdate"));
    connect(m_BtnUpdateNewVersion, &QPushButton::clicked, this, &TWinMain::BtnUpdateNewVersionClick);

    m_obWebUpdate = new TWebUpdater(this);
    m_obWebUpdate->SetUpdateURL(TKwInstallation::GetInstance().GetUpdateURL());
    m_obWebUpdate->SetIniName(QStringLiteral("UpdateInfo.ini"));
    m_obWebUpdate->OnCloseProgram = [this] { close(); };

    CreateActions();
    CreateRibbon();
    connect(m_RibbonMain, &TWinMainRibbon::PageChanged, this, &TWinMain::ShowCard);

    TKwNotifier& notifier = TKwNotifier::GetInstance();
    connect(&notifier, &TKwNotifier::AllesGeaendert, this, &TWinMain::RefreshAll);
    connect(&notifier, &TKwNotifier::PersonenGeaendert, this, &TWinMain::RefreshPersonListe);
    connect(&notifier, &TKwNotifier::JournalGespeichert, this, &TWinMain::RefreshJournalListe);
    connect(&notifier, &TKwNotifier::QualiGespeichert, this, &TWinMain::RefreshQualiListe);
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
    // Rights that depend on an entry's age change with the clock.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TWinMain::UpdateActions);
    timer->start(30000);
    // What other workstations save shows up within a few seconds.
    auto* andere = new QTimer(this);
    andere->setObjectName(QStringLiteral("TimerAndereArbeitsplaetze"));
    connect(andere, &QTimer::timeout, this, &TWinMain::PruefeAndereArbeitsplaetze);
    andere->start(5000);
}

TWinMain::~TWinMain()
{
    // The check uses the updater and reports to this window: it ends first.
    delete m_obThreadCheckUpdate;
    m_obThreadCheckUpdate = nullptr;
    // Focus changes while the widgets go must not reach the actions.
    disconnect(qApp, nullptr, this, nullptr);
    // The copies of attachments opened for viewing go with the window.
    try {
        TKwHelper::ClearApplTempPfad();
    } catch (const std::exception&) {
        // A folder that is not the user's own was never written either.
    }
}

QWidget* TWinMain::CreateJournalCard()
{
    auto* card = new QWidget(m_CardPanBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    m_PanJournalProfilBild = new TWinMainProfilBildStrip(card);
    connect(m_PanJournalProfilBild, &TWinMainProfilBildStrip::ProfilBildClick, this,
            &TWinMain::ProfilBildClick);
    column->addWidget(m_PanJournalProfilBild);
    column->addWidget(m_LivJournal, 1);

    auto* filter = new QWidget(card);
    filter->setObjectName(QStringLiteral("PanBottomDatumFilter"));
    filter->setFixedHeight(41);
    auto* row = new QHBoxLayout(filter);
    m_obDatumButtons = new QButtonGroup(this);
    m_obDatumButtons->setExclusive(true);
    const QList<QPair<QString, int>> buttons = {
        {QStringLiteral("Heute"), 1},
        {QStringLiteral("diese Woche"), 2},
        {QStringLiteral("letzte Woche"), 3},
        {QStringLiteral("diesen Monat"), 4},
        {QStringLiteral("letzten Monat"), 5},
        {QStringLiteral("dieses Jahr"), 8},
        {QStringLiteral("letzte 12 Monate"), 7},
    };
    for (const auto& [text, id] : buttons) {
        auto* button = new QToolButton(filter);
        button->setText(text);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("BtnDatum%1").arg(id));
        m_obDatumButtons->addButton(button, id);
        row->addWidget(button);
    }
    m_obDatumButtons->button(7)->setChecked(true);
    connect(m_obDatumButtons, &QButtonGroup::idClicked, this, [this](int iId) {
        SetDatumFilter(iId);
        RefreshJournalListe();
    });
    auto* separator = new QFrame(filter);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    row->addWidget(separator);
    m_CbxFilterWohngruppe = new TOwnComboBox(filter);
    m_CbxFilterWohngruppe->setObjectName(QStringLiteral("m_CbxFilterWohngruppe"));
    m_CbxFilterWohngruppe->setAccessibleName(QStringLiteral("Wohngruppe"));
    m_CbxFilterWohngruppe->SetStringType(TOwnComboBoxStringType::own_stText);
    m_CbxFilterWohngruppe->setFixedWidth(145);
    connect(m_CbxFilterWohngruppe, &QComboBox::currentIndexChanged, this, [this] {
        m_iFilterWohngruppe = qMax(0, m_CbxFilterWohngruppe->GetItemIndexID());
        RefreshJournalListe();
    });
    row->addWidget(m_CbxFilterWohngruppe);
    row->addStretch(1);
    column->addWidget(filter);
    return card;
}

QAction* TWinMain::NewAction(const char* szName, const QString& sText, const QString& sIcon,
                             std::function<void()> fnAusfuehren, std::function<bool()> fnEnabled)
{
    auto* action = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(sIcon)), sText, this);
    action->setObjectName(QLatin1String(szName));
    connect(action, &QAction::triggered, this, [this, fn = std::move(fnAusfuehren)] { Run(fn); });
    m_arActions.append({action, std::move(fnEnabled)});
    return action;
}

void TWinMain::Run(const std::function<void()>& fnAktion)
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
    if (EOwnKonflikt::AktualisierenAngefordert())
        Run([this] { ActDatenAktualisieren(); });
    UpdateActions();
}

void TWinMain::SetAktion(TKwAktion eAktion, std::function<void()> fnAusfuehren)
{
    m_arHooks[eAktion] = std::move(fnAusfuehren);
    UpdateActions();
}

QAction* TWinMain::Action(const QString& sObjectName) const
{
    for (const TActionInfo& info : m_arActions)
        if (info.obAction->objectName() == sObjectName)
            return info.obAction;
    return nullptr;
}

QToolButton* TWinMain::DatumButton(int iDatumId) const
{
    return static_cast<QToolButton*>(m_obDatumButtons->button(iDatumId));
}

void TWinMain::UpdateActions()
{
    for (const TActionInfo& info : m_arActions) {
        const bool enabled = !info.fnEnabled || info.fnEnabled();
        info.obAction->setEnabled(enabled);
        if (info.fAusblenden)
            info.obAction->setVisible(enabled);
    }
}

void TWinMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_fErsteAnzeige)
        return;
    m_fErsteAnzeige = false;
    SetDatumFilter(7);
    RefreshAll();
    SetFensterTitel();
    CreateRibbonPageQuali();
    m_RibbonMain->SetCurrentPage(kwdtJournal);
    ShowCard(kwdtJournal);
    UpdateActions();
    m_obThreadCheckUpdate = new TThreadCheckUpdate(m_obWebUpdate, m_BtnUpdateNewVersion, this);
    m_obThreadCheckUpdate->start();
}

void TWinMain::WaitForUpdateCheck()
{
    if (m_obThreadCheckUpdate)
        m_obThreadCheckUpdate->wait();
}

void TWinMain::ShowBallonHint()
{
    m_obBalloonHintVersionUpdate->ShowHint(m_BtnUpdateNewVersion, QStringLiteral("Neue Version verfügbar!"),
                                           QStringLiteral("Bitte klicken Sie hier, um die\n"
                                                          "neuste Version von \"morvendo\"\n"
                                                          "herunterzuladen.\n"),
                                           10000);
}

void TWinMain::BtnUpdateNewVersionClick()
{
    m_obBalloonHintVersionUpdate->HideHint();
    TDlgRegistry* registry = TDlgRegistry::Get();
    if (TDlgDownloadNewVersion* dialog = registry ? registry->Find<TDlgDownloadNewVersion>() : nullptr)
        Run([this, dialog] { dialog->ShowModal(m_obWebUpdate); });
}

void TWinMain::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    Q_EMIT Geschlossen();
}

void TWinMain::SetFensterTitel()
{
    const TKwBoPerson* user = TKwUserManager::GetInstance().GetCurrentUser();
    setWindowTitle(TKwHelper::GetApplName() + QStringLiteral(" - ") +
                   TKwDataAccessor::GetInstance().GetEinstellungen().GetFirmaName() + QStringLiteral(" [") +
                   (user ? user->GetFullName() : QString()) + QStringLiteral("]"));
}

void TWinMain::ShowCard(int iIndex)
{
    m_CardPanBackground->setCurrentIndex(iIndex);
    m_JournalSplitView->setVisible(iIndex == kwdtJournal);
    if (iIndex == kwdtJournal)
        m_LivJournal->setFocus();
    UpdateActions();
}

void TWinMain::SetDatumFilter(int iDatumId)
{
    TKwHelper::ConvertDatumIdsToVonBis(iDatumId, m_dtFilterVon, m_dtFilterBis);
    if (QAbstractButton* button = m_obDatumButtons->button(iDatumId))
        button->setChecked(true);
}

void TWinMain::ProfilBildClick(qint32 iPersonID)
{
    if (m_obFilterExcludePersonIdList.Contains(iPersonID))
        m_obFilterExcludePersonIdList.Remove(iPersonID);
    else
        m_obFilterExcludePersonIdList.Add(iPersonID);
    RefreshJournalListe();
}

QLabel* TWinMain::LblJournalKind() const
{
    return m_JournalSplitView->LblJournalKind();
}

QWidget* TWinMain::JournalDetail() const
{
    return m_JournalSplitView;
}
