#pragma once

#include "WinMainListe.h"

class TDlgGruppe;
class TKwBoGruppe;

// The group list: name, online, and the present staff and children of each
// group; new and edit in the group dialog.
class TWinMainGruppeListe : public TWinMainListeVon<TKwBoGruppe>
{
    Q_OBJECT
public:
    // obDlg may be null: then no group is created or edited here.
    TWinMainGruppeListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor, TDlgGruppe* obDlg,
                        QWidget* obParent);

    void Refresh() override;
    void Neu() override;
    void Bearbeiten() override;
    bool KannNeu() const override;
    bool KannBearbeiten() const override;
    bool KannLoeschen() const override;

protected:
    bool Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const override;
    QString KeineAuswahlText() const override;
    QString LoeschFrage(const TOwnBoBasic& obObjekt) const override;

private:
    TDlgGruppe* m_obDlg;
};
