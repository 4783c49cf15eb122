#pragma once

#include "DlgOkCancel.h"
#include "KwAnmeldung.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TKwBoPerson;
class TKwBoPersonListe;
class TDlgPasswortChange;
class TOwnBalloonHint;
class TOwnComboBox;

// Chooses the current user at start-up.
class TDlgLogin : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgLogin(QWidget* obParent = nullptr);
    ~TDlgLogin() override;

    void InitDialog() override;
    void ShowDialog() override;
    bool CheckData() override;
    void SaveData() override;

    static QString WillkommenText();
    // A login of obPerson with what he typed, as every login checks it:
    // wrong passwords counted for him in the database, the stored forms
    // brought up to date. Throws when the database cannot be reached.
    static TKwAnmeldung::TErgebnis Anmelden(TKwBoPerson& obPerson, const QString& sEingabe);

    // Where a user whose password someone else set (or who has none) chooses
    // his own before he is let in: true when he did. Unset, the login uses a
    // password-change dialog of its own.
    using TNeuesPasswort = std::function<bool(TKwBoPerson*, const QString& sBisher)>;
    void SetNeuesPasswort(TNeuesPasswort fnNeuesPasswort) { m_fnNeuesPasswort = std::move(fnNeuesPasswort); }

    QLabel* m_LblBenutzer;
    QLabel* m_LblPasswort;
    QLineEdit* m_EdtPasswort;
    TOwnComboBox* m_CbxBenutzer;
    TOwnBalloonHint* m_obBalloonHintHallo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool NeuesPasswort(const QString& sBisher);

    TKwBoPersonListe* m_boPersonListe = nullptr;
    TKwBoPerson* m_boAktPerson = nullptr;
    bool m_fWillkommen = false;
    TNeuesPasswort m_fnNeuesPasswort;
    std::unique_ptr<TDlgPasswortChange> m_obDlgPasswort;
};
