#pragma once

#include <QList>
#include <QtGlobal>

#include <initializer_list>

// An ordered, non-owning list of 32-bit integers, mostly id sets.
class TOwnIntList
{
public:
    TOwnIntList() = default;
    TOwnIntList(std::initializer_list<qint32> arItems) : m_arItems(arItems) {}

    int Add(qint32 iItem);
    void Insert(int iIndex, qint32 iItem);
    // Removes the first occurrence; its former index, or -1.
    int Remove(qint32 iItem);
    int IndexOf(qint32 iItem) const;
    bool Contains(qint32 iItem) const { return m_arItems.contains(iItem); }
    qint32 First() const;
    qint32 Last() const;
    qint32 Get(int iIndex) const;
    void Put(int iIndex, qint32 iValue);
    qint32 operator[](int iIndex) const { return Get(iIndex); }
    void Sort();
    // Clears the target and appends every item in order.
    void Clone(TOwnIntList* obItem) const;
    void Clear() { m_arItems.clear(); }
    int Count() const { return static_cast<int>(m_arItems.size()); }
    bool IsEmpty() const { return m_arItems.isEmpty(); }
    const QList<qint32>& Items() const { return m_arItems; }

    auto begin() const { return m_arItems.cbegin(); }
    auto end() const { return m_arItems.cend(); }
    bool operator==(const TOwnIntList& other) const { return m_arItems == other.m_arItems; }

private:
    void CheckIndex(int iIndex) const;
    QList<qint32> m_arItems;
};
