/*
 * Edits the name of one type or title: ShowModal stores the entry and runs the shared text dialog,
 * which reads and writes its Titel through ObjektText and SetObjektText; HatObjekt reports whether
 * an entry was given.
 */
#include "DlgNotizTitelEdit.h"

#include "KwBoNotizTitel.h"

namespace {
// Width of the title column of the type/title table.
constexpr int kTitelLaenge = 80;
} // namespace

TDlgNotizTitelEdit::TDlgNotizTitelEdit(QWidget* obParent)
    : TDlgTextEdit(QStringLiteral("Typ oder Titel erfassen resp. bearbeiten"), kTitelLaenge, 280, obParent)
{
}

int TDlgNotizTitelEdit::ShowModal(TKwBoNotizTitel* boNotizTitel)
{
    m_boNotizTitel = boNotizTitel;
    return Execute();
}

QString TDlgNotizTitelEdit::ObjektText() const
{
    return m_boNotizTitel->GetTitel();
}

void TDlgNotizTitelEdit::SetObjektText(const QString& sText)
{
    m_boNotizTitel->SetTitel(sText);
}
