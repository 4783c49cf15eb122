#include "DlgQualiVorlageListe.h"

#include "KwDataAccessor.h"

TDlgQualiVorlageListe::TDlgQualiVorlageListe(QWidget* obParent)
    : TDlgNotizVorlageListeBasis(QStringLiteral("Qualityp"), obParent)
{
    setWindowTitle(QStringLiteral("Qualivorlagen verwalten"));
}

int TDlgQualiVorlageListe::ShowModal(TKwBoQualiVorlageListe& boNotizVorlageListe)
{
    m_BoNotizVorlageListe = &boNotizVorlageListe;
    return Execute();
}

QList<TKwBoNotizVorlage*> TDlgQualiVorlageListe::Vorlagen() const
{
    QList<TKwBoNotizVorlage*> vorlagen;
    if (m_BoNotizVorlageListe)
        for (TKwBoQualiVorlage* vorlage : *m_BoNotizVorlageListe)
            vorlagen.append(vorlage);
    return vorlagen;
}

void TDlgQualiVorlageListe::SaveSelectedVorlage()
{
    if (auto* vorlage = dynamic_cast<TKwBoQualiVorlage*>(SelectedVorlage()))
        TKwDataAccessor::GetInstance().SaveQualiVorlage(vorlage);
}

void TDlgQualiVorlageListe::SaveNewVorlage(TKwBoNotizVorlage* boVorlage)
{
    if (auto* vorlage = dynamic_cast<TKwBoQualiVorlage*>(boVorlage))
        TKwDataAccessor::GetInstance().SaveQualiVorlage(vorlage);
}

TKwBoNotizVorlage* TDlgQualiVorlageListe::CreateNewVorlage()
{
    return new TKwBoQualiVorlage;
}

bool TDlgQualiVorlageListe::IsGespeichert(const TKwBoNotizVorlage* boVorlage) const
{
    const auto* vorlage = dynamic_cast<const TKwBoQualiVorlage*>(boVorlage);
    return vorlage && TKwDataAccessor::GetInstance().GetQualiVorlageListe().IndexOf(vorlage) >= 0;
}
