/*
 * The shared note-template dialog, fixed to the quali kind with quali wording. ShowModal hands the
 * template straight to ShowVorlage.
 */
#include "DlgQualiVorlage.h"

#include "KwBoNotizVorlage.h"

TDlgQualiVorlage::TDlgQualiVorlage(QWidget* obParent)
    : TDlgNotizVorlage(kwnaQuali, QStringLiteral("Qualivorlage erfassen resp. bearbeiten"),
                       QStringLiteral("Qualidaten"), QStringLiteral("Qualityp"), obParent)
{
}

int TDlgQualiVorlage::ShowModal(TKwBoQualiVorlage* boVorlage)
{
    return ShowVorlage(boVorlage);
}
