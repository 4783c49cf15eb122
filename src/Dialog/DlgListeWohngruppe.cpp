#include "DlgListeWohngruppe.h"

#include "DlgRegistry.h"
#include "DlgWohngruppeEdit.h"
#include "KwBoWohngruppe.h"
#include "KwDataAccessor.h"
#include "OwnListView.h"

TDlgListeWohngruppe::TDlgListeWohngruppe(QWidget* obParent) : TDlgListeBasis(obParent)
{
    setWindowTitle(QStringLiteral("Wohngruppen verwalten"));
    m_LivListe->SetColumns({{QStringLiteral("Name"), 340}});
}

int TDlgListeWohngruppe::ShowModal(TKwBoWohngruppeListe& boWohngruppeListe)
{
    m_BoWohngruppeListe = &boWohngruppeListe;
    return Execute();
}

TDlgWohngruppeEdit* TDlgListeWohngruppe::EditDialog()
{
    if (m_obEditDialog)
        return m_obEditDialog;
    if (TDlgRegistry* registry = TDlgRegistry::Get())
        if (auto* dialog = registry->Find<TDlgWohngruppeEdit>())
            return dialog;
    if (!m_obEigenerEditDialog) {
        m_obEigenerEditDialog = new TDlgWohngruppeEdit(this);
        m_obEigenerEditDialog->InitDialog();
    }
    return m_obEigenerEditDialog;
}

QList<TOwnBoBasic*> TDlgListeWohngruppe::ListObjects() const
{
    QList<TOwnBoBasic*> objects;
    if (m_BoWohngruppeListe)
        for (TKwBoWohngruppe* ob : *m_BoWohngruppeListe)
            objects.append(ob);
    return objects;
}

QString TDlgListeWohngruppe::ObjectName(const TOwnBoBasic* ob) const
{
    return static_cast<const TKwBoWohngruppe*>(ob)->GetName();
}

TOwnBoBasic* TDlgListeWohngruppe::CreateObject()
{
    return new TKwBoWohngruppe;
}

bool TDlgListeWohngruppe::EditObject(TOwnBoBasic* ob)
{
    return EditDialog()->ShowModal(*static_cast<TKwBoWohngruppe*>(ob)) == mrOk;
}

void TDlgListeWohngruppe::SaveObject(TOwnBoBasic* ob)
{
    TKwDataAccessor::GetInstance().SaveWohngruppe(static_cast<TKwBoWohngruppe*>(ob));
}

bool TDlgListeWohngruppe::IsInList(const TOwnBoBasic* ob) const
{
    // The accessor's list takes a new object over when it is saved.
    return TKwDataAccessor::GetInstance().GetWohngruppeListe().IndexOf(
               static_cast<const TKwBoWohngruppe*>(ob)) >= 0;
}
