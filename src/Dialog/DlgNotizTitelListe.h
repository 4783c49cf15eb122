#pragma once

#include "DlgOkCancel.h"

#include <array>
#include <functional>

class QTabWidget;
class TDlgNotizTitelEdit;
class TKwBoNotizTitel;
class TKwBoNotizTitelListe;
class TOwnListView;

// The two-level tree of note types and their titles, one tab for journals
// (kind 1) and one for qualis (kind 2). Every change is saved at once
// through the data accessor, so "Schliessen" only closes. Deleted entries
// stay in the list, marked deleted; deleting a type leaves its titles.
class TDlgNotizTitelListe : public TDlgOkCancel
{
    Q_OBJECT
public:
    enum TSeiteIndex : int
    {
        kSeiteJournal = 0,
        kSeiteQuali = 1
    };

    using TEditDialog = std::function<TDlgNotizTitelEdit&()>;

    // The edit dialog comes in from who creates the list (it may be created
    // after the list).
    explicit TDlgNotizTitelListe(TEditDialog fnEdit, QWidget* obParent = nullptr);
    ~TDlgNotizTitelListe() override;

    // Shows the list (normally the data accessor's types and titles).
    int ShowModal(TKwBoNotizTitelListe& boNotizTitelListe);

    void ShowDialog() override;

    // When the tab's type list has entries and none is selected, selects
    // the first and shows its titles; the type list gets the focus.
    void SelectFirstTyp(int iSeite);

    QTabWidget* m_PageControl;
    QWidget* m_TabJournal;
    QWidget* m_TabQuali;
    TOwnListView* m_LivJournalNotizTyp;
    TOwnListView* m_LivJournalNotizTitel;
    TOwnListView* m_LivQualiNotizTyp;
    TOwnListView* m_LivQualiNotizTitel;
    QPushButton* m_BtnJournalAddTyp;
    QPushButton* m_BtnJournalChangeTyp;
    QPushButton* m_BtnJournalDeleteTyp;
    QPushButton* m_BtnJournalAddTitel;
    QPushButton* m_BtnJournalChangeTitel;
    QPushButton* m_BtnJournalDeleteTitel;
    QPushButton* m_BtnQualiAddTyp;
    QPushButton* m_BtnQualiChangeTyp;
    QPushButton* m_BtnQualiDeleteTyp;
    QPushButton* m_BtnQualiAddTitel;
    QPushButton* m_BtnQualiChangeTitel;
    QPushButton* m_BtnQualiDeleteTitel;

private:
    // What one tab works on.
    struct TSeite
    {
        qint32 iTyp = 0; // note kind
        TOwnListView* livTyp = nullptr;
        TOwnListView* livTitel = nullptr;
    };

    QWidget* BuildSeite(TSeite& obSeite, const QString& sTypSpalte, std::array<QPushButton**, 6> arButtons,
                        const char* szName);
    // Refills the type list and keeps the chosen type chosen while it is
    // listed; otherwise the title list empties.
    void FillTypListe(TSeite& obSeite);
    // The titles of that type; empty without one.
    void FillTitelListe(TSeite& obSeite, const TKwBoNotizTitel* obTyp);
    static TKwBoNotizTitel* Selected(const TOwnListView* obListe);

    void AddEntry(TSeite& obSeite, bool fTitel);
    void ChangeEntry(TSeite& obSeite, bool fTitel);
    void DeleteEntry(TSeite& obSeite, bool fTitel);
    void Refill(TSeite& obSeite, bool fTitel);

    TKwBoNotizTitelListe* m_boNotizTitelListe = nullptr;
    std::array<TSeite, 2> m_arSeiten;
    TEditDialog m_fnEdit;
};
