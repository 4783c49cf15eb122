#pragma once

#include "DlgBasis.h"
#include "KwDataAccessor.h"
#include "OwnBoBasic.h"

#include <QString>

#include <functional>
#include <memory>

// Runs an edit dialog and saves what it returns, until it is stored or the
// user gives up. A failed save (a lock the user did not wait for, a full
// disk, a damaged file) says why and opens the dialog again with everything
// the user entered; nothing typed is lost. Giving up then puts an object that
// was stored before back as it is stored. fnDialog shows the dialog; its flag
// says that it holds input not yet stored (a save failed). fnSave raises on
// failure. sWas names the thing for the message ("Das Journal").
int KwBearbeitenUndSpeichern(TOwnBoBasic& obObjekt, std::unique_ptr<TOwnBoBasic> obVorher,
                             const std::function<int(bool fUngespeichert)>& fnDialog,
                             const std::function<void()>& fnSave, const QString& sWas,
                             const QString& sZusatz = QString());

// The loop itself, for what is no single business object (the settings, a
// password): fnAufgeben runs when the user gives up after a failed save;
// sNichtGespeichert leads the message ("Die Einstellungen konnten nicht
// gespeichert werden:").
int KwBearbeitenUndSpeichern(const std::function<int(bool fUngespeichert)>& fnDialog,
                             const std::function<void()>& fnSave, const std::function<void()>& fnAufgeben,
                             const QString& sNichtGespeichert, const QString& sZusatz = QString());

// The same for an object of class T: the state before is taken here.
template <class T>
int KwBearbeitenUndSpeichern(T& obObjekt, const std::function<int(bool fUngespeichert)>& fnDialog,
                             const std::function<void()>& fnSave, const QString& sWas,
                             const QString& sZusatz = QString())
{
    std::unique_ptr<TOwnBoBasic> vorher;
    if (obObjekt.GetDbStatus() != TOwnBoBasic::kDbStatusNeu) {
        vorher = std::make_unique<T>();
        obObjekt.CloneDeep(vorher.get());
    }
    return KwBearbeitenUndSpeichern(obObjekt, std::move(vorher), fnDialog, fnSave, sWas, sZusatz);
}

// Shows obObjekt in the edit dialog, passed as its ShowModal takes it (some
// take a reference, some a pointer); fUngespeichert as above.
template <class D, class T> int KwZeigeModal(D& obDlg, T& obObjekt, bool fUngespeichert)
{
    obDlg.SetUngespeichert(fUngespeichert);
    if constexpr (requires { obDlg.ShowModal(obObjekt); })
        return obDlg.ShowModal(obObjekt);
    else
        return obDlg.ShowModal(&obObjekt);
}

// A new object edited in obDlg until it is stored or given up. Stored, it
// belongs to its list in the data accessor (SaveNew hands it over); given
// up, it goes. True when stored.
template <class T, class D>
bool KwNeuErfassen(D& obDlg, const QString& sWas, std::unique_ptr<T> obNeu = std::make_unique<T>())
{
    T& objekt = *obNeu;
    KwBearbeitenUndSpeichern<T>(
        objekt, [&](bool fUngespeichert) { return KwZeigeModal(obDlg, objekt, fUngespeichert); },
        [&] { TKwDataAccessor::GetInstance().SaveNew(obNeu); }, sWas);
    return !obNeu;
}

// A stored object edited in obDlg and saved; true when stored.
template <class T, class D> bool KwAendern(D& obDlg, T& obObjekt, const QString& sWas)
{
    return KwBearbeitenUndSpeichern<T>(
               obObjekt, [&](bool fUngespeichert) { return KwZeigeModal(obDlg, obObjekt, fUngespeichert); },
               [&] { TKwDataAccessor::GetInstance().Save(&obObjekt); }, sWas) == mrOk;
}

// Asks "Soll der Eintrag "<sName>" wirklich gelöscht werden?" and on Yes
// deletes the object through the data accessor; true when it is deleted.
bool KwEintragLoeschen(TOwnBoBasic& obObjekt, const QString& sName, const std::function<void()>& fnSave);

// Why a save failed, for the user; empty when the failure was shown already.
QString KwSpeicherFehlerGrund(std::exception_ptr obFehler);
