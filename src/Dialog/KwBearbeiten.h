#pragma once

#include "DlgBasis.h"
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

// Why a save failed, for the user; empty when the failure was shown already.
QString KwSpeicherFehlerGrund(std::exception_ptr obFehler);
