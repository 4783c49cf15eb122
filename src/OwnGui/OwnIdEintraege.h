#pragma once

#include "OwnIntList.h"
#include "OwnTextId.h"

// The ids behind the entries of an id-carrying list box or combo box in
// resource mode: the resource base and the ids in their order, each id at
// most once. The controls keep the entries themselves; this class keeps the
// ids, turns them into texts and follows the order of sorted entries.
class TOwnIdEintraege
{
public:
    int GetIDO() const { return m_iIDO; }
    const TOwnIntList& Ids() const { return m_ariIDS; }

    // Forgets the ids and sets the resource base.
    void Init(int iIdo);
    // Appends the ids not there yet; true when one was new.
    bool Add(const TOwnIntList& ariIds);
    // Inserts the id at that position unless it is there or the position
    // lies outside the list; true when inserted.
    bool Insert(int iIndex, qint32 iId);
    void Remove(qint32 iId) { m_ariIDS.Remove(iId); }
    void Clear() { m_ariIDS.Clear(); }

    // The resource texts of the ids in order. An id without a text ends the
    // list there, or is skipped with fLueckenAuslassen.
    TOwnTextIdListe Texte(bool fLueckenAuslassen) const;

    // After the entries were sorted: the ids take the order of arAngezeigt;
    // ids without an entry keep their order behind them, so that the next
    // fill keeps the sorted order.
    void FolgeReihenfolge(const TOwnIntList& arAngezeigt);

private:
    int m_iIDO = 0;
    TOwnIntList m_ariIDS;
};
