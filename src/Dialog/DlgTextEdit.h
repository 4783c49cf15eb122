#pragma once

#include "DlgOkCancel.h"

class QLabel;
class QLineEdit;

// One required line of text for an object: "Neuer Wert:" and its edit. The
// named dialogs below say which object and which of its texts; the check,
// the focus and the layout are the same for all of them.
class TDlgTextEdit : public TDlgOkCancel
{
    Q_OBJECT
public:
    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    QLabel* m_LblFeld;
    QLineEdit* m_EdtFeld;

protected:
    // iMaxLaenge is the width of the column the text is stored in.
    TDlgTextEdit(const QString& sCaption, int iMaxLaenge, int iBreite, QWidget* obParent);

    // The edited object's text, and writing it there; only called while
    // an object is shown.
    virtual bool HatObjekt() const = 0;
    virtual QString ObjektText() const = 0;
    virtual void SetObjektText(const QString& sText) = 0;

private:
    int m_iMaxLaenge;
};
