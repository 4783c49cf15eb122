/*
 * Wraps a QList of qint32 with bounds-checked access. Get, Put, First and Last go through
 * CheckIndex, which throws EOwnListError for any index outside 0..Count()-1, so First and Last on
 * an empty list throw.
 */
#include "OwnIntList.h"

#include "OwnException.h"

#include <algorithm>

int TOwnIntList::Add(qint32 iItem)
{
    m_arItems.append(iItem);
    // The new item's index, e.g. 0 after adding to an empty list.
    return Count() - 1;
}

void TOwnIntList::Insert(int iIndex, qint32 iItem)
{
    // Count() itself is allowed here, so Insert(Count(), x) appends.
    if (iIndex < 0 || iIndex > Count())
        throw EOwnListError(iIndex);
    m_arItems.insert(iIndex, iItem);
}

int TOwnIntList::Remove(qint32 iItem)
{
    const int index = IndexOf(iItem);
    if (index >= 0)
        m_arItems.removeAt(index);
    return index;
}

int TOwnIntList::IndexOf(qint32 iItem) const
{
    return static_cast<int>(m_arItems.indexOf(iItem));
}

qint32 TOwnIntList::First() const
{
    CheckIndex(0);
    return m_arItems.first();
}

qint32 TOwnIntList::Last() const
{
    CheckIndex(Count() - 1);
    return m_arItems.last();
}

qint32 TOwnIntList::Get(int iIndex) const
{
    CheckIndex(iIndex);
    return m_arItems[iIndex];
}

void TOwnIntList::Put(int iIndex, qint32 iValue)
{
    CheckIndex(iIndex);
    m_arItems[iIndex] = iValue;
}

void TOwnIntList::Sort()
{
    std::sort(m_arItems.begin(), m_arItems.end());
}

void TOwnIntList::Clone(TOwnIntList* obItem) const
{
    // A null target, or this list as its own target, is left unchanged.
    if (!obItem || obItem == this)
        return;
    obItem->m_arItems = m_arItems;
}

void TOwnIntList::CheckIndex(int iIndex) const
{
    if (iIndex < 0 || iIndex >= Count())
        throw EOwnListError(iIndex);
}
