#pragma once

#include "DlgOkCancel.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class TKwBoEinstufung;

// Edits one rating: name, description, colour and the value from -4 to 4.
// OK writes the controls into the rating; the caller saves it.
class TDlgEinstufungEdit : public TDlgOkCancel
{
    Q_OBJECT
public:
    explicit TDlgEinstufungEdit(QWidget* obParent = nullptr);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    // Shows the rating; OK (1) means it holds the edited values.
    int ShowModal(TKwBoEinstufung& boEinstufung);

    // A stored colour value (0x00BBGGRR) as colour, and back.
    static QColor FarbeToColor(qint32 iFarbe);
    static qint32 ColorToFarbe(const QColor& clFarbe);

    // The colour the button shows, as stored value; SetFarbe shows another.
    qint32 GetFarbe() const { return m_iFarbe; }
    void SetFarbe(qint32 iFarbe);
    // Lets the user pick another colour, starting from the one shown.
    void BtnFarbeClick();

    QLabel* m_LblName;
    QLineEdit* m_EdtName;
    QLabel* m_LblBeschreibung;
    QPlainTextEdit* m_MemBeschreibung;
    QPushButton* m_BtnFarbe;
    QLabel* m_LblEinstufungsWert;
    QSlider* m_TrackBarEinstufungWert;
    QLabel* m_LblSkaleEinstufung;

private:
    void ShowWertTip(int iWert);

    TKwBoEinstufung* m_boEinstufung = nullptr;
    // Kept as stored, so that a rating whose colour is not touched keeps
    // exactly its value.
    qint32 m_iFarbe = 0;
};
