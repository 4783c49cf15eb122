#pragma once

#include "KwDataAccessor.h"
#include "KwSichtbarkeit.h"
#include "OwnListView.h"

#include <QIcon>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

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

    // What another workstation changed, row by row: arObjekte are new or
    // changed objects of this list (or objects whose rows show something
    // that changed), arWeg objects about to be freed. Each goes through the
    // same row building and filter as Refresh; the selection, the current
    // row, the scroll position and a sort the user chose by a header stay.
    void Aktualisiere(const QList<TOwnBoBasic*>& arObjekte, const QList<const TOwnBoBasic*>& arWeg);
    // The chosen row's id (0: none), and that row chosen again after loading.
    qint32 GewaehltId() const;
    void WaehleId(qint32 iID);

protected:
    struct TZeile
    {
        QStringList arTexte;
        QIcon obIcon;
    };
    // The row of one object as the list shows it; false when the list does
    // not show it (deleted, or left out by a filter).
    virtual bool Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const = 0;
    // Where a new row goes while no header sort is chosen: where Refresh
    // would have put it. At the end unless the list says otherwise.
    virtual int Einfuegestelle(const TOwnBoBasic* obObjekt) const;
    // Whether a changed row still stands where Refresh would put it.
    virtual bool AmRichtigenPlatz(int) const { return true; }
    // After Aktualisiere changed rows: for what shows more than the rows.
    virtual void Nachgefuehrt() {}
    // Refresh's loop: the rows of the objects, in that order.
    template <class L> void Aufbauen(const L& arObjekte)
    {
        m_obSicht = Sichtbarkeit();
        TOwnListViewModel* model = m_obListe->Model();
        m_obListe->BeginUpdate();
        model->Clear();
        TZeile zeile;
        for (TOwnBoBasic* ob : arObjekte)
            if (Zeile(ob, zeile))
                model->AddRow(ob, zeile.arTexte, zeile.obIcon);
        m_obListe->EndUpdate();
    }
    // In a list with the newest (highest id) first: the row a new id goes to.
    static int NachIdAbsteigend(const TOwnListViewModel& obModel, qint32 iID);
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

    // The rule as Zeile applies it: asked once per rebuild or update, not
    // for every row.
    const TKwSichtbarkeit& Sicht() const { return *m_obSicht; }

private:
    TFnSichtbarkeit m_fnSichtbarkeit;
    std::optional<TKwSichtbarkeit> m_obSicht;
};

// The typed part: the delete through the accessor's save for that class.
template <class T> class TWinMainListeVon : public TWinMainListe
{
public:
    using TWinMainListe::TWinMainListe;

protected:
    void LoescheObjekt(TOwnBoBasic& obObjekt) override { m_obAccessor.Loeschen(static_cast<T*>(&obObjekt)); }
};
