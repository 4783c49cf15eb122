// The main window on real data: the picture strip, the journal filters, the
// rights on the actions and the Delete key.
#include "DlgPerson.h"
#include "DlgRegistry.h"
#include "KwDialogManager.h"
#include "KwStartup.h"
#include "ModalDriver.h"
#include "OwnListBox.h"
#include "OwnListView.h"
#include "OwnStatusBar.h"
#include "TestHome.h"
#include "TestPrompt.h"
#include "WinMain.h"
#include "WinMainProfilBild.h"
#include "WinMainRibbon.h"

#include <QAction>
#include "OwnDateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

QList<TKwBoPerson*> Kinder(int iAnzahl)
{
    QList<TKwBoPerson*> kinder;
    for (int i = 0; i < iAnzahl; ++i)
        kinder.append(TTestHome::AddPerson(QStringLiteral("Kind%1").arg(i),
                                           QStringLiteral("Nachname%1").arg(i), {kwfKlient}));
    return kinder;
}

QStringList Titel(const TOwnListView* obList)
{
    QStringList titles;
    for (int row = 0; row < obList->Model()->RowCount(); ++row)
        titles.append(obList->Model()->Text(row, 4));
    return titles;
}

} // namespace

class TstWinMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }
    void cleanup() { TKwDialogManager::DestroyInstance(); }

    void pictureStripLayout_data()
    {
        QTest::addColumn<int>("kinder");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("scroll");
        // wide enough: the sizes of the tiles as designed
        QTest::newRow("12 on a wide screen: one row of large tiles") << 12 << 1920 << 1 << 12 << 115 << false;
        QTest::newRow("13 on a wide screen: two rows of small tiles") << 13 << 1920 << 2 << 7 << 75 << false;
        // a laptop: the tiles shrink until they reach a readable size, then
        // the strip scrolls
        QTest::newRow("12 on a laptop") << 12 << 1366 << 1 << 12 << -1 << false;
        QTest::newRow("50 on a laptop") << 50 << 1366 << 2 << 25 << int(TWinMainProfilBildStrip::kMinKlein)
                                        << true;
    }
    void pictureStripLayout()
    {
        QFETCH(int, kinder);
        QFETCH(int, breite);
        QFETCH(int, tile);
        QFETCH(bool, scroll);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        const QList<TKwBoPerson*> alle = Kinder(kinder);
        // an exited child keeps its row but gets no tile
        TTestHome::AddPerson(QStringLiteral("Ex"), QStringLiteral("Kind"), {kwfKlient}, QString(), true);
        TWinMain win;
        win.resize(breite, 768);
        win.show();
        QApplication::processEvents();
        // the whole window fits the screen, whatever the number of children
        QVERIFY2(win.minimumSizeHint().width() <= 1366, qPrintable(QString::number(win.minimumSizeHint().width())));
        QVERIFY(win.minimumSizeHint().height() <= 728);
        TWinMainProfilBildStrip* strip = win.ProfilBildStrip();
        QTEST(strip->Rows(), "rows");
        QTEST(strip->Columns(), "cols");
        const QList<TWinMainProfilBildTile*> tiles = strip->Tiles();
        QCOMPARE(tiles.size(), kinder);
        if (tile > 0) {
            QCOMPARE(tiles.first()->width(), tile);
        } else {
            QVERIFY(tiles.first()->width() < TWinMainProfilBildTile::kGross);
            QVERIFY(tiles.first()->width() >= TWinMainProfilBildStrip::kMinGross);
        }
        // every tile within the strip, or the strip scrolls to it
        QVERIFY2(strip->horizontalScrollBar()->isVisible() == scroll,
                 qPrintable(QStringLiteral("viewport %1, content %2").arg(strip->viewport()->width()).arg(strip->widget()->width())));
        if (!scroll)
            QVERIFY(tiles.last()->geometry().right() <= strip->viewport()->width());
        const bool klein = kinder > 12;
        QCOMPARE(tiles.first()->PanelText(),
                 klein ? alle.first()->GetInitialen() : alle.first()->GetFullName());
        QCOMPARE(tiles.first()->toolTip(), alle.first()->GetFullName());
        QCOMPARE(win.LivPerson()->Model()->RowCount(), kinder + 2);
    }

    void clickingAPictureHidesThatChildsEntries()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        const QList<TKwBoPerson*> kinder = Kinder(2);
        const TDateTime heute = TOwnClock::TodayDt();
        TTestHome::AddJournal({kinder[0]}, heute, QStringLiteral("nur A"));
        TTestHome::AddJournal({kinder[0], kinder[1]}, heute, QStringLiteral("A und B"));
        TTestHome::AddJournal({kinder[1]}, heute, QStringLiteral("nur B"));
        TWinMain win;
        win.show();
        QCOMPARE(Titel(win.LivJournal()), QStringList({"nur B", "A und B", "nur A"}));
        TWinMainProfilBildTile* tileA = win.ProfilBildStrip()->Tiles().first();
        QCOMPARE(tileA->PersonID(), kinder[0]->GetID());
        QTest::mouseClick(tileA->Bild(), Qt::LeftButton);
        QVERIFY(!tileA->IsBildSichtbar());
        QCOMPARE(Titel(win.LivJournal()), QStringList({"nur B", "A und B"}));
        QCOMPARE(win.StatusBar()->PanelText(0), QStringLiteral("Total Journals: 2"));
        QTest::mouseClick(tileA, Qt::LeftButton);
        QVERIFY(tileA->IsBildSichtbar());
        QCOMPARE(Titel(win.LivJournal()).size(), 3);
    }

    void dateButtonsAtTheirEdges_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("listed");
        // today is Sunday 15 March 2026
        QTest::newRow("Heute") << 1 << QStringList({"heute"});
        QTest::newRow("diese Woche") << 2 << QStringList({"heute", "Montag"});
        QTest::newRow("letzte Woche") << 3 << QStringList({"Sonntag davor", "Montag davor"});
        QTest::newRow("diesen Monat")
            << 4 << QStringList({"heute", "Montag", "Sonntag davor", "Montag davor", "1. März"});
        QTest::newRow("letzten Monat") << 5 << QStringList({"28. Februar"});
        QTest::newRow("letzte 12 Monate") << 7
                                          << QStringList({"heute", "Montag", "Sonntag davor", "Montag davor",
                                                          "1. März", "28. Februar", "vor 12 Monaten"});
    }
    void dateButtonsAtTheirEdges()
    {
        QFETCH(int, button);
        QFETCH(QStringList, listed);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        const QList<TKwBoPerson*> kinder = Kinder(1);
        const QList<QPair<QDate, QString>> eintraege = {
            {QDate(2025, 3, 14), QStringLiteral("vor mehr als 12 Monaten")},
            {QDate(2025, 3, 15), QStringLiteral("vor 12 Monaten")},
            {QDate(2026, 2, 28), QStringLiteral("28. Februar")},
            {QDate(2026, 3, 1), QStringLiteral("1. März")},
            {QDate(2026, 3, 2), QStringLiteral("Montag davor")},
            {QDate(2026, 3, 8), QStringLiteral("Sonntag davor")},
            {QDate(2026, 3, 9), QStringLiteral("Montag")},
            {QDate(2026, 3, 15), QStringLiteral("heute")},
        };
        for (const auto& [datum, titel] : eintraege)
            TTestHome::AddJournal({kinder[0]}, OwnDateTime::FromDate(datum), titel);
        TWinMain win;
        win.show();
        win.DatumButton(button)->click();
        QVERIFY(win.DatumButton(button)->isChecked());
        QCOMPARE(Titel(win.LivJournal()), listed);
        QCOMPARE(win.StatusBar()->PanelText(0), QStringLiteral("Total Journals: %1").arg(listed.size()));
    }

    void emptyListShowsZero()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        QCOMPARE(win.StatusBar()->PanelText(0), QStringLiteral("Total Journals: 0"));
        QCOMPARE(win.Ribbon()->CurrentPage(), int(kwdtJournal));
        QVERIFY(win.JournalDetail()->isVisible());
    }

    void rightsDisableActionsAndTheDeleteKey()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("bleibt"));
        TTestHome::LoginAs(ma);
        TWinMain win;
        win.show();
        // staff: no quali page, no deleting
        QCOMPARE(win.Ribbon()->PageCount(), 4);
        QVERIFY(!win.Action(QStringLiteral("ActJournalLoeschen"))->isEnabled());
        QVERIFY(!win.Action(QStringLiteral("ActPersonLoeschen"))->isEnabled());
        win.LivJournal()->setFocus();
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QVERIFY(prompt.Shown().isEmpty());
        QCOMPARE(Titel(win.LivJournal()), QStringList({"bleibt"}));
    }

    void adminDeletesAJournalEntry()
    {
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TKwBoJournal* journal =
            TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("weg"));
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        QCOMPARE(win.Ribbon()->PageCount(), 5);
        QCOMPARE(win.Ribbon()->PageCaption(4), QStringLiteral("Mitarbeiter Quali"));
        prompt.Answer(TOwnPromptResult::No);
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QCOMPARE(Titel(win.LivJournal()).size(), 1);
        prompt.Answer(TOwnPromptResult::Yes);
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QCOMPARE(prompt.LastText(), QStringLiteral("Soll das Journal \"weg\" wirklich gelöscht werden?"));
        QCOMPARE(Titel(win.LivJournal()).size(), 0);
        // kept in storage with its deleted status
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
        QVERIFY(!TTestHome::Accessor().GetJournalListe().GetJournal(0)->IsDbStatusNotDelete());
        Q_UNUSED(journal);
    }

    void selectionMessages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("person") << "ActPersonLoeschen"
                                << "Bitte eine Person selektieren";
        QTest::newRow("group") << "ActGruppeLoeschen"
                               << "Bitte eine Gruppe selektieren";
        QTest::newRow("journal") << "ActJournalLoeschen"
                                 << "Bitte ein Journal selektieren";
        QTest::newRow("quali") << "ActQualiLoeschen"
                               << "Bitte eine Quali selektieren";
    }
    void selectionMessages()
    {
        QFETCH(QString, action);
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        win.LivPerson()->clearSelection();
        win.LivPerson()->setCurrentIndex(QModelIndex());
        win.Action(action)->trigger();
        QTEST(prompt.LastText(), "message");
    }

    void actionsOpenTheRegisteredDialogs()
    {
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        for (const char* name :
             {"ActPersonErfassen", "ActPersonBearbeiten", "ActGruppeErfassen", "ActJournalErfassen",
              "ActQualiErfassen", "ActEinstufung", "ActWohngruppe", "ActTypenUndTitel", "ActJournalVorlagen",
              "ActQualiVorlagen", "ActEinstellungen", "ActPasswortAendern"})
            QVERIFY2(win->Action(QLatin1String(name))->isEnabled(), name);

        // "Person erfassen": the dialog, OK, stored and listed
        OnNextModal([](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgPerson*>(obModal);
            QVERIFY(dlg);
            dlg->m_EdtVorname->setText(QStringLiteral("Nora"));
            dlg->m_EdtName->setText(QStringLiteral("Neu"));
            dlg->m_LboxFunktionen->SetSelectItemID(kwfKlient);
            dlg->m_DtGeburtsdatum->setDate(QDate(2013, 1, 1));
            dlg->m_DtVon->setDate(QDate(2026, 1, 1));
            dlg->BtnOk()->click();
        });
        win->Action(QStringLiteral("ActPersonErfassen"))->trigger();
        QVERIFY(prompt.Shown().isEmpty());
        const TKwBoPerson* neu = TTestHome::Accessor().GetPersonListe().GetItem(1);
        QVERIFY(neu && neu->GetID() > 0);
        QCOMPARE(neu->GetFullName(), QStringLiteral("Neu Nora"));
        QVERIFY(win->LivPerson()->Model()->RowOf(neu) >= 0);
        QCOMPARE(win->ProfilBildStrip()->Tiles().size(), 1);

        // cancelled: nothing stored
        OnNextModal([](QWidget* obModal) { static_cast<QDialog*>(obModal)->reject(); });
        win->Action(QStringLiteral("ActPersonErfassen"))->trigger();
        QCOMPARE(TTestHome::Accessor().GetPersonListe().Count(), 2);
        TKwStartup::DestroyWindows(registry);
    }

    void personListShowsEmptyDates()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwBoPerson* p = TTestHome::AddPerson(QStringLiteral("Ohne"), QStringLiteral("Daten"), {kwfVerwandt});
        TWinMain win;
        win.show();
        const int row = win.LivPerson()->Model()->RowOf(p);
        QCOMPARE(win.LivPerson()->Model()->Text(row, 2), QString()); // no birth date
        QCOMPARE(win.LivPerson()->Model()->Text(row, 7), QString()); // open end
        QCOMPARE(win.LivPerson()->Model()->Text(row, 6), OwnDateTime::FormatDate(p->GetGueltigVon()));
    }
};

QTEST_MAIN(TstWinMain)
#include "tst_winmain.moc"
