/*
 * Titles the ratings list and replaces the base's "Key" column with one 340-wide "Name" column.
 */
#include "DlgListeEinstufung.h"

#include "OwnListView.h"

TDlgListeEinstufung::TDlgListeEinstufung(TEditDialog fnEdit, QWidget* obParent)
    : TDlgListeVon(std::move(fnEdit), obParent)
{
    setWindowTitle(QStringLiteral("Einstufungen verwalten"));
    m_LivListe->SetColumns({{QStringLiteral("Name"), 340}});
    m_LivListe->setAccessibleName(QStringLiteral("Einstufungen"));
}
