#include "DlgNotizVorlage.h"

#include "KwBoNotizVorlage.h"
#include "KwHelperGui.h"
#include "OwnAccessible.h"
#include "OwnComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Width of the title column of the template tables.
constexpr int kTitelLaenge = 80;
} // namespace

TDlgNotizVorlage::TDlgNotizVorlage(qint32 iNotizArt, const QString& sCaption, const QString& sGruppe,
                                   const QString& sTyp, QWidget* obParent)
    : TDlgNotizBasis(obParent), m_iNotizArt(iNotizArt)
{
    setWindowTitle(sCaption);
    m_GrpNotizDaten->setTitle(sGruppe);
    OwnAccessible::NeuerText(m_LblTyp, sTyp);
    m_CbxTitel->setEditable(true);
    // A typed title is kept as text; it must not become an entry of the list.
    m_CbxTitel->setInsertPolicy(QComboBox::NoInsert);
}

int TDlgNotizVorlage::ShowVorlage(TKwBoNotizVorlage* boVorlage)
{
    SetBoNotiz(boVorlage);
    return Execute();
}

void TDlgNotizVorlage::ShowDialog()
{
    TDlgNotizBasis::ShowDialog();
    m_CbxTitel->clearEditText();
    TKwHelperGui::FillControlNotiztyp(m_CbxTyp, m_iNotizArt);
    m_CbxTyp->setFocus();
}
