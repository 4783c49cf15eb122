/*
 * Extends the note dialog for journal entries. It adds a relationship type, a multi-select list of
 * the clients in the author's groups with an "Alle Klienten" box, and a mail import icon.
 * ShowDialog fills the author choices and the clients, and records which clients were offered.
 * LoadData selects the linked clients. UpdateControlStates enables fields by the edit right.
 * CheckData insists on clients and, for ratings whose value is negative, on the relationship type.
 * SaveData rebuilds the client links but leaves alone the links to clients that were not offered.
 */
#include "DlgJournal.h"

#include "DlgAnhangBereich.h"
#include "DlgEinstufungStrip.h"
#include "KwAuthorisation.h"
#include "KwDataAccessor.h"
#include "KwHelperGui.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"
#include "OwnListBox.h"
#include "OwnUserPrompt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDlgJournal::TDlgJournal(QWidget* obParent) : TDlgNotiz(obParent)
{
    setObjectName(QStringLiteral("DlgJournal"));
    m_LblBeziehungTyp = new QLabel(QStringLiteral("Beziehungsart"), m_PanDetailFelder);
    m_CbxBeziehungTyp = new TOwnComboBox(m_PanDetailFelder);
    m_CbxBeziehungTyp->setObjectName(QStringLiteral("m_CbxBeziehungTyp"));
    AddDetailRow(m_LblBeziehungTyp, m_CbxBeziehungTyp);

    // the children beside the fields
    m_LblKinder = new QLabel(QStringLiteral("Klienten"), m_PanDetailFelder);
    m_LbxKinder = new TOwnListBox(m_PanDetailFelder);
    m_LbxKinder->setObjectName(QStringLiteral("m_LbxKinder"));
    m_LbxKinder->SetStringType(TOwnListBoxStringType::own_stText);
    // MultiSelection: each click toggles one client without touching the others.
    m_LbxKinder->setSelectionMode(QAbstractItemView::MultiSelection);
    m_LbxKinder->setMinimumWidth(200);
    OwnAccessible::Beschrifte(m_LblKinder, m_LbxKinder);
    m_CbxAlleKinder = new QCheckBox(QStringLiteral("Alle Klienten"), m_PanDetailFelder);
    m_CbxAlleKinder->setObjectName(QStringLiteral("m_CbxAlleKinder"));
    QGridLayout* grid = DetailGrid();
    grid->addWidget(m_LblKinder, 0, 2);
    // The list fills column 2 from row 1 to the next-to-last row, and the box goes in the last
    // row; with 5 grid rows, the list covers rows 1 to 3 and the box row 4.
    grid->addWidget(m_LbxKinder, 1, 2, grid->rowCount() - 2, 1);
    grid->addWidget(m_CbxAlleKinder, grid->rowCount() - 1, 2);
    grid->setColumnStretch(2, 1);
    // clicked fires only for user clicks, not for setChecked in LoadData, which calls
    // UpdateControlStates itself.
    connect(m_CbxAlleKinder, &QCheckBox::clicked, this, [this] { UpdateControlStates(); });

    // the mail import
    auto* import = new QHBoxLayout;
    m_LblDropOutlook =
        new QLabel(QStringLiteral("Drag&Drop: Mails direkt vom Outlook auf dieses Mail-Symbol ziehen:"),
                   m_GrpNotizDaten);
    m_LblDropOutlook->setTextFormat(Qt::PlainText);
    m_ImgImportOutlook = new QLabel(m_GrpNotizDaten);
    m_ImgImportOutlook->setObjectName(QStringLiteral("m_ImgImportOutlook"));
    m_ImgImportOutlook->setPixmap(QIcon(QStringLiteral(":/icons/mail-import.svg")).pixmap(32, 32));
    m_ImgImportOutlook->setCursor(Qt::PointingHandCursor);
    m_ImgImportOutlook->setAccessibleName(QStringLiteral("Mail importieren"));
    m_ImgImportOutlook->setContextMenuPolicy(Qt::CustomContextMenu);
    // Left clicks on the icon are handled in eventFilter; right clicks open the context menu.
    m_ImgImportOutlook->installEventFilter(this);
    m_PopMenuImport = new QMenu(this);
    m_PopMenuImport->addAction(QStringLiteral("Import Mail"), this, [this] {
        // With no clipboard data nothing is imported.
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
            ImportMail(*data);
    });
    m_PopMenuImport->addAction(QStringLiteral("Import Mail-Inhalt"), this,
                               [this] { ImportMailInhalt(QGuiApplication::clipboard()->text()); });
    connect(m_ImgImportOutlook, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_PopMenuImport->popup(m_ImgImportOutlook->mapToGlobal(pos)); });
    import->addWidget(m_LblDropOutlook);
    import->addWidget(m_ImgImportOutlook);
    import->addStretch(1);
    // Inserted at position 1 of the group's column, just below its first item.
    GroupColumn()->insertLayout(1, import);
    setAcceptDrops(true);
}

TKwBoJournal* TDlgJournal::Journal() const
{
    // Unchecked cast: relies on ShowModal having passed a journal to SetBoNotiz.
    return static_cast<TKwBoJournal*>(m_BoNotizBasic);
}

int TDlgJournal::ShowModal(TKwBoJournal& boJournal)
{
    SetBoNotiz(&boJournal);
    return Execute();
}

QList<TKwBoNotizVorlage*> TDlgJournal::GetVorlageListe() const
{
    QList<TKwBoNotizVorlage*> list;
    // Builds a new list of base-class pointers on each call; UpdateControlStates uses it only to
    // test for emptiness.
    for (TKwBoJournalVorlage* v : TKwDataAccessor::GetInstance().GetJournalVorlageListe())
        list.append(v);
    return list;
}

void TDlgJournal::InitDialog()
{
    TDlgNotiz::InitDialog();
    m_CbxBeziehungTyp->SetStringType(TOwnComboBoxStringType::own_stRessource);
    m_CbxBeziehungTyp->Init(130);
    // Offers the ids 0 to 5, shown by their resource texts.
    m_CbxBeziehungTyp->Add(TOwnIntList({0, 1, 2, 3, 4, 5}));
    m_ImgImportOutlook->setToolTip(
        QStringLiteral("...oder der Mail-Inhalt in die Zwischenablage kopieren und hier mit "
                       "einem Klick einfügen...\r\n...oder das Popup-Menu gebrauchen..."));
}

void TDlgJournal::ShowDialog()
{
    TDlgNotiz::ShowDialog();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    TKwHelperGui::FillControlPerson(m_CbxErfasser, accessor.GetPersonListe(),
                                    {kwfSystemAdmin, kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter,
                                     kwfKontaktfamilie, kwfTherapeut, kwfLehrkraft},
                                    false, true);
    // the children of the author's groups, as the entry stands when opened
    TOwnIntList kinder;
    // The clients come from the groups of the author stored in the entry; without an entry the
    // list stays empty.
    if (TKwBoJournal* journal = Journal())
        accessor.GetGruppeListe().GetAllKinderIdFromAllGruppePerMitarbeiter(journal->GetErfasserID(), false,
                                                                            kinder);
    TKwHelperGui::FillControlPerson(m_LbxKinder, kinder, false, true);
    m_LbxKinder->SetSorted(false);
    m_LbxKinder->SetSorted(true);
    TOwnIntList angeboten;
    m_LbxKinder->GetAllItemID(angeboten);
    // Only these ids may lose their link in SaveData.
    m_arAngeboteneKinder = angeboten.Items();
    TKwHelperGui::FillControlNotiztyp(m_CbxTyp, kwnaJournal);
    m_LblDropOutlook->setVisible(true);
    m_ImgImportOutlook->setVisible(true);
    m_CbxBeziehungTyp->setVisible(true);
    m_LblBeziehungTyp->setVisible(true);
}

void TDlgJournal::LoadData()
{
    TDlgNotiz::LoadData();
    TKwBoJournal* journal = Journal();
    if (!journal)
        return;
    m_CbxBeziehungTyp->SetItemIndexID(journal->GetBeziehungTyp());
    m_CbxAlleKinder->setChecked(journal->GetAlleKinder());
    // Runs before the selection below, so the selectAll that "Alle Klienten" triggers is replaced
    // by exactly the stored links.
    UpdateControlStates();
    // Exactly the linked children, also for an entry about all of them: a
    // child who joined the author's groups since is listed, not linked.
    TOwnIntList kinder;
    journal->GetJournalKindListe().GetAllKinderId(kinder);
    m_LbxKinder->SetSelectItemID(kinder);
}

bool TDlgJournal::DarfBearbeiten() const
{
    return TKwAuthorisation::AllowedToEditJournal(Journal());
}

bool TDlgJournal::AnhangBearbeitbar() const
{
    return DarfBearbeiten();
}

void TDlgJournal::UpdateControlStates()
{
    if (m_CbxAlleKinder->isChecked())
        m_LbxKinder->selectAll();
    const bool e = DarfBearbeiten();
    // Every direct child of the two containers follows the edit right, except the detail panel
    // itself and the attachment area. The lines after this override single widgets.
    for (QWidget* container : {static_cast<QWidget*>(m_GrpNotizDaten), m_PanDetailFelder})
        for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != m_PanDetailFelder && child != m_obAnhang)
                child->setEnabled(e);
    // The template button also needs at least one template.
    m_ToolBtnVorlage->setEnabled(e && !GetVorlageListe().isEmpty());
    // the text stays readable and scrollable; the zoom always works
    m_RtfNotizen->setEnabled(true);
    m_RtfNotizen->setReadOnly(!e);
    for (QWidget* w : {static_cast<QWidget*>(m_BtnZoomMinus), static_cast<QWidget*>(m_BarZoom),
                       static_cast<QWidget*>(m_BtnZoomPlus), static_cast<QWidget*>(m_BtnZoomWert)})
        w->setEnabled(true);
    m_PanEinstufung->setEnabled(e);
    m_LblDropOutlook->setEnabled(e);
    m_ImgImportOutlook->setEnabled(e);
    // The list is editable only with the edit right and while "Alle Klienten" is unticked.
    m_LbxKinder->setEnabled(e && !m_CbxAlleKinder->isChecked());
    TDlgNotiz::UpdateControlStates();
}

QString TDlgJournal::KeineKlientenText(const QString& sErfasser)
{
    // An empty name means the current user, and the text says "Sie sind"; otherwise the quoted
    // name is used.
    const QString wer =
        sErfasser.isEmpty() ? QStringLiteral("Sie sind") : QStringLiteral("\"%1\" ist").arg(sErfasser);
    return wer + QStringLiteral(" in keiner Gruppe mit Klienten; darum kann hier über keinen Klienten "
                                "geschrieben werden. Gruppen werden auf der Seite \"Gruppe\" unter "
                                "\"Gruppe erfassen\" angelegt; bitte wenden Sie sich an die Leitung oder "
                                "den System Admin.");
}

bool TDlgJournal::CheckData()
{
    if (!TDlgNotiz::CheckData())
        return false;
    // An empty choice of children means the author is in no group with
    // children (or "Alle Klienten" of such an author, which would name
    // nobody and be listed nowhere): say that, not only that the field is
    // empty.
    if (m_LbxKinder->count() == 0 && (m_LbxKinder->isEnabled() || m_CbxAlleKinder->isChecked())) {
        const TKwBoJournal* journal = Journal();
        // The author is named only when it is someone other than the current user; an unknown
        // author also falls back to "Sie sind".
        const TKwBoPerson* erfasser =
            journal && journal->GetErfasserID() != TKwUserManager::GetInstance().GetCurrentUserID()
                ? TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(journal->GetErfasserID())
                : nullptr;
        TOwnUserPrompt::Warning(KeineKlientenText(erfasser ? erfasser->GetFullName() : QString()));
        m_CbxAlleKinder->setFocus();
        return false;
    }
    if (!TKwHelperGui::CheckLabelledField(m_LblKinder))
        return false;
    // A rating value of 0 or more makes the relationship type optional; a negative value requires
    // its field to pass the check.
    const qint32 wert =
        TKwDataAccessor::GetInstance().GetEinstufungListe().GetEinstufunswertFromID(GetDlgEinstufungID());
    return wert >= 0 || TKwHelperGui::CheckLabelledField(m_LblBeziehungTyp);
}

void TDlgJournal::SaveData()
{
    // Without the edit right nothing is saved, so nothing may change in
    // memory either.
    if (!DarfBearbeiten())
        return;
    TDlgNotiz::SaveData();
    TKwBoJournal* journal = Journal();
    if (!journal)
        return;
    journal->SetAlleKinder(m_CbxAlleKinder->isChecked());
    journal->SetBeziehungTyp(m_CbxBeziehungTyp->GetItemIndexID());
    TKwBoJournalKindListe& links = journal->GetJournalKindListe();
    // A link to a child the list did not offer (exited, left the author's
    // groups) is kept as it is: the dialog could not show it, so it cannot
    // have been taken away.
    for (TKwBoJournalKind* link : links)
        if (m_arAngeboteneKinder.contains(link->GetKindID()))
            link->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
    TOwnIntList selected;
    m_LbxKinder->GetSelectItemID(selected);
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    for (qint32 kindId : selected) {
        const TKwBoPerson* kind = personen.GetPersonWithNr(kindId);
        // A client the person list does not know gets living group 0.
        const qint32 wohngruppe = kind ? kind->GetWohngruppeID() : 0;
        if (TKwBoJournalKind* link = links.GetObjectWithKindID(kindId)) {
            // the same link again, never a second one
            link->SetDbStatus(link->GetID() == 0 ? TOwnBoBasic::kDbStatusNeu
                                                 : TOwnBoBasic::kDbStatusGespeichert);
            link->SetWohngruppeID(wohngruppe);
        } else {
            auto* neu = new TKwBoJournalKind;
            neu->SetJournalID(journal->GetID());
            neu->SetKindID(kindId);
            neu->SetWohngruppeID(wohngruppe);
            links.Add(neu);
        }
    }
    // A link added and taken away again before it was ever stored is
    // simply dropped.
    QList<TKwBoJournalKind*> ungespeichert;
    // Collected before taking them out, because Take changes the list being walked.
    for (TKwBoJournalKind* link : links)
        if (link->GetID() == 0 && link->GetDbStatus() == TOwnBoBasic::kDbStatusGeloescht)
            ungespeichert.append(link);
    for (TKwBoJournalKind* link : ungespeichert) {
        links.Take(link);
        delete link;
    }
}

bool TDlgJournal::eventFilter(QObject* obWatched, QEvent* event)
{
    // A left-button release on the enabled icon imports the clipboard text as mail content. It is
    // consumed, so the event goes no further.
    if (obWatched == m_ImgImportOutlook && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_ImgImportOutlook->isEnabled()) {
        ImportMailInhalt(QGuiApplication::clipboard()->text());
        return true;
    }
    return TDlgNotiz::eventFilter(obWatched, event);
}
