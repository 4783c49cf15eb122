#pragma once

#include "DlgOkCancel.h"

class QLabel;
class QLineEdit;
class TKwBoWohngruppe;

// Names one residential group. OK writes the name into the group; the
// caller saves it.
class TDlgWohngruppeEdit : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgWohngruppeEdit(QWidget* obParent = nullptr);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    // Shows the group; OK (1) means it holds the edited name.
    int ShowModal(TKwBoWohngruppe& boWohngruppe);

    QLabel* m_LblFeld;
    QLineEdit* m_EdtFeld;

private:
    TKwBoWohngruppe* m_boWohngruppe = nullptr;
};
