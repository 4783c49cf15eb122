#include "DlgPasswortChange.h"

#include "DlgPerson.h"

#include "KwBearbeiten.h"
#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "KwInstallation.h"
#include "KwUserManager.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"
#include "OwnUserPrompt.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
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
    for (QLineEdit* edit : {m_EdtPasswortOld, m_EdtPasswortNew, m_EdtPasswortNew2})
        edit->setMaxLength(TDlgPerson::kMaxPasswort);
}

int TDlgPasswortChange::ShowModal(TKwBoPerson*& boPerson)
{
    m_BoPerson = boPerson;
    const int result = Execute();
    if (result == mrOk)
        boPerson = m_BoPerson;
    return result;
}

void TDlgPasswortChange::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_fReset = false;
    m_boPersonListe = &TKwDataAccessor::GetInstance().GetPersonListe();
    TKwHelperGui::FillControlPerson(
        m_CbxBenutzer, *m_boPersonListe,
        {kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter, kwfKontaktfamilie, kwfTherapeut, kwfLehrkraft}, false,
        true);
    m_CbxBenutzer->SetSorted(false);
    m_CbxBenutzer->SetSorted(true);
    TKwHelperGui::FillControlPerson(m_CbxBenutzer, *m_boPersonListe, {kwfSystemAdmin}, false, false);
    m_CbxBenutzer->SetItemIndexID(m_BoPerson ? m_BoPerson->GetID() : -1);
    const TKwBoPerson* current = TKwUserManager::GetInstance().GetCurrentUser();
    m_CbxBenutzer->setEnabled(current && current->IsFunktionSet(kwfSystemAdmin));
    m_BtnReset->setVisible(m_CbxBenutzer->isEnabled());
    m_PanTrennerRechts->setVisible(m_CbxBenutzer->isEnabled());
    // After a failed save the dialog comes back with what was typed.
    if (!IsUngespeichert()) {
        m_EdtPasswortOld->clear();
        m_EdtPasswortNew->clear();
        m_EdtPasswortNew2->clear();
    }
    m_EdtPasswortOld->setFocus();
}

int TDlgPasswortChange::AendernUndSpeichern(TKwDataAccessor& obAccessor, TKwBoPerson* boPerson)
{
    TKwBoPerson* ziel = boPerson;
    const int result = KwBearbeitenUndSpeichern(
        [&](bool fUngespeichert) {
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
                throw;
            }
        },
        {}, QStringLiteral("Das Passwort konnte nicht gespeichert werden:"));
    // The logged-in user is a copy made at login: only the password
    // follows; rights stay as they were until the next start.
    TKwBoPerson* angemeldet = TKwUserManager::GetInstance().GetCurrentUser();
    if (result == mrOk && ziel && angemeldet && ziel->GetID() == angemeldet->GetID())
        angemeldet->SetPasswort(ziel->GetPasswort());
    return result;
}

bool TDlgPasswortChange::CheckData()
{
    m_BoPerson =
        m_boPersonListe ? m_boPersonListe->GetPersonWithNr(m_CbxBenutzer->GetItemIndexID()) : nullptr;
    const QString alt = m_EdtPasswortOld->text();
    const QString neu =
        m_fReset ? TKwInstallation::GetInstance().GetResetPasswort() : m_EdtPasswortNew->text();
    const bool altOk = m_fReset || (m_BoPerson && m_BoPerson->CheckPasswort(alt));
    const bool neuOk = m_BoPerson && (m_fReset || neu == m_EdtPasswortNew2->text()) &&
                       (m_fReset || neu != alt) && neu.size() >= kMinLaenge;
    if (!altOk)
        TOwnUserPrompt::Error(QStringLiteral("Altes Passwort ungültig!"));
    else if (!neuOk)
        TOwnUserPrompt::Error(
            QStringLiteral("Neues Kennwort ungültig!\r\n\r\nBitte 2x gleich eingeben und min. %1 "
                           "Zeichen lang!")
                .arg(kMinLaenge));
    if (altOk && neuOk)
        return true;
    ShowDialog();
    return false;
}

void TDlgPasswortChange::SaveData()
{
    // A reset stores the setting itself, whatever the edit's length limit cut.
    const QString neu =
        m_fReset ? TKwInstallation::GetInstance().GetResetPasswort() : m_EdtPasswortNew->text();
    m_sPasswortVorher = m_BoPerson->GetPasswort();
    m_BoPerson->SetPasswort(TKwHelper::GetPasswortHash(neu));
    m_fReset = false;
}

void TDlgPasswortChange::BtnResetClick()
{
    m_BoPerson =
        m_boPersonListe ? m_boPersonListe->GetPersonWithNr(m_CbxBenutzer->GetItemIndexID()) : nullptr;
    if (!m_BoPerson)
        return;
    if (!TOwnUserPrompt::AskYesNo(
            TOwnPromptKind::Confirmation,
            QStringLiteral("Soll das Passwort für \"%1\" wirklich zurückgesetzt werden?")
                .arg(m_BoPerson->GetFullName())))
        return;
    const QString reset = TKwInstallation::GetInstance().GetResetPasswort();
    m_EdtPasswortNew->setText(reset);
    m_EdtPasswortNew2->setText(reset);
    TOwnUserPrompt::Info(QStringLiteral("Das Passwort wird auf \"%1\" zurückgesetzt.").arg(reset));
    m_fReset = true;
    done(mrOk);
    m_fReset = false;
}
