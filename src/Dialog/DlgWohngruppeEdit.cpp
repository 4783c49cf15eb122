/*
 * Binds the one-line text dialog to a group's name, limited to 30 characters, with the edit at
 * least 260 pixels wide.
 */
#include "DlgWohngruppeEdit.h"

#include "KwBoWohngruppe.h"

namespace {
// The width of the name column of the table Wohngruppe.
constexpr int kNameLaenge = 30;
} // namespace

TDlgWohngruppeEdit::TDlgWohngruppeEdit(QWidget* obParent)
    : TDlgTextEdit(QStringLiteral("Wohngruppe erfassen resp. ändern"), kNameLaenge, 260, obParent)
{
}

int TDlgWohngruppeEdit::ShowModal(TKwBoWohngruppe& boWohngruppe)
{
    // The group is kept as a pointer, so HatObjekt is true from here on.
    m_boWohngruppe = &boWohngruppe;
    return Execute();
}

QString TDlgWohngruppeEdit::ObjektText() const
{
    return m_boWohngruppe->GetName();
}

void TDlgWohngruppeEdit::SetObjektText(const QString& sText)
{
    m_boWohngruppe->SetName(sText);
}
