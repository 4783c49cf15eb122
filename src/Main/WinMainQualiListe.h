#pragma once

#include "WinMainListe.h"

class TKwBoQuali;
class TKwDialogManager;

// The quali list: every quali entry that is not deleted, the newest first;
// new and edit through the dialog manager.
class TWinMainQualiListe : public TWinMainListeVon<TKwBoQuali>
{
    Q_OBJECT
public:
    // obEintraege may be null: then no entry is created or edited here.
    TWinMainQualiListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                       TKwDialogManager* obEintraege, QWidget* obParent);

    void Refresh() override;
    void Neu() override;
    void Bearbeiten() override;
    bool KannNeu() const override;
    bool KannBearbeiten() const override;
    bool KannLoeschen() const override;

    // The full name of the person with that id, empty when there is none.
    static QString PersonName(TKwDataAccessor& obAccessor, qint32 iID);
    // The rating's name, empty for none.
    static QString EinstufungName(TKwDataAccessor& obAccessor, qint32 iID);

protected:
    bool Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const override;
    int Einfuegestelle(const TOwnBoBasic* obObjekt) const override;
    QString KeineAuswahlText() const override;
    QString LoeschFrage(const TOwnBoBasic& obObjekt) const override;

private:
    TKwDialogManager* m_obEintraege;
};
