#pragma once

#include "DlgOkCancel.h"

class QLabel;
class QLineEdit;
class TKwBoPerson;
class TKwBoPersonListe;
class TOwnBalloonHint;
class TOwnComboBox;

// Chooses the current user at start-up.
class TDlgLogin : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgLogin(QWidget* obParent = nullptr);

    void InitDialog() override;
    void ShowDialog() override;
    bool CheckData() override;
    void SaveData() override;

    static QString WillkommenText();

    QLabel* m_LblBenutzer;
    QLabel* m_LblPasswort;
    QLineEdit* m_EdtPasswort;
    TOwnComboBox* m_CbxBenutzer;
    TOwnBalloonHint* m_obBalloonHintHallo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TKwBoPersonListe* m_boPersonListe = nullptr;
    TKwBoPerson* m_boAktPerson = nullptr;
    bool m_fWillkommen = false;
};
