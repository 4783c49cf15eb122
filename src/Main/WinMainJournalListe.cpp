/*
 * Builds and drives the journal card: a picture strip of children above the journal list, a date
 * and residential-group filter bar below it, and a separate detail pane that follows the
 * selection. Refresh walks the accessor's journals from the last index down and hands each to
 * Zeile. Zeile drops entries that are deleted, not visible, out of the date range, about excluded
 * children only, or outside the chosen group, and builds the texts for the rest. The filter state
 * lives in m_dtFilterVon/Bis, m_iFilterWohngruppe and m_obFilterExcludePersonIdList, and each
 * control changes its part and calls Refresh. New, edit and the double click go through the dialog
 * manager, and only when one was given.
 */
#include "WinMainJournalListe.h"

#include "KwAuthorisation.h"
#include "KwDialogManager.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnComboBox.h"
#include "OwnFlowLayout.h"
#include "OwnStatusBar.h"
#include "OwnTextOrder.h"
#include "WinMainAktionen.h"
#include "WinMainJournalDetail.h"
#include "WinMainPersonListe.h"
#include "WinMainProfilBild.h"
#include "WinMainQualiListe.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TWinMainJournalListe::TWinMainJournalListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                                           TKwDialogManager* obEintraege, TOwnStatusBar* obStatusBar,
                                           QWidget* obParent)
    : TWinMainListeVon(obAktionen, obAccessor, "LivJournal", QStringLiteral("Journale"),
                       {{QStringLiteral("Journaldatum"), 90, ownLV_ctDatum},
                        {QStringLiteral("Klient"), 120},
                        {QStringLiteral("Einstufung"), 120},
                        {QStringLiteral("Journaltyp"), 120},
                        {QStringLiteral("Titel"), 180},
                        {QStringLiteral("Notiz"), 240},
                        {QStringLiteral("Beziehungsart"), 100},
                        {QStringLiteral("Vorlage"), 65},
                        {QStringLiteral("Erfasser"), 110},
                        {QStringLiteral("Erfasst am"), 80, ownLV_ctDatum}},
                       1, obParent),
      m_obEintraege(obEintraege), m_obStatusBar(obStatusBar)
{
    m_obKarte = new QWidget(obParent);
    auto* column = new QVBoxLayout(m_obKarte);
    column->setContentsMargins(0, 0, 0, 0);
    m_obStrip = new TWinMainProfilBildStrip(m_obKarte);
    // A click on a child's picture goes to ProfilBildClick, which toggles that child in the
    // exclusion list and rebuilds the list.
    connect(m_obStrip, &TWinMainProfilBildStrip::ProfilBildClick, this,
            &TWinMainJournalListe::ProfilBildClick);
    column->addWidget(m_obStrip);
    // The base class created the list view under obParent; it is moved into the card so strip,
    // list and filter bar show and hide together.
    m_obListe->setParent(m_obKarte);
    // Stretch factor 1: the list takes the height the strip and the filter bar leave.
    column->addWidget(m_obListe, 1);
    column->addWidget(CreateFilterLeiste(m_obKarte));

    // The detail pane is parented to obParent, not the card, so the caller places it beside the
    // card. Its children line passes false for fAlleKinder, so even an entry about all children
    // lists their names. It asks Sichtbarkeit() at the moment of showing rather than the Sicht()
    // cached for a rebuild.
    m_obDetail = new TWinMainJournalDetail(
        [this, &obAccessor](const TKwBoJournal& j) {
            return KlientenNamen(obAccessor, j, false, Sichtbarkeit());
        },
        obAccessor.GetNotizTitelListe(), obParent);
    // Every selection change, including a change to none, refreshes the pane; a null object casts
    // to null and empties it.
    connect(m_obListe, &TOwnListView::ObjectSelected, this,
            [this](TOwnBoBasic* ob) { m_obDetail->Show(static_cast<TKwBoJournal*>(ob)); });
}

QWidget* TWinMainJournalListe::CreateFilterLeiste(QWidget* obParent)
{
    auto* filter = new QWidget(obParent);
    filter->setObjectName(QStringLiteral("PanBottomDatumFilter"));
    filter->setMinimumHeight(41);
    auto* row = new QHBoxLayout(filter);
    // On a narrow screen the date buttons take a second row rather than
    // pushing the window wider than the screen.
    auto* daten = new QWidget(filter);
    auto* fluss = new TOwnFlowLayout(daten);
    fluss->setContentsMargins(0, 0, 0, 0);
    fluss->setSpacing(2);
    // Exclusive group: one date range is checked at a time, and each button's id is the id
    // SetDatumFilter hands to ConvertDatumIdsToVonBis.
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
        auto* button = new QToolButton(daten);
        button->setText(text);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // The object name comes from the id, e.g. BtnDatum8 for "dieses Jahr".
        button->setObjectName(QStringLiteral("BtnDatum%1").arg(id));
        m_obDatumButtons->addButton(button, id);
        fluss->addWidget(button);
    }
    row->addWidget(daten, 1);
    // setChecked emits no idClicked, so this only marks "letzte 12 Monate" as chosen; the range
    // bounds themselves are set through SetDatumFilter.
    m_obDatumButtons->button(7)->setChecked(true);
    // A click sets the range from the button's id, then rebuilds the list with it.
    connect(m_obDatumButtons, &QButtonGroup::idClicked, this, [this](int iId) {
        SetDatumFilter(iId);
        Refresh();
    });
    auto* separator = new QFrame(filter);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    row->addWidget(separator);
    m_obCbxWohngruppe = new TOwnComboBox(filter);
    m_obCbxWohngruppe->setObjectName(QStringLiteral("m_CbxFilterWohngruppe"));
    m_obCbxWohngruppe->setAccessibleName(QStringLiteral("Wohngruppe"));
    m_obCbxWohngruppe->SetStringType(TOwnComboBoxStringType::own_stText);
    m_obCbxWohngruppe->setFixedWidth(145);
    connect(m_obCbxWohngruppe, &QComboBox::currentIndexChanged, this, [this] {
        // The chosen item's id becomes the filter; a negative id such as -1 is clamped to 0, which
        // Zeile reads as no group filter.
        m_iFilterWohngruppe = qMax(0, m_obCbxWohngruppe->GetItemIndexID());
        Refresh();
    });
    row->addWidget(m_obCbxWohngruppe, 0, Qt::AlignTop);
    return filter;
}

// Links marked deleted, and links whose child the person list does not find, are skipped. Visible
// children give their full name; the others only raise the count. For example, visible Zoe and
// Anna plus one hidden child give the sorted list Anna, Zoe and a count of 1 for NamenMitWeiteren.
QString TWinMainJournalListe::KlientenNamen(TKwDataAccessor& obAccessor, const TKwBoJournal& boJournal,
                                            bool fAlleKinder, const TKwSichtbarkeit& obSichtbarkeit)
{
    if (fAlleKinder)
        return QStringLiteral("Alle Klienten");
    QStringList namen;
    int weitere = 0;
    for (const TKwBoJournalKind* link : boJournal.GetJournalKindListe())
        if (link->IsDbStatusNotDelete())
            if (const TKwBoPerson* kind = obAccessor.GetPersonListe().GetPersonWithNr(link->GetKindID())) {
                if (obSichtbarkeit.IsKindSichtbar(kind->GetID()))
                    namen.append(kind->GetFullName());
                else
                    ++weitere;
            }
    // by name, so that the same children always read the same way
    const QCollator collator = OwnTextOrder::MakeCollator();
    // stable_sort keeps names the collator finds equal in link order.
    std::stable_sort(namen.begin(), namen.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return TKwSichtbarkeit::NamenMitWeiteren(namen, weitere);
}

QToolButton* TWinMainJournalListe::DatumButton(int iDatumId) const
{
    return static_cast<QToolButton*>(m_obDatumButtons->button(iDatumId));
}

void TWinMainJournalListe::SetDatumFilter(int iDatumId)
{
    // Only the bounds change here; the caller rebuilds, as the click handler does with Refresh.
    // Checking the button keeps the bar in step when the range is set from outside.
    TKwHelper::ConvertDatumIdsToVonBis(iDatumId, m_dtFilterVon, m_dtFilterBis);
    if (QAbstractButton* button = m_obDatumButtons->button(iDatumId))
        button->setChecked(true);
}

// Toggles the child: a first click adds it to the exclusion list, a second removes it. Either way
// the list and the status text are rebuilt.
void TWinMainJournalListe::ProfilBildClick(qint32 iPersonID)
{
    if (m_obFilterExcludePersonIdList.Contains(iPersonID))
        m_obFilterExcludePersonIdList.Remove(iPersonID);
    else
        m_obFilterExcludePersonIdList.Add(iPersonID);
    Refresh();
}

void TWinMainJournalListe::FuelleWohngruppen()
{
    TKwHelperGui::FillControlWohngruppe(m_obCbxWohngruppe, m_obAccessor.GetWohngruppeListe(), true);
}

void TWinMainJournalListe::WohngruppenNachfuehren()
{
    // Filled again quietly: the filter stays as chosen while the box still
    // offers that group.
    const qint32 gewaehlt = m_iFilterWohngruppe;
    {
        // Blocked so that refilling does not run the currentIndexChanged handler, which would
        // overwrite m_iFilterWohngruppe and rebuild the list.
        const QSignalBlocker still(m_obCbxWohngruppe);
        FuelleWohngruppen();
        if (gewaehlt != 0 && m_obCbxWohngruppe->IndexOfID(gewaehlt) >= 0)
            m_obCbxWohngruppe->SetItemIndexID(gewaehlt);
    }
    // The chosen group is gone: the filter falls back to 0 (all groups) and the list is rebuilt
    // once, since the blocked box reported nothing.
    if (gewaehlt != 0 && m_obCbxWohngruppe->IndexOfID(gewaehlt) < 0) {
        m_iFilterWohngruppe = 0;
        Refresh();
    }
}

// Goes through the box's index change, so its handler sets the filter and rebuilds; id 0 or an id
// the box lacks changes nothing.
void TWinMainJournalListe::WaehleWohngruppe(qint32 iID)
{
    if (iID != 0 && m_obCbxWohngruppe->IndexOfID(iID) >= 0)
        m_obCbxWohngruppe->SetItemIndexID(iID);
}

// Only present clients count: not deleted, with the client function, not left, and visible to the
// user. Init gets their number first, then each picture is added, marked by whether the child is
// not excluded. Updates are off meanwhile so the strip repaints once.
void TWinMainJournalListe::RefreshProfilBilder()
{
    const TKwBoPersonListe& personen = m_obAccessor.GetPersonListe();
    const TKwSichtbarkeit sicht = Sichtbarkeit();
    QList<TKwBoPerson*> kinder;
    for (TKwBoPerson* person : personen)
        if (person->IsDbStatusNotDelete() && person->IsFunktionSet(kwfKlient) &&
            person->IsPersonNichtAusgetreten() && sicht.IsKindSichtbar(person->GetID()))
            kinder.append(person);
    m_obStrip->setUpdatesEnabled(false);
    m_obStrip->Init(static_cast<int>(kinder.size()));
    for (TKwBoPerson* person : kinder)
        m_obStrip->AddProfilBild(*person, !m_obFilterExcludePersonIdList.Contains(person->GetID()));
    m_obStrip->setUpdatesEnabled(true);
}

void TWinMainJournalListe::Refresh()
{
    // the newest first
    const TKwBoJournalListe& journale = m_obAccessor.GetJournalListe();
    QList<TKwBoJournal*> reihe;
    reihe.reserve(journale.Count());
    // From the last index down to 0, so the entry at the highest index becomes the first row.
    for (int i = journale.Count() - 1; i >= 0; --i)
        reihe.append(journale.GetJournal(i));
    Aufbauen(reihe);
    TOwnListViewModel* model = m_obListe->Model();
    // Selecting the first row drives the detail pane through ObjectSelected; with no rows nothing
    // is selected, so the pane is emptied directly.
    if (model->RowCount() > 0) {
        m_obListe->SelectRow(0);
        // the journal card shown: the keyboard goes to the list
        if (m_obKarte->isVisibleTo(m_obKarte->window()))
            m_obListe->setFocus();
    } else {
        m_obDetail->Show(nullptr);
    }
    ZeigeAnzahl();
    m_obAktionen.Update();
}

bool TWinMainJournalListe::Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const
{
    auto* journal = static_cast<TKwBoJournal*>(obObjekt);
    const TKwSichtbarkeit& sicht = Sicht();
    // Sicht() is the visibility that Aufbauen or Aktualisiere fetched before calling Zeile.
    if (!journal->IsDbStatusNotDelete() || !sicht.IsJournalSichtbar(*journal))
        return false;
    // Entries are recorded without a time, so comparing to the millisecond
    // means comparing the stored values; round both ends to whole
    // milliseconds the way the stored dates are.
    const qint64 von = qRound64(m_dtFilterVon * OwnDateTime::kMsecsPerDay);
    const qint64 bis = qRound64(m_dtFilterBis * OwnDateTime::kMsecsPerDay);
    // Bounds and date are days scaled to milliseconds and rounded, so values that differ only by
    // floating-point noise under half a millisecond become the same integer. An entry recorded
    // exactly on a bound therefore stays in.
    const qint64 erfasst = qRound64(journal->GetErfassungsDatum() * OwnDateTime::kMsecsPerDay);
    if (erfasst < von || erfasst > bis)
        return false;
    TOwnIntList kinder;
    journal->GetJournalKindListe().GetAllKinderId(kinder);
    bool sichtbar = false;
    // An entry is kept when at least one of its children is not excluded. Children {3, 5} with 3
    // excluded stay; with 3 and 5 excluded they go. An entry without children is left out.
    for (qint32 kind : kinder)
        sichtbar = sichtbar || !m_obFilterExcludePersonIdList.Contains(kind);
    if (!sichtbar)
        return false;
    // 0 means all residential groups; otherwise the entry's child list must have that group set.
    if (m_iFilterWohngruppe != 0 && !journal->GetJournalKindListe().IsWohngruppeSet(m_iFilterWohngruppe))
        return false;
    // Ten texts, one per column in the constructor's order; the Klient column honours the
    // all-children flag and the visibility.
    obZeile.arTexte = {OwnDateTime::FormatDate(journal->GetNotizDatum()),
                       KlientenNamen(m_obAccessor, *journal, journal->GetAlleKinder(), sicht),
                       TWinMainQualiListe::EinstufungName(m_obAccessor, journal->GetEinstufungID()),
                       TKwHelper::GetNotizTypTitel(m_obAccessor.GetNotizTitelListe(), journal->GetTyp()),
                       journal->GetTitel(),
                       journal->GetNotiz(),
                       TKwHelper::GetBeziehungTypAsString(journal->GetBeziehungTyp()),
                       TKwHelper::GetVorlageTitel(journal, m_obAccessor.GetJournalVorlageListe(),
                                                  m_obAccessor.GetQualiVorlageListe()),
                       TWinMainQualiListe::PersonName(m_obAccessor, journal->GetErfasserID()),
                       OwnDateTime::FormatDate(journal->GetErfassungsDatum())};
    obZeile.obIcon = journal->GetAnhangListe().CountAktive() > 0 ? m_obClip : QIcon();
    return true;
}

int TWinMainJournalListe::Einfuegestelle(const TOwnBoBasic* obObjekt) const
{
    // Newest first by id: rows with ids 9, 7, 4 take a new id 8 at row 1.
    return NachIdAbsteigend(*m_obListe->Model(), obObjekt->GetID());
}

void TWinMainJournalListe::Nachgefuehrt()
{
    // The pane shows the chosen entry as it is now, or nothing once its row
    // went.
    m_obDetail->Show(Gewaehlt<TKwBoJournal>());
    ZeigeAnzahl();
    m_obAktionen.Update();
}

void TWinMainJournalListe::ZeigeAnzahl()
{
    m_obStatusBar->SetPanelText(0, QStringLiteral("Total Journals: %1").arg(m_obListe->Model()->RowCount()));
    // A hidden child's entries are missing from the list: say so while it lasts.
    const int ausgeblendet = m_obFilterExcludePersonIdList.Count();
    m_obStatusBar->SetPanelText(
        1, ausgeblendet > 0 ? QStringLiteral("%1 Klient(en) ausgeblendet").arg(ausgeblendet) : QString());
}

bool TWinMainJournalListe::KannNeu() const
{
    // Without a dialog manager or a journal editor there is no new entry, whatever the rights.
    return m_obEintraege && m_obEintraege->HasJournalEditor() && TKwAuthorisation::AllowedToCreateJournal();
}

bool TWinMainJournalListe::KannBearbeiten() const
{
    const auto* journal = Gewaehlt<TKwBoJournal>();
    return m_obEintraege && m_obEintraege->HasJournalEditor() && journal &&
           TKwAuthorisation::AllowedToEditJournal(journal);
}

bool TWinMainJournalListe::KannLoeschen() const
{
    // Only the right is asked here; whether a row is chosen is checked by Loeschen, which shows
    // the no-selection text.
    return TKwAuthorisation::AllowedToDeleteJournal();
}

void TWinMainJournalListe::Neu()
{
    if (m_obEintraege)
        m_obEintraege->CreateJournal();
}

void TWinMainJournalListe::Bearbeiten()
{
    if (!m_obEintraege)
        return;
    // Without a chosen entry, Bearbeiten opens a new one instead.
    if (auto* journal = Gewaehlt<TKwBoJournal>())
        m_obEintraege->EditJournal(journal);
    else
        m_obEintraege->CreateJournal();
}

void TWinMainJournalListe::Aktiviert(TOwnBoBasic* obObjekt)
{
    // An entry opens on double click whatever the rights; only saving it
    // asks for them.
    if (m_obEintraege && m_obEintraege->HasJournalEditor())
        m_obAktionen.Run(
            [this, obObjekt] { m_obEintraege->EditJournal(static_cast<TKwBoJournal*>(obObjekt)); });
}

QString TWinMainJournalListe::KeineAuswahlText() const
{
    return QStringLiteral("Bitte ein Journal selektieren");
}

QString TWinMainJournalListe::LoeschFrage(const TOwnBoBasic& obObjekt) const
{
    return QStringLiteral("Soll das Journal \"%1\" wirklich gelöscht werden?")
        .arg(static_cast<const TKwBoJournal&>(obObjekt).GetTitel());
}
