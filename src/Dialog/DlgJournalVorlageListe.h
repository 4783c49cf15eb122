#pragma once

#include "DlgNotizVorlageListeBasis.h"

class TKwBoJournalVorlageListe;

// "Journalvorlagen verwalten": the journal templates.
class TDlgJournalVorlageListe : public TDlgNotizVorlageListeBasis
{
    Q_OBJECT
public:
    explicit TDlgJournalVorlageListe(QWidget* obParent = nullptr);

    // Shows the list (normally the data accessor's journal templates).
    int ShowModal(TKwBoJournalVorlageListe& boNotizVorlageListe);

protected:
    QList<TKwBoNotizVorlage*> Vorlagen() const override;
    void SaveSelectedVorlage() override;
    void SaveNewVorlage(TKwBoNotizVorlage* boVorlage) override;
    TKwBoNotizVorlage* CreateNewVorlage() override;
    bool IsGespeichert(const TKwBoNotizVorlage* boVorlage) const override;

private:
    TKwBoJournalVorlageListe* m_BoNotizVorlageListe = nullptr;
};
