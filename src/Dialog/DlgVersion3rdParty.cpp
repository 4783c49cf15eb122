/*
 * Shows the framework list in a read-only, unwrapped text box of at least 640 by 460 pixels,
 * filled on the first showing.
 */
#include "DlgVersion3rdParty.h"

#include "KwSystemInfo.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TDlgVersion3rdParty::TDlgVersion3rdParty(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("Information über eingesetzte Frameworks (3rd Party)"));
    auto* column = new QVBoxLayout(Client());
    // With no margins, the text box fills the client area.
    column->setContentsMargins(0, 0, 0, 0);
    m_MemFrameworks = new QPlainTextEdit(Client());
    m_MemFrameworks->setObjectName(QStringLiteral("m_MemFrameworks"));
    m_MemFrameworks->setReadOnly(true);
    m_MemFrameworks->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_MemFrameworks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_MemFrameworks->setAccessibleName(QStringLiteral("Eingesetzte Frameworks"));
    m_MemFrameworks->setMinimumSize(640, 460);
    column->addWidget(m_MemFrameworks);
}

// An empty document marks the first showing; later showings keep the text already loaded.
void TDlgVersion3rdParty::ShowDialog()
{
    TDlgBasis::ShowDialog();
    // The versions do not change while the program runs; asking once keeps
    // the package query off the start-up.
    if (m_MemFrameworks->document()->isEmpty())
        m_MemFrameworks->setPlainText(TKwSystemInfo::GetFrameworkText());
}
