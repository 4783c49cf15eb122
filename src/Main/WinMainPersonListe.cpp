/*
 * Builds the rows of the person list. NachName sorts the persons by a collator key made of name
 * and first name. Refresh hands that order to Aufbauen and then emits Aufgebaut. Zeile turns each
 * person into ten cells and leaves empty the cells the current visibility rules hide.
 * Einfuegestelle and AmRichtigenPlatz build the same key with the same collator, so a single added
 * or changed row is judged by the order a full rebuild would give. New and edit go through the
 * person dialog, which is handed a visibility predicate before it opens.
 */
#include "WinMainPersonListe.h"

#include "DlgPerson.h"
#include "KwAuthorisation.h"
#include "KwBearbeiten.h"
#include "OwnTextOrder.h"

#include <algorithm>
#include <numeric>

namespace {

// Dates "not set" and "open end" are shown as empty cells.
QString Datum(TDateTime dt)
{
    // Only these two sentinel values are blanked; every other date goes through FormatDate.
    if (dt == OwnDateTime::kNotSet || dt == OwnDateTime::kOpenEnd)
        return QString();
    return OwnDateTime::FormatDate(dt);
}

} // namespace

// Zeile fills arTexte in exactly this column order, and the index 8 given to SetFitColumns below
// refers to the ninth entry here, so inserting a column means shifting both.
TWinMainPersonListe::TWinMainPersonListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                                         TDlgPerson* obDlg, QWidget* obParent)
    : TWinMainListeVon(obAktionen, obAccessor, "LivPerson", QStringLiteral("Personen"),
                       {{QStringLiteral("Name"), 120},
                        {QStringLiteral("Vorname"), 120},
                        {QStringLiteral("Geburtsdatum"), 80, ownLV_ctDatum},
                        {QStringLiteral("PLZ"), 60, ownLV_ctZahl},
                        {QStringLiteral("Ort"), 120},
                        {QStringLiteral("Funktionen"), 180},
                        {QStringLiteral("Eintritt"), 80, ownLV_ctDatum},
                        {QStringLiteral("Austritt"), 80, ownLV_ctDatum},
                        {QStringLiteral("Sozialvers.-Nr"), 110},
                        {QStringLiteral("Wohngruppe"), 110}},
                       1, obParent),
      m_obDlg(obDlg)
{
    // the social-insurance number is never cut either
    m_obListe->SetFitColumns({8});
}

QList<TKwBoPerson*> TWinMainPersonListe::NachName(const TKwBoPersonListe& boPersonen)
{
    // The collator comes from the same factory in NachName, Einfuegestelle and AmRichtigenPlatz,
    // so all three agree on the order.
    const QCollator collator = OwnTextOrder::MakeCollator();
    QList<TKwBoPerson*> personen;
    std::vector<QCollatorSortKey> schluessel;
    for (TKwBoPerson* person : boPersonen) {
        personen.append(person);
        // One sort key per person, computed once, so the sort compares ready-made keys instead of
        // calling the collator on every comparison; QChar(1) joins name and first name into that
        // single key.
        schluessel.push_back(collator.sortKey(person->GetName() + QChar(1) + person->GetVorname()));
    }
    // The sort works on the indices 0..n-1, so each index still finds its own key in schluessel.
    QList<int> reihe(personen.size());
    std::iota(reihe.begin(), reihe.end(), 0);
    // stable_sort keeps persons with equal keys in the accessor's order; e.g. keys "Meier",
    // "Adam", "Meier" give the index order 1, 0, 2.
    std::stable_sort(reihe.begin(), reihe.end(),
                     [&schluessel](int a, int b) { return schluessel[a].compare(schluessel[b]) < 0; });
    QList<TKwBoPerson*> sortiert;
    for (int i : reihe)
        sortiert.append(personen.at(i));
    return sortiert;
}

void TWinMainPersonListe::Refresh()
{
    // Aufgebaut is emitted only after Aufbauen has built the rows, so listeners see the new list.
    Aufbauen(NachName(m_obAccessor.GetPersonListe()));
    Q_EMIT Aufgebaut();
}

bool TWinMainPersonListe::Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const
{
    const auto* person = static_cast<const TKwBoPerson*>(obObjekt);
    const TKwSichtbarkeit& sicht = Sicht();
    // Returning false means no row for this person: deleted ones and ones the visibility rules
    // hide entirely.
    if (!person->IsDbStatusNotDelete() || !sicht.IsPersonSichtbar(*person))
        return false;
    // Cells the user may not see stay empty.
    const bool daten = sicht.IsPersonendatenSichtbar(*person);
    // Two levels: daten covers birth date, postcode, town and social-insurance number; detail
    // covers entry date, exit date and living group. Name, first name and functions are always
    // shown.
    const bool detail = sicht.IsPersonDetailSichtbar(*person);
    // The living group is looked up only when details are visible; an unknown id gives null and so
    // an empty cell.
    const TKwBoWohngruppe* wg =
        detail ? m_obAccessor.GetWohngruppeListe().GetObjectWithNr(person->GetWohngruppeID()) : nullptr;
    obZeile.arTexte = {person->GetName(),
                       person->GetVorname(),
                       daten ? Datum(person->GetGeburtsdatum()) : QString(),
                       daten ? person->GetPLZ() : QString(),
                       daten ? person->GetOrt() : QString(),
                       person->GetFunktionenAsString(),
                       detail ? Datum(person->GetGueltigVon()) : QString(),
                       detail ? Datum(person->GetGueltigBis()) : QString(),
                       daten ? person->GetSozialVersNr() : QString(),
                       wg ? wg->GetName() : QString()};
    obZeile.obIcon = QIcon();
    return true;
}

int TWinMainPersonListe::Einfuegestelle(const TOwnBoBasic* obObjekt) const
{
    // Before the first row that NachName puts after it.
    const QCollator collator = OwnTextOrder::MakeCollator();
    // The same key as in NachName, so an inserted row matches a full rebuild.
    auto schluessel = [](const TOwnBoBasic* ob) {
        const auto* person = static_cast<const TKwBoPerson*>(ob);
        return person->GetName() + QChar(1) + person->GetVorname();
    };
    const QString neu = schluessel(obObjekt);
    const TOwnListViewModel* model = m_obListe->Model();
    // Linear scan for the first row whose key sorts strictly after the new one, so the new person
    // goes after any equal names; e.g. rows Adam, Meier, Zeller and a new Meier give row 2; an
    // empty list gives 0.
    for (int row = 0; row < model->RowCount(); ++row)
        if (collator.compare(schluessel(model->ObjectAt(row)), neu) > 0)
            return row;
    return model->RowCount();
}

bool TWinMainPersonListe::KannNeu() const
{
    // Creating needs both a dialog and the right; KannLoeschen does not check m_obDlg.
    return m_obDlg && TKwAuthorisation::AllowedToCreatePerson();
}

bool TWinMainPersonListe::KannBearbeiten() const
{
    return m_obDlg && TKwAuthorisation::AllowedToEditPerson();
}

bool TWinMainPersonListe::KannLoeschen() const
{
    return TKwAuthorisation::AllowedToDeletePerson();
}

void TWinMainPersonListe::Neu()
{
    // The init-capture holds the value Sichtbarkeit() returned, so the dialog keeps its own copy
    // of the rules.
    if (m_obDlg)
        m_obDlg->SetPersonendatenSichtbar(
            [sicht = Sichtbarkeit()](const TKwBoPerson& p) { return sicht.IsPersonendatenSichtbar(p); });
    // The list is rebuilt only when KwNeuErfassen reports success.
    if (m_obDlg && KwNeuErfassen<TKwBoPerson>(*m_obDlg, QStringLiteral("Die Person")))
        Refresh();
}

void TWinMainPersonListe::Bearbeiten()
{
    // KannBearbeiten also guarantees m_obDlg is not null before it is dereferenced below.
    if (!KannBearbeiten())
        return;
    m_obDlg->SetPersonendatenSichtbar(
        [sicht = Sichtbarkeit()](const TKwBoPerson& p) { return sicht.IsPersonendatenSichtbar(p); });
    // A null selection ends here with no refresh; the list is rebuilt only when KwAendern reports
    // a change.
    if (auto* person = static_cast<TKwBoPerson*>(GewaehltOderMeldung());
        person && KwAendern(*m_obDlg, *person, QStringLiteral("Die Person")))
        Refresh();
}

bool TWinMainPersonListe::AmRichtigenPlatz(int iRow) const
{
    const QCollator collator = OwnTextOrder::MakeCollator();
    const TOwnListViewModel* model = m_obListe->Model();
    auto schluessel = [model](int row) {
        const auto* person = static_cast<const TKwBoPerson*>(model->ObjectAt(row));
        return person->GetName() + QChar(1) + person->GetVorname();
    };
    const QString hier = schluessel(iRow);
    // A row is in place when it sorts neither before its predecessor nor after its successor; the
    // first and last rows check one side only, and equal keys count as in place.
    return (iRow == 0 || collator.compare(schluessel(iRow - 1), hier) <= 0) &&
           (iRow + 1 >= model->RowCount() || collator.compare(hier, schluessel(iRow + 1)) <= 0);
}

QString TWinMainPersonListe::KeineAuswahlText() const
{
    return QStringLiteral("Bitte eine Person selektieren");
}

QString TWinMainPersonListe::LoeschFrage(const TOwnBoBasic& obObjekt) const
{
    return QStringLiteral("Soll die Person \"%1\" wirklich gelöscht werden?")
        .arg(static_cast<const TKwBoPerson&>(obObjekt).GetFullName());
}
