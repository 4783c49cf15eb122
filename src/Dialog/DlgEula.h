#pragma once

#include "DlgOkCancel.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TKwBoEulaListe;

// Shows the end-user agreement; OK only once the box is ticked.
class TDlgEula : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgEula(QWidget* obParent = nullptr);

    void ShowDialog() override;
    void reject() override;

    static QString DruckversionUrl();
    static QString AbbruchFrage();

    QPlainTextEdit* m_MemEula;
    QLabel* m_LblLinkEula;
    QCheckBox* m_CbxZustimmung;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TKwBoEulaListe* m_boEulaListe = nullptr;
    bool m_fFensterSchliessen = false;
};

// Asks for the current agreement when it has not been accepted yet.
class TKwEulaManager
{
public:
    static TKwEulaManager& GetInstance();
    static void DestroyInstance();

    // True when the user may go on: nothing to accept, or accepted now.
    bool ProcessValidateEula();

private:
    TKwEulaManager();
    TKwBoEulaListe& m_obEulaListe;
};
