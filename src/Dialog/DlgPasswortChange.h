#pragma once

#include "DlgOkCancel.h"

class QFrame;
class QLabel;
class QLineEdit;
class TKwBoPerson;
class TKwBoPersonListe;
class TKwDataAccessor;
class TOwnComboBox;

// Changes the own password; the System Admin may change or reset anyone's.
class TDlgPasswortChange : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgPasswortChange(QWidget* obParent = nullptr);

    // Starts with that person; on OK it holds the person whose password was
    // changed (an object of the accessor's list), for the caller to save.
    int ShowModal(TKwBoPerson*& boPerson);

    void InitDialog() override;
    void ShowDialog() override;
    bool CheckData() override;
    void SaveData() override;

    TOwnComboBox* m_CbxBenutzer;
    QLabel* m_LblPasswortOld;
    QLineEdit* m_EdtPasswortOld;
    QLabel* m_LblPasswortNew;
    QLineEdit* m_EdtPasswortNew;
    QLabel* m_LblPasswortNew2;
    QLineEdit* m_EdtPasswortNew2;
    QPushButton* m_BtnReset;
    QFrame* m_PanTrennerRechts;

    // Shows the dialog for that person and stores the new password, in the
    // loop every editor shares: a failed save or another workstation's
    // change says so and brings the dialog back with what was typed. The
    // logged-in user's own copy takes the password too. The result is the
    // dialog's last. obAccessor stores it.
    int AendernUndSpeichern(TKwDataAccessor& obAccessor, TKwBoPerson* boPerson);
    // The same at a login with a password someone else set (or none): the
    // person chooses his own. sBisher is what he typed at the login, checked
    // there. Anything but OK leaves the stored password as it was.
    int NeuesPasswortWaehlen(TKwDataAccessor& obAccessor, TKwBoPerson* boPerson, const QString& sBisher);

    QLabel* m_LblHinweis;

private:
    void BtnResetClick();

    TKwBoPerson* m_BoPerson = nullptr;
    QString m_sPasswortVorher;
    QString m_sHomepageVorher;
    TKwBoPersonListe* m_boPersonListe = nullptr;
    bool m_fReset = false;
    // The one-time password of a reset.
    QString m_sEinmal;
    // At a login: the password typed there, already checked.
    bool m_fPflicht = false;
    QString m_sVorgeprueft;
};
