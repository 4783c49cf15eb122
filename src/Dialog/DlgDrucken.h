#pragma once

#include "DlgBasis.h"
#include "OwnDateTime.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class TOwnComboBox;
class TOwnDateEdit;
class TOwnIntList;
class TOwnListBox;

// The main window's card (and ribbon tab) index; also the data kind that
// chooses the print dialog's first page.
enum TKwDatenTyp : int
{
    kwdtPerson = 0,
    kwdtGruppe = 1,
    kwdtJournal = 2,
    kwdtExtras = 3,
    kwdtQuali = 4
};

// Chooses what to print: an address list by functions, the journal of one
// or more children, or the quali entries of one staff member, each with its
// filters. "Drucken (PDF)" writes and shows the documents and leaves the
// dialog open for the next one.
class TDlgDrucken : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgDrucken(QWidget* obParent = nullptr);

    int ShowModal(TKwDatenTyp eDatenTyp);

    void InitDialog() override;
    void ShowDialog() override;
    // Prints what the visible page describes.
    void Drucken();

    // The controls of one notes page (journal or quali).
    struct TNotizSeite
    {
        QWidget* obSeite = nullptr;
        QLabel* obLblPersonen = nullptr;
        TOwnListBox* obLbxPersonen = nullptr;
        QLabel* obLblTyp = nullptr;
        TOwnListBox* obLbxTyp = nullptr;
        QLabel* obLblVorlage = nullptr;
        TOwnListBox* obLbxVorlage = nullptr;
        QLabel* obLblEinstufung = nullptr;
        TOwnListBox* obLbxEinstufung = nullptr;
        QLabel* obLblDatum = nullptr;
        TOwnComboBox* obCbxDatum = nullptr;
        QLabel* obLblVon = nullptr;
        TOwnDateEdit* obDtpVon = nullptr;
        QLabel* obLblBis = nullptr;
        TOwnDateEdit* obDtpBis = nullptr;
        QGroupBox* obGrpSortierung = nullptr;
        QRadioButton* obRbtDatum = nullptr;
        QRadioButton* obRbtDatumTyp = nullptr;
        QCheckBox* obCbxErfasser = nullptr;
    };

    QGroupBox* m_GrpWasDrucken;
    QTabWidget* m_PageControl;
    QWidget* m_TabAdressliste;
    QLabel* m_LblFunktionen;
    TOwnListBox* m_LbxFunktionen;
    TNotizSeite m_obJournal;
    TNotizSeite m_obQuali;
    QPushButton* m_BtnDrucken;
    QPushButton* m_BtnAbbrechen;

private:
    TNotizSeite BaueNotizSeite(const QString& sName, const QString& sPersonen, const QString& sTypen,
                               const QString& sDatum, const QString& sDatumTyp, bool fMehrerePersonen);
    void DatumWahlGeaendert(TNotizSeite& obSeite);
    void FuelleNotizSeite(TNotizSeite& obSeite, qint32 iNotizArt);
    // Checks the picker dates; false after telling the user what is wrong.
    bool LeseDatum(const TNotizSeite& obSeite, TDateTime& dtVon, TDateTime& dtBis);
    void DruckeAdressliste();
    void DruckeJournal();
    void DruckeQuali();
};
