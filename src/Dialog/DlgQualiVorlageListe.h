#pragma once

#include "DlgNotizVorlageListeBasis.h"

class TKwBoQualiVorlageListe;

// "Qualivorlagen verwalten": the quali templates.
class TDlgQualiVorlageListe : public TDlgNotizVorlageListeBasis
{
    Q_OBJECT
public:
    explicit TDlgQualiVorlageListe(QWidget* obParent = nullptr);

    // Shows the list (normally the data accessor's quali templates).
    int ShowModal(TKwBoQualiVorlageListe& boNotizVorlageListe);

protected:
    QList<TKwBoNotizVorlage*> Vorlagen() const override;
    void SaveSelectedVorlage() override;
    void SaveNewVorlage(TKwBoNotizVorlage* boVorlage) override;
    TKwBoNotizVorlage* CreateNewVorlage() override;
    bool IsGespeichert(const TKwBoNotizVorlage* boVorlage) const override;

private:
    TKwBoQualiVorlageListe* m_BoNotizVorlageListe = nullptr;
};
