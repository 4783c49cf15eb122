#pragma once

#include "WinMainListe.h"

class TDlgPerson;
class TKwBoPerson;

// The person list: every person that is not deleted, exited ones included,
// ordered by name and first name as German readers expect ("Özdemir" with
// the O's); new and edit in the person dialog.
class TWinMainPersonListe : public TWinMainListeVon<TKwBoPerson>
{
    Q_OBJECT
public:
    // obDlg may be null: then no person is created or edited here.
    TWinMainPersonListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor, TDlgPerson* obDlg,
                        QWidget* obParent);

    void Refresh() override;
    void Neu() override;
    void Bearbeiten() override;
    bool KannNeu() const override;
    bool KannBearbeiten() const override;
    bool KannLoeschen() const override;

    // The persons in the order the list shows them.
    static QList<TKwBoPerson*> NachName(const TKwBoPersonListe& boPersonen);

Q_SIGNALS:
    // The list was built again: the persons may have changed.
    void Aufgebaut();

protected:
    bool Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const override;
    int Einfuegestelle(const TOwnBoBasic* obObjekt) const override;
    bool AmRichtigenPlatz(int iRow) const override;
    QString KeineAuswahlText() const override;
    QString LoeschFrage(const TOwnBoBasic& obObjekt) const override;

private:
    TDlgPerson* m_obDlg;
};
