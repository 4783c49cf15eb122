#pragma once

#include "DlgBasis.h"

#include <QList>
#include <QStringList>

class QFrame;
class TOwnBoBasic;
class TOwnListView;

// The texts that differ between the lists.
struct TDlgListeTexte
{
    QString sWas = QStringLiteral("Der Eintrag"); // for a failed save
    QString sAendernOhneAuswahl = QStringLiteral("Bitte einen Eintrag in der Liste selektieren.");
    QString sLoeschenOhneAuswahl = QStringLiteral("Bitte einen Eintrag in der Liste selektieren.");
};

// A list of records with "Hinzufügen...", "Bearbeiten..." and "Löschen".
// Every change is saved at once and the list refilled. Only objects that are
// not deleted are shown; deleting marks an object deleted and saves it, so
// it stays in its list. What depends on the objects' class (listing,
// editing, saving) comes from TDlgListeVon.
class TDlgListeBasis : public TDlgBasis
{
    Q_OBJECT
public:
    using TTexte = TDlgListeTexte;

    explicit TDlgListeBasis(QWidget* obParent = nullptr, const TTexte& obTexte = TTexte());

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
    // The name in the question before deleting.
    virtual QString ObjectName(const TOwnBoBasic* ob) const = 0;
    // The texts of the object's row, one a column.
    virtual QStringList Zeile(const TOwnBoBasic* ob) const { return {ObjectName(ob)}; }
    // A new object edited until it is stored (its list owns it then) or
    // given up; true when stored.
    virtual bool NeuErfassen() = 0;
    // The object edited and saved; true when stored.
    virtual bool Bearbeiten(TOwnBoBasic& ob) = 0;
    // Saves the object through the data accessor.
    virtual void Speichern(TOwnBoBasic& ob) = 0;

    const TTexte& Texte() const { return m_obTexte; }

private:
    TOwnBoBasic* Selected() const;

    const TTexte m_obTexte;
};
