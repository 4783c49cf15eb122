#pragma once

#include "DlgBasis.h"
#include "OwnDateTime.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QPieSeries;
class QSlider;
class QStackedBarSeries;
class QTabWidget;
class QToolButton;
class TKwBoPerson;

// Three charts over the journal entries: entries per child, entries per
// author and the spread over the ratings. A track bar limits all three to a
// recent period; period and check boxes keep their state between showings,
// and every showing computes the charts afresh from the database and the
// in-memory lists.
class TDlgStatistic : public TDlgBasis
{
    Q_OBJECT
public:
    explicit TDlgStatistic(QWidget* obParent = nullptr);
    ~TDlgStatistic() override;

    void InitDialog() override;
    void ShowDialog() override;

    // Start of the period of a track bar position, counted back from today
    // (0: no limit).
    static TDateTime FilterDatumOf(int iPosition);
    TDateTime GetFilterDatum() const { return m_dtFilterDatum; }

    // Compute the three charts, or the rating chart alone. An engine error
    // is reported to the user and ends the computation; the charts keep
    // what was filled before it.
    void RefreshAll();
    void RefreshEinstufung();

    // The chart of the active tab on the clipboard, on a white background.
    void CopyToClipboard();

    // The chart of the active tab.
    QChartView* ActiveChartView() const;

    enum TSeite : int
    {
        kSeiteJournalProKind = 0,
        kSeiteJournalProErfasser = 1,
        kSeiteJournalEinstufung = 2
    };

    QLabel* m_LblAnzeigeOption;
    QSlider* m_TrackBarAnzeige;
    QLabel* m_LblSkaleZeit;
    QTabWidget* m_PageControl;
    QWidget* m_TabSheetJournalProKind;
    QWidget* m_TabSheetJournalProErfasser;
    QWidget* m_TabSheetJournalEinstufung;
    QChartView* m_ChartViewJournalProKind;
    QChartView* m_ChartViewJournalProErfasser;
    QChartView* m_ChartViewJournalEinstufung;
    QChart* m_ChartJournalProKind;
    QChart* m_ChartJournalProErfasser;
    QChart* m_ChartJournalEinstufung;
    QStackedBarSeries* m_SerJournalProKind;
    QStackedBarSeries* m_SerJournalProErfasser;
    QPieSeries* m_SerJournalEinstufung;
    QCheckBox* m_CbxShowAllePersonen;
    QCheckBox* m_CbxShowAllJournalEinstufung;
    QToolButton* m_BtnCopyToClipboard;

private:
    struct TBalken
    {
        QString sLabel;
        qint32 iWert;
    };

    void SetPeriode(int iPosition);
    void UpdateCheckBoxen();
    void Berechne(const std::function<void()>& fnBerechnung);
    void FillJournalProKind();
    void FillJournalProErfasser();
    void FillJournalEinstufung();
    bool IsPersonSichtbar(const TKwBoPerson& obPerson) const;
    static QString PersonLabel(const TKwBoPerson& obPerson);
    QChart* NeuesBalkenDiagramm(const QColor& hintergrund, QStackedBarSeries*& obSerie);
    void FillBalken(QStackedBarSeries* obSerie, const QList<TBalken>& arBalken);
    QColor Farbe(int iIndex) const;

    TDateTime m_dtFilterDatum = 0;
    // The colours of the chart theme's series, one full round.
    QList<QColor> m_arFarben;
};
