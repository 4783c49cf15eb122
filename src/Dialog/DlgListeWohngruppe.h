#pragma once

#include "DlgListeBasis.h"

class TDlgWohngruppeEdit;
class TKwBoWohngruppeListe;

// Lists the residential groups by name; adds, renames and deletes them
// through TDlgWohngruppeEdit and saves every change at once through the
// data accessor.
class TDlgListeWohngruppe : public TDlgListeBasis
{
    Q_OBJECT
public:
    explicit TDlgListeWohngruppe(QWidget* obParent = nullptr);

    // Remembers the list (normally the data accessor's) and shows it.
    int ShowModal(TKwBoWohngruppeListe& boWohngruppeListe);

    // The edit dialog: the one set here (not owned), else the registry's,
    // else one of this dialog's own, made on first use.
    void SetEditDialog(TDlgWohngruppeEdit* obDialog) { m_obEditDialog = obDialog; }
    TDlgWohngruppeEdit* EditDialog();

protected:
    QList<TOwnBoBasic*> ListObjects() const override;
    QString ObjectName(const TOwnBoBasic* ob) const override;
    TOwnBoBasic* CreateObject() override;
    bool EditObject(TOwnBoBasic* ob) override;
    void SaveObject(TOwnBoBasic* ob) override;
    bool IsInList(const TOwnBoBasic* ob) const override;

private:
    TKwBoWohngruppeListe* m_BoWohngruppeListe = nullptr;
    TDlgWohngruppeEdit* m_obEditDialog = nullptr;
    TDlgWohngruppeEdit* m_obEigenerEditDialog = nullptr;
};
