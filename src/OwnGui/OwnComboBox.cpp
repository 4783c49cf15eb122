/*
 * Keeps a TOwnIdEintraege id list beside the combo entries, each entry holding its id as
 * Qt::UserRole data. In resource mode the id list is the source, and FillCBox rebuilds the entries
 * from its texts. In text mode entries are added directly. Each method that rebuilds the entries
 * holds a QSignalBlocker, and most of them end by selecting the first entry. SortEntries orders
 * the entries with OwnTextOrder, keeps the selected id, and in resource mode passes the new order
 * to the id list.
 */
#include "OwnComboBox.h"

#include "OwnAccessible.h"

#include "OwnTextOrder.h"

#include <QSignalBlocker>

TOwnComboBox::TOwnComboBox(QWidget* parent) : QComboBox(parent)
{
    OwnAccessible::InstalliereFactory();
    setEditable(false);
}

void TOwnComboBox::SetSorted(bool fSorted)
{
    // Setting the same value again does not sort.
    if (m_fSorted == fSorted)
        return;
    m_fSorted = fSorted;
    SortEntries();
}

void TOwnComboBox::Init(int iIdo)
{
    const QSignalBlocker blocker(this);
    QComboBox::clear();
    m_obIds.Init(iIdo);
}

void TOwnComboBox::Add(qint32 iIds)
{
    Add(TOwnIntList{iIds});
}

void TOwnComboBox::Add(const TOwnIntList& ariIds)
{
    m_obIds.Add(ariIds);
    FillCBox();
}

void TOwnComboBox::Add(qint32 iRefNr, const QString& sText)
{
    const QSignalBlocker blocker(this);
    // A duplicate id adds nothing, yet the selection still moves to the first entry.
    if (IndexOfID(iRefNr) < 0)
        addItem(sText, iRefNr);
    SelectFirst();
}

void TOwnComboBox::Insert(int iIndex, qint32 iIds)
{
    if (m_obIds.Insert(iIndex, iIds))
        FillCBox();
}

void TOwnComboBox::Insert(int iIndex, qint32 iRefNr, const QString& sText)
{
    const QSignalBlocker blocker(this);
    // iIndex equal to count() appends; negative or larger positions add nothing.
    if (iIndex >= 0 && iIndex <= count() && IndexOfID(iRefNr) < 0)
        insertItem(iIndex, sText, iRefNr);
    SelectFirst();
}

void TOwnComboBox::Remove(qint32 iIds)
{
    if (iIds < 0)
        return;
    const QSignalBlocker blocker(this);
    m_obIds.Remove(iIds);
    const int index = IndexOfID(iIds);
    // The selection is not reset here; Qt moves it on its own when the current entry goes.
    if (index >= 0)
        removeItem(index);
}

void TOwnComboBox::Clear()
{
    const QSignalBlocker blocker(this);
    m_obIds.Clear();
    QComboBox::clear();
    SelectFirst();
}

void TOwnComboBox::FillCBox()
{
    const QSignalBlocker blocker(this);
    // In text mode the entries are left untouched, and only the selection resets.
    if (m_tStringType == TOwnComboBoxStringType::own_stRessource) {
        QComboBox::clear();
        for (const TOwnTextId& entry : m_obIds.Texte(m_IgnoreEmptyEntries))
            addItem(entry.sText, entry.iID);
    }
    SelectFirst();
}

void TOwnComboBox::SetItemIndexID(qint32 iID)
{
    const int index = IndexOfID(iID);
    // Example: an unknown id selects index 0 when there are entries and -1 when there are none;
    // signals are not blocked here.
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

qint32 TOwnComboBox::GetItemIndexID(int iIndex) const
{
    // With nothing selected, -1 comes back even for a valid iIndex.
    if (currentIndex() < 0)
        return -1;
    if (iIndex < 0 || iIndex >= count())
        iIndex = currentIndex();
    return ItemID(iIndex);
}

void TOwnComboBox::GetAllItemID(TOwnIntList& ariIDs) const
{
    ariIDs.Clear();
    for (int index = 0; index < count(); ++index)
        ariIDs.Add(ItemID(index));
}

qint32 TOwnComboBox::ItemID(int iIndex) const
{
    if (iIndex < 0 || iIndex >= count())
        return -1;
    // An entry without integer data reads as 0.
    return itemData(iIndex, Qt::UserRole).toInt();
}

int TOwnComboBox::IndexOfID(qint32 iID) const
{
    return findData(iID, Qt::UserRole, Qt::MatchExactly);
}

void TOwnComboBox::SelectFirst()
{
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void TOwnComboBox::SortEntries()
{
    const QSignalBlocker blocker(this);
    TOwnTextIdListe entries;
    for (int index = 0; index < count(); ++index)
        entries.append({itemText(index), ItemID(index)});
    OwnTextOrder::Sort(entries);

    // Read before clear(), which drops the current index; an id no longer found leaves the box
    // unselected.
    const qint32 selected = GetItemIndexID();
    QComboBox::clear();
    for (const TOwnTextId& entry : entries)
        addItem(entry.sText, entry.iID);
    setCurrentIndex(IndexOfID(selected));

    // The ids go back in their sorted order so the id list matches the entries.
    if (m_tStringType == TOwnComboBoxStringType::own_stRessource) {
        TOwnIntList ids;
        GetAllItemID(ids);
        m_obIds.FolgeReihenfolge(ids);
    }
}
