#pragma once

#include "DlgListeBasis.h"

class TDlgEinstufungEdit;
class TKwBoEinstufungListe;

// Lists the ratings by name; adds, edits and deletes them through
// TDlgEinstufungEdit and saves every change at once through the data
// accessor.
class TDlgListeEinstufung : public TDlgListeBasis
{
    Q_OBJECT
public:
    explicit TDlgListeEinstufung(QWidget* obParent = nullptr);

    // Remembers the list (normally the data accessor's) and shows it.
    int ShowModal(TKwBoEinstufungListe& boEinstufungListe);

    // The edit dialog: the one set here (not owned), else the registry's,
    // else one of this dialog's own, made on first use.
    void SetEditDialog(TDlgEinstufungEdit* obDialog) { m_obEditDialog = obDialog; }
    TDlgEinstufungEdit* EditDialog();

protected:
    QList<TOwnBoBasic*> ListObjects() const override;
    QString ObjectName(const TOwnBoBasic* ob) const override;
    TOwnBoBasic* CreateObject() override;
    bool EditObject(TOwnBoBasic* ob) override;
    void SaveObject(TOwnBoBasic* ob) override;
    bool IsInList(const TOwnBoBasic* ob) const override;

private:
    TKwBoEinstufungListe* m_BoEinstufungListe = nullptr;
    TDlgEinstufungEdit* m_obEditDialog = nullptr;
    TDlgEinstufungEdit* m_obEigenerEditDialog = nullptr;
};
