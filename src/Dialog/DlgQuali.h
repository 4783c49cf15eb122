#pragma once

#include "DlgNotiz.h"

class TKwBoQuali;

// Edits one quali entry about a staff member. Files can be opened here but
// neither added nor deleted.
class TDlgQuali : public TDlgNotiz
{
    Q_OBJECT
public:
    explicit TDlgQuali(QWidget* obParent = nullptr);

    int ShowModal(TKwBoQuali& boQuali);

    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;
    void UpdateControlStates() override;
    QList<TKwBoNotizVorlage*> GetVorlageListe() const override;

    QLabel* m_LblMitarbeiter;
    TOwnComboBox* m_CbxMitarbeiter;

protected:
    bool AnhangBearbeitbar() const override { return false; }
    bool AnhangLinkSichtbar() const override { return false; }

private:
    TKwBoQuali* Quali() const;
};
