#include "DlgSystemInfo.h"

#include "KwSystemInfo.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TDlgSystemInfo::TDlgSystemInfo(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("Systeminformationen"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);
    m_MemInfo = new QPlainTextEdit(Client());
    m_MemInfo->setObjectName(QStringLiteral("m_MemInfo"));
    m_MemInfo->setReadOnly(true);
    m_MemInfo->setAccessibleName(QStringLiteral("Systeminformationen"));
    // The report's columns line up only in a fixed-width font: the one the
    // system names for that. A family asked for by name may resolve to a
    // proportional font where a substitute of that name is installed.
    const QFont schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_MemInfo->setFont(schrift);
    m_MemInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_MemInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while the focus is on a button.
    QPalette farben = m_MemInfo->palette();
    for (const QPalette::ColorRole rolle : {QPalette::Highlight, QPalette::HighlightedText})
        farben.setColor(QPalette::Inactive, rolle, farben.color(QPalette::Active, rolle));
    m_MemInfo->setPalette(farben);
    // 80 columns of the report and the scroll bar, on a 1366x768 screen
    const QFontMetrics masse(schrift);
    m_MemInfo->setMinimumSize(masse.horizontalAdvance(QString(84, QLatin1Char('x'))), 520);
    column->addWidget(m_MemInfo);

    BtnOk()->setText(QStringLiteral("Schliessen"));
    m_BtnKopieren = AddButton(QStringLiteral("Kopieren"));
    m_BtnKopieren->setObjectName(QStringLiteral("m_BtnKopieren"));
    connect(m_BtnKopieren, &QPushButton::clicked, this, &TDlgSystemInfo::Kopieren);
}

void TDlgSystemInfo::ShowDialog()
{
    TDlgBasis::ShowDialog();
    m_MemInfo->setPlainText(TKwSystemInfo().GetReport());
}

void TDlgSystemInfo::Kopieren()
{
    QTextCursor vorher = m_MemInfo->textCursor();
    m_MemInfo->selectAll();
    m_MemInfo->copy();
    vorher.clearSelection();
    m_MemInfo->setTextCursor(vorher);
}
