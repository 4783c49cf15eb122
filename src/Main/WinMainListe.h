#pragma once

#include "KwDataAccessor.h"
#include "KwSichtbarkeit.h"
#include "OwnListView.h"

#include <QObject>

#include <functional>

class TOwnBoBasic;
class TWinMainAktionen;

// One list of the main window with what is done to its rows: the list view,
// new, edit, delete and refresh. Deleting is the same for every list: the
// chosen row, the question, the delete through the data accessor, the list
// built again; each list only brings its texts. A double click edits and the
// Delete key deletes, each only when allowed.
class TWinMainListe : public QObject
{
    Q_OBJECT
public:
    struct TSpalte
    {
        QString sTitel;
        int iBreite;
        TOwnListViewColumnType eTyp = ownLV_ctText;
    };

    // sName: what a screen reader calls the list (no label names it).
    TWinMainListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor, const char* szObjectName,
                  const QString& sName, const QList<TSpalte>& arSpalten, int iSortSpalte, QWidget* obParent);

    TOwnListView* ListView() const { return m_obListe; }

    // What the logged-in user may see, asked at every rebuild. None given:
    // a user without rights (what the settings leave open for him).
    using TFnSichtbarkeit = std::function<TKwSichtbarkeit()>;
    void SetSichtbarkeit(TFnSichtbarkeit fnSichtbarkeit) { m_fnSichtbarkeit = std::move(fnSichtbarkeit); }
    TKwSichtbarkeit Sichtbarkeit() const;

    // Builds the list again from the accessor's objects.
    virtual void Refresh() = 0;
    virtual void Neu() = 0;
    virtual void Bearbeiten() = 0;
    void Loeschen();
    virtual bool KannNeu() const = 0;
    virtual bool KannBearbeiten() const = 0;
    virtual bool KannLoeschen() const = 0;

    // Empties the list before the objects it shows are freed.
    void Leeren();
    // The chosen row's id (0: none), and that row chosen again after loading.
    qint32 GewaehltId() const;
    void WaehleId(qint32 iID);

protected:
    template <class T> T* Gewaehlt() const { return static_cast<T*>(m_obListe->SelectedObject()); }
    // The chosen object; without one the list's message, and null.
    TOwnBoBasic* GewaehltOderMeldung() const;
    // A double click on a row: edits it when allowed.
    virtual void Aktiviert(TOwnBoBasic* obObjekt);
    // "Bitte eine Person selektieren"
    virtual QString KeineAuswahlText() const = 0;
    virtual QString LoeschFrage(const TOwnBoBasic& obObjekt) const = 0;
    // Marks the object deleted and saves it.
    virtual void LoescheObjekt(TOwnBoBasic& obObjekt) = 0;

    TWinMainAktionen& m_obAktionen;
    TKwDataAccessor& m_obAccessor;
    TOwnListView* m_obListe;

private:
    TFnSichtbarkeit m_fnSichtbarkeit;
};

// The typed part: the delete through the accessor's save for that class.
template <class T> class TWinMainListeVon : public TWinMainListe
{
public:
    using TWinMainListe::TWinMainListe;

protected:
    void LoescheObjekt(TOwnBoBasic& obObjekt) override { m_obAccessor.Loeschen(static_cast<T*>(&obObjekt)); }
};
