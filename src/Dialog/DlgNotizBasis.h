#pragma once

#include "DlgOkCancel.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QVBoxLayout;
class TDlgEinstufungStrip;
class TKwBoNotizBasic;
class TKwBoNotizTitelListe;
class TOwnComboBox;

// What entries and templates share: the rating strip, type, title, the note
// text and its zoom. The dialog writes into the object it is given, and only
// in SaveData, so a cancelled showing leaves the object as it was.
class TDlgNotizBasis : public TDlgOkCancel
{
    Q_OBJECT
public:
    static constexpr int kZoomStart = 5;

    explicit TDlgNotizBasis(QWidget* obParent = nullptr);

    void InitDialog() override;
    void ShowDialog() override;
    void LoadData() override;
    bool CheckData() override;
    void SaveData() override;

    virtual void SetBoNotiz(TKwBoNotizBasic* ob) { m_BoNotizBasic = ob; }
    virtual TKwBoNotizBasic* GetBoNotiz() const { return m_BoNotizBasic; }

    // Fills the titles of the selected type and shows sWanted: selected when
    // found, inserted first with id 0 when not, the first title when empty
    // (or, with fLeerBehalten, no title: a stored entry without one keeps it).
    void FillTitel(const QString& sWanted, bool fLeerBehalten = false);
    // Width of the title column.
    static constexpr int kTitelLaenge = 80;
    void SetZoom(int iPosition);
    static QString ZoomCaption(int iPosition);
    static int ZoomPoints(int iPosition);
    qint32 GetDlgEinstufungID() const;

    QGroupBox* m_GrpNotizDaten;
    TDlgEinstufungStrip* m_PanEinstufung;
    QWidget* m_PanDetailFelder;
    QLabel* m_LblTyp;
    TOwnComboBox* m_CbxTyp;
    QLabel* m_LblTitel;
    TOwnComboBox* m_CbxTitel;
    QLabel* m_LblNotiz;
    QPlainTextEdit* m_RtfNotizen;
    QPushButton* m_BtnZoomMinus;
    QSlider* m_BarZoom;
    QPushButton* m_BtnZoomPlus;
    QPushButton* m_BtnZoomWert;

protected:
    // The fields' grid (label column 0, input column 1) for the subclasses.
    QGridLayout* DetailGrid() const { return m_obDetailGrid; }
    // Adds a labelled field in the next free row of the grid.
    void AddDetailRow(QLabel* obLabel, QWidget* obField, bool fBuddy = true);
    // The group box's column below the note text, for more content.
    QVBoxLayout* GroupColumn() const { return m_obGroupColumn; }
    // Selects the rating in the strip.
    void SelectEinstufung(qint32 iID);
    QString Zustand() const override;
    // Ctrl+Tab in the note text inserts a tab; Tab alone moves on.
    bool eventFilter(QObject* obWatched, QEvent* event) override;
    // Tab follows the fields as they stand: the rating tiles, the fields
    // column by column from top to bottom, the note and its zoom, whatever
    // else the group box holds, then the buttons.
    void OrdneTabFolge();

    TKwBoNotizBasic* m_BoNotizBasic = nullptr;
    TKwBoNotizTitelListe* m_BoNotizTitelListe = nullptr;

private:
    QGridLayout* m_obDetailGrid;
    QVBoxLayout* m_obGroupColumn;
};
