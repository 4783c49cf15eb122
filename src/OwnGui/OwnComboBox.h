#pragma once

#include "OwnIdEintraege.h"

#include <QComboBox>

enum class TOwnComboBoxStringType
{
    own_stRessource = 0,
    own_stText = 1
};

// A drop-down list whose entries stand for ids, with the two modes of
// TOwnListBox: resource mode (the default; entries are the string resources
// base + id) and text mode (caller gives text and id). The id of an entry
// sits in its Qt::UserRole data. A new combo box offers no free text, is
// unsorted and ends a resource fill at the first missing text.
//
// An id names at most one entry: adding an id that is already there changes
// nothing. Operations that rebuild the entries (Init, Add, Insert, Remove,
// Clear, FillCBox, a change of Sorted) emit no signals of the combo box, so
// that refilling a filter does not count as the user's choice;
// SetItemIndexID emits them as setCurrentIndex does.
class TOwnComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)
    Q_PROPERTY(bool IgnoreEmptyEntries READ GetIgnoreEmptyEntries WRITE SetIgnoreEmptyEntries)

public:
    explicit TOwnComboBox(QWidget* parent = nullptr);

    TOwnComboBoxStringType GetStringType() const { return m_tStringType; }
    void SetStringType(TOwnComboBoxStringType tStringType) { m_tStringType = tStringType; }
    bool GetSorted() const { return m_fSorted; }
    // Sorts the entries once whenever the value changes, in either direction;
    // entries added later are appended unsorted.
    void SetSorted(bool fSorted);
    bool GetIgnoreEmptyEntries() const { return m_IgnoreEmptyEntries; }
    void SetIgnoreEmptyEntries(bool fIgnore) { m_IgnoreEmptyEntries = fIgnore; }
    int GetIDO() const { return m_obIds.GetIDO(); }

    // Resource mode: forgets all ids and entries and sets the resource base.
    void Init(int iIdo);
    // Resource mode: appends the id(s) and refills.
    void Add(qint32 iIds);
    void Add(const TOwnIntList& ariIds);
    // Text mode: appends the entry unless its id is there; then selects the
    // first entry.
    void Add(qint32 iRefNr, const QString& sText);
    // Resource mode: inserts the id at that position of the id list unless it
    // is there, and refills; a position outside the list is ignored.
    void Insert(int iIndex, qint32 iIds);
    // Text mode: inserts the entry unless its id is there or the position
    // lies beyond the end; then selects the first entry.
    void Insert(int iIndex, qint32 iRefNr, const QString& sText);
    // Removes the entry with that id; nothing for a negative id.
    void Remove(qint32 iIds);
    // Removes all entries and ids; nothing is selected afterwards.
    void Clear();

    // Resource mode: reloads the texts of all ids in order; an id without a
    // text ends the list there, or is skipped with IgnoreEmptyEntries. Both
    // modes then select the first entry.
    void FillCBox();

    // Selects the entry with that id; the first entry when there is none.
    void SetItemIndexID(qint32 iID);
    // -1 when nothing is selected; otherwise the id of the entry at iIndex,
    // or of the selected entry when iIndex lies outside the entries.
    qint32 GetItemIndexID(int iIndex = -1) const;
    // The ids of all entries, in entry order.
    void GetAllItemID(TOwnIntList& ariIDs) const;

    // The id of the entry at that index; -1 outside the entries.
    qint32 ItemID(int iIndex) const;
    // The index of the entry with that id; -1 when there is none.
    int IndexOfID(qint32 iID) const;

private:
    void SelectFirst();
    void SortEntries();

    TOwnComboBoxStringType m_tStringType = TOwnComboBoxStringType::own_stRessource;
    TOwnIdEintraege m_obIds;
    bool m_fSorted = false;
    bool m_IgnoreEmptyEntries = false;
};
