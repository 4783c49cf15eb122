#include "DlgNotizTitelEdit.h"

#include "KwBoNotizTitel.h"
#include "OwnAccessible.h"
#include "OwnUserPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Width of the title column of the type/title table.
constexpr int kTitelLaenge = 80;
} // namespace

TDlgNotizTitelEdit::TDlgNotizTitelEdit(QWidget* obParent) : TDlgOkCancel(obParent)
{
    setWindowTitle(QStringLiteral("Typ oder Titel erfassen resp. bearbeiten"));
    auto* column = new QVBoxLayout(Client());
    m_LblFeld = new QLabel(QStringLiteral("Neuer &Wert:"), Client());
    m_EdtFeld = new QLineEdit(Client());
    m_EdtFeld->setObjectName(QStringLiteral("m_EdtFeld"));
    m_EdtFeld->setMinimumWidth(280);
    OwnAccessible::Beschrifte(m_LblFeld, m_EdtFeld);
    column->addWidget(m_LblFeld);
    column->addWidget(m_EdtFeld);
    column->addStretch(1);
}

void TDlgNotizTitelEdit::InitDialog()
{
    TDlgOkCancel::InitDialog();
    m_EdtFeld->setMaxLength(kTitelLaenge);
}

int TDlgNotizTitelEdit::ShowModal(TKwBoNotizTitel* boNotizTitel)
{
    m_boNotizTitel = boNotizTitel;
    return Execute();
}

void TDlgNotizTitelEdit::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_EdtFeld->setFocus();
}

void TDlgNotizTitelEdit::LoadData()
{
    TDlgOkCancel::LoadData();
    m_EdtFeld->setText(m_boNotizTitel ? m_boNotizTitel->GetTitel() : QString());
    m_EdtFeld->selectAll();
}

bool TDlgNotizTitelEdit::CheckData()
{
    if (!TDlgOkCancel::CheckData())
        return false;
    // Blanks alone name nothing either.
    if (!m_EdtFeld->text().trimmed().isEmpty())
        return true;
    // The warning names the label as it reads, colon included.
    TOwnUserPrompt::Warning(QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!")
                                .arg(m_LblFeld->text().remove(QLatin1Char('&'))));
    m_EdtFeld->setFocus();
    return false;
}

void TDlgNotizTitelEdit::SaveData()
{
    TDlgOkCancel::SaveData();
    if (m_boNotizTitel)
        m_boNotizTitel->SetTitel(m_EdtFeld->text());
}
