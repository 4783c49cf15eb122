/*
 * Titles the residential-group list and replaces the base's "Key" column with one 340-wide "Name"
 * column.
 */
#include "DlgListeWohngruppe.h"

#include "OwnListView.h"

TDlgListeWohngruppe::TDlgListeWohngruppe(TEditDialog fnEdit, QWidget* obParent)
    : TDlgListeVon(std::move(fnEdit), obParent)
{
    setWindowTitle(QStringLiteral("Wohngruppen verwalten"));
    m_LivListe->SetColumns({{QStringLiteral("Name"), 340}});
    m_LivListe->setAccessibleName(QStringLiteral("Wohngruppen"));
}
