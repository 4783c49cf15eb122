#include "OwnBalloonHint.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TOwnBalloonHint::TOwnBalloonHint(QWidget* obParent) : QFrame(obParent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("TOwnBalloonHint { background: #ffffe1; border: 1px solid #767676; }"));
    auto* layout = new QVBoxLayout(this);
    m_obTitle = new QLabel(this);
    QFont bold = m_obTitle->font();
    bold.setBold(true);
    m_obTitle->setFont(bold);
    m_obText = new QLabel(this);
    m_obText->setWordWrap(true);
    m_obText->setMaximumWidth(420);
    layout->addWidget(m_obTitle);
    layout->addWidget(m_obText);
    m_obTimer = new QTimer(this);
    m_obTimer->setSingleShot(true);
    connect(m_obTimer, &QTimer::timeout, this, &TOwnBalloonHint::HideHint);
}

void TOwnBalloonHint::ShowHint(QWidget* obTarget, const QString& sTitle, const QString& sText,
                               int iHideAfterMs)
{
    m_obTitle->setText(sTitle);
    m_obText->setText(sText);
    adjustSize();
    if (obTarget)
        move(obTarget->mapToGlobal(QPoint(obTarget->width() / 2, obTarget->height())));
    show();
    m_obTimer->start(iHideAfterMs);
}

void TOwnBalloonHint::HideHint()
{
    m_obTimer->stop();
    hide();
}

QString TOwnBalloonHint::Title() const
{
    return m_obTitle->text();
}

QString TOwnBalloonHint::Text() const
{
    return m_obText->text();
}

void TOwnBalloonHint::mousePressEvent(QMouseEvent*)
{
    HideHint();
}
