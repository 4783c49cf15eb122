#include "DlgListeEinstufung.h"

#include "DlgEinstufungEdit.h"
#include "DlgRegistry.h"
#include "KwBoEinstufung.h"
#include "KwDataAccessor.h"
#include "OwnListView.h"

TDlgListeEinstufung::TDlgListeEinstufung(QWidget* obParent) : TDlgListeBasis(obParent)
{
    setWindowTitle(QStringLiteral("Einstufungen verwalten"));
    m_LivListe->SetColumns({{QStringLiteral("Name"), 340}});
}

int TDlgListeEinstufung::ShowModal(TKwBoEinstufungListe& boEinstufungListe)
{
    m_BoEinstufungListe = &boEinstufungListe;
    return Execute();
}

TDlgEinstufungEdit* TDlgListeEinstufung::EditDialog()
{
    if (m_obEditDialog)
        return m_obEditDialog;
    if (TDlgRegistry* registry = TDlgRegistry::Get())
        if (auto* dialog = registry->Find<TDlgEinstufungEdit>())
            return dialog;
    if (!m_obEigenerEditDialog) {
        m_obEigenerEditDialog = new TDlgEinstufungEdit(this);
        m_obEigenerEditDialog->InitDialog();
    }
    return m_obEigenerEditDialog;
}

QList<TOwnBoBasic*> TDlgListeEinstufung::ListObjects() const
{
    QList<TOwnBoBasic*> objects;
    if (m_BoEinstufungListe)
        for (TKwBoEinstufung* ob : *m_BoEinstufungListe)
            objects.append(ob);
    return objects;
}

QString TDlgListeEinstufung::ObjectName(const TOwnBoBasic* ob) const
{
    return static_cast<const TKwBoEinstufung*>(ob)->GetName();
}

TOwnBoBasic* TDlgListeEinstufung::CreateObject()
{
    return new TKwBoEinstufung;
}

bool TDlgListeEinstufung::EditObject(TOwnBoBasic* ob)
{
    return EditDialog()->ShowModal(*static_cast<TKwBoEinstufung*>(ob)) == mrOk;
}

void TDlgListeEinstufung::SaveObject(TOwnBoBasic* ob)
{
    TKwDataAccessor::GetInstance().SaveEinstufung(static_cast<TKwBoEinstufung*>(ob));
}

bool TDlgListeEinstufung::IsInList(const TOwnBoBasic* ob) const
{
    // The accessor's list takes a new object over when it is saved.
    return TKwDataAccessor::GetInstance().GetEinstufungListe().IndexOf(
               static_cast<const TKwBoEinstufung*>(ob)) >= 0;
}
