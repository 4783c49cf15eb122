#pragma once

#include <memory>

// A new object belongs to its creator until a save hands it to the
// accessor's list. From then on the list owns it, whatever follows: a later
// part of the save failing, an error unwinding through "OK and new". Runs
// fnSave and lets go of the object exactly when fnImListe says the list has
// it, also when fnSave raises.
template <class T, class S, class P>
void KwUebergabeNachSpeichern(std::unique_ptr<T>& obNeu, S&& fnSave, P&& fnImListe)
{
    try {
        fnSave();
    } catch (...) {
        if (fnImListe())
            (void)obNeu.release();
        throw;
    }
    if (fnImListe())
        (void)obNeu.release();
}
