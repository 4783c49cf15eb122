#pragma once

#include "DlgBasis.h"

#include <QList>

class QFrame;
class TOwnBoBasic;
class TOwnListView;

// A list of records with "Hinzufügen...", "Bearbeiten..." and "Löschen".
// A concrete list names its objects, creates new ones, opens its edit dialog
// and saves; every change is saved at once and the list refilled. Only
// objects that are not deleted are shown; deleting marks an object deleted
// and saves it, so it stays in its list.
class TDlgListeBasis : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgListeBasis(QWidget* obParent = nullptr);

    int Execute() override;
    // Refills the list from ListObjects; runs at every showing and after
    // every change.
    virtual void FillListe();

    TOwnListView* m_LivListe;
    QFrame* m_PanTrenner;
    QPushButton* m_BtnAdd;
    QPushButton* m_BtnChange;
    QPushButton* m_BtnDelete;

    void BtnAddClick();
    void BtnChangeClick();
    void BtnDeleteClick();

protected:
    virtual QList<TOwnBoBasic*> ListObjects() const = 0;
    virtual QString ObjectName(const TOwnBoBasic* ob) const = 0;
    // A new object, owned by the caller until it is saved.
    virtual TOwnBoBasic* CreateObject() = 0;
    // Shows the edit dialog; true when it ended with OK.
    virtual bool EditObject(TOwnBoBasic* ob) = 0;
    // Saves through the data accessor, which takes a new object into its list.
    virtual void SaveObject(TOwnBoBasic* ob) = 0;
    // Whether the save put a new object into the list (then the list owns it).
    virtual bool IsInList(const TOwnBoBasic* ob) const = 0;

private:
    TOwnBoBasic* Selected() const;
};
