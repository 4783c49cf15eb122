/*
 * Quali entries are edited with the note dialog, retitled and with an extra employee row. Each
 * phase first runs the TDlgNotiz version and then handles the employee: ShowDialog fills the
 * person lists, LoadData selects the stored employee, CheckData also requires the employee field,
 * and SaveData writes the chosen employee ID. The entry is held as the base's m_BoNotizBasic and
 * cast back by Quali.
 */
#include "DlgQuali.h"

#include "DlgAnhangBereich.h"
#include "KwDataAccessor.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TDlgQuali::TDlgQuali(QWidget* obParent) : TDlgNotiz(obParent)
{
    setObjectName(QStringLiteral("DlgQuali"));
    setWindowTitle(QStringLiteral("Quali erfassen resp. bearbeiten"));
    m_GrpNotizDaten->setTitle(QStringLiteral("Qualidaten"));
    OwnAccessible::NeuerText(m_LblTyp, QStringLiteral("Qualityp"));
    OwnAccessible::NeuerText(m_LblNotizDatum, QStringLiteral("Qualidatum"));
    m_BtnNeueNotiz->setText(QStringLiteral("Neue Quali..."));
    m_LblMitarbeiter = new QLabel(QStringLiteral("Zu bewertender Mitarbeiter"), m_PanDetailFelder);
    m_CbxMitarbeiter = new TOwnComboBox(m_PanDetailFelder);
    m_CbxMitarbeiter->setObjectName(QStringLiteral("m_CbxMitarbeiter"));
    m_CbxMitarbeiter->SetStringType(TOwnComboBoxStringType::own_stText);
    AddDetailRow(m_LblMitarbeiter, m_CbxMitarbeiter);
}

TKwBoQuali* TDlgQuali::Quali() const
{
    // The cast relies on the note being set as a TKwBoQuali, which ShowModal does.
    return static_cast<TKwBoQuali*>(m_BoNotizBasic);
}

int TDlgQuali::ShowModal(TKwBoQuali& boQuali)
{
    SetBoNotiz(&boQuali);
    return Execute();
}

QList<TKwBoNotizVorlage*> TDlgQuali::GetVorlageListe() const
{
    QList<TKwBoNotizVorlage*> list;
    for (TKwBoQualiVorlage* v : TKwDataAccessor::GetInstance().GetQualiVorlageListe())
        list.append(v);
    return list;
}

void TDlgQuali::ShowDialog()
{
    TDlgNotiz::ShowDialog();
    const TKwBoPersonListe& personen = TKwDataAccessor::GetInstance().GetPersonListe();
    // The author list offers only people with leadership or system-admin functions.
    TKwHelperGui::FillControlPerson(m_CbxErfasser, personen, {kwfLeitung, kwfSystemAdmin}, false, true);
    // The employee list takes a wider set of functions than the author list.
    TKwHelperGui::FillControlPerson(
        m_CbxMitarbeiter, personen,
        {kwfLeitung, kwfPersonenAdmin, kwfMitarbeiter, kwfKontaktfamilie, kwfTherapeut, kwfLehrkraft}, true,
        true);
    // Only note types of the quali kind are offered.
    TKwHelperGui::FillControlNotiztyp(m_CbxTyp, kwnaQuali);
}

void TDlgQuali::LoadData()
{
    TDlgNotiz::LoadData();
    // Quali returns null when no entry is set, and then no employee is selected.
    if (TKwBoQuali* quali = Quali())
        SelectPerson(m_CbxMitarbeiter, quali->GetMitarbeiterID());
}

void TDlgQuali::UpdateControlStates()
{
    // The template button is enabled only when quali templates exist. This is set before the base
    // updates the remaining controls.
    m_ToolBtnVorlage->setEnabled(!GetVorlageListe().isEmpty());
    TDlgNotiz::UpdateControlStates();
}

bool TDlgQuali::CheckData()
{
    // Because of the short circuit, the employee field is checked only after the base checks pass.
    return TDlgNotiz::CheckData() && TKwHelperGui::CheckLabelledField(m_LblMitarbeiter);
}

void TDlgQuali::SaveData()
{
    TDlgNotiz::SaveData();
    // The ID of the selected person goes to the entry, after the base has saved its fields.
    if (TKwBoQuali* quali = Quali())
        quali->SetMitarbeiterID(TKwHelperGui::GewaehlteID(m_CbxMitarbeiter));
}
