/*
 * Builds and runs the print dialog with three tabs: an address list by function, and two note
 * tabs, journal and quali, which BaueNotizSeite builds alike. InitDialog fills the function list
 * and the date-range choices once and wires each date choice to DatumWahlGeaendert. ShowDialog
 * refills the person, type, rating and template lists before every showing, and hides the quali
 * tab without the right. The print button dispatches on the current tab, checks the choices, and
 * for each report sets filters, collects data and writes a PDF while the dialog stays open.
 */
#include "DlgDrucken.h"

#include "KwAuthorisation.h"
#include "KwBoGruppe.h"
#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "KwSichtbarkeit.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnException.h"
#include "OwnListBox.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"
#include "PrtAdressetiketten.h"
#include "PrtNotiz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The id of the date-range choice whose dates the user types.
constexpr qint32 kDatumBenutzerdefiniert = 10;

// With fMehrfach, rows can be chosen in groups with Shift and Ctrl; otherwise one row at a time.
TOwnListBox* Liste(QWidget* obParent, const QString& sName, bool fMehrfach)
{
    auto* list = new TOwnListBox(obParent);
    list->setObjectName(sName);
    list->SetStringType(TOwnListBoxStringType::own_stText);
    list->setSelectionMode(fMehrfach ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    list->setMinimumSize(200, 110);
    return list;
}

// The logged-in user, named on every print.
QString Drucker()
{
    return TKwUserManager::GetInstance().GetCurrentUser()->GetFullName();
}

// What the logged-in user may see of what is printed.
TKwSichtbarkeit Sichtbarkeit()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    return TKwSichtbarkeit(TKwUserManager::GetInstance().GetCurrentUser(), accessor.GetEinstellungen(),
                           accessor.GetGruppeListe());
}

// An empty result means nothing is selected, which the print methods turn into a hint.
TOwnIntList Gewaehlt(const TOwnListBox* obListe)
{
    TOwnIntList ids;
    obListe->GetSelectItemID(ids);
    return ids;
}

} // namespace

TDlgDrucken::TDlgDrucken(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("Dokumente drucken"));
    setObjectName(QStringLiteral("DlgDrucken"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_GrpWasDrucken = new QGroupBox(QStringLiteral("Was wollen Sie drucken?"), Client());
    m_GrpWasDrucken->setObjectName(QStringLiteral("m_GrpWasDrucken"));
    auto* inner = new QVBoxLayout(m_GrpWasDrucken);
    m_PageControl = new QTabWidget(m_GrpWasDrucken);
    m_PageControl->setObjectName(QStringLiteral("m_PageControl"));
    m_PageControl->setAccessibleName(QStringLiteral("Was wollen Sie drucken?"));
    inner->addWidget(m_PageControl);
    column->addWidget(m_GrpWasDrucken);

    m_TabAdressliste = new QWidget(m_PageControl);
    m_TabAdressliste->setObjectName(QStringLiteral("m_TabAdressliste"));
    auto* adressen = new QVBoxLayout(m_TabAdressliste);
    m_LblFunktionen = new QLabel(QStringLiteral("... für folgende &Funktionen:"), m_TabAdressliste);
    m_LbxFunktionen = Liste(m_TabAdressliste, QStringLiteral("m_LbxFunktionen"), true);
    OwnAccessible::Beschrifte(m_LblFunktionen, m_LbxFunktionen);
    adressen->addWidget(m_LblFunktionen);
    adressen->addWidget(m_LbxFunktionen, 1);
    m_PageControl->addTab(m_TabAdressliste, QStringLiteral("Adressliste"));

    // The journal may print several children at once, so its person list allows several rows;
    // quali prints one employee and stays single.
    m_obJournal =
        BaueNotizSeite(QStringLiteral("Journal"), QStringLiteral("Für folgende &Klienten..."),
                       QStringLiteral("... mit folgenden &Journaltypen"), QStringLiteral("Journaldatum"),
                       QStringLiteral("Journaldatum, Journaltyp"), true);
    m_obQuali = BaueNotizSeite(QStringLiteral("Quali"), QStringLiteral("Für folgende &Mitarbeiter..."),
                               QStringLiteral("... mit folgenden &Qualitypen"), QStringLiteral("Qualidatum"),
                               QStringLiteral("Qualidatum, Qualityp"), false);

    // The button column: print (stays open) and cancel; no OK.
    BtnOk()->hide();
    BtnOk()->setDefault(false);
    m_BtnDrucken = AddButton(QStringLiteral("&Drucken (PDF)"));
    m_BtnDrucken->setObjectName(QStringLiteral("m_BtnDrucken"));
    m_BtnDrucken->setDefault(true);
    m_BtnAbbrechen = AddButton(QStringLiteral("Abbrechen"));
    m_BtnAbbrechen->setObjectName(QStringLiteral("m_BtnAbbrechen"));
    connect(m_BtnDrucken, &QPushButton::clicked, this, &TDlgDrucken::Drucken);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &TDlgDrucken::reject);
}

TDlgDrucken::TNotizSeite TDlgDrucken::BaueNotizSeite(const QString& sName, const QString& sPersonen,
                                                     const QString& sTypen, const QString& sDatum,
                                                     const QString& sDatumTyp, bool fMehrerePersonen)
{
    TNotizSeite s;
    s.obSeite = new QWidget(m_PageControl);
    s.obSeite->setObjectName(QStringLiteral("m_Tab") + sName);
    auto* grid = new QGridLayout(s.obSeite);
    // Each call names the list m_Lbx plus page and field, for example m_LbxJournalPersonen, and
    // puts the caption in row iZeile with the list below it in row iZeile + 1.
    auto liste = [&](QLabel*& lbl, TOwnListBox*& lbx, const QString& sCaption, const QString& sFeld,
                     bool fMehrfach, int iZeile, int iSpalte) {
        lbl = new QLabel(sCaption, s.obSeite);
        lbx = Liste(s.obSeite, QStringLiteral("m_Lbx") + sName + sFeld, fMehrfach);
        OwnAccessible::Beschrifte(lbl, lbx);
        grid->addWidget(lbl, iZeile, iSpalte);
        grid->addWidget(lbx, iZeile + 1, iSpalte);
    };
    liste(s.obLblPersonen, s.obLbxPersonen, sPersonen, QStringLiteral("Personen"), fMehrerePersonen, 0, 0);
    liste(s.obLblTyp, s.obLbxTyp, sTypen, QStringLiteral("Typ"), true, 0, 1);
    liste(s.obLblVorlage, s.obLbxVorlage, QStringLiteral("... mit folgenden &Vorlagen"),
          QStringLiteral("Vorlage"), true, 2, 0);
    liste(s.obLblEinstufung, s.obLbxEinstufung, QStringLiteral("... mit folgenden &Einstufungen"),
          QStringLiteral("Einstufung"), true, 2, 1);

    // Rows 0 to 3 hold the four lists in two columns; the date grid and the sort group share row
    // 4, and the checkbox spans both columns in row 5.
    auto* datum = new QGridLayout;
    s.obLblDatum = new QLabel(QStringLiteral("&Zeitraum"), s.obSeite);
    s.obCbxDatum = new TOwnComboBox(s.obSeite);
    s.obCbxDatum->setObjectName(QStringLiteral("m_Cbx") + sName + QStringLiteral("Datum"));
    OwnAccessible::Beschrifte(s.obLblDatum, s.obCbxDatum);
    s.obLblVon = new QLabel(QStringLiteral("v&on"), s.obSeite);
    s.obDtpVon = new TOwnDateEdit(s.obSeite);
    s.obDtpVon->setObjectName(QStringLiteral("m_Dtp") + sName + QStringLiteral("Von"));
    OwnAccessible::Beschrifte(s.obLblVon, s.obDtpVon);
    s.obLblBis = new QLabel(QStringLiteral("b&is"), s.obSeite);
    s.obDtpBis = new TOwnDateEdit(s.obSeite);
    s.obDtpBis->setObjectName(QStringLiteral("m_Dtp") + sName + QStringLiteral("Bis"));
    OwnAccessible::Beschrifte(s.obLblBis, s.obDtpBis);
    datum->addWidget(s.obLblDatum, 0, 0);
    datum->addWidget(s.obCbxDatum, 0, 1, 1, 3);
    datum->addWidget(s.obLblVon, 1, 0);
    datum->addWidget(s.obDtpVon, 1, 1);
    datum->addWidget(s.obLblBis, 1, 2);
    datum->addWidget(s.obDtpBis, 1, 3);
    grid->addLayout(datum, 4, 0);

    s.obGrpSortierung = new QGroupBox(QStringLiteral("Sortieren nach..."), s.obSeite);
    s.obGrpSortierung->setObjectName(QStringLiteral("m_Grp") + sName + QStringLiteral("Sortierung"));
    auto* sortierung = new QVBoxLayout(s.obGrpSortierung);
    s.obRbtDatum = new QRadioButton(sDatum, s.obGrpSortierung);
    s.obRbtDatum->setObjectName(QStringLiteral("m_Rbt") + sName + QStringLiteral("Datum"));
    s.obRbtDatumTyp = new QRadioButton(sDatumTyp, s.obGrpSortierung);
    s.obRbtDatumTyp->setObjectName(QStringLiteral("m_Rbt") + sName + QStringLiteral("DatumTyp"));
    // A new page sorts by date alone.
    s.obRbtDatum->setChecked(true);
    sortierung->addWidget(s.obRbtDatum);
    sortierung->addWidget(s.obRbtDatumTyp);
    grid->addWidget(s.obGrpSortierung, 4, 1);
    s.obCbxErfasser = new QCheckBox(QStringLiteral("Erfasser im Ausdruck anzeigen"), s.obSeite);
    s.obCbxErfasser->setObjectName(QStringLiteral("m_Cbx") + sName + QStringLiteral("Erfasser"));
    grid->addWidget(s.obCbxErfasser, 5, 0, 1, 2);
    m_PageControl->addTab(s.obSeite, sName);
    return s;
}

void TDlgDrucken::InitDialog()
{
    // Filled once: their choices are kept from one print to the next.
    TKwHelperGui::FillControlFunktionen(m_LbxFunktionen);
    // The lambda keeps the address of the member struct, so the handler works on the page whose
    // combo box changed, for as long as the dialog lives.
    for (TNotizSeite* s : {&m_obJournal, &m_obQuali}) {
        TKwHelperGui::FillControlDruckDatumTyp(s->obCbxDatum);
        // Set before connecting, so this does not call DatumWahlGeaendert; FuelleNotizSeite does
        // that on each showing.
        s->obCbxDatum->setCurrentIndex(0);
        TNotizSeite* seite = s;
        connect(s->obCbxDatum, &QComboBox::currentIndexChanged, this,
                [this, seite] { DatumWahlGeaendert(*seite); });
    }
}

int TDlgDrucken::ShowModal(TKwDatenTyp eDatenTyp)
{
    ShowDialog();
    // A person request opens the address list, a quali request the quali tab, and any other type
    // the journal tab.
    QWidget* seite = eDatenTyp == kwdtPerson  ? m_TabAdressliste
                     : eDatenTyp == kwdtQuali ? m_obQuali.obSeite
                                              : m_obJournal.obSeite;
    const int index = m_PageControl->indexOf(seite);
    // ShowDialog has just set the quali tab's visibility, so it must run first; a hidden quali tab
    // falls back to the journal tab.
    m_PageControl->setCurrentIndex(
        m_PageControl->isTabVisible(index) ? index : m_PageControl->indexOf(m_obJournal.obSeite));
    return exec();
}

void TDlgDrucken::ShowDialog()
{
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // The children of every group the user belongs to, present and not
    // deleted.
    TOwnIntList kinder;
    accessor.GetGruppeListe().GetAllKinderIdFromAllGruppePerMitarbeiter(
        TKwUserManager::GetInstance().GetCurrentUserID(), false, kinder);
    TKwHelperGui::FillControlPerson(m_obJournal.obLbxPersonen, kinder, false, true);
    TKwHelperGui::Sortiere(m_obJournal.obLbxPersonen);
    FuelleNotizSeite(m_obJournal, kwnaJournal);
    TKwHelperGui::FillControlVorlage(m_obJournal.obLbxVorlage, accessor.GetJournalVorlageListe());

    // Without the quali right the tab is hidden and its lists are left unfilled.
    const bool quali = TKwAuthorisation::AllowedToUseQuali();
    m_PageControl->setTabVisible(m_PageControl->indexOf(m_obQuali.obSeite), quali);
    if (quali) {
        TKwHelperGui::FillControlPerson(
            m_obQuali.obLbxPersonen, accessor.GetPersonListe(),
            {kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter, kwfKontaktfamilie, kwfTherapeut, kwfLehrkraft},
            true, true);
        TKwHelperGui::Sortiere(m_obQuali.obLbxPersonen);
        // A refilled list starts without a choice: nobody is printed by
        // accident.
        m_obQuali.obLbxPersonen->clearSelection();
        FuelleNotizSeite(m_obQuali, kwnaQuali);
        TKwHelperGui::FillControlVorlage(m_obQuali.obLbxVorlage, accessor.GetQualiVorlageListe());
    }
}

void TDlgDrucken::FuelleNotizSeite(TNotizSeite& obSeite, qint32 iNotizArt)
{
    TKwHelperGui::FillControlNotiztyp(obSeite.obLbxTyp, iNotizArt);
    TKwHelperGui::FillControlEinstufung(obSeite.obLbxEinstufung,
                                        TKwDataAccessor::GetInstance().GetEinstufungListe());
    // Applies the current date choice, so the from and to fields match it after every refill.
    DatumWahlGeaendert(obSeite);
}

void TDlgDrucken::DatumWahlGeaendert(TNotizSeite& obSeite)
{
    const qint32 id = obSeite.obCbxDatum->GetItemIndexID();
    // Only kDatumBenutzerdefiniert lets the user type dates; for every other choice the fields are
    // disabled and show the range the converter derives from the id.
    const bool frei = id == kDatumBenutzerdefiniert;
    for (QWidget* w : std::initializer_list<QWidget*>{obSeite.obLblVon, obSeite.obDtpVon, obSeite.obLblBis,
                                                      obSeite.obDtpBis})
        w->setEnabled(frei);
    TDateTime von = 0;
    TDateTime bis = 0;
    TKwHelper::ConvertDatumIdsToVonBis(id, von, bis);
    obSeite.obDtpVon->setDate(OwnDateTime::ToDate(von));
    obSeite.obDtpBis->setDate(OwnDateTime::ToDate(bis));
}

bool TDlgDrucken::LeseDatum(const TNotizSeite& obSeite, TDateTime& dtVon, TDateTime& dtBis)
{
    // CheckDatumsfelder looks at the whole page first; a false result ends reading before any
    // range is set.
    if (!TKwHelperGui::CheckDatumsfelder(obSeite.obSeite))
        return false;
    const QDate von = obSeite.obDtpVon->date();
    const QDate bis = obSeite.obDtpBis->date();
    // An empty field leaves that end of the range open.
    dtVon = von.isValid() ? OwnDateTime::FromDate(von) : 0.0;
    dtBis = bis.isValid() ? OwnDateTime::FromDate(bis) : OwnDateTime::kOpenEnd;
    // Example: from 10.03. and to 01.03. gives from > to, so the user is told, focus goes to the
    // from field and nothing is printed.
    if (dtVon > dtBis) {
        TOwnUserPrompt::Info(QStringLiteral("Das Datum «von» liegt nach dem Datum «bis»."));
        obSeite.obDtpVon->setFocus();
        return false;
    }
    return true;
}

void TDlgDrucken::Drucken()
{
    // The current tab decides which report is printed; the dialog stays open for another print.
    QWidget* seite = m_PageControl->currentWidget();
    try {
        if (seite == m_TabAdressliste)
            DruckeAdressliste();
        else if (seite == m_obJournal.obSeite)
            DruckeJournal();
        else if (seite == m_obQuali.obSeite)
            DruckeQuali();
    } catch (const EOwnAbort&) {
        // answered by the user already
    } catch (const std::exception& e) {
        // Any other std::exception from building a report is shown as an error, and the dialog
        // stays open.
        TOwnUserPrompt::Error(QString::fromUtf8(e.what()));
    }
}

void TDlgDrucken::DruckeAdressliste()
{
    // The selection is checked before the wait cursor, so the hint for an empty choice appears
    // with a normal cursor.
    const TOwnIntList funktionen = Gewaehlt(m_LbxFunktionen);
    if (funktionen.IsEmpty()) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte mindestens eine Adressfunktion auswählen!"));
        return;
    }
    // The wait cursor lasts to the end of the method, covering data collection and PDF output.
    const TOwnWaitCursor warten;
    TPrtAdressetiketten report(TKwDataAccessor::GetInstance());
    report.SetGedrucktVon(Drucker());
    report.SetSichtbarkeit(Sichtbarkeit());
    // The report gets the address of this local list, which stays alive through GeneratePdf in the
    // same scope.
    report.SetZuDruckendeFunktionen(&funktionen);
    report.CollectData();
    report.GeneratePdf(TKwHelper::GetApplName() + QStringLiteral("_Adressliste"));
}

namespace {
// Sets the filters shared by the journal and quali reports from one note page; both report kinds
// pass here as TPrtNotiz.
void Filter(TPrtNotiz& obReport, const TDlgDrucken::TNotizSeite& obSeite, TDateTime dtVon, TDateTime dtBis)
{
    obReport.SetGedrucktVon(Drucker());
    obReport.SetSichtbarkeit(Sichtbarkeit());
    obReport.SetFilterNotizTyp(Gewaehlt(obSeite.obLbxTyp));
    obReport.SetFilterVorlage(Gewaehlt(obSeite.obLbxVorlage));
    obReport.SetFilterEinstufung(Gewaehlt(obSeite.obLbxEinstufung));
    obReport.SetFilterDatum(dtVon, dtBis);
    obReport.SetShowErfasser(obSeite.obCbxErfasser->isChecked());
    // The date-and-type radio button picks the combined sort; otherwise the report sorts by date.
    obReport.SetSortierTyp(obSeite.obRbtDatumTyp->isChecked() ? kwPrtNotizSortierTypDatumTyp
                                                              : kwPrtNotizSortierTypDatum);
}
} // namespace

void TDlgDrucken::DruckeJournal()
{
    // The selection and dates are checked before the loop, so a bad choice prints nothing at all.
    const TOwnIntList kinder = Gewaehlt(m_obJournal.obLbxPersonen);
    if (kinder.IsEmpty()) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte mindestens ein Kind auswählen!"));
        return;
    }
    TDateTime von = 0;
    TDateTime bis = 0;
    if (!LeseDatum(m_obJournal, von, bis))
        return;
    const TOwnWaitCursor warten;
    // Two children of the same name printed in the same second would get
    // the same file name: the second one gets a number.
    QSet<QString> namen;
    // One report and one PDF per selected child, each filtered by that child's id plus the shared
    // page filters.
    for (qint32 kind : kinder) {
        TPrtJournal report(TKwDataAccessor::GetInstance());
        report.SetFilterPersonID(kind);
        Filter(report, m_obJournal, von, bis);
        report.CollectData();
        QString name = report.GetDateiName();
        // Example: three reports named X give X, X_2 and X_3; for the third, X and X_2 are taken,
        // so n counts on to 3.
        for (int n = 2; namen.contains(name); ++n)
            name = report.GetDateiName() + QStringLiteral("_%1").arg(n);
        namen.insert(name);
        report.GeneratePdf(name);
    }
}

void TDlgDrucken::DruckeQuali()
{
    // The quali person list allows one row only, so a single id is read; a negative id means none
    // is chosen.
    const qint32 mitarbeiter = m_obQuali.obLbxPersonen->GetSelectItemID();
    if (mitarbeiter < 0) {
        TOwnUserPrompt::Info(QStringLiteral("Bitte mindestens ein Mitarbeiter auswählen!"));
        return;
    }
    TDateTime von = 0;
    TDateTime bis = 0;
    if (!LeseDatum(m_obQuali, von, bis))
        return;
    const TOwnWaitCursor warten;
    TPrtQuali report(TKwDataAccessor::GetInstance());
    report.SetFilterPersonID(mitarbeiter);
    Filter(report, m_obQuali, von, bis);
    report.CollectData();
    // One PDF, named by the report itself.
    report.GeneratePdf(report.GetDateiName());
}
