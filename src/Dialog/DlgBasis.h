#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;
class QBoxLayout;

// Modal results shared by every dialog.
enum TDlgModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrOkNeu = 9
};

// Base of every dialog: fixed border, centred, one OK button at the upper
// right. Subclasses put their controls into Client() and add buttons to the
// button column. InitDialog runs once after creation (the registry calls it),
// ShowDialog before every showing.
class TDlgBasis : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgBasis(QWidget* obParent = nullptr);

    virtual void InitDialog() {}
    virtual void ShowDialog() {}

    // Runs the per-showing steps and shows the dialog modally.
    virtual int Execute();
    // Escape and the close box end with "Abbrechen".
    void reject() override;

    QPushButton* BtnOk() const { return m_BtnOk; }

protected:
    QWidget* Client() const { return m_obClient; }
    QVBoxLayout* ButtonColumn() const { return m_obButtons; }
    // Adds a button to the column, below the ones already there.
    QPushButton* AddButton(const QString& sCaption);
    // Lets the dialog be resized (most are fixed).
    void SetResizable(bool f);

private:
    QWidget* m_obClient;
    QVBoxLayout* m_obButtons;
    QPushButton* m_BtnOk;
};
