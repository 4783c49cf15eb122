/*
 * Lets a user change his own password, and lets a logged-in System Admin pick any person and
 * change or reset that person's password. ShowDialog fills the person box and decides which
 * controls show; CheckData reads the chosen person again and checks the old and new passwords;
 * SaveData hashes the new one into the person and keeps the previous values. AendernUndSpeichern
 * runs the dialog in the shared edit-and-save loop and puts those previous values back when
 * storing fails; NeuesPasswortWaehlen does the same at a login, with the old password already
 * given.
 */
#include "DlgPasswortChange.h"

#include "KwBearbeiten.h"
#include "KwBoPerson.h"
#include "KwDBManager.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "KwHomepagePasswort.h"
#include "KwPasswort.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"
#include "OwnUserPrompt.h"
#include "OwnWaitCursor.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A line edit that masks its input, named so it can be found by its object name.
QLineEdit* PasswortEdit(QWidget* obParent, const char* szName)
{
    auto* edit = new QLineEdit(obParent);
    edit->setObjectName(QLatin1String(szName));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

TDlgPasswortChange::TDlgPasswortChange(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Passwort ändern für..."));
    auto* column = new QVBoxLayout(Client());
    m_LblHinweis = new QLabel(QStringLiteral("Bitte wählen Sie jetzt Ihr eigenes Passwort."), Client());
    m_LblHinweis->setObjectName(QStringLiteral("m_LblHinweis"));
    m_LblHinweis->setWordWrap(true);
    m_LblHinweis->hide();
    column->addWidget(m_LblHinweis);
    m_CbxBenutzer = new TOwnComboBox(Client());
    m_CbxBenutzer->setObjectName(QStringLiteral("m_CbxBenutzer"));
    m_CbxBenutzer->setAccessibleName(QStringLiteral("Benutzer"));
    m_CbxBenutzer->SetStringType(TOwnComboBoxStringType::own_stText);
    column->addWidget(m_CbxBenutzer);

    auto* form = new QFormLayout;
    m_EdtPasswortOld = PasswortEdit(Client(), "m_EdtPasswortOld");
    m_LblPasswortOld = new QLabel(QStringLiteral("&Altes Passwort"), Client());
    OwnAccessible::Beschrifte(m_LblPasswortOld, m_EdtPasswortOld);
    form->addRow(m_LblPasswortOld, m_EdtPasswortOld);

    auto* bevel = new QFrame(Client());
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    form->addRow(bevel);

    m_EdtPasswortNew = PasswortEdit(Client(), "m_EdtPasswortNew");
    m_LblPasswortNew = new QLabel(QStringLiteral("&Neues Passwort"), Client());
    OwnAccessible::Beschrifte(m_LblPasswortNew, m_EdtPasswortNew);
    m_EdtPasswortNew2 = PasswortEdit(Client(), "m_EdtPasswortNew2");
    m_LblPasswortNew2 = new QLabel(QStringLiteral("Passwort &Wiederholung"), Client());
    OwnAccessible::Beschrifte(m_LblPasswortNew2, m_EdtPasswortNew2);
    form->addRow(m_LblPasswortNew, m_EdtPasswortNew);
    form->addRow(m_LblPasswortNew2, m_EdtPasswortNew2);
    column->addLayout(form);
    column->addStretch(1);

    // The separator goes into the button column before its last item, with the reset button added
    // after it; both are shown only when another person may be chosen.
    m_PanTrennerRechts = new QFrame(this);
    m_PanTrennerRechts->setFrameShape(QFrame::HLine);
    m_PanTrennerRechts->setFixedHeight(1);
    ButtonColumn()->insertWidget(ButtonColumn()->count() - 1, m_PanTrennerRechts);
    m_BtnReset = AddButton(QStringLiteral("Zurücksetzen"));
    m_BtnReset->setObjectName(QStringLiteral("m_BtnReset"));
    connect(m_BtnReset, &QPushButton::clicked, this, &TDlgPasswortChange::BtnResetClick);
}

void TDlgPasswortChange::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // All three edits take at most the rules' maximum length, so a longer password cannot be
    // typed.
    for (QLineEdit* edit : {m_EdtPasswortOld, m_EdtPasswortNew, m_EdtPasswortNew2})
        edit->setMaxLength(KwPasswortRegeln::kMaxLaenge);
}

int TDlgPasswortChange::ShowModal(TKwBoPerson*& boPerson)
{
    // The caller's pointer changes only on OK; by then CheckData may have replaced m_BoPerson with
    // another person chosen in the combo box.
    m_BoPerson = boPerson;
    const int result = Execute();
    if (result == mrOk)
        boPerson = m_BoPerson;
    return result;
}

void TDlgPasswortChange::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    // Each showing starts without a pending reset, since CheckData calls ShowDialog again after a
    // failed check.
    m_fReset = false;
    m_boPersonListe = &TKwDataAccessor::GetInstance().GetPersonListe();
    // Filled in two calls: first the persons with the listed functions, then those with the System
    // Admin function.
    TKwHelperGui::FillControlPerson(
        m_CbxBenutzer, *m_boPersonListe,
        {kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter, kwfKontaktfamilie, kwfTherapeut, kwfLehrkraft}, false,
        true);
    m_CbxBenutzer->SetSorted(false);
    m_CbxBenutzer->SetSorted(true);
    TKwHelperGui::FillControlPerson(m_CbxBenutzer, *m_boPersonListe, {kwfSystemAdmin}, false, false);
    m_CbxBenutzer->SetItemIndexID(m_BoPerson ? m_BoPerson->GetID() : -1);
    const TKwBoPerson* current = TKwUserManager::GetInstance().GetCurrentUser();
    // Only a logged-in System Admin, outside a login, may pick another person; the reset button
    // and its separator follow that state, so no one else sees reset.
    m_CbxBenutzer->setEnabled(!m_fPflicht && current && current->IsFunktionSet(kwfSystemAdmin));
    m_BtnReset->setVisible(m_CbxBenutzer->isEnabled());
    m_PanTrennerRechts->setVisible(m_CbxBenutzer->isEnabled());
    // At a login the old password was checked there.
    m_LblHinweis->setVisible(m_fPflicht);
    m_LblPasswortOld->setVisible(!m_fPflicht);
    m_EdtPasswortOld->setVisible(!m_fPflicht);
    // After a failed save the dialog comes back with what was typed.
    if (!IsUngespeichert()) {
        m_EdtPasswortOld->clear();
        m_EdtPasswortNew->clear();
        m_EdtPasswortNew2->clear();
    }
    if (m_fPflicht)
        m_EdtPasswortNew->setFocus();
    else
        m_EdtPasswortOld->setFocus();
}

int TDlgPasswortChange::NeuesPasswortWaehlen(TKwDataAccessor& obAccessor, TKwBoPerson* boPerson,
                                             const QString& sBisher)
{
    // Both login fields are set for this call only and cleared on the normal and on the exception
    // path, so a later ordinary change shows the old-password field again.
    m_fPflicht = true;
    m_sVorgeprueft = sBisher;
    int result = mrCancel;
    try {
        result = AendernUndSpeichern(obAccessor, boPerson);
    } catch (...) {
        m_fPflicht = false;
        m_sVorgeprueft.clear();
        throw;
    }
    m_fPflicht = false;
    m_sVorgeprueft.clear();
    return result;
}

int TDlgPasswortChange::AendernUndSpeichern(TKwDataAccessor& obAccessor, TKwBoPerson* boPerson)
{
    // ziel follows the person chosen on OK, so a retry after a failed save starts with that person
    // and the save stores that person.
    TKwBoPerson* ziel = boPerson;
    const int result = KwBearbeitenUndSpeichern(
        [&](bool fUngespeichert) {
            // Each round is told whether it holds input a save could not store; ShowDialog then
            // keeps the typed passwords instead of clearing them.
            SetUngespeichert(fUngespeichert);
            TKwBoPerson* gewaehlt = ziel;
            const int ergebnis = ShowModal(gewaehlt);
            if (ergebnis == mrOk)
                ziel = gewaehlt;
            return ergebnis;
        },
        [&] {
            try {
                obAccessor.Save(ziel);
            } catch (...) {
                // not stored: the person keeps the password that is stored,
                // so that the old one is still the one asked for
                ziel->SetPasswort(m_sPasswortVorher);
                ziel->SetPasswortHomepage(m_sHomepageVorher);
                throw;
            }
        },
        {}, QStringLiteral("Das Passwort konnte nicht gespeichert werden:"));
    // The logged-in user is a copy made at login: only the password
    // follows; rights stay as they were until the next start.
    TKwBoPerson* angemeldet = TKwUserManager::GetInstance().GetCurrentUser();
    // The copy is updated only on OK and only when the changed person is the logged-in one,
    // matched by ID.
    if (result == mrOk && ziel && angemeldet && ziel->GetID() == angemeldet->GetID()) {
        angemeldet->SetPasswort(ziel->GetPasswort());
        angemeldet->SetPasswortHomepage(ziel->GetPasswortHomepage());
    }
    return result;
}

bool TDlgPasswortChange::CheckData()
{
    // The person is read again from the combo box, since a System Admin may have chosen another
    // one after the dialog opened.
    m_BoPerson =
        m_boPersonListe ? m_boPersonListe->GetPersonWithNr(m_CbxBenutzer->GetItemIndexID()) : nullptr;
    // At a login the old password is the one typed there, because the old-password field is
    // hidden.
    const QString alt = m_fPflicht ? m_sVorgeprueft : m_EdtPasswortOld->text();
    const QString neu = m_EdtPasswortNew->text();
    // A reset's one-time password is made by the program: no rule to check.
    const bool altOk = m_fReset || m_fPflicht || (m_BoPerson && m_BoPerson->CheckPasswort(alt));
    const int minLaenge = TKwDataAccessor::GetInstance().GetEinstellungen().GetPasswortMinLaenge();
    QString fehler;
    // Without a person the rules are not checked, and neuOk is false anyway. Example: a new
    // password that passes Pruefen but equals the old one still fails, with the message naming the
    // minimum length from the settings.
    if (!m_fReset && m_BoPerson) {
        fehler = KwPasswortRegeln::Pruefen(neu, m_EdtPasswortNew2->text(), m_BoPerson, minLaenge);
        if (fehler.isEmpty() && neu == alt)
            fehler = QStringLiteral("Neues Kennwort ungültig!\r\n\r\nBitte 2x gleich eingeben und min. %1 "
                                    "Zeichen lang!")
                         .arg(minLaenge);
    }
    const bool neuOk = m_BoPerson && fehler.isEmpty();
    // Only the first failing part is reported. With a reset or at a login but no person, altOk
    // holds, neuOk fails and no message is shown, yet the dialog stays open.
    if (!altOk)
        TOwnUserPrompt::Error(QStringLiteral("Altes Passwort ungültig!"));
    else if (!neuOk && !fehler.isEmpty())
        TOwnUserPrompt::Error(fehler);
    if (altOk && neuOk)
        return true;
    // Before returning false, ShowDialog refills the person box and clears m_fReset; the password
    // edits are emptied unless this showing is marked unsaved.
    ShowDialog();
    return false;
}

void TDlgPasswortChange::SaveData()
{
    // A reset stores the generated one-time password instead of anything typed.
    const QString neu = m_fReset ? m_sEinmal : m_EdtPasswortNew->text();
    // A password someone else chose is his to use once, to choose his own.
    const TKwBoPerson* angemeldet = TKwUserManager::GetInstance().GetCurrentUser();
    // fremd means the owner did not choose the password: a reset, or a change of someone else's
    // password outside a login. It is passed to Hash and decides whether the homepage takes the
    // password. m_BoPerson is set here because CheckData has just passed.
    const bool fremd = m_fReset || (!m_fPflicht && angemeldet && angemeldet->GetID() != m_BoPerson->GetID());
    // The stored values are kept so that AendernUndSpeichern can put them back when storing fails.
    m_sPasswortVorher = m_BoPerson->GetPasswort();
    m_sHomepageVorher = m_BoPerson->GetPasswortHomepage();
    const TOwnWaitCursor warten;
    m_BoPerson->SetPasswort(TKwDBManager::GetInstance().GetPasswortHasher().Hash(neu, fremd));
    // The homepage learns only a password its owner chose.
    TKwHomepagePasswort::Nachfuehren(
        *m_BoPerson, neu,
        !fremd && TKwHomepagePasswort::IstErfasser(TKwDataAccessor::GetInstance().GetGruppeListe(),
                                                   m_BoPerson->GetID()));
    // The reset state and the one-time password are dropped right after hashing.
    m_fReset = false;
    m_sEinmal.clear();
}

void TDlgPasswortChange::BtnResetClick()
{
    // Reset works on whoever the combo box shows now; no person, or a No answer, leaves everything
    // as it was.
    m_BoPerson =
        m_boPersonListe ? m_boPersonListe->GetPersonWithNr(m_CbxBenutzer->GetItemIndexID()) : nullptr;
    if (!m_BoPerson)
        return;
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            QStringLiteral("Soll das Passwort für \"%1\" wirklich zurückgesetzt werden?")
                .arg(m_BoPerson->GetFullName())))
        return;
    // Shown here once and nowhere kept as typed: not in the log, not in the edits.
    m_sEinmal = KwPasswortRegeln::EinmalPasswort();
    TOwnUserPrompt::Info(QStringLiteral("Das Passwort wird auf \"%1\" zurückgesetzt.\r\n\r\nEs gilt für eine "
                                        "Anmeldung: dabei wählt \"%2\" ein eigenes Passwort.")
                             .arg(m_sEinmal, m_BoPerson->GetFullName()));
    // done runs the checks and SaveData with m_fReset set; the flag and the one-time password are
    // cleared afterwards even when a check fails and the dialog stays open.
    m_fReset = true;
    done(mrOk);
    m_fReset = false;
    m_sEinmal.clear();
}
