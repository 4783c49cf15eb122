#pragma once

#include "DlgNotizBasis.h"

#include <QList>

class TOwnDateEdit;
class QMenu;
class QToolButton;
class TDlgAnhangBereich;
class TKwBoNotiz;
class TKwBoNotizVorlage;
class TKwBoPersonListe;

// A dated entry: author, date, templates, "save and new" and attachments.
class TDlgNotiz : public TDlgNotizBasis
{
    Q_OBJECT
public:
    explicit TDlgNotiz(QWidget* obParent = nullptr);

    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    virtual void UpdateControlStates();
    virtual QList<TKwBoNotizVorlage*> GetVorlageListe() const = 0;

    // Copies text, type, rating and title of the template into the dialog.
    void ApplyVorlage(TKwBoNotizVorlage* obVorlage);
    qint32 GetAktVorlageID() const { return m_iAktVorlageID; }

    QLabel* m_LblErfasser;
    TOwnComboBox* m_CbxErfasser;
    QLabel* m_LblNotizDatum;
    TOwnDateEdit* m_DtNotizdatum;
    QLabel* m_LblVorlage;
    QToolButton* m_ToolBtnVorlage;
    QMenu* m_PopVorlagen;
    QPushButton* m_BtnNeueNotiz;
    TDlgAnhangBereich* m_obAnhang;

protected:
    TKwBoNotiz* Notiz() const;
    // Selects the id in the combo box; a stored person no longer offered is
    // added, so that saving again keeps the value rather than the first entry.
    // Id 0 (nobody chosen yet) selects nothing.
    static void SelectPerson(TOwnComboBox* obCombo, qint32 iID);
    // Whether the entry's attachments may be added and deleted.
    virtual bool AnhangBearbeitbar() const { return true; }
    virtual bool AnhangLinkSichtbar() const { return true; }
    // Files added in a cancelled showing are not attached.
    void Verworfen() override;

    TKwBoPersonListe* m_boPersonListe = nullptr;
    qint32 m_iAktVorlageID = 0;
};
