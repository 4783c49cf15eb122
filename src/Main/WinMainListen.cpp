// The main window's lists: each is rebuilt completely from the accessor's
// lists, between begin and end of an update, so that it repaints once.
#include "WinMain.h"

#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnComboBox.h"
#include "OwnListView.h"
#include "OwnStatusBar.h"
#include "WinMainJournalDetail.h"
#include "WinMainProfilBild.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Dates "not set" and "open end" are shown as empty cells.
QString Datum(TDateTime dt)
{
    if (dt == OwnDateTime::kNotSet || dt == OwnDateTime::kOpenEnd)
        return QString();
    return OwnDateTime::FormatDate(dt);
}

// Empty when the person list has no one with that id.
QString PersonName(qint32 iID)
{
    const TKwBoPerson* person = TKwDataAccessor::GetInstance().GetPersonListe().GetPersonWithNr(iID);
    return person ? person->GetFullName() : QString();
}

QString EinstufungName(qint32 iID)
{
    // 0 means no rating and gives an empty cell without a lookup; an id that is not found also
    // gives an empty cell.
    if (iID == 0)
        return QString();
    const TKwBoEinstufung* e = TKwDataAccessor::GetInstance().GetEinstufungListe().GetObjectWithNr(iID);
    return e ? e->GetName() : QString();
}

} // namespace

void TWinMain::RefreshAll()
{
    // The residential-group box below starts again at "Alle Wohngruppen";
    // the filter follows it, so what the box shows is what the list holds.
    m_iFilterWohngruppe = 0;
    // Groups, journals and ratings come first. The wait for the profile picture thread comes right
    // before RefreshPersonListe, which fills the picture strip from the persons.
    RefreshGruppeListe();
    RefreshJournalListe();
    RefreshQualiListe();
    TKwDataAccessor::GetInstance().WaitForProfilBildThread();
    RefreshPersonListe();
    // The box is filled last; the journal list was already built with the filter at 0.
    TKwHelperGui::FillControlWohngruppe(m_CbxFilterWohngruppe,
                                        TKwDataAccessor::GetInstance().GetWohngruppeListe(), true);
    UpdateActions();
}

void TWinMain::RefreshGruppeListe()
{
    TOwnListViewModel* model = m_LivGruppe->Model();
    m_LivGruppe->BeginUpdate();
    model->Clear();
    for (TKwBoGruppe* gruppe : TKwDataAccessor::GetInstance().GetGruppeListe()) {
        // Deleted groups are skipped.
        if (!gruppe->IsDbStatusNotDelete())
            continue;
        // Four cells: the name, the online flag as ja/nein, and the member counts for staff and
        // for children.
        model->AddRow(gruppe, {gruppe->GetName(),
                               gruppe->GetMitOnline() ? QStringLiteral("ja") : QStringLiteral("nein"),
                               QString::number(gruppe->GetAnzahlMitglieder({kwgptMitarbeiter})),
                               QString::number(gruppe->GetAnzahlMitglieder({kwgptKind}))});
    }
    m_LivGruppe->EndUpdate();
}

void TWinMain::RefreshPersonListe()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TKwBoPersonListe& personen = accessor.GetPersonListe();
    // Strip updates are off while it is filled row by row and on again at the end, so it repaints
    // once.
    m_PanJournalProfilBild->setUpdatesEnabled(false);
    // Init takes the count from GetAnzahlKinder(true); the pictures themselves are added in the
    // loop below.
    m_PanJournalProfilBild->Init(personen.GetAnzahlKinder(true));

    TOwnListViewModel* model = m_LivPerson->Model();
    m_LivPerson->BeginUpdate();
    model->Clear();
    for (TKwBoPerson* person : personen) {
        if (!person->IsDbStatusNotDelete())
            continue;
        // The residential group's name, or an empty cell when the group id is not found.
        const TKwBoWohngruppe* wg = accessor.GetWohngruppeListe().GetObjectWithNr(person->GetWohngruppeID());
        model->AddRow(person, {person->GetName(), person->GetVorname(), Datum(person->GetGeburtsdatum()),
                               person->GetPLZ(), person->GetOrt(), person->GetFunktionenAsString(),
                               Datum(person->GetGueltigVon()), Datum(person->GetGueltigBis()),
                               person->GetSozialVersNr(), wg ? wg->GetName() : QString()});
        // Only clients who have not left get a picture, marked as shown unless their id is in the
        // exclusion list.
        if (person->IsFunktionSet(kwfKlient) && person->IsPersonNichtAusgetreten())
            m_PanJournalProfilBild->AddProfilBild(*person,
                                                  !m_obFilterExcludePersonIdList.Contains(person->GetID()));
    }
    m_LivPerson->EndUpdate();
    m_PanJournalProfilBild->setUpdatesEnabled(true);
}

void TWinMain::RefreshJournalListe()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TKwBoJournalListe& journale = accessor.GetJournalListe();
    // One icon for all rows with active attachments; other rows get none.
    const QIcon clip(QStringLiteral(":/icons/attachment.svg"));
    // Entries are recorded without a time, so comparing to the millisecond
    // means comparing the stored values; round both ends to whole
    // milliseconds the way the stored dates are.
    const qint64 von = qRound64(m_dtFilterVon * OwnDateTime::kMsecsPerDay);
    const qint64 bis = qRound64(m_dtFilterBis * OwnDateTime::kMsecsPerDay);

    TOwnListViewModel* model = m_LivJournal->Model();
    m_LivJournal->BeginUpdate();
    model->Clear();
    TOwnIntList kinder;
    // From the last index down, so the highest index becomes the first row.
    for (int i = journale.Count() - 1; i >= 0; --i) {
        TKwBoJournal* journal = journale.GetJournal(i);
        if (!journal->IsDbStatusNotDelete())
            continue;
        // Out of the date range: skipped; bounds and date are compared as whole milliseconds.
        const qint64 erfasst = qRound64(journal->GetErfassungsDatum() * OwnDateTime::kMsecsPerDay);
        if (erfasst < von || erfasst > bis)
            continue;
        journal->GetJournalKindListe().GetAllKinderId(kinder);
        // Kept when at least one child is not excluded; an entry without children is skipped.
        bool sichtbar = false;
        for (qint32 kind : kinder)
            sichtbar = sichtbar || !m_obFilterExcludePersonIdList.Contains(kind);
        if (!sichtbar)
            continue;
        // 0 means all residential groups; otherwise the child list must have that group set.
        if (m_iFilterWohngruppe != 0 && !journal->GetJournalKindListe().IsWohngruppeSet(m_iFilterWohngruppe))
            continue;
        model->AddRow(journal,
                      {OwnDateTime::FormatDate(journal->GetNotizDatum()),
                       journal->GetJournalKindListe().GetAllKinderFullName(accessor.GetPersonListe(),
                                                                           journal->GetAlleKinder()),
                       EinstufungName(journal->GetEinstufungID()),
                       TKwHelper::GetNotizTypTitel(accessor.GetNotizTitelListe(), journal->GetTyp()),
                       journal->GetTitel(), journal->GetNotiz(),
                       TKwHelper::GetBeziehungTypAsString(journal->GetBeziehungTyp()),
                       TKwHelper::GetVorlageTitel(journal, accessor.GetJournalVorlageListe(),
                                                  accessor.GetQualiVorlageListe()),
                       PersonName(journal->GetErfasserID()),
                       OwnDateTime::FormatDate(journal->GetErfassungsDatum())},
                      journal->GetAnhangListe().CountAktive() > 0 ? clip : QIcon());
    }
    m_LivJournal->EndUpdate();
    // Row 0 is selected when there is one, and the keyboard goes to the list only while the
    // journal card is the current one. With no rows the detail pane is cleared.
    if (model->RowCount() > 0) {
        m_LivJournal->SelectRow(0);
        if (m_CardPanBackground->currentIndex() == kwdtJournal)
            m_LivJournal->setFocus();
    } else {
        m_JournalSplitView->Show(nullptr);
    }
    // Panel 0 shows the row count; panel 1 shows the number of hidden children, or stays empty
    // when there are none.
    m_StatusBar->SetPanelText(0, QStringLiteral("Total Journals: %1").arg(model->RowCount()));
    // A hidden child's entries are missing from the list: say so while it lasts.
    const int ausgeblendet = m_obFilterExcludePersonIdList.Count();
    m_StatusBar->SetPanelText(
        1, ausgeblendet > 0 ? QStringLiteral("%1 Klient(en) ausgeblendet").arg(ausgeblendet) : QString());
    UpdateActions();
}

void TWinMain::RefreshQualiListe()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const TKwBoQualiListe& qualis = accessor.GetQualiListe();
    TOwnListViewModel* model = m_LivQuali->Model();
    m_LivQuali->BeginUpdate();
    model->Clear();
    // Newest first by the same reverse walk; only deleted entries are left out, with no further
    // filter.
    for (int i = qualis.Count() - 1; i >= 0; --i) {
        TKwBoQuali* quali = qualis.GetQuali(i);
        if (!quali->IsDbStatusNotDelete())
            continue;
        model->AddRow(quali, {OwnDateTime::FormatDate(quali->GetNotizDatum()),
                              PersonName(quali->GetMitarbeiterID()), EinstufungName(quali->GetEinstufungID()),
                              TKwHelper::GetNotizTypTitel(accessor.GetNotizTitelListe(), quali->GetTyp()),
                              quali->GetTitel(), quali->GetNotiz(),
                              TKwHelper::GetVorlageTitel(quali, accessor.GetJournalVorlageListe(),
                                                         accessor.GetQualiVorlageListe()),
                              PersonName(quali->GetErfasserID()),
                              OwnDateTime::FormatDate(quali->GetErfassungsDatum())});
    }
    m_LivQuali->EndUpdate();
}
