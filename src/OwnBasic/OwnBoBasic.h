#pragma once

#include "OwnDateTime.h"

#include <QtGlobal>

// Base of every persistent record: identity and bookkeeping that the table
// adapters read and write.
class TOwnBoBasic
{
public:
    enum : qint32
    {
        kDbStatusNeu = 1,
        kDbStatusGespeichert = 2,
        kDbStatusGeloescht = 3
    };

    TOwnBoBasic() = default;
    virtual ~TOwnBoBasic() = default;
    TOwnBoBasic(const TOwnBoBasic&) = delete;
    TOwnBoBasic& operator=(const TOwnBoBasic&) = delete;

    qint32 GetID() const { return m_iID; }
    void SetID(qint32 iID) { m_iID = iID; }
    qint32 GetDbStatus() const { return m_iDbStatus; }
    void SetDbStatus(qint32 iDbStatus) { m_iDbStatus = iDbStatus; }
    TDateTime GetCreateDatum() const { return m_dtCreateDatum; }
    void SetCreateDatum(TDateTime dt) { m_dtCreateDatum = dt; }
    TDateTime GetModifyDatum() const { return m_dtModifyDatum; }
    void SetModifyDatum(TDateTime dt) { m_dtModifyDatum = dt; }
    qint32 GetModifyUser() const { return m_iModifyUser; }
    void SetModifyUser(qint32 iUser) { m_iModifyUser = iUser; }

    bool IsDbStatusNotDelete() const { return m_iDbStatus != kDbStatusGeloescht; }

    // The status the object's row has on disk, as last loaded or written;
    // 0 while it was never stored. Tells a deletion still to be written from
    // one that is stored already.
    qint32 GetDbStatusStored() const { return m_iDbStatusStored; }
    void SetDbStatusStored(qint32 iDbStatus) { m_iDbStatusStored = iDbStatus; }

    // Copies every field into obZiel, which must be of this object's class
    // (or derived from it); each class copies its own fields after its base's.
    virtual void Clone(TOwnBoBasic* obZiel) const;
    // Clone together with what the object owns (its sub-lists, a picture):
    // a copy that can later put the object back as it was.
    virtual void CloneDeep(TOwnBoBasic* obZiel) const { Clone(obZiel); }

protected:
    // The target cast to the calling class; a target of another class is a
    // programming error.
    template <class T> static T& CloneTarget(TOwnBoBasic* obZiel) { return dynamic_cast<T&>(*obZiel); }

private:
    qint32 m_iID = 0;
    qint32 m_iDbStatus = kDbStatusNeu;
    TDateTime m_dtCreateDatum = 0;
    TDateTime m_dtModifyDatum = 0;
    qint32 m_iModifyUser = 0;
    qint32 m_iDbStatusStored = 0;
};
