#include "DlgStatistic.h"

#include "OwnAccessible.h"
#include "OwnClock.h"
#include "OwnException.h"
#include "OwnUserPrompt.h"

#include "KwDataAccessor.h"
#include "KwSichtbarkeit.h"
#include "KwUserManager.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kTitelEinstufung = QStringLiteral("Anzahl Journals, bei welchen eine Einstufung erfasst wurde");

// The period of a link is the time it was last written; saving an entry
// writes its links again.
const QString kSqlJournalProKind = QStringLiteral("SELECT FK_KindID, Count(FK_KindID) As Anzahl FROM "
                                                  "JournalKind WHERE (ModifyDatum "
                                                  "BETWEEN ?1 and ?2) AND (DbStatus=2) GROUP BY FK_KindID");
// Every entry the author recorded in the period counts, deleted ones too.
const QString kSqlJournalProErfasser = QStringLiteral("SELECT ErfasserID, Count(ErfasserID) As Anzahl FROM "
                                                      "Journal WHERE (ErfassungDatum BETWEEN ?1 and ?2) "
                                                      "GROUP BY ErfasserID");
const QString kSqlJournalEinstufung =
    QStringLiteral("SELECT FK_EinstufungID, Count(FK_EinstufungID) As Anzahl "
                   "FROM Journal WHERE "
                   "(JournalDatum BETWEEN ?1 and ?2) AND (DbStatus=2) GROUP BY "
                   " FK_EinstufungID");

// Months back from today, by track bar position; position 0 has no limit.
constexpr std::array<int, 5> kMonateZurueck = {0, 12, 6, 3, 1};

// Staff who record entries: system and person admins, management, staff,
// contact families, therapists and teachers.
const QList<qint32> kErfasserFunktionen = {kwfSystemAdmin,    kwfPersonenAdmin, kwfLeitung,  kwfMitarbeiter,
                                           kwfKontaktfamilie, kwfTherapeut,     kwfLehrkraft};

// Should the theme not colour the probe series, these are the light
// theme's own series colours.
const QList<QColor> kErsatzFarben = {QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625), QColor(0x6d5fd5),
                                     QColor(0xbf593e)};

// The series colours of a chart theme, one full round. Qt Charts gives the
// sets of one bar series (and the slices of a pie) shades of a single
// colour; only separate series get the theme's separate colours, so line
// series on a chart of that theme are asked for theirs.
QList<QColor> ThemeFarben(QChart::ChartTheme eTheme)
{
    constexpr int kHoechstens = 16;
    QChart probe;
    probe.setTheme(eTheme);
    QList<QColor> farben;
    for (int i = 0; i < kHoechstens; ++i) {
        auto* serie = new QLineSeries(&probe);
        probe.addSeries(serie);
        const QColor farbe = serie->color();
        if (!farben.isEmpty() && farbe == farben.first())
            break;
        farben.append(farbe);
    }
    return farben.size() < 2 ? kErsatzFarben : farben;
}

// A fill from a lighter tone at the top to the colour at the bottom of
// whatever shape it fills.
QBrush Verlauf(const QColor& farbe)
{
    QLinearGradient verlauf(0, 0, 0, 1);
    verlauf.setCoordinateMode(QGradient::ObjectMode);
    verlauf.setColorAt(0.0, farbe.lighter(160));
    verlauf.setColorAt(1.0, farbe);
    return QBrush(verlauf);
}

void SetTitel(QChart* obChart, const QString& sTitel)
{
    QFont font = obChart->titleFont();
    font.setBold(true);
    obChart->setTitleFont(font);
    obChart->setTitleBrush(QBrush(Qt::black));
    obChart->setTitle(sTitel);
}

QChart* NeuesDiagramm(const QColor& hintergrund)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    // The background fills the whole view, so that a copy has no border in
    // another colour.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(hintergrund);
    return chart;
}

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double Luminanz(const QColor& farbe)
{
    auto kanal = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = farbe.toRgb();
    return 0.2126 * kanal(rgb.redF()) + 0.7152 * kanal(rgb.greenF()) + 0.0722 * kanal(rgb.blueF());
}

// From 1 (the same) to 21 (black on white).
double Kontrast(const QColor& a, const QColor& b)
{
    const double la = Luminanz(a);
    const double lb = Luminanz(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever stands out better from the colour beneath it
// that it stands out worst from.
QColor SchriftFarbe(const QList<QColor>& arUnter)
{
    double schwarz = 21;
    double weiss = 21;
    for (const QColor& unter : arUnter) {
        schwarz = std::min(schwarz, Kontrast(Qt::black, unter));
        weiss = std::min(weiss, Kontrast(Qt::white, unter));
    }
    return schwarz >= weiss ? QColor(Qt::black) : QColor(Qt::white);
}

QChartView* NeueAnsicht(QChart* obChart, QWidget* obParent, const QString& sName)
{
    auto* view = new QChartView(obChart, obParent);
    view->setObjectName(QStringLiteral("m_ChartView") + sName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(600, 360);
    return view;
}

QWidget* NeueSeite(QTabWidget* obTabs, QChartView*& obView, QChart* obChart, const char* szName,
                   const QString& sCaption)
{
    const QString name = QLatin1String(szName);
    auto* seite = new QWidget(obTabs);
    seite->setObjectName(QStringLiteral("m_TabSheet") + name);
    auto* column = new QVBoxLayout(seite);
    obView = NeueAnsicht(obChart, seite, name);
    obView->setAccessibleName(sCaption);
    // The drawing area takes the focus for the view: it carries the name too.
    obView->viewport()->setAccessibleName(sCaption);
    column->addWidget(obView);
    obTabs->addTab(seite, sCaption);
    return seite;
}

} // namespace

TDlgStatistic::TAchse TDlgStatistic::AchseFuer(qint32 iHoechster)
{
    // Room above the highest bar for its value, then the smallest step of
    // 1, 2 or 5 times a power of ten that needs no more than eight.
    const qint64 oben = std::max<qint64>(1, static_cast<qint64>(std::ceil(std::max(0, iHoechster) * 1.15)));
    constexpr qint64 kHoechstensSchritte = 8;
    qint64 schritt = 1;
    for (qint64 zehner = 1;; zehner *= 10) {
        const qint64 stufen[] = {zehner, 2 * zehner, 5 * zehner};
        const qint64* passend = std::find_if(std::begin(stufen), std::end(stufen), [&](qint64 stufe) {
            return (oben + stufe - 1) / stufe <= kHoechstensSchritte;
        });
        if (passend != std::end(stufen)) {
            schritt = *passend;
            break;
        }
    }
    const qint64 schritte = (oben + schritt - 1) / schritt;
    return {schritte * schritt, schritt};
}

TDlgStatistic::TDlgStatistic(QWidget* obParent) : TDlgBasis(obParent)
{
    setWindowTitle(QStringLiteral("Journal Statistik"));
    BtnOk()->setText(QStringLiteral("Schliessen"));
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(0, 0, 0, 0);

    auto* periode = new QHBoxLayout;
    m_LblAnzeigeOption = new QLabel(QStringLiteral("Anzeigeoption:"), Client());
    m_TrackBarAnzeige = new QSlider(Qt::Horizontal, Client());
    m_TrackBarAnzeige->setObjectName(QStringLiteral("m_TrackBarAnzeige"));
    m_TrackBarAnzeige->setRange(0, static_cast<int>(kMonateZurueck.size()) - 1);
    m_TrackBarAnzeige->setPageStep(1);
    m_TrackBarAnzeige->setTickInterval(1);
    m_TrackBarAnzeige->setTickPosition(QSlider::TicksBothSides);
    m_TrackBarAnzeige->setMinimumWidth(560);
    OwnAccessible::Beschrifte(m_LblAnzeigeOption, m_TrackBarAnzeige);
    m_LblSkaleZeit = new QLabel(Client());
    m_LblSkaleZeit->setObjectName(QStringLiteral("m_LblSkaleZeit"));
    auto* skala = new QVBoxLayout;
    skala->addWidget(m_TrackBarAnzeige);
    skala->addWidget(m_LblSkaleZeit);
    periode->addWidget(m_LblAnzeigeOption, 0, Qt::AlignTop);
    periode->addLayout(skala);
    periode->addStretch(1);
    column->addLayout(periode);

    const QColor hintergrund = palette().color(QPalette::Window);
    m_PageControl = new QTabWidget(Client());
    m_PageControl->setObjectName(QStringLiteral("m_PageControl"));
    m_PageControl->setAccessibleName(QStringLiteral("Diagramme"));
    m_ChartJournalProKind = NeuesBalkenDiagramm(hintergrund, m_SerJournalProKind);
    m_ChartJournalProErfasser = NeuesBalkenDiagramm(hintergrund, m_SerJournalProErfasser);
    m_ChartJournalEinstufung = NeuesDiagramm(hintergrund);
    m_SerJournalEinstufung = new QPieSeries(m_ChartJournalEinstufung);
    m_ChartJournalEinstufung->addSeries(m_SerJournalEinstufung);
    m_TabSheetJournalProKind = NeueSeite(m_PageControl, m_ChartViewJournalProKind, m_ChartJournalProKind,
                                         "JournalProKind", QStringLiteral("Anzahl Journal pro Klient"));
    m_TabSheetJournalProErfasser =
        NeueSeite(m_PageControl, m_ChartViewJournalProErfasser, m_ChartJournalProErfasser,
                  "JournalProErfasser", QStringLiteral("Anzahl Journal pro Erfasser"));
    m_TabSheetJournalEinstufung =
        NeueSeite(m_PageControl, m_ChartViewJournalEinstufung, m_ChartJournalEinstufung, "JournalEinstufung",
                  QStringLiteral("Übersicht Einstufung"));
    column->addWidget(m_PageControl, 1);

    // Only one of the two check boxes is shown at a time, in the same place.
    auto* unten = new QHBoxLayout;
    m_CbxShowAllePersonen = new QCheckBox(QStringLiteral("Auch ausgetretene oder gelöschte Klienten "
                                                         "resp. Mitarbeiter anzeigen (*)"),
                                          Client());
    m_CbxShowAllePersonen->setObjectName(QStringLiteral("m_CbxShowAllePersonen"));
    m_CbxShowAllJournalEinstufung =
        new QCheckBox(QStringLiteral("Journals ohne Einstufung auch anzeigen"), Client());
    m_CbxShowAllJournalEinstufung->setObjectName(QStringLiteral("m_CbxShowAllJournalEinstufung"));
    m_BtnCopyToClipboard = new QToolButton(Client());
    m_BtnCopyToClipboard->setObjectName(QStringLiteral("m_BtnCopyToClipboard"));
    m_BtnCopyToClipboard->setIcon(QIcon(QStringLiteral(":/icons/copy.svg")));
    m_BtnCopyToClipboard->setToolTip(QStringLiteral("Graphik in die Zwischenablage kopieren"));
    m_BtnCopyToClipboard->setAccessibleName(m_BtnCopyToClipboard->toolTip());
    unten->addWidget(m_CbxShowAllePersonen);
    unten->addWidget(m_CbxShowAllJournalEinstufung);
    unten->addStretch(1);
    unten->addWidget(m_BtnCopyToClipboard);
    column->addLayout(unten);

    connect(m_TrackBarAnzeige, &QSlider::valueChanged, this, &TDlgStatistic::SetPeriode);
    connect(m_PageControl, &QTabWidget::currentChanged, this, &TDlgStatistic::UpdateCheckBoxen);
    connect(m_CbxShowAllePersonen, &QCheckBox::toggled, this, &TDlgStatistic::RefreshAll);
    connect(m_CbxShowAllJournalEinstufung, &QCheckBox::toggled, this, &TDlgStatistic::RefreshEinstufung);
    connect(m_BtnCopyToClipboard, &QToolButton::clicked, this, &TDlgStatistic::CopyToClipboard);
    SetResizable(true);
}

TDlgStatistic::~TDlgStatistic() = default;

QChart* TDlgStatistic::NeuesBalkenDiagramm(const QColor& hintergrund, QStackedBarSeries*& obSerie)
{
    // One bar per category; a stacked series lets each bar take the colour
    // of the set that holds its value, while the other sets hold 0 there
    // and draw nothing.
    QChart* chart = NeuesDiagramm(hintergrund);
    obSerie = new QStackedBarSeries(chart);
    // The values are written by the dialog (PlaceWerte): one label per bar
    // instead of one per set and bar, in a colour of its own choice.
    obSerie->setLabelsVisible(false);
    chart->addSeries(obSerie);
    auto* achseX = new QBarCategoryAxis(chart);
    chart->addAxis(achseX, Qt::AlignBottom);
    obSerie->attachAxis(achseX);
    auto* achseY = new QValueAxis(chart);
    achseY->setLabelFormat(QStringLiteral("%i"));
    achseY->setTickType(QValueAxis::TicksFixed);
    achseY->setMinorTickCount(0);
    chart->addAxis(achseY, Qt::AlignLeft);
    obSerie->attachAxis(achseY);
    connect(chart, &QChart::plotAreaChanged, this, [this, obSerie] { PlaceWerte(obSerie); });
    return chart;
}

void TDlgStatistic::InitDialog()
{
    TDlgBasis::InitDialog();
    m_dtFilterDatum = 0;
    {
        const QSignalBlocker still(m_TrackBarAnzeige);
        m_TrackBarAnzeige->setValue(0);
    }
    // Tab characters space the captions under the five positions.
    m_LblSkaleZeit->setText(QStringLiteral("alles\t\t\t\tletzte 12 Monate\t\tletzte 6 Monate\t\t\tletzte 3 "
                                           "Monate\t\t\tletzter Monate"));
    m_PageControl->setCurrentIndex(kSeiteJournalProKind);
    SetTitel(m_ChartJournalProKind, QStringLiteral("Anzahl Journal pro Klient"));
    SetTitel(m_ChartJournalProErfasser, QStringLiteral("Anzahl Journal pro Erfasser"));
    SetTitel(m_ChartJournalEinstufung, kTitelEinstufung);
    for (QChart* chart : {m_ChartJournalProKind, m_ChartJournalProErfasser}) {
        const QList<QAbstractAxis*> achsen = chart->axes(Qt::Horizontal);
        if (!achsen.isEmpty())
            achsen.first()->setLabelsAngle(-90);
    }
    m_arFarben = ThemeFarben(m_ChartJournalProKind->theme());
    UpdateCheckBoxen();
}

void TDlgStatistic::ShowDialog()
{
    TDlgBasis::ShowDialog();
    UpdateCheckBoxen();
    for (int i = 0; i < m_PageControl->count(); ++i)
        m_PageControl->setTabVisible(i, true);
    RefreshAll();
}

TDateTime TDlgStatistic::FilterDatumOf(int iPosition)
{
    if (iPosition <= 0 || iPosition >= static_cast<int>(kMonateZurueck.size()))
        return 0;
    // QDate::addMonths keeps the day, clamped to the target month's length.
    return OwnDateTime::FromDate(TOwnClock::Today().addMonths(-kMonateZurueck[iPosition]));
}

void TDlgStatistic::SetPeriode(int iPosition)
{
    m_dtFilterDatum = FilterDatumOf(iPosition);
    RefreshAll();
}

void TDlgStatistic::UpdateCheckBoxen()
{
    const bool einstufung = m_PageControl->currentIndex() == kSeiteJournalEinstufung;
    m_CbxShowAllJournalEinstufung->setVisible(einstufung);
    m_CbxShowAllePersonen->setVisible(!einstufung);
}

void TDlgStatistic::Berechne(const std::function<void()>& fnBerechnung)
{
    // Called from the dialog's own controls: nothing may leave through the
    // event loop.
    try {
        fnBerechnung();
    } catch (const EOwnAbort&) {
        // the user has answered already
    } catch (...) {
        TOwnUserPrompt::Error(EOwnException::MessageOf(std::current_exception()));
    }
}

void TDlgStatistic::RefreshAll()
{
    Berechne([this] {
        FillJournalProKind();
        FillJournalProErfasser();
        FillJournalEinstufung();
    });
}

void TDlgStatistic::RefreshEinstufung()
{
    Berechne([this] { FillJournalEinstufung(); });
}

bool TDlgStatistic::IsPersonSichtbar(const TKwBoPerson& obPerson) const
{
    // Any exit date counts, one in the future too.
    return m_CbxShowAllePersonen->isChecked() ||
           (obPerson.GetGueltigBis() == OwnDateTime::kOpenEnd && obPerson.IsDbStatusNotDelete());
}

QString TDlgStatistic::PersonLabel(const TKwBoPerson& obPerson)
{
    QString label = obPerson.GetFullName();
    if (obPerson.GetGueltigBis() != OwnDateTime::kOpenEnd)
        label += QLatin1Char('*');
    return label;
}

QColor TDlgStatistic::Farbe(int iIndex) const
{
    const QList<QColor>& farben = m_arFarben.isEmpty() ? kErsatzFarben : m_arFarben;
    return farben.at(iIndex % farben.size());
}

void TDlgStatistic::SetAchse(QValueAxis* obAchse, qint32 iHoechster)
{
    const TAchse achse = AchseFuer(iHoechster);
    obAchse->setRange(0, static_cast<qreal>(achse.iBis));
    obAchse->setTickCount(static_cast<int>(achse.iBis / achse.iSchritt) + 1);
}

QList<QGraphicsSimpleTextItem*> TDlgStatistic::Werte(const QStackedBarSeries* obSerie) const
{
    return m_arWerte.value(obSerie);
}

void TDlgStatistic::FaerbeWerte(const QStackedBarSeries* obSerie)
{
    const QColor hintergrund = obSerie->chart()->backgroundBrush().color();
    const QList<QBarSet*> sets = obSerie->barSets();
    const QList<QGraphicsSimpleTextItem*> werte = m_arWerte.value(obSerie);
    for (qsizetype i = 0; i < werte.size() && !sets.isEmpty(); ++i) {
        // The value stands above its bar, on the chart's background, and
        // touches the bar's lighter top.
        const QColor balken = Farbe(static_cast<int>(i % sets.size()));
        werte[i]->setBrush(SchriftFarbe({hintergrund, balken, balken.lighter(160)}));
    }
}

void TDlgStatistic::PlaceWerte(QStackedBarSeries* obSerie)
{
    QChart* chart = obSerie->chart();
    const QList<QGraphicsSimpleTextItem*> werte = m_arWerte.value(obSerie);
    if (werte.isEmpty())
        return;
    const double platz = chart->plotArea().width() / static_cast<double>(werte.size());
    for (qsizetype i = 0; i < werte.size(); ++i) {
        QGraphicsSimpleTextItem* wert = werte[i];
        const QPointF oben =
            chart->mapToPosition(QPointF(static_cast<qreal>(i), wert->data(0).toReal()), obSerie);
        const QRectF rahmen = wert->boundingRect();
        // Where the bars are narrower than a value, the values stand upright.
        if (rahmen.width() + 2 > platz) {
            wert->setRotation(-90);
            wert->setPos(oben.x() - rahmen.height() / 2, oben.y() - 3);
        } else {
            wert->setRotation(0);
            wert->setPos(oben.x() - rahmen.width() / 2, oben.y() - rahmen.height() - 1);
        }
    }
}

void TDlgStatistic::FillBalken(QStackedBarSeries* obSerie, const QList<TBalken>& arBalken)
{
    QChart* chart = obSerie->chart();
    auto* achseX = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    auto* achseY = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    qDeleteAll(m_arWerte.take(obSerie));
    obSerie->clear();
    achseX->clear();
    if (arBalken.isEmpty()) {
        SetAchse(achseY, 0);
        return;
    }

    // Bar i belongs to set i modulo the number of colours, so the colours
    // go round the theme's palette.
    const qsizetype anzahl = arBalken.size();
    const qsizetype sets = std::min<qsizetype>(std::max<qsizetype>(m_arFarben.size(), 1), anzahl);
    QList<QList<qreal>> werte(sets, QList<qreal>(anzahl, 0.0));
    QStringList kategorien;
    QSet<QString> vergeben;
    qint32 hoechster = 0;
    for (qsizetype i = 0; i < anzahl; ++i) {
        werte[i % sets][i] = arBalken[i].iWert;
        hoechster = std::max(hoechster, arBalken[i].iWert);
        // The axis takes a category only once; two persons of the same
        // name each keep their bar by an invisible difference.
        QString kategorie = arBalken[i].sLabel;
        while (vergeben.contains(kategorie))
            kategorie += QChar(0x200B);
        vergeben.insert(kategorie);
        kategorien.append(kategorie);
    }
    QList<QBarSet*> balken;
    for (qsizetype s = 0; s < sets; ++s) {
        auto* set = new QBarSet(QString());
        set->append(werte[s]);
        set->setBrush(Verlauf(Farbe(static_cast<int>(s))));
        // the sets' empty pieces on other bars must not draw an outline
        set->setPen(Qt::NoPen);
        balken.append(set);
    }
    achseX->append(kategorien);
    obSerie->append(balken);
    SetAchse(achseY, hoechster);
    QList<QGraphicsSimpleTextItem*> beschriftungen;
    for (const TBalken& b : arBalken) {
        auto* wert = new QGraphicsSimpleTextItem(QString::number(b.iWert), chart);
        wert->setData(0, b.iWert);
        wert->setZValue(100);
        beschriftungen.append(wert);
    }
    m_arWerte.insert(obSerie, beschriftungen);
    FaerbeWerte(obSerie);
    PlaceWerte(obSerie);
}

void TDlgStatistic::FillJournalProKind()
{
    FillBalken(m_SerJournalProKind, {});
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const QList<QPair<qint32, qint32>> zeilen =
        accessor.LoadAnzahlProIdWithSQL(kSqlJournalProKind, {m_dtFilterDatum, TOwnClock::TodayDt() + 1.0});
    const TKwBoPersonListe& personen = accessor.GetPersonListe();
    // Only the children the user may see have a bar.
    const TKwSichtbarkeit sicht(TKwUserManager::GetInstance().GetCurrentUser(), accessor.GetEinstellungen(),
                                accessor.GetGruppeListe());
    QList<TBalken> balken;
    for (const auto& [kindId, anzahl] : zeilen) {
        const TKwBoPerson* kind = personen.GetPersonWithNr(kindId);
        if (kind && IsPersonSichtbar(*kind) && sicht.IsKindSichtbar(kindId))
            balken.append({PersonLabel(*kind), anzahl});
    }
    FillBalken(m_SerJournalProKind, balken);
}

void TDlgStatistic::FillJournalProErfasser()
{
    FillBalken(m_SerJournalProErfasser, {});
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    // Counted in the database: the loaded list holds only the last twelve
    // months. The recording date has no time of day, so today is the end.
    QHash<qint32, qint32> anzahl;
    for (const auto& [erfasserId, n] :
         accessor.LoadAnzahlProIdWithSQL(kSqlJournalProErfasser, {m_dtFilterDatum, TOwnClock::TodayDt()}))
        anzahl.insert(erfasserId, n);
    QList<TBalken> balken;
    for (const TKwBoPerson* person : accessor.GetPersonListe()) {
        if (!person->IsFunktionSet(kErfasserFunktionen) || !IsPersonSichtbar(*person))
            continue;
        balken.append({PersonLabel(*person), anzahl.value(person->GetID())});
    }
    FillBalken(m_SerJournalProErfasser, balken);
}

void TDlgStatistic::FillJournalEinstufung()
{
    m_SerJournalEinstufung->clear();
    const TDateTime heute = TOwnClock::TodayDt();
    TKwDataAccessor& accessor = TKwDataAccessor::GetInstance();
    const QList<QPair<qint32, qint32>> zeilen =
        accessor.LoadAnzahlProIdWithSQL(kSqlJournalEinstufung, {m_dtFilterDatum, heute + 1.0});
    const TKwBoEinstufungListe& einstufungen = accessor.GetEinstufungListe();
    for (const auto& [einstufungId, anzahl] : zeilen) {
        QString name;
        if (einstufungId == 0) {
            if (!m_CbxShowAllJournalEinstufung->isChecked())
                continue;
            name = QStringLiteral("Keine Einstufung");
        } else if (const TKwBoEinstufung* einstufung = einstufungen.GetObjectWithNr(einstufungId)) {
            name = einstufung->GetName(); // a deleted rating keeps its name here
        }
        // each slice is marked with its name and its value
        const QString text =
            name.isEmpty() ? QString::number(anzahl) : name + QLatin1Char(' ') + QString::number(anzahl);
        QPieSlice* slice = m_SerJournalEinstufung->append(text, anzahl);
        slice->setBrush(Verlauf(Farbe(static_cast<int>(m_SerJournalEinstufung->count()) - 1)));
        slice->setLabelVisible(true);
    }
    if (m_dtFilterDatum > 0)
        m_ChartJournalEinstufung->setTitle(
            kTitelEinstufung +
            QStringLiteral(" (%1 - %2)")
                .arg(OwnDateTime::FormatDate(m_dtFilterDatum), OwnDateTime::FormatDate(heute)));
    else
        m_ChartJournalEinstufung->setTitle(kTitelEinstufung + QStringLiteral(" (zeitlich unbegrenzt)"));
}

QChartView* TDlgStatistic::ActiveChartView() const
{
    switch (m_PageControl->currentIndex()) {
    case kSeiteJournalProErfasser:
        return m_ChartViewJournalProErfasser;
    case kSeiteJournalEinstufung:
        return m_ChartViewJournalEinstufung;
    default:
        return m_ChartViewJournalProKind;
    }
}

void TDlgStatistic::SetHintergrund(QChart* obChart, const QColor& farbe)
{
    obChart->setBackgroundBrush(farbe);
    for (QStackedBarSeries* serie : {m_SerJournalProKind, m_SerJournalProErfasser})
        if (serie->chart() == obChart)
            FaerbeWerte(serie);
}

void TDlgStatistic::CopyToClipboard()
{
    QChartView* view = ActiveChartView();
    QChart* chart = view->chart();
    // The values change their colour with the background.
    SetHintergrund(chart, Qt::white);
    const QImage bild = view->grab().toImage();
    SetHintergrund(chart, palette().color(QPalette::Window));
    QGuiApplication::clipboard()->setImage(bild);
}
