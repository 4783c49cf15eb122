#pragma once

#include "DlgEinstufungEdit.h"
#include "DlgListeVon.h"
#include "KwBoEinstufung.h"

// "Einstufungen verwalten": lists the ratings by name; adds, edits and
// deletes them through TDlgEinstufungEdit and saves every change at once
// through the data accessor.
class TDlgListeEinstufung : public TDlgListeVon<TKwBoEinstufung, TKwBoEinstufungListe, TDlgEinstufungEdit>
{
    Q_OBJECT
public:
    explicit TDlgListeEinstufung(TEditDialog fnEdit, QWidget* obParent = nullptr);
};
