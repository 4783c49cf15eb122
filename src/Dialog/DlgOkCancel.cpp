#include "DlgOkCancel.h"

#include <QPushButton>

TDlgOkCancel::TDlgOkCancel(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("DlgOkCancel"));
    m_BtnAbbruch = AddButton(QStringLiteral("Abbrechen"));
    m_BtnAbbruch->setObjectName(QStringLiteral("BtnAbbruch"));
    connect(m_BtnAbbruch, &QPushButton::clicked, this, &TDlgBasis::reject);
}

int TDlgOkCancel::Execute()
{
    ShowDialog();
    LoadData();
    return exec();
}

void TDlgOkCancel::done(int iResult)
{
    if (iResult == mrOk || iResult == mrOkNeu) {
        if (!CheckData())
            return;
        SaveData();
    }
    QDialog::done(iResult);
}
