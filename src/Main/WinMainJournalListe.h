#pragma once

#include "OwnDateTime.h"
#include "OwnIntList.h"
#include "WinMainListe.h"

class QButtonGroup;
class QToolButton;
class TKwBoJournal;
class TKwDialogManager;
class TOwnComboBox;
class TOwnStatusBar;
class TWinMainJournalDetail;
class TWinMainProfilBildStrip;

// The journal list with its filters: the strip of the present children's
// pictures (a click hides or shows a child's entries), the date-range
// buttons and the residential-group box below, and the detail pane that
// shows the chosen entry. New and edit go through the dialog manager.
class TWinMainJournalListe : public TWinMainListeVon<TKwBoJournal>
{
    Q_OBJECT
public:
    // obEintraege may be null: then no entry is created or edited here. The
    // status bar shows the count of listed entries and of hidden children.
    TWinMainJournalListe(TWinMainAktionen& obAktionen, TKwDataAccessor& obAccessor,
                         TKwDialogManager* obEintraege, TOwnStatusBar* obStatusBar, QWidget* obParent);

    // The card: strip, list and filter bar.
    QWidget* Karte() const { return m_obKarte; }
    TWinMainJournalDetail* Detail() const { return m_obDetail; }
    TWinMainProfilBildStrip* ProfilBildStrip() const { return m_obStrip; }
    TOwnComboBox* CbxFilterWohngruppe() const { return m_obCbxWohngruppe; }
    QToolButton* DatumButton(int iDatumId) const;

    void Refresh() override;
    void Neu() override;
    void Bearbeiten() override;
    bool KannNeu() const override;
    bool KannBearbeiten() const override;
    bool KannLoeschen() const override;

    // The picture strip again from the present children, in the order the
    // accessor holds them.
    void RefreshProfilBilder();
    void SetDatumFilter(int iDatumId);
    void ProfilBildClick(qint32 iPersonID);
    qint32 FilterWohngruppe() const { return m_iFilterWohngruppe; }
    // The residential-group box filled again: it and the filter start at
    // "Alle Wohngruppen". Before the list is built, the filter alone.
    void WohngruppeZuruecksetzen() { m_iFilterWohngruppe = 0; }
    void FuelleWohngruppen();
    // The box filled again after the residential groups changed, the
    // chosen one kept while it is still there.
    void WohngruppenNachfuehren();
    // Chooses that residential group again, when the box still has it.
    void WaehleWohngruppe(qint32 iID);

    // The entry's present children ("Klient"), ordered by name; "Alle
    // Klienten" for an entry about all children when fAlleKinder.
    // Of the children the user may not see only their number shows.
    static QString KlientenNamen(TKwDataAccessor& obAccessor, const TKwBoJournal& boJournal, bool fAlleKinder,
                                 const TKwSichtbarkeit& obSichtbarkeit);

protected:
    bool Zeile(TOwnBoBasic* obObjekt, TZeile& obZeile) const override;
    int Einfuegestelle(const TOwnBoBasic* obObjekt) const override;
    void Nachgefuehrt() override;
    void Aktiviert(TOwnBoBasic* obObjekt) override;
    QString KeineAuswahlText() const override;
    QString LoeschFrage(const TOwnBoBasic& obObjekt) const override;

private:
    QWidget* CreateFilterLeiste(QWidget* obParent);
    // The count of listed entries and of hidden children in the status bar.
    void ZeigeAnzahl();

    TKwDialogManager* m_obEintraege;
    TOwnStatusBar* m_obStatusBar;
    QWidget* m_obKarte;
    TWinMainProfilBildStrip* m_obStrip;
    TWinMainJournalDetail* m_obDetail;
    QButtonGroup* m_obDatumButtons;
    TOwnComboBox* m_obCbxWohngruppe;

    TDateTime m_dtFilterVon = 0;
    TDateTime m_dtFilterBis = 0;
    qint32 m_iFilterWohngruppe = 0;
    TOwnIntList m_obFilterExcludePersonIdList;
    // One icon for every row with attachments: rows compare equal by it.
    QIcon m_obClip{QStringLiteral(":/icons/attachment.svg")};
};
