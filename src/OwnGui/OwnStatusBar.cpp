/*
 * Lays out fixed-width label panels on the left through QStatusBar's own layout, and keeps
 * registered child widgets pinned to the right edge by moving them by hand. Their positions are
 * recomputed through Place when the bar is resized and when a pinned widget is resized or shown.
 */
#include "OwnStatusBar.h"

#include "OwnException.h"

#include <QEvent>
#include <QLabel>

TOwnStatusBar::TOwnStatusBar(QWidget* parent) : QStatusBar(parent) {}

int TOwnStatusBar::AddPanel(int iWidth)
{
    // The label is a child of the bar, which owns it.
    auto* panel = new QLabel(this);
    panel->setFixedWidth(iWidth);
    addWidget(panel);
    m_arPanels.append(panel);
    return PanelCount() - 1;
}

void TOwnStatusBar::SetPanelWidth(int iIndex, int iWidth)
{
    Panel(iIndex)->setFixedWidth(iWidth);
}

int TOwnStatusBar::PanelWidth(int iIndex) const
{
    // setFixedWidth sets both the minimum and the maximum width, so the minimum reads back the set
    // width.
    return Panel(iIndex)->minimumWidth();
}

void TOwnStatusBar::SetPanelText(int iIndex, const QString& sText)
{
    Panel(iIndex)->setText(sText);
}

QString TOwnStatusBar::PanelText(int iIndex) const
{
    return Panel(iIndex)->text();
}

void TOwnStatusBar::PlaceRightAligned(QWidget* obWidget, int iRightMargin)
{
    // Entries for destroyed widgets and any earlier entry for this widget are dropped, so placing
    // a widget again only changes its margin.
    m_arPlaced.removeIf([obWidget](const TPlaced& placed) {
        return placed.obWidget.isNull() || placed.obWidget == obWidget;
    });

    if (obWidget->parentWidget() != this)
        obWidget->setParent(this);
    const TPlaced placed{obWidget, iRightMargin};
    m_arPlaced.append(placed);
    obWidget->installEventFilter(this);
    Place(placed);
}

void TOwnStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    for (const TPlaced& placed : std::as_const(m_arPlaced))
        Place(placed);
}

bool TOwnStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        for (const TPlaced& placed : std::as_const(m_arPlaced))
            if (placed.obWidget == watched)
                Place(placed);
    }
    return QStatusBar::eventFilter(watched, event);
}

QLabel* TOwnStatusBar::Panel(int iIndex) const
{
    if (iIndex < 0 || iIndex >= PanelCount())
        throw EOwnListError(iIndex);
    return m_arPanels[iIndex];
}

void TOwnStatusBar::Place(const TPlaced& placed)
{
    QWidget* widget = placed.obWidget;
    if (!widget)
        return;
    const QSize size = widget->size();
    // With a bar 800 wide, a margin of 10 and a widget 24 wide, x is 766; raise keeps the widget
    // above the panels.
    widget->move(width() - placed.iRightMargin - size.width(), (height() - size.height()) / 2);
    widget->raise();
}
