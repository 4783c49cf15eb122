/*
 * The shared body of the one-line text dialogs: the constructor lays out the label and the edit,
 * LoadData fills the edit from the subclass's object, CheckData requires the labelled field, and
 * SaveData writes the text back through the subclass.
 */
#include "DlgTextEdit.h"

#include "KwHelperGui.h"
#include "OwnAccessible.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TDlgTextEdit::TDlgTextEdit(const QString& sCaption, int iMaxLaenge, int iBreite, QWidget* obParent)
    : TDlgOkCancel(obParent), m_iMaxLaenge(iMaxLaenge)
{
    setWindowTitle(sCaption);
    auto* column = new QVBoxLayout(Client());
    m_LblFeld = new QLabel(QStringLiteral("Neuer &Wert:"), Client());
    m_EdtFeld = new QLineEdit(Client());
    m_EdtFeld->setObjectName(QStringLiteral("m_EdtFeld"));
    m_EdtFeld->setMinimumWidth(iBreite);
    OwnAccessible::Beschrifte(m_LblFeld, m_EdtFeld);
    column->addWidget(m_LblFeld);
    column->addWidget(m_EdtFeld);
    column->addStretch(1);
}

void TDlgTextEdit::InitDialog()
{
    TDlgOkCancel::InitDialog();
    // Takes what is typed; OK refuses a value that is too long.
    TKwHelperGui::SetMaxZeichen(m_EdtFeld, m_iMaxLaenge);
}

void TDlgTextEdit::ShowDialog()
{
    TDlgOkCancel::ShowDialog();
    m_EdtFeld->setFocus();
}

void TDlgTextEdit::LoadData()
{
    TDlgOkCancel::LoadData();
    m_EdtFeld->setText(HatObjekt() ? ObjektText() : QString());
    // The text is selected whole, so typing replaces the old text rather than adding to it.
    m_EdtFeld->selectAll();
}

bool TDlgTextEdit::CheckData()
{
    // The base check runs first, and a failing base check skips the field check.
    return TDlgOkCancel::CheckData() && TKwHelperGui::CheckLabelledField(m_LblFeld);
}

void TDlgTextEdit::SaveData()
{
    TDlgOkCancel::SaveData();
    if (HatObjekt())
        SetObjektText(m_EdtFeld->text());
}
