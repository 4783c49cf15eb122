#pragma once

#include "DlgBasis.h"
#include "OwnDateTime.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QChart;
class QChartView;
class QCheckBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QPieSeries;
class QSlider;
class QStackedBarSeries;
class QTabWidget;
class QValueAxis;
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

    // The value written above each bar of a bar chart, left to right.
    QList<QGraphicsSimpleTextItem*> Werte(const QStackedBarSeries* obSerie) const;

    // The value axis of a bar chart for the highest bar: from 0 to iBis in
    // steps of iSchritt, a whole number of 1, 2 or 5 times a power of ten.
    struct TAchse
    {
        qint64 iBis;
        qint64 iSchritt;
    };
    static TAchse AchseFuer(qint32 iHoechster);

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
    static void SetAchse(QValueAxis* obAchse, qint32 iHoechster);
    void FaerbeWerte(const QStackedBarSeries* obSerie);
    void PlaceWerte(QStackedBarSeries* obSerie);
    void SetHintergrund(QChart* obChart, const QColor& farbe);
    QColor Farbe(int iIndex) const;

    TDateTime m_dtFilterDatum = 0;
    // The colours of the chart theme's series, one full round.
    QList<QColor> m_arFarben;
    // The values above the bars, per bar chart; owned by the chart.
    QHash<const QStackedBarSeries*, QList<QGraphicsSimpleTextItem*>> m_arWerte;
};
