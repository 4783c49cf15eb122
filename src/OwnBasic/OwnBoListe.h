#pragma once

#include "OwnBoBasic.h"
#include "OwnException.h"

#include <QList>

#include <algorithm>
#include <memory>

// A typed list that owns its business objects: removing or clearing frees
// them. Objects own their sub-lists, so freeing an object frees those too.
template <class T> class TOwnBoListe
{
public:
    using value_type = T*;

    TOwnBoListe() = default;
    virtual ~TOwnBoListe() { Clear(); }
    TOwnBoListe(const TOwnBoListe&) = delete;
    TOwnBoListe& operator=(const TOwnBoListe&) = delete;

    // Appends and takes ownership; returns the index.
    int Add(T* obItem)
    {
        m_arItems.append(obItem);
        return static_cast<int>(m_arItems.size() - 1);
    }
    int Add(std::unique_ptr<T> obItem) { return Add(obItem.release()); }

    // Removes and frees the first element whose id equals obItem's id
    // (obItem may be another instance); nothing happens when none matches.
    void Delete(const TOwnBoBasic* obItem)
    {
        if (!obItem)
            return;
        for (qsizetype i = 0; i < m_arItems.size(); ++i) {
            if (m_arItems[i]->GetID() == obItem->GetID()) {
                delete m_arItems.takeAt(i);
                return;
            }
        }
    }

    // Removes the element without freeing it: the caller owns it again.
    bool Take(const T* obItem)
    {
        const qsizetype index = m_arItems.indexOf(const_cast<T*>(obItem));
        if (index < 0)
            return false;
        m_arItems.removeAt(index);
        return true;
    }

    // The element at the index, or none when the index is not below the count.
    T* GetItem(int iIndex) const
    {
        if (iIndex < 0)
            throw EOwnListError(iIndex);
        return iIndex < m_arItems.size() ? m_arItems[iIndex] : nullptr;
    }

    // Replaces (and frees) the element at the index. An index not below the
    // count is ignored and returns false: the caller keeps obItem then.
    bool SetItem(int iIndex, T* obItem)
    {
        if (iIndex < 0)
            throw EOwnListError(iIndex);
        if (iIndex >= m_arItems.size())
            return false;
        if (m_arItems[iIndex] != obItem) {
            delete m_arItems[iIndex];
            m_arItems[iIndex] = obItem;
        }
        return true;
    }

    // The last element with that id, or none.
    T* GetObjectWithNr(qint32 iID) const
    {
        T* result = nullptr;
        for (T* item : m_arItems) {
            if (item->GetID() == iID)
                result = item;
        }
        return result;
    }

    // Puts the elements in order; equal ones keep theirs.
    template <class TKleiner> void Sort(TKleiner fnKleiner)
    {
        std::stable_sort(m_arItems.begin(), m_arItems.end(), fnKleiner);
    }

    void Clear()
    {
        QList<T*> items;
        items.swap(m_arItems);
        qDeleteAll(items);
    }

    // Number of elements, deleted ones included.
    int Count() const { return static_cast<int>(m_arItems.size()); }
    bool IsEmpty() const { return m_arItems.isEmpty(); }
    int IndexOf(const T* obItem) const { return static_cast<int>(m_arItems.indexOf(const_cast<T*>(obItem))); }

    auto begin() const { return m_arItems.cbegin(); }
    auto end() const { return m_arItems.cend(); }

    // Makes obZiel a list of deep copies of this list's elements.
    void CloneDeep(TOwnBoListe& obZiel) const
    {
        if (&obZiel == this)
            return;
        obZiel.Clear();
        for (const T* item : m_arItems) {
            auto* copy = new T();
            item->CloneDeep(copy);
            obZiel.Add(copy);
        }
    }

private:
    QList<T*> m_arItems;
};
