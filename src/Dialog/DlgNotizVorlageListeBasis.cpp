/*
 * Supplies the template-specific parts of the shared list dialog: the messages for a missing
 * selection, the two columns, and how one template becomes a row. The base list hands each object
 * to ObjectName and Zeile, and both cast it to a template, so only templates may reach them.
 */
#include "DlgNotizVorlageListeBasis.h"

#include "KwBoNotizVorlage.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "OwnListView.h"

namespace {
TDlgListeBasis::TTexte VorlagenTexte()
{
    TDlgListeBasis::TTexte texte;
    texte.sWas = QStringLiteral("Die Vorlage");
    texte.sAendernOhneAuswahl = QStringLiteral("Bitte eine Vorlage selektieren");
    texte.sLoeschenOhneAuswahl = QStringLiteral("Bitte einen Eintrag selektieren");
    return texte;
}
} // namespace

TDlgNotizVorlageListeBasis::TDlgNotizVorlageListeBasis(const QString& sTypSpalte, QWidget* obParent)
    : TDlgListeBasis(obParent, VorlagenTexte()), m_LivNotizVorlage(m_LivListe)
{
    m_LivNotizVorlage->setObjectName(QStringLiteral("m_LivNotizVorlage"));
    m_LivNotizVorlage->SetColumns({{sTypSpalte, 140}, {QStringLiteral("Titel"), 200}});
    m_LivNotizVorlage->setMinimumSize(360, 280);
}

QString TDlgNotizVorlageListeBasis::ObjectName(const TOwnBoBasic* ob) const
{
    return static_cast<const TKwBoNotizVorlage*>(ob)->GetTitel();
}

QStringList TDlgNotizVorlageListeBasis::Zeile(const TOwnBoBasic* ob) const
{
    const auto* vorlage = static_cast<const TKwBoNotizVorlage*>(ob);
    // The first column shows the type's title, looked up by the template's type ID in the
    // accessor's note-title list; the second shows the template's own title.
    return {
        TKwHelper::GetNotizTypTitel(TKwDataAccessor::GetInstance().GetNotizTitelListe(), vorlage->GetTyp()),
        vorlage->GetTitel()};
}
