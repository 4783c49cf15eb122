/*
 * Edits one person in place: names, birth date, sex, social insurance number, address, functions,
 * entry and exit dates, living group, an initial password, the online e-mail address and a profile
 * picture. ShowDialog sets m_fPersonendaten to say whether birth date, social insurance number and
 * address may be seen; LoadData and SaveData skip those fields when they may not, so their stored
 * values stay as they are. CheckData checks the required fields, the password length for persons
 * who log in, the order of dates, the e-mail length and the number format. The picture control
 * keeps its own changes until SaveData takes them over or Verworfen undoes them.
 */
#include "DlgPerson.h"

#include "DlgPersonProfilBild.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"
#include "OwnClock.h"
#include "OwnComboBox.h"
#include "OwnDateEdit.h"
#include "OwnDateTime.h"
#include "OwnListBox.h"
#include "OwnUserPrompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Accepts dates from the day after the base date up to the end of 2999; SetDatum and Datum map an
// empty field to and from 0.
TOwnDateEdit* DatumFeld(QWidget* obParent, const char* szName)
{
    auto* edit = new TOwnDateEdit(obParent);
    edit->setObjectName(QLatin1String(szName));
    // the first day of the date counting stands for "no date"
    edit->setMinimumDate(OwnDateTime::BaseDate().addDays(1));
    edit->setMaximumDate(QDate(2999, 12, 31));
    return edit;
}

void SetDatum(TOwnDateEdit* obEdit, TDateTime dt)
{
    // 0 becomes an invalid QDate, which Datum reads back as 0.
    obEdit->setDate(dt == 0 ? QDate() : OwnDateTime::ToDate(dt));
}

// An empty field is "no date" (0).
TDateTime Datum(const TOwnDateEdit* obEdit)
{
    const QDate datum = obEdit->date();
    return datum.isValid() ? OwnDateTime::FromDate(datum) : 0;
}

// The input is limited through SetMaxZeichen. A field for 16 or more characters is at least that
// many 'm' widths wide, capped at 26: a limit of 30 gives 26 widths, a limit of 16 gives 16.
QLineEdit* Feld(QWidget* obParent, const char* szName, int iMax)
{
    auto* edit = new QLineEdit(obParent);
    edit->setObjectName(QLatin1String(szName));
    TKwHelperGui::SetMaxZeichen(edit, iMax);
    // wide enough to show a long double name or street whole
    if (iMax >= 16)
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('m')) * qMin(iMax, 26));
    return edit;
}

} // namespace

TDlgPerson::TDlgPerson(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Person erfassen resp. bearbeiten"));
    // Personal data takes row 0 across both columns; address and validity sit below it on the
    // left, functions span rows 1 and 2 on the right, and miscellaneous fills row 3.
    auto* grid = new QGridLayout(Client());
    grid->setContentsMargins(0, 0, 0, 0);

    GrpPersonendaten = new QGroupBox(QStringLiteral("Personendaten"), Client());
    auto* daten = new QGridLayout(GrpPersonendaten);
    m_ImgProfilBild = new TDlgPersonProfilBild(GrpPersonendaten);
    m_PopProfilBild = m_ImgProfilBild->Menu();
    // The picture takes column 0 over the five data rows, which is why the row lambda uses columns
    // 1 and 2.
    daten->addWidget(m_ImgProfilBild, 0, 0, 5, 1, Qt::AlignTop);

    auto row = [](QGridLayout* obGrid, int iRow, QLabel* obLabel, QWidget* obField) {
        obGrid->addWidget(obLabel, iRow, 1);
        obGrid->addWidget(obField, iRow, 2);
        OwnAccessible::Beschrifte(obLabel, obField);
    };
    m_LblVorname = new QLabel(QStringLiteral("Vorname"), GrpPersonendaten);
    m_EdtVorname = Feld(GrpPersonendaten, "m_EdtVorname", 30);
    row(daten, 0, m_LblVorname, m_EdtVorname);
    m_LblName = new QLabel(QStringLiteral("Name"), GrpPersonendaten);
    m_EdtName = Feld(GrpPersonendaten, "m_EdtName", 30);
    row(daten, 1, m_LblName, m_EdtName);
    m_LblGeburtstag = new QLabel(QStringLiteral("Geburtsdatum"), GrpPersonendaten);
    m_DtGeburtsdatum = DatumFeld(GrpPersonendaten, "m_DtGeburtsdatum");
    row(daten, 2, m_LblGeburtstag, m_DtGeburtsdatum);
    m_LblGeschlecht = new QLabel(QStringLiteral("Geschlecht"), GrpPersonendaten);
    m_CbxGeschlecht = new TOwnComboBox(GrpPersonendaten);
    m_CbxGeschlecht->setObjectName(QStringLiteral("m_CbxGeschlecht"));
    row(daten, 3, m_LblGeschlecht, m_CbxGeschlecht);
    m_LblSozialVersNr = new QLabel(QStringLiteral("Sozialversicherungsnummer"), GrpPersonendaten);
    m_EdtSozialVersNr = Feld(GrpPersonendaten, "m_EdtSozialVersNr", 16);
    row(daten, 4, m_LblSozialVersNr, m_EdtSozialVersNr);
    grid->addWidget(GrpPersonendaten, 0, 0, 1, 2);

    auto* adresse = new QGroupBox(QStringLiteral("Adresse"), Client());
    adresse->setObjectName(QStringLiteral("m_GrpAdresse"));
    auto* adresseForm = new QFormLayout(adresse);
    m_EdtStrasse = Feld(adresse, "m_EdtStrasse", 30);
    m_EdtPLZ = Feld(adresse, "m_EdtPLZ", 4);
    m_EdtOrt = Feld(adresse, "m_EdtOrt", 30);
    adresseForm->addRow(QStringLiteral("Strasse"), m_EdtStrasse);
    adresseForm->addRow(QStringLiteral("PLZ"), m_EdtPLZ);
    adresseForm->addRow(QStringLiteral("Ort"), m_EdtOrt);
    grid->addWidget(adresse, 1, 0);

    auto* funktionen = new QGroupBox(QStringLiteral("Funktionen"), Client());
    funktionen->setObjectName(QStringLiteral("m_GrpFunktionen"));
    auto* funktionenColumn = new QVBoxLayout(funktionen);
    // The label stays hidden but names the list for accessibility and for the required-field check
    // in CheckData.
    m_LblFunktionen = new QLabel(QStringLiteral("Funktionen"), funktionen);
    m_LblFunktionen->hide();
    m_LboxFunktionen = new TOwnListBox(funktionen);
    m_LboxFunktionen->setObjectName(QStringLiteral("m_LboxFunktionen"));
    m_LboxFunktionen->setSelectionMode(QAbstractItemView::MultiSelection);
    m_LboxFunktionen->setAccessibleName(QStringLiteral("Funktionen"));
    OwnAccessible::Beschrifte(m_LblFunktionen, m_LboxFunktionen);
    funktionenColumn->addWidget(m_LboxFunktionen);
    // Every selection change recomputes the online e-mail field.
    connect(m_LboxFunktionen, &QListWidget::itemSelectionChanged, this, &TDlgPerson::UpdateEmailOnline);
    grid->addWidget(funktionen, 1, 1, 2, 1);

    auto* gueltig = new QGroupBox(QStringLiteral("Gültigkeit"), Client());
    gueltig->setObjectName(QStringLiteral("m_GrpGueltig"));
    auto* gueltigGrid = new QGridLayout(gueltig);
    m_LblVon = new QLabel(QStringLiteral("Eintritt"), gueltig);
    m_DtVon = DatumFeld(gueltig, "m_DtVon");
    OwnAccessible::Beschrifte(m_LblVon, m_DtVon);
    m_LblBis = new QLabel(QStringLiteral("Austritt"), gueltig);
    m_DtBis = DatumFeld(gueltig, "m_DtBis");
    OwnAccessible::Beschrifte(m_LblBis, m_DtBis);
    m_ChkBis = new QCheckBox(gueltig);
    m_ChkBis->setObjectName(QStringLiteral("m_ChkBis"));
    m_ChkBis->setAccessibleName(QStringLiteral("Austritt gesetzt"));
    // Checking the box enables the date and puts today if it held the open end or nothing;
    // unchecking puts the open end back. SaveData stores the open end for an unchecked box
    // whatever the field shows.
    connect(m_ChkBis, &QCheckBox::toggled, this, [this](bool f) {
        m_DtBis->setEnabled(f);
        // a new exit starts today rather than in the year 2999
        if (f && (Datum(m_DtBis) == OwnDateTime::kOpenEnd || Datum(m_DtBis) == 0))
            m_DtBis->setDate(TOwnClock::Today());
        if (!f)
            m_DtBis->setDate(OwnDateTime::ToDate(OwnDateTime::kOpenEnd));
    });
    gueltigGrid->addWidget(m_LblVon, 0, 0);
    gueltigGrid->addWidget(m_DtVon, 0, 2);
    gueltigGrid->addWidget(m_LblBis, 1, 0);
    gueltigGrid->addWidget(m_ChkBis, 1, 1);
    gueltigGrid->addWidget(m_DtBis, 1, 2);
    grid->addWidget(gueltig, 2, 0);

    auto* diverses = new QGroupBox(QStringLiteral("Diverses"), Client());
    diverses->setObjectName(QStringLiteral("m_GrpDiverses"));
    auto* diversesGrid = new QGridLayout(diverses);
    auto* lblWohngruppe = new QLabel(QStringLiteral("Wohngruppe"), diverses);
    m_CbxWohngruppe = new TOwnComboBox(diverses);
    m_CbxWohngruppe->setObjectName(QStringLiteral("m_CbxWohngruppe"));
    m_CbxWohngruppe->SetStringType(TOwnComboBoxStringType::own_stText);
    OwnAccessible::Beschrifte(lblWohngruppe, m_CbxWohngruppe);
    m_LblInitialpasswort = new QLabel(QStringLiteral("Initialpasswort"), diverses);
    m_EdtInitialpasswort = Feld(diverses, "m_EdtInitialpasswort", kMaxPasswort);
    m_EdtInitialpasswort->setEchoMode(QLineEdit::Password);
    OwnAccessible::Beschrifte(m_LblInitialpasswort, m_EdtInitialpasswort);
    m_LblEmailOnline = new QLabel(QStringLiteral("E-Mail Zieladresse für Onlinejournals"), diverses);
    // No input limit: the home's address put in here must never be cut;
    // an address too long is refused by the check.
    m_EdtEmailOnline = Feld(diverses, "m_EdtEmailOnline", 32767);
    OwnAccessible::Beschrifte(m_LblEmailOnline, m_EdtEmailOnline);
    m_LblEmailOnlineInfo =
        new QLabel(QStringLiteral("Definieren Sie hier die E-Mail Adresse, wohin das Onlinejournal "
                                  "für diesen Klienten geschickt werden soll."),
                   diverses);
    m_LblEmailOnlineInfo->setWordWrap(true);
    diversesGrid->addWidget(lblWohngruppe, 0, 0);
    diversesGrid->addWidget(m_CbxWohngruppe, 0, 1);
    diversesGrid->addWidget(m_LblInitialpasswort, 1, 0);
    diversesGrid->addWidget(m_EdtInitialpasswort, 1, 1);
    diversesGrid->addWidget(m_LblEmailOnline, 2, 0, 1, 2);
    diversesGrid->addWidget(m_EdtEmailOnline, 3, 0, 1, 2);
    diversesGrid->addWidget(m_LblEmailOnlineInfo, 4, 0, 1, 2);
    grid->addWidget(diverses, 3, 0, 1, 2);
    // Cancelling asks before discarding when the inputs differ from what was loaded.
    SetFragtVorVerwerfen(true);
}

int TDlgPerson::ShowModal(TKwBoPerson& boPerson)
{
    // The person is edited in place: SaveData writes into it only on OK, and cancel leaves it
    // unchanged.
    m_BoPerson = &boPerson;
    return Execute();
}

void TDlgPerson::InitDialog()
{
    TDlgOkCancel::InitDialog();
    TKwHelperGui::FillControlFunktionen(m_LboxFunktionen);
    m_CbxGeschlecht->SetStringType(TOwnComboBoxStringType::own_stRessource);
    m_CbxGeschlecht->Init(120);
    m_CbxGeschlecht->Add(TOwnIntList({1, 2}));
    m_EdtInitialpasswort->setMaxLength(kMaxPasswort);
}

void TDlgPerson::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    TKwHelperGui::FillControlWohngruppe(m_CbxWohngruppe, TKwDataAccessor::GetInstance().GetWohngruppeListe(),
                                        false);
    m_EdtVorname->setFocus();
    // The initial password can be entered only for a new person or one whose stored password is
    // shorter than kMinPasswort.
    m_EdtInitialpasswort->setEnabled(m_BoPerson && (m_BoPerson->GetDbStatus() == TOwnBoBasic::kDbStatusNeu ||
                                                    m_BoPerson->GetPasswort().size() < kMinPasswort));
    m_ImgProfilBild->Start(m_BoPerson);
    // Personal data shows when there is no person, for a new person, when no visibility test is
    // set, or when the test allows this person.
    m_fPersonendaten = !m_BoPerson || m_BoPerson->GetDbStatus() == TOwnBoBasic::kDbStatusNeu ||
                       !m_fnPersonendatenSichtbar || m_fnPersonendatenSichtbar(*m_BoPerson);
    const QString verborgen =
        m_fPersonendaten ? QString() : QStringLiteral("nur für System Admin und Leitung");
    // A hidden field is both read-only and disabled and shows a hint instead of its content.
    for (QLineEdit* feld : {m_EdtSozialVersNr, m_EdtStrasse, m_EdtPLZ, m_EdtOrt}) {
        feld->setReadOnly(!m_fPersonendaten);
        feld->setEnabled(m_fPersonendaten);
        feld->setPlaceholderText(verborgen);
    }
    m_DtGeburtsdatum->setEnabled(m_fPersonendaten);
    m_DtGeburtsdatum->setToolTip(verborgen);
}

void TDlgPerson::LoadData()
{
    TDlgOkCancel::LoadData();
    if (!m_BoPerson)
        return;
    const TKwBoPerson& p = *m_BoPerson;
    m_EdtName->setText(p.GetName());
    m_EdtVorname->setText(p.GetVorname());
    // What the user may not see never reaches the controls.
    const bool daten = m_fPersonendaten;
    SetDatum(m_DtGeburtsdatum, daten ? p.GetGeburtsdatum() : 0);
    m_CbxGeschlecht->SetItemIndexID(p.GetGeschlecht());
    m_EdtStrasse->setText(daten ? p.GetStrasse() : QString());
    m_EdtPLZ->setText(daten ? p.GetPLZ() : QString());
    m_EdtOrt->setText(daten ? p.GetOrt() : QString());
    SetDatum(m_DtVon, p.GetGueltigVon());
    // An exit counts as set when the stored end differs from the open end; the checkbox and the
    // date edit follow that.
    const bool austritt = p.GetGueltigBis() != OwnDateTime::kOpenEnd;
    m_ChkBis->setChecked(austritt);
    SetDatum(m_DtBis, p.GetGueltigBis());
    m_DtBis->setEnabled(austritt);
    m_EdtSozialVersNr->setText(daten ? p.GetSozialVersNr() : QString());
    m_EdtEmailOnline->setText(p.GetEMailOnline());
    // The group is selected by its stored ID, with its name as the text to show, or the ID as a
    // number when the accessor has no such group.
    const TKwBoWohngruppe* wg =
        TKwDataAccessor::GetInstance().GetWohngruppeListe().GetObjectWithNr(p.GetWohngruppeID());
    TKwHelperGui::SelectGespeichert(m_CbxWohngruppe, p.GetWohngruppeID(),
                                    wg ? wg->GetName() : QString::number(p.GetWohngruppeID()));
    // A stored password never shows: an enabled field holds what an older
    // database kept of fewer than 3 characters, a disabled one a placeholder.
    m_EdtInitialpasswort->setText(m_EdtInitialpasswort->isEnabled() ? p.GetPasswort()
                                                                    : QLatin1String(kPasswortPlatzhalter));
    {
        // The previous person's selection goes without a word: the field
        // must keep this person's address, not the home's.
        const QSignalBlocker block(m_LboxFunktionen);
        m_LboxFunktionen->SetSelectItemID(p.GetFunktionen());
    }
    // Called once by hand, since the blocked signal did not trigger it.
    UpdateEmailOnline();
}

void TDlgPerson::UpdateEmailOnline()
{
    TOwnIntList selected;
    m_LboxFunktionen->GetSelectItemID(selected);
    // Only clients have an online address: for a client an empty field takes the home's address
    // from the settings, and for anyone else the field is emptied, so SaveData stores an empty
    // address.
    const bool klient = selected.Contains(kwfKlient);
    m_LblEmailOnline->setVisible(klient);
    m_EdtEmailOnline->setVisible(klient);
    m_LblEmailOnlineInfo->setVisible(klient);
    if (klient && m_EdtEmailOnline->text().isEmpty())
        m_EdtEmailOnline->setText(TKwDataAccessor::GetInstance().GetEinstellungen().GetFirmaEMail());
    if (!klient)
        m_EdtEmailOnline->clear();
}

bool TDlgPerson::Fehler(const QString& sText, QWidget* obFokus)
{
    TOwnUserPrompt::Error(sText);
    // Returns false so that a check can report, move the focus and stop in one statement.
    obFokus->setFocus();
    return false;
}

bool TDlgPerson::IsSozialVersNrOk(const QString& sNummer)
{
    // Needs exactly 16 characters, with dots at positions 3, 8 and 13 and ASCII digits everywhere
    // else: 123.4567.8901.23 passes, while 1234567890123 fails on its length. The check above 127
    // rejects digits from other scripts that isDigit accepts.
    if (sNummer.size() != 16)
        return false;
    for (int i = 0; i < sNummer.size(); ++i) {
        const bool punkt = i == 3 || i == 8 || i == 13;
        if (punkt ? sNummer.at(i) != QLatin1Char('.')
                  : !sNummer.at(i).isDigit() || sNummer.at(i).unicode() > 127)
            return false;
    }
    return true;
}

bool TDlgPerson::CheckData()
{
    if (!TDlgOkCancel::CheckData())
        return false;
    // First name, name, the functions list and the entry date must be filled, each checked through
    // its label.
    for (QLabel* label : {m_LblVorname, m_LblName, m_LblFunktionen, m_LblVon})
        if (!TKwHelperGui::CheckLabelledField(label))
            return false;
    TOwnIntList selected;
    m_LboxFunktionen->GetSelectItemID(selected);
    // Only these four functions log in, so only they need an initial password.
    const bool login = selected.Contains(kwfSystemAdmin) || selected.Contains(kwfLeitung) ||
                       selected.Contains(kwfPersonenAdmin) || selected.Contains(kwfMitarbeiter);
    // A new initial password is as long as every password must be: it lets
    // its owner in once, to choose his own.
    const int minLaenge =
        qMax(kMinPasswort, TKwDataAccessor::GetInstance().GetEinstellungen().GetPasswortMinLaenge());
    // Checked only while the field is enabled, that is for a new person or a stored password that
    // is too short.
    if (login && m_EdtInitialpasswort->isEnabled() && m_EdtInitialpasswort->text().size() < minLaenge)
        return Fehler(
            QStringLiteral("Für diese Person muss ein Passwort vergeben werden. (Mindestlänge %1 Zeichen).")
                .arg(minLaenge),
            m_EdtInitialpasswort);
    // A birth date the user does not see is compared as stored.
    const TDateTime geburt =
        m_fPersonendaten || !m_BoPerson ? Datum(m_DtGeburtsdatum) : m_BoPerson->GetGeburtsdatum();
    // Dates compare as TDateTime values and equal dates fail too; with no birth date the birth
    // value is 0, so any set entry date passes.
    if (Datum(m_DtVon) <= geburt)
        return Fehler(QStringLiteral("Das Eintrittsdatum darf nicht vor dem Geburtsdatum liegen!"), m_DtVon);
    // The exit must lie strictly after the entry; an unchecked exit holds whatever the checkbox
    // handler put there.
    if (Datum(m_DtBis) <= Datum(m_DtVon))
        return Fehler(QStringLiteral("Das Ausdrittsdatum muss nach dem Eintrittsdatum liegen!"), m_DtBis);
    // The length is checked only while the field is shown, that is for clients.
    if (m_EdtEmailOnline->isVisible() && !TKwHelperGui::CheckLaenge(m_LblEmailOnline, m_EdtEmailOnline,
                                                                    m_EdtEmailOnline->text(), kEmailLaenge))
        return false;
    const QString nummer = m_EdtSozialVersNr->text();
    // An empty number is allowed, and a hidden one is not checked because it was never loaded.
    if (m_fPersonendaten && !nummer.isEmpty() && !IsSozialVersNrOk(nummer))
        return Fehler(
            QStringLiteral("Das Format der Sozialversicherungsnummer ist nicht korrekt. Bitte geben Sie die "
                           "Nummer wie folgt ein \"xxx.xxxx.xxxx.xx\""),
            m_EdtSozialVersNr);
    return true;
}

void TDlgPerson::SaveData()
{
    TDlgOkCancel::SaveData();
    if (!m_BoPerson)
        return;
    TKwBoPerson& p = *m_BoPerson;
    p.SetName(m_EdtName->text());
    p.SetVorname(m_EdtVorname->text());
    // Fields the user could not see keep what is stored.
    if (m_fPersonendaten) {
        p.SetGeburtsdatum(Datum(m_DtGeburtsdatum));
        p.SetStrasse(m_EdtStrasse->text());
        p.SetPLZ(m_EdtPLZ->text());
        p.SetOrt(m_EdtOrt->text());
        p.SetSozialVersNr(m_EdtSozialVersNr->text());
    }
    p.SetGeschlecht(m_CbxGeschlecht->GetItemIndexID());
    p.SetGueltigVon(Datum(m_DtVon));
    // An unchecked exit stores the open end whatever the date field shows.
    p.SetGueltigBis(m_ChkBis->isChecked() ? Datum(m_DtBis) : OwnDateTime::kOpenEnd);
    p.SetEMailOnline(m_EdtEmailOnline->text());
    p.SetWohngruppeID(TKwHelperGui::GewaehlteID(m_CbxWohngruppe));
    TOwnIntList selected;
    m_LboxFunktionen->GetSelectItemID(selected);
    // The functions are cleared before the selected ones are set, so deselected functions are
    // removed.
    p.GetFunktionen().Clear();
    p.SetFunktionen(selected.Items());
    // An empty field clears the password; otherwise it is hashed as chosen by someone else (second
    // argument true). The homepage password is emptied in both cases.
    if (m_EdtInitialpasswort->isEnabled()) {
        const QString passwort = m_EdtInitialpasswort->text();
        // Whoever enters a person chooses this one: its owner replaces it
        // at his first login.
        p.SetPasswort(passwort.isEmpty()
                          ? QString()
                          : TKwDBManager::GetInstance().GetPasswortHasher().Hash(passwort, true));
        p.SetPasswortHomepage(QString());
    }
    // The picture change becomes final only here; on cancel, Verworfen undoes it instead.
    m_ImgProfilBild->Uebernommen();
}

void TDlgPerson::Verworfen()
{
    TDlgOkCancel::Verworfen();
    m_ImgProfilBild->Verwerfen();
}

bool TDlgPerson::LoadProfilBildFile(const QString& sPfad)
{
    return m_ImgProfilBild->LoadFile(sPfad);
}

bool TDlgPerson::LoadProfilBildClipboard()
{
    return m_ImgProfilBild->LoadClipboard();
}

void TDlgPerson::ProfilBildLoeschen()
{
    m_ImgProfilBild->Loeschen();
}

QString TDlgPerson::Zustand() const
{
    // The picture's changed flag is appended, so a new or deleted picture alone counts as a
    // change.
    return TDlgOkCancel::Zustand() + QString::number(m_ImgProfilBild->IsGeaendert());
}
