/*
 * Holds the rows and columns behind a list view and reports each change through Qt's model
 * signals. Single-row edits (AddRow, InsertRow, SetRow, RemoveRow and the row colours) send
 * fine-grained insert, remove or dataChanged signals. Between BeginUpdate and EndUpdate they send
 * none, because the one reset at the outermost EndUpdate tells the views everything at once.
 * Setters throw EOwnListError for a row outside the list, while getters return null, an empty
 * string or -1 instead.
 */
#include "OwnListViewModel.h"

#include "OwnException.h"

#include <algorithm>
#include <utility>

TOwnListViewModel::TOwnListViewModel(QObject* parent) : QAbstractTableModel(parent) {}

// Runs as its own update, so a column change is a model reset; inside an open update that reset
// waits for the outermost EndUpdate.
void TOwnListViewModel::SetColumns(const QList<TOwnListViewColumn>& arColumns)
{
    BeginUpdate();
    m_arColumns = arColumns;
    EndUpdate();
}

void TOwnListViewModel::BeginUpdate()
{
    // Only the step from 0 to 1 starts the reset; nested calls just count.
    if (m_iUpdateCount++ == 0)
        beginResetModel();
}

void TOwnListViewModel::EndUpdate()
{
    // An EndUpdate with no open update is ignored, so the counter never drops below zero and no
    // unmatched endResetModel is sent.
    if (m_iUpdateCount > 0 && --m_iUpdateCount == 0)
        endResetModel();
}

int TOwnListViewModel::AddRow(TOwnBoBasic* obObject, const QStringList& arTexts, const QIcon& obIcon)
{
    // The new row's index is the old count: with 3 rows it is 3.
    const int row = RowCount();
    // Inside an update the coming reset covers the new row, so no insert signals are sent.
    if (!IsUpdating())
        beginInsertRows(QModelIndex(), row, row);
    m_arRows.append(TRow{obObject, arTexts, obIcon, QBrush(), QBrush()});
    if (!IsUpdating())
        endInsertRows();
    return row;
}

void TOwnListViewModel::SetRowForeground(int iRow, const QBrush& obBrush)
{
    if (!IsRow(iRow))
        throw EOwnListError(iRow);
    m_arRows[iRow].obForeground = obBrush;
    // Only the colour role is reported, for every cell of the row.
    RowChanged(iRow, Qt::ForegroundRole);
}

void TOwnListViewModel::SetRowBackground(int iRow, const QBrush& obBrush)
{
    if (!IsRow(iRow))
        throw EOwnListError(iRow);
    m_arRows[iRow].obBackground = obBrush;
    RowChanged(iRow, Qt::BackgroundRole);
}

void TOwnListViewModel::Clear()
{
    BeginUpdate();
    m_arRows.clear();
    EndUpdate();
}

void TOwnListViewModel::InsertRow(int iRow, TOwnBoBasic* obObject, const QStringList& arTexts,
                                  const QIcon& obIcon)
{
    // Out-of-range positions are clamped, not rejected: with 3 rows, -5 inserts at 0 and 99
    // appends at 3.
    const int row = std::clamp(iRow, 0, RowCount());
    if (!IsUpdating())
        beginInsertRows(QModelIndex(), row, row);
    m_arRows.insert(row, TRow{obObject, arTexts, obIcon, QBrush(), QBrush()});
    if (!IsUpdating())
        endInsertRows();
}

bool TOwnListViewModel::SetRow(int iRow, const QStringList& arTexts, const QIcon& obIcon)
{
    if (!IsRow(iRow))
        throw EOwnListError(iRow);
    TRow& row = m_arRows[iRow];
    // Icons are compared by cache key, so an equal-looking but separately built icon counts as a
    // change; the row's colours are left as they are.
    if (row.arTexts == arTexts && row.obIcon.cacheKey() == obIcon.cacheKey())
        return false;
    row.arTexts = arTexts;
    row.obIcon = obIcon;
    if (!IsUpdating())
        Q_EMIT dataChanged(index(iRow, 0), index(iRow, columnCount() - 1));
    return true;
}

void TOwnListViewModel::RemoveRow(int iRow)
{
    if (!IsRow(iRow))
        throw EOwnListError(iRow);
    if (!IsUpdating())
        beginRemoveRows(QModelIndex(), iRow, iRow);
    m_arRows.removeAt(iRow);
    if (!IsUpdating())
        endRemoveRows();
}

TOwnBoBasic* TOwnListViewModel::ObjectAt(int iRow) const
{
    return IsRow(iRow) ? m_arRows[iRow].obObject : nullptr;
}

// Linear search by pointer: when an object appears twice the lowest row wins, and a null pointer
// finds a row whose object is null.
int TOwnListViewModel::RowOf(const TOwnBoBasic* obObject) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (m_arRows[row].obObject == obObject)
            return row;
    return -1;
}

QString TOwnListViewModel::Text(int iRow, int iColumn) const
{
    // QStringList::value gives an empty string for a column beyond the row's texts.
    return IsRow(iRow) ? m_arRows[iRow].arTexts.value(iColumn) : QString();
}

void TOwnListViewModel::SetHeaderImage(int iColumn, const QIcon& obIcon)
{
    const int previous = m_iHeaderImageColumn;
    // A null icon clears the image whatever column is passed.
    m_iHeaderImageColumn = obIcon.isNull() ? -1 : iColumn;
    m_obHeaderImage = obIcon;
    if (IsUpdating())
        return;
    // The old and the new header are both refreshed, each only if it is an existing column, so the
    // previous image disappears from view.
    if (previous >= 0 && previous < columnCount())
        Q_EMIT headerDataChanged(Qt::Horizontal, previous, previous);
    if (m_iHeaderImageColumn >= 0 && m_iHeaderImageColumn < columnCount())
        Q_EMIT headerDataChanged(Qt::Horizontal, m_iHeaderImageColumn, m_iHeaderImageColumn);
}

void TOwnListViewModel::ReorderRows(const QList<int>& arOldRows)
{
    // Checked in full before anything changes, so that a wrong order leaves
    // the rows as they were.
    if (arOldRows.size() != m_arRows.size())
        throw EOwnListError(arOldRows.size());
    // newRowOf maps each old row to its new row; -1 marks an old row not yet used, which is how a
    // duplicate is caught.
    QList<int> newRowOf(m_arRows.size(), -1);
    for (int row = 0; row < arOldRows.size(); ++row) {
        const int old = arOldRows[row];
        if (old < 0 || old >= m_arRows.size() || newRowOf[old] >= 0)
            throw EOwnListError(old);
        // For arOldRows {2, 0, 1}, newRowOf becomes {1, 2, 0}, so a persistent index on old row 0
        // moves to row 1.
        newRowOf[old] = row;
    }

    if (!IsUpdating())
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<TRow> rows;
    rows.reserve(m_arRows.size());
    for (const int old : arOldRows)
        rows.append(std::move(m_arRows[old]));
    m_arRows = std::move(rows);
    // Inside an update the reset at EndUpdate replaces the layout anyway, so persistent indexes
    // are not remapped here.
    if (IsUpdating())
        return;

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Each persistent index keeps its column and takes its row's new position.
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TOwnListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TOwnListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_arColumns.size());
}

QVariant TOwnListViewModel::data(const QModelIndex& index, int role) const
{
    // Indexes of another model, out of range or with a parent are rejected before the row list is
    // touched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const TRow& row = m_arRows[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        // A list shows one line per row: line breaks of a note become spaces.
        QString text = row.arTexts.value(index.column());
        // The pair is replaced first so that a Windows line break becomes one space, not two:
        // "a\r\nb" shows as "a b".
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text;
    }
    case Qt::DecorationRole:
        // The row's image shows only in the first column.
        if (index.column() == 0 && !row.obIcon.isNull())
            return row.obIcon;
        break;
    case Qt::ForegroundRole:
        // A default brush has style NoBrush and means no colour of its own, so the view's palette
        // applies.
        if (row.obForeground.style() != Qt::NoBrush)
            return row.obForeground;
        break;
    case Qt::BackgroundRole:
        if (row.obBackground.style() != Qt::NoBrush)
            return row.obBackground;
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TOwnListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections beyond the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_arColumns[section].sCaption;
    if (role == Qt::DecorationRole && section == m_iHeaderImageColumn)
        return m_obHeaderImage;
    return QVariant();
}

Qt::ItemFlags TOwnListViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TOwnListViewModel::RowChanged(int iRow, int iRole)
{
    // With no columns there is no cell range to report.
    if (IsUpdating() || columnCount() == 0)
        return;
    Q_EMIT dataChanged(index(iRow, 0), index(iRow, columnCount() - 1), {iRole});
}
