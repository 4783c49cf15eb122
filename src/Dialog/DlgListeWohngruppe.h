#pragma once

#include "DlgListeVon.h"
#include "DlgWohngruppeEdit.h"
#include "KwBoWohngruppe.h"

// "Wohngruppen verwalten": lists the residential groups by name; adds,
// renames and deletes them through TDlgWohngruppeEdit and saves every change
// at once through the data accessor.
class TDlgListeWohngruppe : public TDlgListeVon<TKwBoWohngruppe, TKwBoWohngruppeListe, TDlgWohngruppeEdit>
{
    Q_OBJECT
public:
    explicit TDlgListeWohngruppe(TEditDialog fnEdit, QWidget* obParent = nullptr);
};
