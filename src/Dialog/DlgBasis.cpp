/*
 * Builds the common dialog frame: a client area on the left for the subclasses' controls, and a
 * button column on the right. The column starts with the default OK button and ends in a stretch
 * that keeps the buttons at the top. Execute runs ShowDialog before exec.
 */
#include "DlgBasis.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDlgBasis::TDlgBasis(QWidget* obParent) : QDialog(obParent)
{
    setWindowTitle(QStringLiteral("DlgBasis"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* outer = new QHBoxLayout(this);
    m_obClient = new QWidget(this);
    outer->addWidget(m_obClient, 1);
    m_obButtons = new QVBoxLayout;
    outer->addLayout(m_obButtons);
    m_BtnOk = AddButton(QStringLiteral("Ok"));
    m_BtnOk->setObjectName(QStringLiteral("BtnOk"));
    m_BtnOk->setDefault(true);
    m_obButtons->addStretch(1);
    connect(m_BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    SetResizable(false);
}

QPushButton* TDlgBasis::AddButton(const QString& sCaption)
{
    auto* button = new QPushButton(sCaption, this);
    button->setMinimumWidth(120);
    button->setAutoDefault(false);
    // before the stretch that keeps the column at the top
    const int stretch =
        m_obButtons->count() > 0 && m_obButtons->itemAt(m_obButtons->count() - 1)->spacerItem()
            ? m_obButtons->count() - 1
            : m_obButtons->count();
    m_obButtons->insertWidget(stretch, button);
    return button;
}

void TDlgBasis::SetResizable(bool f)
{
    layout()->setSizeConstraint(f ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

int TDlgBasis::Execute()
{
    ShowDialog();
    return exec();
}

void TDlgBasis::reject()
{
    // QDialog's own reject would end with 0, which equals mrNone; this makes the result mrCancel.
    done(mrCancel);
}
