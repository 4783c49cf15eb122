#pragma once

#include "DlgBasis.h"

// OK and "Abbrechen". Closing with OK (or OK-and-new, 9) first runs
// CheckData; only when it agrees SaveData copies the controls into the
// edited object and the dialog closes. Escape, "Abbrechen" and the close box
// close without checking and without saving, so the object stays unchanged.
class TDlgOkCancel : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgOkCancel(QWidget* obParent = nullptr);

    virtual void LoadData() {}
    virtual bool CheckData() { return true; }
    virtual void SaveData() {}

    int Execute() override;
    void done(int iResult) override;

    QPushButton* BtnAbbruch() const { return m_BtnAbbruch; }

private:
    QPushButton* m_BtnAbbruch;
};
