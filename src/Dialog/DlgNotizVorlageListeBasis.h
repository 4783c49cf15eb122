#pragma once

#include "DlgBasis.h"

#include <QList>

#include <memory>

class QPushButton;
class TDlgJournalVorlage;
class TDlgQualiVorlage;
class TKwBoNotizVorlage;
class TOwnListView;

// Lists the templates of one kind and adds, changes and deletes them. Every
// change is saved at once through the data accessor, so "Schliessen" only
// closes. Deleted templates stay in their list, marked deleted, and are not
// shown. A template is edited in the dialog of its own class (journal or
// quali template).
class TDlgNotizVorlageListeBasis : public TDlgBasis
{
    Q_OBJECT
public:
    ~TDlgNotizVorlageListeBasis() override;

    int Execute() override;
    void ShowDialog() override;
    // One row per template that is not deleted, in list order: the full
    // title of its type and its title.
    void FillListe();

    void BtnAddClick();
    void BtnChangeClick();
    void BtnDeleteClick();

    TOwnListView* m_LivNotizVorlage;
    QPushButton* m_BtnAdd;
    QPushButton* m_BtnChange;
    QPushButton* m_BtnDelete;

protected:
    TDlgNotizVorlageListeBasis(const QString& sTypSpalte, QWidget* obParent);

    // The templates of the list shown, in list order.
    virtual QList<TKwBoNotizVorlage*> Vorlagen() const = 0;
    virtual void SaveSelectedVorlage() = 0;
    // Saves a new template; the data accessor takes it into its list.
    virtual void SaveNewVorlage(TKwBoNotizVorlage* boVorlage) = 0;
    virtual TKwBoNotizVorlage* CreateNewVorlage() = 0;
    // Whether a save took the template into the accessor's list, which then
    // owns it.
    virtual bool IsGespeichert(const TKwBoNotizVorlage* boVorlage) const = 0;

    TKwBoNotizVorlage* SelectedVorlage() const;

private:
    // Shows the template in the dialog of its class; true on OK.
    bool EditVorlage(TKwBoNotizVorlage* boVorlage, bool fUngespeichert = false);
    TDlgJournalVorlage& DlgJournalVorlage();
    TDlgQualiVorlage& DlgQualiVorlage();

    // Used only when no registry provides the edit dialogs (tests).
    std::unique_ptr<TDlgJournalVorlage> m_obDlgJournalVorlage;
    std::unique_ptr<TDlgQualiVorlage> m_obDlgQualiVorlage;
};
