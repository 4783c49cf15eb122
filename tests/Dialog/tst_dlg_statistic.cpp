// The statistics dialog on a real database: the three counts, the person
// filter, the period, the clipboard copy.
#include "DlgStatistic.h"
#include "KwDBManager.h"
#include "TestHome.h"
#include "TestPrompt.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QPieSeries>
#include <QPieSlice>
#include <QSlider>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>

namespace {

using OwnDateTime::EncodeDate;
using OwnDateTime::EncodeDateTime;

// "label=value" for every bar, left to right. Each bar's value is held by
// one of the series' sets; the others hold 0 there.
QStringList Balken(const QStackedBarSeries* obSerie)
{
    auto* achse = qobject_cast<QBarCategoryAxis*>(obSerie->chart()->axes(Qt::Horizontal).value(0));
    QStringList balken;
    const QStringList kategorien = achse->categories();
    for (qsizetype i = 0; i < kategorien.size(); ++i) {
        qreal wert = 0;
        for (const QBarSet* set : obSerie->barSets())
            wert += set->at(static_cast<int>(i));
        QString label = kategorien[i];
        label.remove(QChar(0x200B));
        balken.append(QStringLiteral("%1=%2").arg(label).arg(wert));
    }
    return balken;
}

QStringList Stuecke(const QPieSeries* obSerie)
{
    QStringList stuecke;
    for (const QPieSlice* slice : obSerie->slices())
        stuecke.append(QStringLiteral("%1=%2").arg(slice->label()).arg(slice->value()));
    return stuecke;
}

// Contrast ratio of two colours after the web's accessibility guidelines:
// 4.5 is what they ask of normal text, 3 of large text and graphics.
double Kontrast(const QColor& a, const QColor& b)
{
    auto luminanz = [](const QColor& farbe) {
        auto kanal = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(farbe.redF()) + 0.7152 * kanal(farbe.greenF()) + 0.0722 * kanal(farbe.blueF());
    };
    const double la = luminanz(a.toRgb());
    const double lb = luminanz(b.toRgb());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the bar that holds bar i's value (the bottom of its fill).
QColor BalkenFarbe(const QStackedBarSeries* obSerie, int i)
{
    for (const QBarSet* set : obSerie->barSets())
        if (set->at(i) != 0)
            return set->brush().gradient()->stops().last().second;
    return QColor();
}

QString EinstufungName(int iIndex)
{
    return TTestHome::Accessor().GetEinstufungListe().GetEinstufung(iIndex)->GetName();
}

qint32 EinstufungId(int iIndex)
{
    return TTestHome::Accessor().GetEinstufungListe().GetEinstufung(iIndex)->GetID();
}

// A journal entry of that author about those children, dated today unless
// dtDatum says otherwise (recording date its day, entry date with time).
TKwBoJournal* Journal(const TKwBoPerson* obAutor, const QList<const TKwBoPerson*>& arKinder,
                      qint32 iEinstufungId, TDateTime dtDatum = 0)
{
    auto* journal = new TKwBoJournal;
    journal->SetTitel(QStringLiteral("Titel"));
    journal->SetNotiz(QStringLiteral("Notiz"));
    journal->SetErfasserID(obAutor->GetID());
    journal->SetEinstufungID(iEinstufungId);
    if (dtDatum > 0) {
        journal->SetErfassungsDatum(OwnDateTime::DateOf(dtDatum));
        journal->SetNotizDatum(dtDatum);
    }
    for (const TKwBoPerson* kind : arKinder) {
        auto* link = new TKwBoJournalKind;
        link->SetKindID(kind->GetID());
        link->SetWohngruppeID(kind->GetWohngruppeID());
        journal->GetJournalKindListe().Add(link);
    }
    TTestHome::Accessor().Save(journal);
    return journal;
}

TKwBoPerson* MitAustritt(TKwBoPerson* obPerson, TDateTime dtBis)
{
    obPerson->SetGueltigBis(dtBis);
    TTestHome::Accessor().Save(obPerson);
    return obPerson;
}

// A home with staff and children who are present, gone, leaving later or
// deleted; entries with and without rating, one deleted entry and one
// removed child link. The clock stands at 15.03.2026.
struct THeim : TTestHome
{
    THeim()
    {
        const TDateTime heute = TOwnClock::TodayDt();
        anna = AddPerson(QStringLiteral("Anna"), QStringLiteral("Meier"), {kwfMitarbeiter});
        AddPerson(QStringLiteral("Urs"), QStringLiteral("Keller"), {kwfLeitung}); // records nothing
        eva = AddPerson(QStringLiteral("Eva"), QStringLiteral("Alt"), {kwfMitarbeiter}, QString(), true);
        therapeut = MitAustritt(AddPerson(QStringLiteral("Max"), QStringLiteral("Zukunft"), {kwfTherapeut}),
                                heute + 30);
        ruth = AddPerson(QStringLiteral("Ruth"), QStringLiteral("Weg"), {kwfMitarbeiter});
        paul =
            AddPerson(QStringLiteral("Paul"), QStringLiteral("Vater"), {kwfVerwandt}); // no author's function
        lea = AddPerson(QStringLiteral("Lea"), QStringLiteral("Kind"), {kwfKlient});
        tim = MitAustritt(AddPerson(QStringLiteral("Tim"), QStringLiteral("Kind"), {kwfKlient}), heute + 30);
        noe = AddPerson(QStringLiteral("Noe"), QStringLiteral("Kind"), {kwfKlient});
        ohne = AddPerson(QStringLiteral("Ohne"), QStringLiteral("Kind"), {kwfKlient});

        const qint32 r1 = EinstufungId(0);
        const qint32 r2 = EinstufungId(1);
        const qint32 r3 = EinstufungId(2);
        Journal(anna, {lea, tim}, r1);
        Journal(anna, {lea}, r1);
        Journal(eva, {noe}, r2);
        Journal(therapeut, {lea}, 0);
        Accessor().Loeschen(Journal(anna, {}, r2));
        Journal(paul, {}, r1);
        TKwBoJournal* entfernt = Journal(ruth, {lea, ohne}, r2);
        entfernt->GetJournalKindListe().GetJournalKind(1)->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        Accessor().Save(entfernt);
        Journal(therapeut, {}, r3);
        Accessor().Loeschen(Accessor().GetEinstufungListe().GetEinstufung(2));
        Accessor().Loeschen(noe);
        Accessor().Loeschen(ruth);
    }
    TKwBoPerson* anna;
    TKwBoPerson* eva;
    TKwBoPerson* therapeut;
    TKwBoPerson* ruth;
    TKwBoPerson* paul;
    TKwBoPerson* lea;
    TKwBoPerson* tim;
    TKwBoPerson* noe;
    TKwBoPerson* ohne;
};

// The dialog as the registry makes it, shown once.
struct TDialog
{
    TDialog()
    {
        // every child's bar: the home's manager sees all of them
        TTestHome::LoginAs(TTestHome::Admin());
        dlg.InitDialog();
        dlg.ShowDialog();
    }
    TDlgStatistic dlg;
};

} // namespace

class TstDlgStatistic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void periodStart_data()
    {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<int>("position");
        QTest::addColumn<QDate>("start");
        QTest::newRow("alles: no limit") << QDate(2026, 3, 15) << 0 << QDate();
        QTest::newRow("12 Monate") << QDate(2026, 3, 15) << 1 << QDate(2025, 3, 15);
        QTest::newRow("6 Monate") << QDate(2026, 3, 15) << 2 << QDate(2025, 9, 15);
        QTest::newRow("3 Monate") << QDate(2026, 3, 15) << 3 << QDate(2025, 12, 15);
        QTest::newRow("1 Monat, day clamped") << QDate(2026, 3, 31) << 4 << QDate(2026, 2, 28);
        QTest::newRow("12 Monate from 29 February") << QDate(2024, 2, 29) << 1 << QDate(2023, 2, 28);
    }
    void periodStart()
    {
        QFETCH(QDate, heute);
        QFETCH(int, position);
        QFETCH(QDate, start);
        TTestEnv env(QDateTime(heute, QTime(17, 45)));
        QCOMPARE(TDlgStatistic::FilterDatumOf(position),
                 start.isValid() ? OwnDateTime::FromDate(start) : 0.0);
    }

    // Without the check box only present, undeleted persons count; with it
    // everyone does, and an exit date (also one still to come) earns a "*".
    // Children without a counted link have no bar; authors without entries
    // have one of 0; only the author's functions make an author.
    void countsPerChildAndAuthor_data()
    {
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QStringList>("proKind");
        QTest::addColumn<QStringList>("proErfasser");
        QTest::newRow("present only")
            << false << QStringList{QStringLiteral("Kind Lea=4")}
            << QStringList{QStringLiteral("Admin System=0"), QStringLiteral("Meier Anna=3"),
                           QStringLiteral("Keller Urs=0")};
        QTest::newRow("everyone") << true
                                  << QStringList{QStringLiteral("Kind Lea=4"), QStringLiteral("Kind Tim*=1"),
                                                 QStringLiteral("Kind Noe=1")}
                                  << QStringList{
                                         QStringLiteral("Admin System=0"), QStringLiteral("Meier Anna=3"),
                                         QStringLiteral("Keller Urs=0"),   QStringLiteral("Alt Eva*=1"),
                                         QStringLiteral("Zukunft Max*=2"), QStringLiteral("Weg Ruth=1")};
    }
    void countsPerChildAndAuthor()
    {
        QFETCH(bool, alle);
        QFETCH(QStringList, proKind);
        QFETCH(QStringList, proErfasser);
        THeim heim;
        TDialog d;
        // toggled while shown: the charts follow
        d.dlg.m_CbxShowAllePersonen->setChecked(alle);
        QCOMPARE(Balken(d.dlg.m_SerJournalProKind), proKind);
        QCOMPARE(Balken(d.dlg.m_SerJournalProErfasser), proErfasser);
    }

    // Deleted entries are left out, a deleted rating keeps its name, and
    // entries without rating appear only on request.
    void countsPerRating()
    {
        THeim heim;
        TDialog d;
        const QStringList bewertet = {EinstufungName(0) + QStringLiteral(" 3=3"),
                                      EinstufungName(1) + QStringLiteral(" 2=2"),
                                      EinstufungName(2) + QStringLiteral(" 1=1")};
        QCOMPARE(Stuecke(d.dlg.m_SerJournalEinstufung), bewertet);
        d.dlg.m_CbxShowAllJournalEinstufung->setChecked(true);
        QCOMPARE(Stuecke(d.dlg.m_SerJournalEinstufung),
                 QStringList{QStringLiteral("Keine Einstufung 1=1")} + bewertet);
        d.dlg.m_CbxShowAllJournalEinstufung->setChecked(false);
        QCOMPARE(Stuecke(d.dlg.m_SerJournalEinstufung), bewertet);
    }

    // Each chart measures the period on its own date: the child link's last
    // write, the recording date, the entry date. Today's evening is inside.
    void periodLimitsAllThreeCharts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("titelEnde");
        QTest::newRow("alles") << 0 << 5 << QStringLiteral("(zeitlich unbegrenzt)");
        QTest::newRow("12 Monate") << 1 << 4 << QStringLiteral("(15.03.2025 - 15.03.2026)");
        QTest::newRow("6 Monate") << 2 << 3 << QStringLiteral("(15.09.2025 - 15.03.2026)");
        QTest::newRow("3 Monate") << 3 << 2 << QStringLiteral("(15.12.2025 - 15.03.2026)");
        QTest::newRow("1 Monat") << 4 << 1 << QStringLiteral("(15.02.2026 - 15.03.2026)");
    }
    void periodLimitsAllThreeCharts()
    {
        QFETCH(int, position);
        QFETCH(int, anzahl);
        QFETCH(QString, titelEnde);
        TTestHome home;
        const QDateTime jetzt = TOwnClock::Now();
        TKwBoPerson* anna =
            TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("Meier"), {kwfMitarbeiter});
        TKwBoPerson* lea = TTestHome::AddPerson(QStringLiteral("Lea"), QStringLiteral("Kind"), {kwfKlient});
        for (const QDateTime& wann :
             {QDateTime(QDate(2024, 6, 1), QTime(9, 0)), QDateTime(QDate(2025, 6, 1), QTime(9, 0)),
              QDateTime(QDate(2025, 10, 1), QTime(9, 0)), QDateTime(QDate(2026, 1, 10), QTime(9, 0)),
              QDateTime(QDate(2026, 3, 15), QTime(18, 0))}) {
            TOwnClock::SetFixed(wann);
            Journal(anna, {lea}, EinstufungId(0), OwnDateTime::FromDateTime(wann));
        }
        TOwnClock::SetFixed(jetzt);

        TDialog d;
        d.dlg.m_TrackBarAnzeige->setValue(position);
        QCOMPARE(Balken(d.dlg.m_SerJournalProKind), QStringList{QStringLiteral("Kind Lea=%1").arg(anzahl)});
        QVERIFY(Balken(d.dlg.m_SerJournalProErfasser).contains(QStringLiteral("Meier Anna=%1").arg(anzahl)));
        QCOMPARE(Stuecke(d.dlg.m_SerJournalEinstufung),
                 QStringList{QStringLiteral("%1 %2=%2").arg(EinstufungName(0)).arg(anzahl)});
        QVERIFY2(d.dlg.m_ChartJournalEinstufung->title().endsWith(QLatin1String(" ") + titelEnde),
                 qPrintable(d.dlg.m_ChartJournalEinstufung->title()));

        // the next showing keeps the period and counts what was added since
        Journal(anna, {lea}, EinstufungId(0));
        d.dlg.ShowDialog();
        QCOMPARE(d.dlg.m_TrackBarAnzeige->value(), position);
        QCOMPARE(Balken(d.dlg.m_SerJournalProKind),
                 QStringList{QStringLiteral("Kind Lea=%1").arg(anzahl + 1)});
    }

    // Counted in the database, not in the loaded list, which after a start
    // holds only the last twelve months: an entry three years old counts for
    // its author under "alles" and not under "letzte 12 Monate".
    void authorCountCoversEveryYear()
    {
        TTestHome home;
        TKwBoPerson* anna =
            TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("Meier"), {kwfMitarbeiter});
        TKwBoPerson* lea = TTestHome::AddPerson(QStringLiteral("Lea"), QStringLiteral("Kind"), {kwfKlient});
        Journal(anna, {lea}, EinstufungId(0), EncodeDateTime(2023, 3, 10, 9, 0, 0));
        Journal(anna, {lea}, EinstufungId(0));
        // as the next start loads the home
        TTestHome::Accessor().LoadAll();
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);

        TDialog d;
        QVERIFY(Balken(d.dlg.m_SerJournalProErfasser).contains(QStringLiteral("Meier Anna=2")));
        d.dlg.m_TrackBarAnzeige->setValue(1);
        QVERIFY(Balken(d.dlg.m_SerJournalProErfasser).contains(QStringLiteral("Meier Anna=1")));
    }

    // The value axis counts in whole numbers at round steps (1, 2 or 5
    // times a power of ten, at most eight of them), from 0 to above the
    // highest bar, whatever that is.
    void valueAxisHasRoundIntegerTicks()
    {
        for (qint32 hoechster : {0,  1,   2,   3,   4,   5,    7,    9,     10,    13,        39,
                                 99, 100, 137, 158, 999, 1234, 5136, 20000, 99999, 1000000000}) {
            const TDlgStatistic::TAchse achse = TDlgStatistic::AchseFuer(hoechster);
            const QByteArray fall = QByteArray::number(hoechster);
            QVERIFY2(achse.iBis > hoechster, fall);
            QVERIFY2(achse.iBis % achse.iSchritt == 0, fall);
            const qint64 schritte = achse.iBis / achse.iSchritt;
            QVERIFY2(schritte >= 1 && schritte <= 8, fall);
            qint64 zehner = 1;
            while (achse.iSchritt % (zehner * 10) == 0)
                zehner *= 10;
            QVERIFY2(QList<qint64>({1, 2, 5}).contains(achse.iSchritt / zehner), fall);
        }
        // and the charts use it: every tick of the per-child chart is a
        // whole number
        THeim heim;
        TDialog d;
        auto* achse = qobject_cast<QValueAxis*>(d.dlg.m_ChartJournalProKind->axes(Qt::Vertical).value(0));
        QCOMPARE(achse->min(), 0.0);
        QCOMPARE(achse->max(), double(TDlgStatistic::AchseFuer(4).iBis));
        const double schritt = (achse->max() - achse->min()) / (achse->tickCount() - 1);
        QCOMPARE(schritt, double(TDlgStatistic::AchseFuer(4).iSchritt));
    }

    // The value above each bar stands out from the chart's background and
    // from its bar, on screen and on the white copy.
    void valuesContrastWithBarAndBackground()
    {
        THeim heim;
        TDialog d;
        d.dlg.m_CbxShowAllePersonen->setChecked(true);
        d.dlg.resize(1000, 700);
        d.dlg.show();
        QCoreApplication::processEvents();
        // after a change of the period too
        d.dlg.m_TrackBarAnzeige->setValue(4);
        d.dlg.m_TrackBarAnzeige->setValue(0);
        for (QStackedBarSeries* serie : {d.dlg.m_SerJournalProKind, d.dlg.m_SerJournalProErfasser}) {
            const QList<QGraphicsSimpleTextItem*> werte = d.dlg.Werte(serie);
            QStringList texte;
            for (const QString& balken : Balken(serie))
                texte.append(balken.section(QLatin1Char('='), -1));
            QCOMPARE(werte.size(), texte.size());
            const QColor hintergrund = serie->chart()->backgroundBrush().color();
            for (int i = 0; i < werte.size(); ++i) {
                QCOMPARE(werte[i]->text(), texte[i]);
                QVERIFY(werte[i]->isVisible());
                // centred above its bar
                const QPointF oben = serie->chart()->mapToScene(
                    serie->chart()->mapToPosition(QPointF(i, texte[i].toDouble()), serie));
                const QRectF rahmen = werte[i]->sceneBoundingRect();
                QVERIFY2(qAbs(rahmen.center().x() - oben.x()) < 1.5 && rahmen.bottom() <= oben.y() + 0.5,
                         qPrintable(texte[i]));
                const QColor farbe = werte[i]->brush().color();
                QVERIFY2(Kontrast(farbe, hintergrund) >= 4.5, qPrintable(farbe.name()));
                // (a bar of 0 draws nothing)
                const QColor balken = BalkenFarbe(serie, i);
                QVERIFY2(!balken.isValid() || Kontrast(farbe, balken) >= 3, qPrintable(farbe.name()));
            }
        }

        // On the copy the values are there, readable on white.
        d.dlg.m_PageControl->setCurrentIndex(TDlgStatistic::kSeiteJournalProKind);
        QCoreApplication::processEvents();
        d.dlg.m_BtnCopyToClipboard->click();
        const QImage bild = QGuiApplication::clipboard()->image();
        QChartView* view = d.dlg.m_ChartViewJournalProKind;
        for (const QGraphicsSimpleTextItem* wert : d.dlg.Werte(d.dlg.m_SerJournalProKind)) {
            const QRect rahmen = view->mapFromScene(wert->sceneBoundingRect()).boundingRect() & bild.rect();
            QVERIFY(!rahmen.isEmpty());
            int lesbar = 0;
            for (int y = rahmen.top(); y <= rahmen.bottom(); ++y)
                for (int x = rahmen.left(); x <= rahmen.right(); ++x)
                    lesbar += Kontrast(bild.pixelColor(x, y), Qt::white) >= 4.5 ? 1 : 0;
            QVERIFY2(lesbar > 0, qPrintable(wert->text()));
        }
        d.dlg.hide();
    }

    // The axis takes each category once; two children of one name must
    // still get a bar each.
    void childrenOfOneNameKeepTheirBars()
    {
        TTestHome home;
        TKwBoPerson* anna =
            TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("Meier"), {kwfMitarbeiter});
        TKwBoPerson* erste =
            TTestHome::AddPerson(QStringLiteral("Sam"), QStringLiteral("Gleich"), {kwfKlient});
        TKwBoPerson* zweite =
            TTestHome::AddPerson(QStringLiteral("Sam"), QStringLiteral("Gleich"), {kwfKlient});
        Journal(anna, {erste}, 0);
        Journal(anna, {zweite}, 0);
        Journal(anna, {zweite}, 0);
        TDialog d;
        QCOMPARE(Balken(d.dlg.m_SerJournalProKind),
                 (QStringList{QStringLiteral("Gleich Sam=1"), QStringLiteral("Gleich Sam=2")}));
        const QList<QBarSet*> sets = d.dlg.m_SerJournalProKind->barSets();
        QCOMPARE(sets.size(), 2);
        // one colour per bar, from the theme's palette
        QVERIFY(sets[0]->brush().gradient() && sets[1]->brush().gradient());
        QVERIFY(sets[0]->brush().gradient()->stops().last().second !=
                sets[1]->brush().gradient()->stops().last().second);
    }

    void checkBoxFollowsTab_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("personen");
        QTest::newRow("Klient") << int(TDlgStatistic::kSeiteJournalProKind) << true;
        QTest::newRow("Erfasser") << int(TDlgStatistic::kSeiteJournalProErfasser) << true;
        QTest::newRow("Einstufung") << int(TDlgStatistic::kSeiteJournalEinstufung) << false;
    }
    void checkBoxFollowsTab()
    {
        QFETCH(int, seite);
        QFETCH(bool, personen);
        TTestHome home;
        TDialog d;
        d.dlg.m_PageControl->setCurrentIndex(TDlgStatistic::kSeiteJournalEinstufung);
        d.dlg.m_PageControl->setCurrentIndex(seite);
        QCOMPARE(!d.dlg.m_CbxShowAllePersonen->isHidden(), personen);
        QCOMPARE(!d.dlg.m_CbxShowAllJournalEinstufung->isHidden(), !personen);
    }

    // The active chart goes to the clipboard on white; on screen it keeps
    // the window's colour.
    void copyPutsTheActiveChartOnWhite()
    {
        THeim heim;
        TDialog d;
        d.dlg.resize(1000, 700);
        d.dlg.show();
        d.dlg.m_PageControl->setCurrentIndex(TDlgStatistic::kSeiteJournalEinstufung);
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));

        d.dlg.m_BtnCopyToClipboard->click();

        const QImage bild = QGuiApplication::clipboard()->image();
        QVERIFY(!bild.isNull());
        QChartView* pie = d.dlg.m_ChartViewJournalEinstufung;
        QCOMPARE(bild.size(), pie->grab().size());
        for (const QPoint& ecke : {QPoint(0, 0), QPoint(bild.width() - 1, 0), QPoint(0, bild.height() - 1),
                                   QPoint(bild.width() - 1, bild.height() - 1)})
            QCOMPARE(bild.pixelColor(ecke), QColor(Qt::white));
        QCOMPARE(pie->chart()->backgroundBrush().color(), d.dlg.palette().color(QPalette::Window));
        // it is the pie, not one of the bar charts
        pie->chart()->setBackgroundBrush(QBrush(Qt::white));
        QCOMPARE(bild, pie->grab().toImage());
        d.dlg.hide();
    }

    // An engine error is reported; the dialog goes on and the next
    // computation works again.
    void queryErrorIsReported()
    {
        THeim heim;
        TTestPrompt prompt;
        TDialog d;
        TKwDBManager::GetInstance().GetConnection().SetFailAfter(0);
        d.dlg.RefreshAll();
        TKwDBManager::GetInstance().GetConnection().SetFailAfter(-1);
        QCOMPARE(prompt.Shown().size(), 1);
        QVERIFY2(prompt.LastText().startsWith(QLatin1String("Datenbankfehler")),
                 qPrintable(prompt.LastText()));
        QVERIFY(Balken(d.dlg.m_SerJournalProKind).isEmpty());
        d.dlg.RefreshAll();
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(Balken(d.dlg.m_SerJournalProKind), QStringList{QStringLiteral("Kind Lea=4")});
    }
};

QTEST_MAIN(TstDlgStatistic)
#include "tst_dlg_statistic.moc"
