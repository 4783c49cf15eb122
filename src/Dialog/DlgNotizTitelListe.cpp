/*
 * Lets the user maintain note types and their titles for two kinds, journal and quali, each on its
 * own tab. A tab is a TSeite: a list of types, which are non-deleted entries of that kind with
 * owner id 0, and a list of titles whose owner id is the selected type's id; selecting a type
 * refills the titles. Six buttons per tab add, change or delete a type or title through the edit
 * dialog m_fnEdit creates, then refill the changed list, keeping its selection where the entry
 * still exists. ShowModal must hand over the entry list before the dialog runs.
 */
#include "DlgNotizTitelListe.h"

#include "DlgNotizTitelEdit.h"
#include "KwBearbeiten.h"
#include "KwDataAccessor.h"
#include "OwnListView.h"
#include "OwnUserPrompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// wide enough for the common titles ("Psychische Ausstattung und Zustand");
// a longer one widens its column and shows whole in its hint
constexpr int kSpaltenBreite = 280;

const QString& TitelSpalte()
{
    // Shared by the title column heading and the check in BuildSeite that tells title lists from
    // type lists.
    static const QString caption = QStringLiteral("Titel");
    return caption;
}
} // namespace

TDlgNotizTitelListe::TDlgNotizTitelListe(TEditDialog fnEdit, QWidget* obParent)
    : TDlgOkCancel(obParent), m_fnEdit(std::move(fnEdit))
{
    setWindowTitle(QStringLiteral("Notiz Titel erfassen bzw. bearbeiten"));
    BtnOk()->setText(QStringLiteral("Schliessen"));
    BtnAbbruch()->hide();

    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_PageControl = new QTabWidget(Client());
    m_PageControl->setObjectName(QStringLiteral("m_PageControl"));
    m_PageControl->setAccessibleName(QStringLiteral("Notizart"));
    column->addWidget(m_PageControl);

    // The kind each tab filters by; BuildSeite does not read it, the fill methods do.
    m_arSeiten[kSeiteJournal].iTyp = kwnaJournal;
    m_arSeiten[kSeiteQuali].iTyp = kwnaQuali;
    m_TabJournal = BuildSeite(m_arSeiten[kSeiteJournal], QStringLiteral("Journaltyp"),
                              {&m_BtnJournalAddTyp, &m_BtnJournalChangeTyp, &m_BtnJournalDeleteTyp,
                               &m_BtnJournalAddTitel, &m_BtnJournalChangeTitel, &m_BtnJournalDeleteTitel},
                              "Journal");
    m_TabQuali = BuildSeite(m_arSeiten[kSeiteQuali], QStringLiteral("Qualiltyp"),
                            {&m_BtnQualiAddTyp, &m_BtnQualiChangeTyp, &m_BtnQualiDeleteTyp,
                             &m_BtnQualiAddTitel, &m_BtnQualiChangeTitel, &m_BtnQualiDeleteTitel},
                            "Quali");
    m_PageControl->addTab(m_TabJournal, QStringLiteral("Journal"));
    m_PageControl->addTab(m_TabQuali, QStringLiteral("Quali"));
    // The public members alias the lists kept in m_arSeiten.
    m_LivJournalNotizTyp = m_arSeiten[kSeiteJournal].livTyp;
    m_LivJournalNotizTitel = m_arSeiten[kSeiteJournal].livTitel;
    m_LivQualiNotizTyp = m_arSeiten[kSeiteQuali].livTyp;
    m_LivQualiNotizTitel = m_arSeiten[kSeiteQuali].livTitel;
    // Changing tabs selects that tab's first type when none is selected and focuses its type list.
    connect(m_PageControl, &QTabWidget::currentChanged, this, &TDlgNotizTitelListe::SelectFirstTyp);
}

TDlgNotizTitelListe::~TDlgNotizTitelListe() = default;

// arButtons is filled in the order add, change, delete for the type list, then the same for the
// title list, so each caller member points at its button.
QWidget* TDlgNotizTitelListe::BuildSeite(TSeite& obSeite, const QString& sTypSpalte,
                                         std::array<QPushButton**, 6> arButtons, const char* szName)
{
    const QString name = QLatin1String(szName);
    auto* tab = new QWidget(m_PageControl);
    tab->setObjectName(QStringLiteral("m_Tab") + name);
    auto* grid = new QGridLayout(tab);

    auto list = [&](const QString& sSpalte, const QString& sName) {
        auto* liv = new TOwnListView(tab);
        liv->setObjectName(sName);
        // Title lists are named after the tab, e.g. "Journaltitel"; type lists take their column
        // caption.
        liv->setAccessibleName(sSpalte == TitelSpalte() ? name + QStringLiteral("titel") : sSpalte);
        liv->SetColumns({{sSpalte, kSpaltenBreite}});
        liv->SetFitColumns({0});
        liv->setMinimumSize(kSpaltenBreite + 20, 260);
        return liv;
    };
    obSeite.livTyp = list(sTypSpalte, QStringLiteral("m_Liv%1NotizTyp").arg(name));
    obSeite.livTitel = list(TitelSpalte(), QStringLiteral("m_Liv%1NotizTitel").arg(name));
    grid->addWidget(obSeite.livTyp, 0, 0);
    grid->addWidget(obSeite.livTitel, 0, 1);

    const QStringList captions = {QStringLiteral("Hinzufügen..."), QStringLiteral("Bearbeiten..."),
                                  QStringLiteral("Löschen")};
    const QStringList actions = {QStringLiteral("Add"), QStringLiteral("Change"), QStringLiteral("Delete")};
    for (int i = 0; i < 6; ++i) {
        const bool titel = i >= 3;
        // i % 3 chooses caption and action and i >= 3 the title list; e.g. i = 4 on the journal
        // tab gives "Bearbeiten...", object name "m_BtnJournalChangeTitel" and ChangeEntry(seite,
        // true).
        auto* button = new QPushButton(captions[i % 3], tab);
        button->setAutoDefault(false);
        button->setObjectName(
            QStringLiteral("m_Btn%1%2%3")
                .arg(name, actions[i % 3], titel ? QStringLiteral("Titel") : QStringLiteral("Typ")));
        *arButtons[static_cast<size_t>(i)] = button;
        // Points into m_arSeiten, a member array, so the pointer the lambdas hold lives as long as
        // the dialog.
        TSeite* seite = &obSeite;
        switch (i % 3) {
        case 0:
            connect(button, &QPushButton::clicked, this, [this, seite, titel] { AddEntry(*seite, titel); });
            break;
        case 1:
            connect(button, &QPushButton::clicked, this,
                    [this, seite, titel] { ChangeEntry(*seite, titel); });
            break;
        default:
            connect(button, &QPushButton::clicked, this,
                    [this, seite, titel] { DeleteEntry(*seite, titel); });
            break;
        }
    }
    for (int liste = 0; liste < 2; ++liste) {
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 3; ++i)
            row->addWidget(*arButtons[static_cast<size_t>(liste * 3 + i)]);
        row->addStretch(1);
        // Type buttons go in row 1 under the type list, title buttons under the title list.
        grid->addLayout(row, 1, liste);
    }

    TSeite* seite = &obSeite;
    // The row becomes current before it is selected: the signal names it.
    connect(obSeite.livTyp, &TOwnListView::ObjectSelected, this, [this, seite](TOwnBoBasic* obTyp) {
        // A selected object that is not a TKwBoNotizTitel yields null, which empties the titles
        // and restores the plain heading.
        FillTitelListe(*seite, dynamic_cast<TKwBoNotizTitel*>(obTyp));
    });
    return tab;
}

int TDlgNotizTitelListe::ShowModal(TKwBoNotizTitelListe& boNotizTitelListe)
{
    m_boNotizTitelListe = &boNotizTitelListe;
    return Execute();
}

void TDlgNotizTitelListe::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    for (TSeite& seite : m_arSeiten) {
        // a new showing starts without a chosen type
        seite.livTyp->BeginUpdate();
        seite.livTyp->Model()->Clear();
        seite.livTyp->EndUpdate();
        FillTypListe(seite);
    }
    m_PageControl->setCurrentIndex(kSeiteJournal);
    // setCurrentIndex emits currentChanged only when the tab actually changes, so the first type
    // is selected here as well.
    SelectFirstTyp(kSeiteJournal);
}

void TDlgNotizTitelListe::SelectFirstTyp(int iSeite)
{
    // Guards the index passed by currentChanged, which can be -1.
    if (iSeite < 0 || iSeite >= static_cast<int>(m_arSeiten.size()))
        return;
    TSeite& seite = m_arSeiten[static_cast<size_t>(iSeite)];
    // An existing selection is kept; row 0 is chosen only when rows exist and none is selected.
    if (seite.livTyp->Model()->RowCount() > 0 && seite.livTyp->SelectedRow() < 0)
        seite.livTyp->SelectRow(0);
    seite.livTyp->setFocus();
}

TKwBoNotizTitel* TDlgNotizTitelListe::Selected(const TOwnListView* obListe)
{
    return dynamic_cast<TKwBoNotizTitel*>(obListe->SelectedObject());
}

void TDlgNotizTitelListe::FillTypListe(TSeite& obSeite)
{
    // The selection is remembered by object before the model is cleared and sought again
    // afterwards.
    const TKwBoNotizTitel* gewaehlt = Selected(obSeite.livTyp);
    obSeite.livTyp->BeginUpdate();
    obSeite.livTyp->Model()->Clear();
    if (m_boNotizTitelListe)
        for (TKwBoNotizTitel* titel : *m_boNotizTitelListe)
            if (titel->IsDbStatusNotDelete() && titel->GetTyp() == obSeite.iTyp &&
                titel->GetTitelOwnerID() == 0)
                obSeite.livTyp->Model()->AddRow(titel, {titel->GetTitel()});
    obSeite.livTyp->EndUpdate();
    // When that entry is no longer listed, e.g. after deleting it, the title list is emptied.
    const int row = obSeite.livTyp->Model()->RowOf(gewaehlt);
    if (row >= 0)
        obSeite.livTyp->SelectRow(row); // shows its titles again
    else
        FillTitelListe(obSeite, nullptr);
}

void TDlgNotizTitelListe::FillTitelListe(TSeite& obSeite, const TKwBoNotizTitel* obTyp)
{
    const TKwBoNotizTitel* gewaehlt = Selected(obSeite.livTitel);
    obSeite.livTitel->BeginUpdate();
    obSeite.livTitel->Model()->Clear();
    if (obTyp && m_boNotizTitelListe)
        for (TKwBoNotizTitel* titel : *m_boNotizTitelListe)
            if (titel->IsDbStatusNotDelete() && titel->GetTyp() == obSeite.iTyp &&
                titel->GetTitelOwnerID() == obTyp->GetID())
                obSeite.livTitel->Model()->AddRow(titel, {titel->GetTitel()});
    obSeite.livTitel->EndUpdate();
    // The heading names the type, e.g. Titel zu "Bericht" for a type named Bericht.
    const QString caption = obTyp ? QStringLiteral("Titel zu \"%1\"").arg(obTyp->GetTitel()) : TitelSpalte();
    obSeite.livTitel->SetColumns({{caption, kSpaltenBreite}});
    const int row = obSeite.livTitel->Model()->RowOf(gewaehlt);
    if (row >= 0)
        obSeite.livTitel->SelectRow(row);
}

void TDlgNotizTitelListe::Refill(TSeite& obSeite, bool fTitel)
{
    // Titles are refilled for the type still selected; types through FillTypListe with its own
    // reselection.
    if (fTitel)
        FillTitelListe(obSeite, Selected(obSeite.livTyp));
    else
        FillTypListe(obSeite);
}

void TDlgNotizTitelListe::AddEntry(TSeite& obSeite, bool fTitel)
{
    const TKwBoNotizTitel* typ = Selected(obSeite.livTyp);
    // A title needs a selected type; without one the click does nothing.
    if (fTitel && !typ)
        return;
    auto entry = std::make_unique<TKwBoNotizTitel>();
    // E.g. with the type of id 12 selected a new title gets owner id 12; a new type gets owner id
    // 0.
    entry->SetTitelOwnerID(fTitel ? typ->GetID() : 0);
    entry->SetTyp(obSeite.iTyp);
    entry->SetReihenfolge(0);
    // Ownership of the new entry passes to KwNeuErfassen; the list is refilled only when it
    // returns true.
    if (KwNeuErfassen(m_fnEdit(), QStringLiteral("Der Eintrag"), std::move(entry)))
        Refill(obSeite, fTitel);
}

void TDlgNotizTitelListe::ChangeEntry(TSeite& obSeite, bool fTitel)
{
    TKwBoNotizTitel* entry = Selected(fTitel ? obSeite.livTitel : obSeite.livTyp);
    // With nothing selected the click does nothing, unlike DeleteEntry, which tells the user.
    if (entry && KwAendern(m_fnEdit(), *entry, QStringLiteral("Der Eintrag")))
        Refill(obSeite, fTitel);
}

void TDlgNotizTitelListe::DeleteEntry(TSeite& obSeite, bool fTitel)
{
    TKwBoNotizTitel* entry = Selected(fTitel ? obSeite.livTitel : obSeite.livTyp);
    if (!entry) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte einen Eintrag selektieren"));
        return;
    }
    // The callback saves the entry through the data accessor; the list is refilled only when
    // KwEintragLoeschen returns true.
    if (KwEintragLoeschen(*entry, entry->GetTitel(), [entry] { TKwDataAccessor::GetInstance().Save(entry); }))
        Refill(obSeite, fTitel);
}
