/*
 * A list widget whose items carry their id in Qt::UserRole data. In resource mode m_obIds holds
 * the ids in order, and Fill rebuilds every item from it while keeping the selection by id; in
 * text mode the items alone hold ids and texts. The rebuilding operations block the widget's
 * signals through a QSignalBlocker for their whole scope. Every lookup by id (RowOfID, and the
 * duplicate checks that use it) scans the rows one by one.
 */
#include "OwnListBox.h"

#include "OwnTextOrder.h"
#include "OwnWaitCursor.h"

#include <QSignalBlocker>

namespace {
constexpr int kDefaultSize = 120;
}

TOwnListBox::TOwnListBox(QWidget* parent) : QListWidget(parent)
{
    // The starting size matches what sizeHint reports.
    resize(kDefaultSize, kDefaultSize);
}

QSize TOwnListBox::sizeHint() const
{
    return QSize(kDefaultSize, kDefaultSize);
}

void TOwnListBox::SetSorted(bool fSorted)
{
    if (m_fSorted == fSorted)
        return;
    m_fSorted = fSorted;
    // Sorts on every change, when turned off as well as on.
    SortItems();
}

void TOwnListBox::Init(int iIDO)
{
    // The blocker keeps the clearing from emitting current-item or selection signals.
    const QSignalBlocker blocker(this);
    m_obIds.Init(iIDO);
    QListWidget::clear();
}

void TOwnListBox::Add(qint32 iIDS)
{
    // Add reports false for an id that is already there, so no refill happens.
    if (m_obIds.Add({iIDS}))
        Fill();
}

void TOwnListBox::Add(qint32 iRefNr, const QString& sText)
{
    const QSignalBlocker blocker(this);
    if (RowOfID(iRefNr) < 0)
        AppendItem(sText, iRefNr);
    SelectFirst();
}

void TOwnListBox::Insert(int iIndex, qint32 iIDS)
{
    if (m_obIds.Insert(iIndex, iIDS))
        Fill();
}

void TOwnListBox::Insert(int iIndex, qint32 iRefNr, const QString& sText)
{
    const QSignalBlocker blocker(this);
    // iIndex equal to count() appends at the end.
    if (iIndex >= 0 && iIndex <= count() && RowOfID(iRefNr) < 0) {
        auto* item = new QListWidgetItem(sText);
        item->setData(Qt::UserRole, iRefNr);
        insertItem(iIndex, item);
    }
    SelectFirst();
}

void TOwnListBox::Remove(qint32 iIDS)
{
    if (iIDS < 0)
        return;
    const QSignalBlocker blocker(this);
    // Taken out of the id list too, so that a later Fill does not bring the item back.
    m_obIds.Remove(iIDS);
    const int row = RowOfID(iIDS);
    if (row >= 0)
        delete takeItem(row);
}

void TOwnListBox::Clear()
{
    const QSignalBlocker blocker(this);
    // In text mode the id list is left as it is.
    if (m_tStringType == TOwnListBoxStringType::own_stRessource)
        m_obIds.Clear();
    QListWidget::clear();
}

void TOwnListBox::SetSelectItemID(qint32 iID)
{
    SetSelectItemID(TOwnIntList{iID});
}

void TOwnListBox::SetSelectItemID(const TOwnIntList& ariIDs)
{
    QItemSelectionModel* selection = selectionModel();
    // Not blocked, so clearing and selecting emit the usual selection signals; an empty list
    // leaves nothing selected.
    selection->clear();
    if (ariIDs.IsEmpty())
        return;
    if (!IsMultiSelect()) {
        // In single selection only the first listed id counts; the others are ignored.
        const int row = RowOfID(ariIDs.First());
        if (row >= 0)
            selection->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        return;
    }
    // The matching rows are gathered into one QItemSelection, so the model receives a single
    // select call.
    QItemSelection selected;
    int first = -1;
    for (int row = 0; row < count(); ++row) {
        if (!ariIDs.Contains(ItemID(row)))
            continue;
        const QModelIndex index = model()->index(row, 0);
        selected.select(index, index);
        if (first < 0)
            first = row;
    }
    if (first >= 0) {
        // NoUpdate moves the current index to the first match without touching the selection; the
        // select call then adds all matches.
        selection->setCurrentIndex(model()->index(first, 0), QItemSelectionModel::NoUpdate);
        selection->select(selected, QItemSelectionModel::Select);
    }
}

qint32 TOwnListBox::GetSelectItemID() const
{
    // Goes by row order, not by the current item.
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            return ItemID(row);
    return -1;
}

void TOwnListBox::GetSelectItemID(TOwnIntList& ariIDs) const
{
    ariIDs.Clear();
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            ariIDs.Add(ItemID(row));
}

void TOwnListBox::GetAllItemID(TOwnIntList& ariIDs) const
{
    ariIDs.Clear();
    for (int row = 0; row < count(); ++row)
        ariIDs.Add(ItemID(row));
}

void TOwnListBox::Fill()
{
    if (m_tStringType != TOwnListBoxStringType::own_stRessource)
        return;
    const QSignalBlocker blocker(this);
    TOwnIntList selected;
    // The selection is saved by id because clearing recreates every item.
    GetSelectItemID(selected);
    QListWidget::clear();
    // Texte(true) skips ids without a text: such an id stays in m_obIds but shows no item.
    for (const TOwnTextId& entry : m_obIds.Texte(true))
        AppendItem(entry.sText, entry.iID);
    SetSelectItemID(selected);
}

qint32 TOwnListBox::ItemID(int iRow) const
{
    const QListWidgetItem* entry = item(iRow);
    // An item whose data holds no number reads as 0.
    return entry ? entry->data(Qt::UserRole).toInt() : -1;
}

int TOwnListBox::RowOfID(qint32 iID) const
{
    for (int row = 0; row < count(); ++row)
        if (ItemID(row) == iID)
            return row;
    return -1;
}

bool TOwnListBox::IsMultiSelect() const
{
    const SelectionMode mode = selectionMode();
    return mode == MultiSelection || mode == ExtendedSelection;
}

void TOwnListBox::AppendItem(const QString& sText, qint32 iID)
{
    auto* entry = new QListWidgetItem(sText, this);
    entry->setData(Qt::UserRole, iID);
}

// In single selection the first item becomes the selected one; in multiple
// selection only the focus moves there, so that no choice is made for the
// user.
void TOwnListBox::SelectFirst()
{
    if (count() == 0)
        return;
    const QModelIndex first = model()->index(0, 0);
    if (IsMultiSelect())
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
}

void TOwnListBox::SortItems()
{
    // The cursor shows busy while a long list is re-sorted.
    const TOwnWaitCursor waitCursor;
    const QSignalBlocker blocker(this);
    TOwnTextIdListe entries;
    for (int row = 0; row < count(); ++row)
        entries.append({item(row)->text(), ItemID(row)});
    // The entries are ordered by their texts, with ids carried along.
    OwnTextOrder::Sort(entries);

    TOwnIntList selected;
    GetSelectItemID(selected);
    QListWidget::clear();
    for (const TOwnTextId& entry : entries)
        AppendItem(entry.sText, entry.iID);
    SetSelectItemID(selected);

    // The id list takes the sorted order so that a later Fill keeps it; ids without an item stay
    // behind the sorted ones.
    if (m_tStringType == TOwnListBoxStringType::own_stRessource) {
        TOwnIntList ids;
        GetAllItemID(ids);
        m_obIds.FolgeReihenfolge(ids);
    }
}
