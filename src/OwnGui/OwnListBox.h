#pragma once

#include "OwnIdEintraege.h"

#include <QListWidget>

enum class TOwnListBoxStringType
{
    own_stRessource = 0,
    own_stText = 1
};

// A list box whose items stand for ids. In resource mode (the default) the
// caller gives ids and the items show the string resources base + id; in text
// mode the caller gives text and id of every item. In both modes the id of an
// item sits in its Qt::UserRole data, and the operations below work by id.
//
// An id names at most one item: adding an id that is already there changes
// nothing. Operations that rebuild the items (Init, Add, Insert, Remove,
// Clear, Fill, a change of Sorted) emit no signals of the list widget; the
// selection setters emit them as usual.
class TOwnListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)

public:
    explicit TOwnListBox(QWidget* parent = nullptr);

    TOwnListBoxStringType GetStringType() const { return m_tStringType; }
    void SetStringType(TOwnListBoxStringType tStringType) { m_tStringType = tStringType; }
    bool GetSorted() const { return m_fSorted; }
    // Sorts the items once whenever the value changes, in either direction;
    // items added later are appended unsorted.
    void SetSorted(bool fSorted);
    int GetIDO() const { return m_obIds.GetIDO(); }

    // Resource mode: forgets all ids and items and sets the resource base.
    void Init(int iIDO);
    // Resource mode: appends the id and refills.
    void Add(qint32 iIDS);
    // Text mode: appends the item unless its id is there; then selects the
    // first item.
    void Add(qint32 iRefNr, const QString& sText);
    // Resource mode: inserts the id at that position of the id list and
    // refills; a position outside the list is ignored.
    void Insert(int iIndex, qint32 iIDS);
    // Text mode: inserts the item unless its id is there or the position lies
    // beyond the end; then selects the first item.
    void Insert(int iIndex, qint32 iRefNr, const QString& sText);
    // Removes the item with that id; nothing for a negative id.
    void Remove(qint32 iIDS);
    // Removes all items and, in resource mode, all ids.
    void Clear();

    // Clears the selection, then selects the item with that id (none when it
    // is missing).
    void SetSelectItemID(qint32 iID);
    // Clears the selection, then selects every listed id (multiple selection)
    // or the item with the first listed id (single selection).
    void SetSelectItemID(const TOwnIntList& ariIDs);
    // The id of the first selected item in item order; -1 when none.
    qint32 GetSelectItemID() const;
    // The ids of all selected items, in item order.
    void GetSelectItemID(TOwnIntList& ariIDs) const;
    // The ids of all items, in item order.
    void GetAllItemID(TOwnIntList& ariIDs) const;

    // Resource mode: reloads the texts of all ids in order, skipping an id
    // without a text, and keeps the selection by id. Nothing in text mode.
    void Fill();

    // The id of the item in that row; -1 outside the items.
    qint32 ItemID(int iRow) const;
    // The row of the item with that id; -1 when there is none.
    int RowOfID(qint32 iID) const;

    QSize sizeHint() const override;

private:
    bool IsMultiSelect() const;
    void AppendItem(const QString& sText, qint32 iID);
    void SelectFirst();
    void SortItems();

    TOwnListBoxStringType m_tStringType = TOwnListBoxStringType::own_stRessource;
    TOwnIdEintraege m_obIds;
    bool m_fSorted = false;
};
