/*
 * The quali template list is the generic list dialog instantiated for quali templates, their list
 * type and TDlgQualiVorlage, on the note-template list base.
 */
#pragma once

#include "DlgListeVon.h"
#include "DlgNotizVorlageListeBasis.h"
#include "DlgQualiVorlage.h"
#include "KwBoNotizVorlage.h"

// "Qualivorlagen verwalten": the quali templates, edited in TDlgQualiVorlage.
class TDlgQualiVorlageListe : public TDlgListeVon<TKwBoQualiVorlage, TKwBoQualiVorlageListe, TDlgQualiVorlage,
                                                  TDlgNotizVorlageListeBasis>
{
    Q_OBJECT
public:
    explicit TDlgQualiVorlageListe(TEditDialog fnEdit, QWidget* obParent = nullptr);
};
