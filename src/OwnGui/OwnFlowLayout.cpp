/*
 * Wraps its items into rows like text: setGeometry and heightForWidth both run Anordnen, once
 * placing the items and once only measuring, so the height reported for a width is the height the
 * placement then uses. A row breaks when the next item's hint width, plus the spacing, would pass
 * the width inside the margins. Items that report isEmpty (hidden widgets) are skipped everywhere.
 * The layout owns the items it holds and deletes them when it is destroyed.
 */
#include "OwnFlowLayout.h"

#include <QWidget>

TOwnFlowLayout::TOwnFlowLayout(QWidget* obParent) : QLayout(obParent) {}

TOwnFlowLayout::~TOwnFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop; each item is deleted
    // because the layout owns it.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TOwnFlowLayout::addItem(QLayoutItem* obItem)
{
    m_arItems.append(obItem);
}

int TOwnFlowLayout::count() const
{
    return static_cast<int>(m_arItems.size());
}

QLayoutItem* TOwnFlowLayout::itemAt(int iIndex) const
{
    // value() gives null for an index outside the list, which is what QLayout expects when it
    // walks the items until itemAt returns null.
    return m_arItems.value(iIndex);
}

QLayoutItem* TOwnFlowLayout::takeAt(int iIndex)
{
    return iIndex >= 0 && iIndex < m_arItems.size() ? m_arItems.takeAt(iIndex) : nullptr;
}

Qt::Orientations TOwnFlowLayout::expandingDirections() const
{
    // No direction expands: the items keep their hint sizes and are never stretched.
    return {};
}

bool TOwnFlowLayout::hasHeightForWidth() const
{
    // The height depends on the width because narrower widths wrap into more rows.
    return true;
}

int TOwnFlowLayout::heightForWidth(int iWidth) const
{
    // Only the width of the rectangle matters here; the height of 0 is never read.
    return Anordnen(QRect(0, 0, iWidth, 0), false);
}

QSize TOwnFlowLayout::minimumSize() const
{
    // the widest item alone in a row
    QSize size;
    for (const QLayoutItem* item : m_arItems)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TOwnFlowLayout::sizeHint() const
{
    // everything in one row
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const QLayoutItem* item : m_arItems) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++visible;
    }
    const QMargins m = contentsMargins();
    // spacing() may be negative when none is set, so it is clamped to 0. Example: visible items
    // 50, 60 and 70 wide with spacing 6 give 180 + 2 * 6 = 192 plus the side margins.
    return {width + qMax(0, visible - 1) * qMax(0, spacing()) + m.left() + m.right(),
            height + m.top() + m.bottom()};
}

void TOwnFlowLayout::setGeometry(const QRect& obRect)
{
    QLayout::setGeometry(obRect);
    Anordnen(obRect, true);
}

int TOwnFlowLayout::Anordnen(const QRect& obRect, bool fSetzen) const
{
    const QRect area = obRect.marginsRemoved(contentsMargins());
    const int gap = qMax(0, spacing());
    int y = area.y();
    QList<QLayoutItem*> row;
    int rowWidth = 0;
    int rowHeight = 0;
    // Places the collected row from the left edge, each item centred vertically in the row's
    // height, and moves y below the row only when the row held an item.
    auto rowDone = [&] {
        int x = area.x();
        for (QLayoutItem* item : row) {
            const QSize hint = item->sizeHint();
            if (fSetzen)
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
            x += hint.width() + gap;
        }
        if (!row.isEmpty())
            y += rowHeight + gap;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };
    for (QLayoutItem* item : m_arItems) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // A break never happens on an empty row, so an item wider than the whole area still gets a
        // row of its own and runs past the edge.
        if (!row.isEmpty() && rowWidth + gap + hint.width() > area.width())
            rowDone();
        rowWidth += (row.isEmpty() ? 0 : gap) + hint.width();
        rowHeight = qMax(rowHeight, hint.height());
        row.append(item);
    }
    // The loop leaves the last row collected; this places it.
    rowDone();
    const QMargins m = contentsMargins();
    // y ends one gap below the last row, so that gap is taken off again. Example: rows 30 and 20
    // high with gap 6 leave y at area.y + 62, giving 56 plus the margins. With no visible item y
    // stays at area.y and qMax keeps the rows' part at 0.
    return qMax(0, y - gap - area.y()) + m.top() + m.bottom();
}
