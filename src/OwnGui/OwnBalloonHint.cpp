/*
 * Shows a tooltip-style frame with a bold title and wrapped text. It is placed under a target
 * control, or beside the control's window when that spot would cover a button, and it hides when
 * its single-shot timer fires or when it is clicked. TOwnBalloonHintPause hides the visible hints
 * among the top-level widgets. When the pause is destroyed, it shows again the hints whose timer
 * still runs, reading that timer through friendship.
 */
#include "OwnBalloonHint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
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
    // HideHint also stops the timer, so a hint closed early is not brought back by a pause.
    connect(m_obTimer, &QTimer::timeout, this, &TOwnBalloonHint::HideHint);
}

void TOwnBalloonHint::ShowHint(QWidget* obTarget, const QString& sTitle, const QString& sText,
                               int iHideAfterMs)
{
    m_obTitle->setText(sTitle);
    m_obText->setText(sText);
    // The size must be final before Platz, which measures with size().
    adjustSize();
    // Without a target the hint stays where it was.
    if (obTarget)
        move(Platz(obTarget));
    show();
    // Restarting replaces any countdown still running.
    m_obTimer->start(iHideAfterMs);
}

QPoint TOwnBalloonHint::Platz(QWidget* obTarget) const
{
    // The hint's left edge sits at the middle of the control's bottom edge.
    const QPoint unter = obTarget->mapToGlobal(QPoint(obTarget->width() / 2, obTarget->height()));
    QWidget* window = obTarget->window();
    const QRect hier(unter, size());
    bool deckt = false;
    // Compares in global coordinates every visible button of the window except the target; a
    // single overlap is enough.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button != obTarget &&
            QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).intersects(hier))
            deckt = true;
    if (!deckt)
        return unter;
    const QRect fenster = window->frameGeometry();
    const QScreen* screen = window->screen();
    const QRect frei = screen ? screen->availableGeometry() : QRect();
    // Goes below the window frame unless the screen lacks room. Example: frame bottom 700, hint
    // height 80, available bottom 767: 781 > 768, so the hint goes above the window.
    if (frei.isNull() || fenster.bottom() + 1 + height() <= frei.bottom() + 1)
        return QPoint(unter.x(), fenster.bottom() + 1);
    return QPoint(unter.x(), fenster.top() - height());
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

TOwnBalloonHintPause::TOwnBalloonHintPause()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hint = qobject_cast<TOwnBalloonHint*>(w); hint && hint->isVisible()) {
            hint->hide();
            m_arVersteckt.append(hint);
        }
}

TOwnBalloonHintPause::~TOwnBalloonHintPause()
{
    for (const QPointer<TOwnBalloonHint>& hint : m_arVersteckt)
        if (hint && hint->m_obTimer->isActive() &&
            (!hint->parentWidget() || hint->parentWidget()->isVisible()))
            hint->show();
}
