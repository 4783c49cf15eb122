#include "DlgHistory.h"

#include "KwSystemInfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgHistory::TDlgHistory(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("Änderungsprotokoll der Applikation (Erweiterungen und Bugfix)"));
    SetResizable(true);
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_MemHistory = new QPlainTextEdit(Client());
    m_MemHistory->setObjectName(QStringLiteral("m_MemHistory"));
    m_MemHistory->setReadOnly(true);
    // the items are indented per group: no wrapping, scroll instead
    m_MemHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_MemHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemHistory->setAccessibleName(QStringLiteral("Änderungsprotokoll"));
    column->addWidget(m_MemHistory);
    // Only the memo: the dialog is closed with Escape or its close box.
    BtnOk()->hide();
    resize(760, 540);
}

void TDlgHistory::ShowDialog()
{
    TDlgBasis::ShowDialog();
    m_MemHistory->setPlainText(TKwSystemInfo::GetHistoryText());
}
