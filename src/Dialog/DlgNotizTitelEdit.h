#pragma once

#include "DlgOkCancel.h"

class QLabel;
class QLineEdit;
class TKwBoNotizTitel;

// Names one type or title.
class TDlgNotizTitelEdit : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgNotizTitelEdit(QWidget* obParent = nullptr);

    // OK: the entry's Titel holds the new text; cancel leaves it unchanged.
    int ShowModal(TKwBoNotizTitel* boNotizTitel);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    QLabel* m_LblFeld;
    QLineEdit* m_EdtFeld;

private:
    TKwBoNotizTitel* m_boNotizTitel = nullptr;
};
