#include "DlgJournalVorlageListe.h"

#include "KwDataAccessor.h"

TDlgJournalVorlageListe::TDlgJournalVorlageListe(QWidget* obParent)
    : TDlgNotizVorlageListeBasis(QStringLiteral("Journaltyp"), obParent)
{
    setWindowTitle(QStringLiteral("Journalvorlagen verwalten"));
}

int TDlgJournalVorlageListe::ShowModal(TKwBoJournalVorlageListe& boNotizVorlageListe)
{
    m_BoNotizVorlageListe = &boNotizVorlageListe;
    return Execute();
}

QList<TKwBoNotizVorlage*> TDlgJournalVorlageListe::Vorlagen() const
{
    QList<TKwBoNotizVorlage*> vorlagen;
    if (m_BoNotizVorlageListe)
        for (TKwBoJournalVorlage* vorlage : *m_BoNotizVorlageListe)
            vorlagen.append(vorlage);
    return vorlagen;
}

void TDlgJournalVorlageListe::SaveSelectedVorlage()
{
    if (auto* vorlage = dynamic_cast<TKwBoJournalVorlage*>(SelectedVorlage()))
        TKwDataAccessor::GetInstance().SaveJournalVorlage(vorlage);
}

void TDlgJournalVorlageListe::SaveNewVorlage(TKwBoNotizVorlage* boVorlage)
{
    if (auto* vorlage = dynamic_cast<TKwBoJournalVorlage*>(boVorlage))
        TKwDataAccessor::GetInstance().SaveJournalVorlage(vorlage);
}

TKwBoNotizVorlage* TDlgJournalVorlageListe::CreateNewVorlage()
{
    return new TKwBoJournalVorlage;
}

bool TDlgJournalVorlageListe::IsGespeichert(const TKwBoNotizVorlage* boVorlage) const
{
    const auto* vorlage = dynamic_cast<const TKwBoJournalVorlage*>(boVorlage);
    return vorlage && TKwDataAccessor::GetInstance().GetJournalVorlageListe().IndexOf(vorlage) >= 0;
}
