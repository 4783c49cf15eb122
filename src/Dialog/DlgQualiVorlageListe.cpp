/*
 * The quali template list gets its accessible name and window title here; editing goes through the
 * fnEdit given to the base.
 */
#include "DlgQualiVorlageListe.h"

#include "OwnListView.h"

TDlgQualiVorlageListe::TDlgQualiVorlageListe(TEditDialog fnEdit, QWidget* obParent)
    : TDlgListeVon(std::move(fnEdit), QStringLiteral("Qualityp"), obParent)
{
    m_LivNotizVorlage->setAccessibleName(QStringLiteral("Qualivorlagen"));
    setWindowTitle(QStringLiteral("Qualivorlagen verwalten"));
}
