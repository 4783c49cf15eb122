#include "DlgWohngruppeEdit.h"

#include "KwBoWohngruppe.h"
#include "OwnAccessible.h"
#include "OwnUserPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The width of the name column of the table Wohngruppe.
constexpr int kNameLaenge = 30;
} // namespace

TDlgWohngruppeEdit::TDlgWohngruppeEdit(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Wohngruppe erfassen resp. ändern"));
    auto* column = new QVBoxLayout(Client());
    m_LblFeld = new QLabel(QStringLiteral("Neuer &Wert:"), Client());
    m_EdtFeld = new QLineEdit(Client());
    m_EdtFeld->setObjectName(QStringLiteral("m_EdtFeld"));
    m_EdtFeld->setMinimumWidth(260);
    OwnAccessible::Beschrifte(m_LblFeld, m_EdtFeld);
    column->addWidget(m_LblFeld);
    column->addWidget(m_EdtFeld);
    column->addStretch(1);
}

void TDlgWohngruppeEdit::InitDialog()
{
    TDlgOkCancel::InitDialog();
    m_EdtFeld->setMaxLength(kNameLaenge);
}

int TDlgWohngruppeEdit::ShowModal(TKwBoWohngruppe& boWohngruppe)
{
    m_boWohngruppe = &boWohngruppe;
    return Execute();
}

void TDlgWohngruppeEdit::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_EdtFeld->setFocus();
}

void TDlgWohngruppeEdit::LoadData()
{
    TDlgOkCancel::LoadData();
    m_EdtFeld->setText(m_boWohngruppe ? m_boWohngruppe->GetName() : QString());
    m_EdtFeld->selectAll();
}

bool TDlgWohngruppeEdit::CheckData()
{
    if (!TDlgOkCancel::CheckData())
        return false;
    if (!m_EdtFeld->text().isEmpty())
        return true;
    // The warning names the label as it reads, colon included.
    TOwnUserPrompt::Warning(QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!")
                                .arg(m_LblFeld->text().remove(QLatin1Char('&'))));
    m_EdtFeld->setFocus();
    return false;
}

void TDlgWohngruppeEdit::SaveData()
{
    TDlgOkCancel::SaveData();
    if (m_boWohngruppe)
        m_boWohngruppe->SetName(m_EdtFeld->text());
}
