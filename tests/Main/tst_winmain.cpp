// The main window on real data: the picture strip, the journal filters, the
// rights on the actions and the Delete key.
#include "../Report/PdfLesen.h"
#include "DlgDrucken.h"
#include "DlgEinstellungen.h"
#include "DlgJournal.h"
#include "DlgLogin.h"
#include "DlgPasswortChange.h"
#include "DlgPerson.h"
#include "DlgRegistry.h"
#include "DlgServerDatenbank.h"
#include "DlgSperre.h"
#include "DlgStatistic.h"
#include "KwAenderungsstand.h"
#include "KwAnmeldung.h"
#include "KwAuthorisation.h"
#include "KwDBTables.h"
#include "KwDialogManager.h"
#include "KwInstallation.h"
#include "KwStartup.h"
#include "KwUserManager.h"
#include "ModalDriver.h"
#include "OtherWorkstation.h"
#include "OwnComboBox.h"
#include "OwnListBox.h"
#include "OwnListView.h"
#include "OwnStatusBar.h"
#include "PdfAblage.h"
#include "TestHome.h"
#include "TestPrompt.h"
#include "WinMain.h"
#include "WinMainExtras.h"
#include "WinMainProfilBild.h"
#include "WinMainRibbon.h"
#include "WinMainSperre.h"

#include "OwnDateEdit.h"
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTest>

#include <QToolButton>

#include <memory>
#include <unistd.h>

namespace {

// Adds iAnzahl clients through the test home, named by their index ("Kind0" with "Nachname0",
// "Kind1" with "Nachname1", ...), and returns them in the order they were added. Zero gives an
// empty list. Callers rely on that order: element 0 is the first child added, and most tests that
// need a first tile or row check it against that element.
QList<TKwBoPerson*> Kinder(int iAnzahl)
{
    QList<TKwBoPerson*> kinder;
    for (int i = 0; i < iAnzahl; ++i)
        kinder.append(TTestHome::AddPerson(QStringLiteral("Kind%1").arg(i),
                                           QStringLiteral("Nachname%1").arg(i), {kwfKlient}));
    return kinder;
}

// Logs in at the login dialog as a user would: chooses the name, types the
// password, clicks OK.
void Anmelden(TDlgLogin* obLogin, const TKwBoPerson* obPerson, const QString& sPasswort)
{
    // Inside a void helper a failing QVERIFY only returns from this helper. The calling test is
    // still marked failed but goes on to its next line, so later checks may report follow-on
    // failures.
    QVERIFY(obLogin && obLogin->isVisible());
    // The user is chosen by the person's ID in the name combo, not by typing a name. So the combo
    // must hold an item carrying that ID, which means the person must already be stored when the
    // login dialog fills its list.
    obLogin->m_CbxBenutzer->SetItemIndexID(obPerson->GetID());
    // keyClicks types after whatever the password field already holds. This helper does not clear
    // it first, so callers that retry in the same dialog type into the field as the dialog left
    // it.
    QTest::keyClicks(obLogin->m_EdtPasswort, sPasswort);
    // A real mouse click rather than a direct call, so OK takes the same path as a user's click.
    // The button must be visible and enabled for it to have any effect.
    QTest::mouseClick(obLogin->BtnOk(), Qt::LeftButton);
}

// Whether a picture of the widget shows nothing but its background.
bool Leer(QWidget* obWidget)
{
    // Renders the widget into an image and compares every pixel with the top-left one. The first
    // differing pixel gives false. A widget of zero size gives an image with no pixels: both loops
    // are skipped and it counts as empty.
    const QImage bild = obWidget->grab().toImage();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) != bild.pixel(0, 0))
                return false;
    return true;
}

// Another copy of the program on the same home: its own connection, writing
// through the program's table adapters with the home's change counter.
class TZweiterArbeitsplatz
{
public:
    // Opens a connection of its own, separate from the program's. On a server test run it uses the
    // installation's server database; otherwise it opens the given file with the installation's
    // database password.
    explicit TZweiterArbeitsplatz(const QString& sDatei)
    {
        if (TTestEnv::IsServer())
            m_obDb.OpenServer(TKwInstallation::GetInstance().GetServerDatenbank());
        else
            m_obDb.Open(sDatei, TKwInstallation::GetInstance().GetDatenbankPasswort(), false);
        // Every write through this connection is stamped by TKwAenderungsstand::Stempeln on this
        // same connection. That raises the home's change counter, which is how the main window's
        // check learns that another workstation wrote. The tests wait for exactly that rise. The
        // lambda captures this, so it is only valid while this object lives.
        m_obDb.SetAenderungsStempel([this](const QList<TOwnDbAenderung>& arAenderungen) {
            return TKwAenderungsstand::Stempeln(m_obDb, arAenderungen);
        });
    }
    // The raw connection, handed to the table adapters in the tests and used directly for Exec.
    TOwnDbConnection& Db() { return m_obDb; }
    // The stored row of that id.
    template <class TAdapter, class T> std::unique_ptr<T> Laden(qint32 iID)
    {
        TOwnBoListe<T> liste;
        TAdapter(m_obDb).Load(liste, QStringLiteral("ID=?1"), {iID});
        std::unique_ptr<T> ob(liste.GetItem(0));
        // Take removes the object from the list, so the list leaves it alone when it goes out of
        // scope and only the unique_ptr releases it. Without this step, two owners would hold the
        // same object.
        liste.Take(ob.get());
        return ob;
    }
    // Each object in order, as one write.
    void Speichern(const std::function<void()>& fnSchreiben)
    {
        // One Edit transaction wraps everything the callback writes. Commit is reached only after
        // fnSchreiben returns, so all of its saves arrive together as one change for the other
        // workstation's check.
        TOwnDbTransaction tx(m_obDb, TOwnDbWriteKind::Edit);
        fnSchreiben();
        tx.Commit();
    }

private:
    // Owned for the object's whole life; Db(), Laden and Speichern all work on it.
    TOwnDbConnection m_obDb;
};

// What the four lists show, row by row in their order.
QStringList Zeilen(const TWinMain& obWin)
{
    // Builds a flat snapshot of what the four lists show: for each list, its objectName as a
    // marker line, then one line per row with every column's text joined by '|'. Comparing two
    // snapshots catches any difference in row order, cell text or membership, and also in which
    // list a row belongs to.
    QStringList zeilen;
    for (const TOwnListView* liste :
         {obWin.LivPerson(), obWin.LivGruppe(), obWin.LivJournal(), obWin.LivQuali()}) {
        zeilen.append(liste->objectName());
        for (int row = 0; row < liste->Model()->RowCount(); ++row) {
            QStringList texte;
            for (int column = 0; column < liste->Model()->columnCount(); ++column)
                texte.append(liste->Model()->Text(row, column));
            zeilen.append(texte.join(QLatin1Char('|')));
        }
    }
    return zeilen;
}

// The texts of column 4 of each row, in the order the list shows them. The tests use column 4 as
// the title column; the sort test clicks the same column "by title".
QStringList Titel(const TOwnListView* obList)
{
    QStringList titles;
    for (int row = 0; row < obList->Model()->RowCount(); ++row)
        titles.append(obList->Model()->Text(row, 4));
    return titles;
}

} // namespace

namespace {

// A home for the question who sees what: two staff members each in a group
// with one child, a child in no group, a manager, a person administrator in
// no group, and entries about each child and about two of them together.
struct TSichtHeim
{
    // The visibility setting is stored before any person is created, so a main window built later
    // reads it at load time. Each person gets a birth date, street, postcode, place and insurance
    // number, so the tests can see which of these cells and fields are filled. The place is "Ort"
    // plus the first name, so a printed address can be traced back to its person.
    explicit TSichtHeim(qint32 iSichtbarkeit)
    {
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        einstellungen.SetSichtbarkeit(iSichtbarkeit);
        TTestHome::Accessor().SaveEinstellungen(einstellungen);
        // Creates and saves one fully filled person and records it in nutzer under its first name.
        // The returned pointer stays owned by the test home's data.
        auto person = [this](const char* szVorname, const char* szName, QList<qint32> arFunktionen) {
            TKwBoPerson* p =
                TTestHome::AddPerson(QLatin1String(szVorname), QLatin1String(szName), arFunktionen);
            p->SetGeburtsdatum(OwnDateTime::EncodeDate(2010, 5, 4));
            p->SetStrasse(QStringLiteral("Gasse von ") + QLatin1String(szVorname));
            p->SetPLZ(QStringLiteral("8000"));
            p->SetOrt(QStringLiteral("Ort") + QLatin1String(szVorname));
            p->SetSozialVersNr(QStringLiteral("756.1234.5678.90"));
            TTestHome::Accessor().Save(p);
            nutzer.insert(QLatin1String(szVorname), p);
            return p;
        };
        // The manager (Leitung) belongs to no group; the tests expect that function alone to let
        // her see every child.
        person("Lea", "Leitung", {kwfLeitung});
        TKwBoPerson* mia = person("Mia", "Team", {kwfMitarbeiter});
        TKwBoPerson* max = person("Max", "Team", {kwfMitarbeiter});
        // The person administrator is in no group, so under "own groups" she is the case who sees
        // no child at all.
        person("Pia", "Verwaltung", {kwfPersonenAdmin});
        anna = person("Anna", "Kind", {kwfKlient});
        ben = person("Ben", "Kind", {kwfKlient});
        // The third child is in no group. Only users who see all children see her.
        TKwBoPerson* cleo = person("Cleo", "Kind", {kwfKlient});
        // The logged-in administrator is added under "System", so the test rows can name every
        // user by one key, and whoSeesWhat also checks the printed address list for it.
        nutzer.insert(QStringLiteral("System"), TTestHome::Admin());
        // Group A: the first staff member with the first child. Group B below mirrors it with the
        // second staff member and the second child.
        TTestHome::AddGruppe(QStringLiteral("A"), {mia}, {anna});
        TTestHome::AddGruppe(QStringLiteral("B"), {max}, {ben});
        // Each entry's title is the first name of its child, and the entry about two children is
        // titled with both names joined. A sorted title column therefore reads "Anna AnnaBen Ben
        // Cleo" for a user who sees all four entries.
        TTestHome::AddJournal({anna}, TOwnClock::TodayDt(), QStringLiteral("Anna"));
        TTestHome::AddJournal({ben}, TOwnClock::TodayDt(), QStringLiteral("Ben"));
        TTestHome::AddJournal({anna, ben}, TOwnClock::TodayDt(), QStringLiteral("AnnaBen"));
        TTestHome::AddJournal({cleo}, TOwnClock::TodayDt(), QStringLiteral("Cleo"));
    }
    // All seven persons plus the administrator under "System": eight entries in all, keyed by
    // first name. whoSeesWhat logs in from it and checks the printouts against every entry.
    QHash<QString, TKwBoPerson*> nutzer;
    TKwBoPerson* anna;
    TKwBoPerson* ben;
};

// A list's column, its texts sorted and joined by blanks.
QString Spalte(const TOwnListView* obList, int iSpalte, bool fNurGefuellte = false, int iNamenSpalte = -1)
{
    // For each row it reads column iSpalte. With fNurGefuellte, rows whose text there is empty are
    // left out. What gets collected is the text of iNamenSpalte when that is given, otherwise the
    // column's own text. The result is sorted and joined by blanks. For example, Spalte(list, 2,
    // true, 1) gives the column-1 names of exactly the rows whose column 2 is filled. In
    // whoSeesWhat, column 1 yields first names.
    QStringList texte;
    for (int row = 0; row < obList->Model()->RowCount(); ++row) {
        const QString text = obList->Model()->Text(row, iSpalte);
        if (!fNurGefuellte || !text.isEmpty())
            texte.append(iNamenSpalte >= 0 ? obList->Model()->Text(row, iNamenSpalte) : text);
    }
    texte.sort();
    return texte.join(QLatin1Char(' '));
}

// "label=value" of each bar of a statistics chart, sorted.
QString Balken(const QStackedBarSeries* obSerie)
{
    // Takes the chart's first horizontal axis as a category axis. If there is none, or it is of
    // another kind, there are no categories and the result is empty.
    auto* achse = qobject_cast<QBarCategoryAxis*>(obSerie->chart()->axes(Qt::Horizontal).value(0));
    QStringList balken;
    const QStringList kategorien = achse ? achse->categories() : QStringList();
    // Sums each category's value over every bar set, because in a stacked series one bar is the
    // sum of its segments. For example, a child with one entry of its own and one shared entry
    // shows as "Kind Anna=2".
    for (qsizetype i = 0; i < kategorien.size(); ++i) {
        qreal wert = 0;
        for (const QBarSet* set : obSerie->barSets())
            wert += set->at(static_cast<int>(i));
        // Zero-width spaces (U+200B) are removed from the category labels, so they compare equal
        // to the plain names in the expected strings.
        balken.append(QStringLiteral("%1=%2").arg(QString(kategorien[i]).remove(QChar(0x200B))).arg(wert));
    }
    balken.sort();
    return balken.join(QLatin1Char(' '));
}

} // namespace

// Each test function below sets up its own TTestHome, so no data carries from one test to the
// next. Dialogs that open modally are handled by an OnNextModal hook, which must be registered
// before the action that opens them, because the trigger only returns once the modal loop ends.
class TstWinMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the default locale once, before any test runs, so locale-dependent formatting and any
    // collator built on the default locale behave the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    // Columns: the number of children, the window width, the expected rows and columns of the
    // strip, the expected tile width, and whether the horizontal scroll bar shows. A tile width of
    // -1 means no exact width; the test then checks a range instead.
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
        // The 13th child switches to small tiles in two rows: 13 spread over 2 rows needs 7
        // columns.
        QTest::newRow("13 on a wide screen: two rows of small tiles") << 13 << 1920 << 2 << 7 << 75 << false;
        // a laptop: the tiles shrink until they reach a readable size, then
        // the strip scrolls
        QTest::newRow("12 on a laptop") << 12 << 1366 << 1 << 12 << -1 << false;
        // 50 children in two rows give 25 columns. The tiles stop at kMinKlein, and the rest is
        // reached by scrolling.
        QTest::newRow("50 on a laptop")
            << 50 << 1366 << 2 << 25 << int(TWinMainProfilBildStrip::kMinKlein) << true;
    }
    void pictureStripLayout()
    {
        QFETCH(int, kinder);
        QFETCH(int, breite);
        QFETCH(int, tile);
        QFETCH(bool, scroll);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        // The children exist before the window is built, so the window loads them when it is
        // constructed.
        const QList<TKwBoPerson*> alle = Kinder(kinder);
        // an exited child keeps its row but gets no tile
        TTestHome::AddPerson(QStringLiteral("Ex"), QStringLiteral("Kind"), {kwfKlient}, QString(), true);
        TWinMain win;
        // The height stays at 768 for every row; only the width varies.
        win.resize(breite, 768);
        win.show();
        // Lets the layout settle, so the strip's rows, columns and tile sizes are final before
        // they are read.
        QApplication::processEvents();
        // the whole window fits the screen, whatever the number of children
        QVERIFY2(win.minimumSizeHint().width() <= 1366,
                 qPrintable(QString::number(win.minimumSizeHint().width())));
        QVERIFY(win.minimumSizeHint().height() <= 728);
        TWinMainProfilBildStrip* strip = win.ProfilBildStrip();
        QTEST(strip->Rows(), "rows");
        QTEST(strip->Columns(), "cols");
        const QList<TWinMainProfilBildTile*> tiles = strip->Tiles();
        QCOMPARE(tiles.size(), kinder);
        // A positive tile value is an exact width. Otherwise the width only has to lie between
        // kMinGross and kGross.
        if (tile > 0) {
            QCOMPARE(tiles.first()->width(), tile);
        } else {
            QVERIFY(tiles.first()->width() < TWinMainProfilBildTile::kGross);
            QVERIFY(tiles.first()->width() >= TWinMainProfilBildStrip::kMinGross);
        }
        // every tile within the strip, or the strip scrolls to it
        QVERIFY2(strip->horizontalScrollBar()->isVisible() == scroll,
                 qPrintable(QStringLiteral("viewport %1, content %2")
                                .arg(strip->viewport()->width())
                                .arg(strip->widget()->width())));
        // Without a scroll bar, the last tile's right edge must lie inside the viewport; otherwise
        // a tile would be cut off with no way to reach it.
        if (!scroll)
            QVERIFY(tiles.last()->geometry().right() <= strip->viewport()->width());
        // More than 12 children means small tiles, which show the child's initials instead of the
        // full name. The tooltip carries the full name either way. The threshold follows the data
        // rows: 12 stay large, 13 become small.
        const bool klein = kinder > 12;
        QCOMPARE(tiles.first()->PanelText(),
                 klein ? alle.first()->GetInitialen() : alle.first()->GetFullName());
        QCOMPARE(tiles.first()->toolTip(), alle.first()->GetFullName());
        // The person list holds every child plus the administrator and the exited client: kinder +
        // 2 rows.
        QCOMPARE(win.LivPerson()->Model()->RowCount(), kinder + 2);
    }

    // Three entries: one about the first child only, one about both, and one about the second
    // only. Hiding the first child's picture must drop only the entry that is about him alone; the
    // shared entry stays.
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
        // The list shows the three entries in the reverse order they were added.
        QCOMPARE(Titel(win.LivJournal()), QStringList({"nur B", "A und B", "nur A"}));
        TWinMainProfilBildTile* tileA = win.ProfilBildStrip()->Tiles().first();
        // Guards the assumption the rest of the test rests on: the first tile belongs to the first
        // child created.
        QCOMPARE(tileA->PersonID(), kinder[0]->GetID());
        // Panel 1 counts hidden clients and is empty while none is hidden.
        QCOMPARE(win.StatusBar()->PanelText(1), QString());
        QTest::mouseClick(tileA->Bild(), Qt::LeftButton);
        QVERIFY(!tileA->IsBildSichtbar());
        QCOMPARE(Titel(win.LivJournal()), QStringList({"nur B", "A und B"}));
        // Panel 0 counts only the entries still shown: two of three.
        QCOMPARE(win.StatusBar()->PanelText(0), QStringLiteral("Total Journals: 2"));
        // the hidden child is marked: greyed and crossed out, and counted
        QCOMPARE(win.StatusBar()->PanelText(1), QStringLiteral("1 Klient(en) ausgeblendet"));
        const QImage bild = tileA->grab().toImage();
        // Samples a point a fifth into the tile, where the cross is drawn, and expects red. For a
        // 115-pixel tile that is x = 115/5 + 2 = 25.
        const QColor kreuz = bild.pixelColor(tileA->width() / 5 + 2, tileA->height() / 5 + 2);
        QVERIFY2(kreuz.red() > 120 && kreuz.green() < 100, qPrintable(kreuz.name()));
        // The middle of the upper quarter should be grey: red and blue nearly equal and not
        // bright.
        const QColor grau = bild.pixelColor(tileA->width() / 2, tileA->height() / 4);
        QVERIFY2(qAbs(grau.red() - grau.blue()) < 10 && grau.red() < 210, qPrintable(grau.name()));
        // This second click goes to the tile itself, at its centre, not to the picture widget used
        // above. It must bring the picture and all three entries back and clear the hidden count.
        QTest::mouseClick(tileA, Qt::LeftButton);
        QVERIFY(tileA->IsBildSichtbar());
        QCOMPARE(Titel(win.LivJournal()).size(), 3);
        QCOMPARE(win.StatusBar()->PanelText(1), QString());
    }

    void dateButtonsAtTheirEdges_data()
    {
        // Each row names a date button by its id and lists the titles that button must show, in
        // list order.
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("listed");
        // today is Sunday 15 March 2026
        QTest::newRow("Heute") << 1 << QStringList({"heute"});
        // This week runs from Monday to today.
        QTest::newRow("diese Woche") << 2 << QStringList({"heute", "Montag"});
        // Last week covers its Monday to its Sunday, both ends included.
        QTest::newRow("letzte Woche") << 3 << QStringList({"Sonntag davor", "Montag davor"});
        QTest::newRow("diesen Monat")
            << 4 << QStringList({"heute", "Montag", "Sonntag davor", "Montag davor", "1. März"});
        // Only one entry lies in the previous month: the one on its last day.
        QTest::newRow("letzten Monat") << 5 << QStringList({"28. Februar"});
        // Button 7 includes the entry exactly twelve months back but not the one a day older, so
        // the start of the range is inclusive.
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
        // Each entry sits on one side of a boundary of some button, so that an off-by-one day in
        // any range changes a listed title.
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
        // Every entry is about the same child, so only the date filter decides what is listed.
        for (const auto& [datum, titel] : eintraege)
            TTestHome::AddJournal({kinder[0]}, OwnDateTime::FromDate(datum), titel);
        TWinMain win;
        win.show();
        // After the click the button must stay checked, showing which range is active.
        win.DatumButton(button)->click();
        QVERIFY(win.DatumButton(button)->isChecked());
        QCOMPARE(Titel(win.LivJournal()), listed);
        // The status bar's count follows the filtered list: one per listed title.
        QCOMPARE(win.StatusBar()->PanelText(0), QStringLiteral("Total Journals: %1").arg(listed.size()));
    }

    // With no entries, the status must read 0 rather than stay empty. The window must also open on
    // the journal page with its detail pane shown.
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

    // The staff member is in the child's group, so she sees the child and its entry. Her rights,
    // not her visibility, are what the test is checking.
    void rightsDisableActionsAndTheDeleteKey()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("bleibt"));
        TTestHome::AddGruppe(QStringLiteral("Gruppe"), {ma}, {kinder[0]});
        // The login comes before the window is built, so the window sets up its ribbon and actions
        // for this user.
        TTestHome::LoginAs(ma);
        TWinMain win;
        win.show();
        // staff: no quali page, no deleting
        QCOMPARE(win.Ribbon()->PageCount(), 4);
        QVERIFY(!win.Action(QStringLiteral("ActJournalLoeschen"))->isEnabled());
        QVERIFY(!win.Action(QStringLiteral("ActPersonLoeschen"))->isEnabled());
        win.LivJournal()->setFocus();
        // The Delete key must respect the disabled delete action: no confirmation is asked, and
        // the entry is still listed.
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QVERIFY(prompt.Shown().isEmpty());
        QCOMPARE(Titel(win.LivJournal()), QStringList({"bleibt"}));
    }

    // The entry is created before the admin logs in. The admin then builds the window and sees
    // five ribbon pages, the last being the quali page.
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
        // Prompt answers are queued, one per question shown. Answering No first must leave the
        // entry listed.
        prompt.Answer(TOwnPromptResult::No);
        // The test selects nothing, so the key acts on the entry the window makes current on its
        // own.
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QCOMPARE(Titel(win.LivJournal()).size(), 1);
        prompt.Answer(TOwnPromptResult::Yes);
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        // The confirmation names the entry by its title.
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
        // Each row pairs a delete action with the message it must show when nothing is selected in
        // its list.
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
        // Only the person list is cleared, because it holds the administrator's row. This test
        // adds no groups, entries or qualis, so the other lists have nothing to select.
        win.LivPerson()->clearSelection();
        win.LivPerson()->setCurrentIndex(QModelIndex());
        win.Action(action)->trigger();
        QTEST(prompt.LastText(), "message");
    }

    // Every focusable control of every registered window, shown or hidden
    // for now, has a name a screen reader can read out: from its label,
    // its caption or its own accessible name. The parts inside a combo box
    // or a spin box are read as that control.
    void everyControlIsNamed()
    {
        // The registry's windows are all created up front and checked shown one after another, so
        // controls that are hidden most of the time are covered as well.
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        // the login comes before the registry, from the start-up sequence
        TDlgLogin login;
        login.InitDialog();
        login.ShowDialog();
        std::vector<QWidget*> fenster = registry.Windows();
        fenster.push_back(&login);
        QStringList namenlos;
        for (QWidget* window : std::as_const(fenster)) {
            window->show();
            // Lets pending events run, so labels and accessibility names are in place before they
            // are read.
            QCoreApplication::processEvents();
            for (QWidget* w : window->findChildren<QWidget*>()) {
                // Skips controls that never take focus, nested top-level windows, and widgets that
                // belong to another window. Each widget is checked only with the window it really
                // belongs to.
                if (w->focusPolicy() == Qt::NoFocus || w->isWindow() || w->window() != window)
                    continue;
                // The line edit inside an editable combo box or spin box is skipped, because a
                // screen reader reads it as the surrounding control.
                if (qobject_cast<QComboBox*>(w->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                    continue;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
                // A name made only of blanks counts as missing. Each nameless control is reported
                // with its window's class and its own class and object name, so all of them show
                // in one failure.
                if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                    namenlos.append(QStringLiteral("%1: %2 %3")
                                        .arg(QString::fromLatin1(window->metaObject()->className()),
                                             QString::fromLatin1(w->metaObject()->className()),
                                             w->objectName()));
            }
            // Each window is hidden again before the next one is shown, so only one registry
            // window is shown at a time.
            window->hide();
        }
        QVERIFY2(namenlos.isEmpty(), qPrintable(namenlos.join(QLatin1Char('\n'))));
    }

    void actionsOpenTheRegisteredDialogs()
    {
        TTestHome home;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        // The main window from the registry, so the actions open the registered dialog instances
        // rather than injected ones.
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        // First, every action the admin needs must be enabled; the failing action's name is the
        // message.
        for (const char* name :
             {"ActPersonErfassen", "ActPersonBearbeiten", "ActGruppeErfassen", "ActJournalErfassen",
              "ActQualiErfassen", "ActEinstufung", "ActWohngruppe", "ActTypenUndTitel", "ActJournalVorlagen",
              "ActQualiVorlagen", "ActEinstellungen", "ActPasswortAendern", "ActDruckenPerson",
              "ActDruckenJournal", "ActDruckenQuali", "ActStatistik", "ActVersion", "ActHomepage"})
            QVERIFY2(win->Action(QLatin1String(name))->isEnabled(), name);

        // Every ribbon command that shows a dialog opens the one it names.
        struct
        {
            const char* szAktion;
            const char* szKlasse;
        } const oeffnet[] = {{"ActDruckenPerson", "TDlgDrucken"},
                             {"ActDruckenJournal", "TDlgDrucken"},
                             {"ActDruckenQuali", "TDlgDrucken"},
                             {"ActStatistik", "TDlgStatistic"},
                             {"ActVersion", "TDlgVersion"}};
        // For each command, the hook records the class of whatever modal opens and rejects it, so
        // the trigger returns. The recorded class must be the one named in the table.
        for (const auto& fall : oeffnet) {
            QString geoeffnet;
            // The hook must be set before the trigger, because the trigger blocks in the dialog's
            // modal loop, and this hook is what ends it.
            OnNextModal([&geoeffnet](QWidget* obModal) {
                geoeffnet = QString::fromLatin1(obModal->metaObject()->className());
                static_cast<QDialog*>(obModal)->reject();
            });
            win->Action(QLatin1String(fall.szAktion))->trigger();
            QCOMPARE(geoeffnet, QLatin1String(fall.szKlasse));
        }
        // None of these commands may raise a prompt on the way.
        QVERIFY(prompt.Shown().isEmpty());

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
        // The new person is expected at index 1 of the person list, with index 0 being the
        // administrator already there. A positive ID shows it was stored.
        const TKwBoPerson* neu = TTestHome::Accessor().GetPersonListe().GetItem(1);
        QVERIFY(neu && neu->GetID() > 0);
        // The full name puts the surname first.
        QCOMPARE(neu->GetFullName(), QStringLiteral("Neu Nora"));
        QVERIFY(win->LivPerson()->Model()->RowOf(neu) >= 0);
        // The new person is a client, so the picture strip gains exactly one tile.
        QCOMPARE(win->ProfilBildStrip()->Tiles().size(), 1);

        // cancelled: nothing stored
        OnNextModal([](QWidget* obModal) { static_cast<QDialog*>(obModal)->reject(); });
        win->Action(QStringLiteral("ActPersonErfassen"))->trigger();
        QCOMPARE(TTestHome::Accessor().GetPersonListe().Count(), 2);
        // Pairs with CreateWindows at the start of this test.
        TKwStartup::DestroyWindows(registry);
    }

    // The staff member may only edit her own entries, so the edit action must follow whichever row
    // is clicked, with no extra step in between.
    void actionsFollowTheClickedRowAtOnce()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        const QList<TKwBoPerson*> kinder = Kinder(1);
        // the newest entry is someone else's: the staff member may not edit it
        TTestHome::LoginAs(TTestHome::Admin());
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("von Mia"));
        TTestHome::Accessor().GetJournalListe().GetJournal(0)->SetErfasserID(ma->GetID());
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("vom Admin"));
        TTestHome::AddGruppe(QStringLiteral("Gruppe"), {ma}, {kinder[0]});
        TTestHome::LoginAs(ma);
        TWinMainDialoge dialoge;
        // A stub editor returning cancel, so nothing could block if the edit dialog were opened.
        dialoge.fnJournalEditor = [](TKwBoJournal&, bool) { return int(mrCancel); };
        TWinMain win(dialoge);
        win.resize(1366, 768);
        win.show();
        TOwnListView* liste = win.LivJournal();
        QAction* bearbeiten = win.Action(QStringLiteral("ActJournalBearbeiten"));
        // Newest first: the admin's entry is on top and current, so editing starts out disabled.
        QCOMPARE(Titel(liste), QStringList({"vom Admin", "von Mia"}));
        QVERIFY(!bearbeiten->isEnabled());
        // Clicks the centre of the title cell (column 4) of a row, in viewport coordinates, as a
        // user would.
        auto klick = [liste](int iRow) {
            const QRect zelle = liste->visualRect(liste->Model()->index(iRow, 4));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zelle.center());
        };
        klick(1);
        QVERIFY(bearbeiten->isEnabled());
        klick(0);
        QVERIFY(!bearbeiten->isEnabled());

        // the first double click on a quali row opens it
        TTestHome::LoginAs(TTestHome::Admin());
        auto* quali = new TKwBoQuali;
        quali->SetMitarbeiterID(ma->GetID());
        quali->SetTitel(QStringLiteral("Gespräch"));
        TTestHome::Accessor().Save(quali);
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* haupt = registry.Find<TWinMain>();
        haupt->show();
        haupt->Ribbon()->SetCurrentPage(kwdtQuali);
        TOwnListView* qualis = haupt->LivQuali();
        qualis->clearSelection();
        bool geoeffnet = false;
        OnNextModal([&](QWidget* obModal) {
            geoeffnet = true;
            // QDialog::done is called explicitly, so the base implementation runs and any override
            // of done in the dialog class is skipped.
            static_cast<QDialog*>(obModal)->QDialog::done(mrCancel);
        });
        const QRect zelle = qualis->visualRect(qualis->Model()->index(0, 4));
        // A single click first, then a double click on the same cell: even the first double click
        // must open the quali. QTRY_VERIFY waits in case the opening is queued.
        QTest::mouseClick(qualis->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseDClick(qualis->viewport(), Qt::LeftButton, {}, zelle.center());
        QTRY_VERIFY(geoeffnet);
        TKwStartup::DestroyWindows(registry);
    }

    void accessKeysOfTheRibbon()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain& win = *registry.Find<TWinMain>();
        win.show();
        // Alt shortcuts only reach an active window, so activation is requested and awaited before
        // any key is sent.
        QApplication::setActiveWindow(&win);
        QVERIFY(QTest::qWaitForWindowActive(&win));
        win.Ribbon()->SetCurrentPage(kwdtPerson);
        QSignalSpy erfassen(win.Action(QStringLiteral("ActPersonErfassen")), &QAction::triggered);
        QSignalSpy journal(win.Action(QStringLiteral("ActJournalErfassen")), &QAction::triggered);
        bool geoeffnet = false;
        OnNextModal([&](QWidget* obModal) {
            geoeffnet = qobject_cast<TDlgPerson*>(obModal) != nullptr;
            static_cast<QDialog*>(obModal)->QDialog::done(mrCancel);
        });
        // Alt+P on the person page triggers person capture exactly once, and that must open the
        // person dialog.
        QTest::keyClick(&win, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(geoeffnet);
        QCOMPARE(erfassen.count(), 1);
        // only the keys of the page shown
        QTest::keyClick(&win, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(journal.count(), 0);
        // the same key on another page is that page's
        win.Ribbon()->SetCurrentPage(kwdtExtras);
        // The window is made active again and awaited after the page change, before the next key
        // is sent.
        QApplication::setActiveWindow(&win);
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QSignalSpy passwort(win.Action(QStringLiteral("ActPasswortAendern")), &QAction::triggered);
        OnNextModal([&](QWidget* obModal) { static_cast<QDialog*>(obModal)->QDialog::done(mrCancel); });
        // On the extras page the same Alt+P triggers the password change, and person capture stays
        // at its single earlier trigger.
        QTest::keyClick(&win, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(passwort.count(), 1);
        QCOMPARE(erfassen.count(), 1);
        TKwStartup::DestroyWindows(registry);
    }

    // Another workstation saves: within the check the list shows it, the
    // selection stays; deleting what it changed meanwhile is refused and
    // the list shows what is stored.
    void otherWorkstationsSavesAppear()
    {
        // Two entries for one child. The second is selected before the first check, so the test
        // can see whether the selection survives.
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("eins"));
        TKwBoJournal* zwei = TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("zwei"));
        const qint32 id = zwei->GetID();
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        win.LivJournal()->SelectRow(win.LivJournal()->Model()->RowOf(zwei));
        // The first check only records the stored state. The next one compares against it.
        win.PruefeAndereArbeitsplaetze(); // takes note of the state
        TOtherWorkstation other(home.FilePath(QStringLiteral("Database/morvendo.abs")),
                                TKwInstallation::GetInstance().GetDatenbankPasswort());
        // Raw SQL from another connection changes the title and raises ModifyDatum, so the row
        // counts as modified by someone else.
        QVERIFY(
            other.Send(QStringLiteral("UPDATE Journal SET Titel='zwei (B)', ModifyDatum=ModifyDatum+0.001 "
                                      "WHERE ID=%1;")
                           .arg(id)
                           .toUtf8()));
        win.PruefeAndereArbeitsplaetze();
        // After the next check the new title is listed exactly once, and the same entry is still
        // selected.
        QCOMPARE(Titel(win.LivJournal()).count(QStringLiteral("zwei (B)")), 1);
        QCOMPARE(win.LivJournal()->SelectedObject()->GetID(), id);

        // B changes it once more; A, not yet refreshed, deletes it.
        QVERIFY(
            other.Send(QStringLiteral("UPDATE Journal SET Titel='zwei (B2)', ModifyDatum=ModifyDatum+0.001 "
                                      "WHERE ID=%1;")
                           .arg(id)
                           .toUtf8()));
        // The window has not checked since this second change. The delete is confirmed with Yes
        // and must then be refused, because the stored row no longer matches the one shown.
        prompt.Answer(TOwnPromptResult::Yes);
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        QVERIFY(prompt.Texts().last().startsWith(
            QLatin1String("The record you are trying to delete has been modified by another user.")));
        // After the refusal the list shows the stored title from the second change.
        QCOMPARE(Titel(win.LivJournal()).count(QStringLiteral("zwei (B2)")), 1);
        // Exactly two prompts, the confirmation and the refusal, and neither was asked from a
        // worker thread.
        QVERIFY(prompt.Shown().size() == 2 && !prompt.AskedFromWorker());
    }

    // What a second workstation stores reaches the lists row by row: they
    // then show what loading everything would show, and rows nobody changed
    // keep their objects.
    void otherWorkstationsChangesRowByRow_data()
    {
        // Each row is one kind of change the second workstation makes; the number selects the
        // branch of the switch below.
        QTest::addColumn<int>("fall");
        QTest::newRow("neuer Eintrag") << 0;
        QTest::newRow("geänderter Eintrag") << 1;
        QTest::newRow("Eintrag aus den zwölf Monaten") << 2;
        QTest::newRow("gelöschter Eintrag") << 3;
        QTest::newRow("umbenanntes Kind") << 4;
        QTest::newRow("neues Gruppenmitglied") << 5;
        QTest::newRow("geänderte Einstellungen") << 6;
        QTest::newRow("neue Wohngruppe") << 7;
    }
    // Three entries one day apart, two children and an empty group. The ids are kept before the
    // window exists, so the second workstation can load exactly these rows.
    void otherWorkstationsChangesRowByRow()
    {
        QFETCH(int, fall);
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(2);
        TKwBoJournal* eins =
            TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt() - 3, QStringLiteral("eins"));
        TKwBoJournal* zwei =
            TTestHome::AddJournal({kinder[1]}, TOwnClock::TodayDt() - 2, QStringLiteral("zwei"));
        TKwBoJournal* drei =
            TTestHome::AddJournal({kinder[1]}, TOwnClock::TodayDt() - 1, QStringLiteral("drei"));
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Gruppe"));
        TTestHome::Accessor().Save(gruppe);
        const qint32 einsId = eins->GetID();
        const qint32 zweiId = zwei->GetID();
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        // The first check records the state before the third entry is selected and before anything
        // changes.
        win.PruefeAndereArbeitsplaetze(); // takes note of the state
        win.LivJournal()->SelectRow(win.LivJournal()->Model()->RowOf(drei));

        // The second workstation works on the same database file through its own connection, and
        // its writes are stamped with the change counter.
        TZweiterArbeitsplatz b(home.FilePath(QStringLiteral("Database/morvendo.abs")));
        b.Speichern([&] {
            switch (fall) {
            // A new entry together with its link to the first child, both in the one transaction.
            case 0: {
                TKwBoJournal neu;
                neu.SetTitel(QStringLiteral("von B"));
                neu.SetErfassungsDatum(TOwnClock::TodayDt());
                neu.SetNotizDatum(TOwnClock::TodayDt());
                TKwDBTableJournal(b.Db()).Save(&neu);
                TKwBoJournalKind link;
                link.SetJournalID(neu.GetID());
                link.SetKindID(kinder[0]->GetID());
                TKwDBTableJournalKind(b.Db()).Save(&link);
                break;
            }
            case 1:
            case 2:
            case 3: {
                // Cases 1 to 3 load one stored entry: case 1 the second entry, cases 2 and 3 the
                // first.
                auto journal = b.Laden<TKwDBTableJournal, TKwBoJournal>(fall == 1 ? zweiId : einsId);
                // Case 2 moves the capture date 400 days back, past twelve months. Case 3 marks
                // the row deleted, without removing it.
                if (fall == 1)
                    journal->SetTitel(QStringLiteral("zwei (B)"));
                else if (fall == 2)
                    journal->SetErfassungsDatum(TOwnClock::TodayDt() - 400);
                else
                    journal->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
                TKwDBTableJournal(b.Db()).Save(journal.get());
                break;
            }
            case 4: {
                // Renames the second child to a surname that sorts before every "Nachname…", so
                // the rename can also change the row's place in the list.
                auto kind = b.Laden<TKwDBTablePerson, TKwBoPerson>(kinder[1]->GetID());
                kind->SetName(QStringLiteral("Aabe"));
                TKwDBTablePerson(b.Db()).Save(kind.get());
                break;
            }
            case 5: {
                // Saves the group unchanged, then adds the first child to it as a member.
                auto g = b.Laden<TKwDBTableGruppe, TKwBoGruppe>(gruppe->GetID());
                TKwDBTableGruppe(b.Db()).Save(g.get());
                TKwBoGruppePerson mitglied;
                mitglied.SetGruppeID(gruppe->GetID());
                mitglied.SetPersonID(kinder[0]->GetID());
                mitglied.SetTyp(kwgptKind);
                TKwDBTableGruppePerson(b.Db()).Save(&mitglied);
                break;
            }
            // Loads the stored settings and changes the home's name. The window title must then
            // show that name.
            case 6: {
                TKwBoEinstellungen einstellungen;
                TKwDBTableEinstellungen tabelle(b.Db());
                tabelle.Load(einstellungen);
                einstellungen.SetStoredValues(einstellungen.GetStorageValues());
                einstellungen.SetFirmaName(QStringLiteral("Heim von B"));
                tabelle.Save(einstellungen);
                break;
            }
            // A new residential group, which must appear in the journal page's residential-group
            // filter.
            case 7: {
                TKwBoWohngruppe wg;
                wg.SetName(QStringLiteral("Neue WG"));
                TKwDBTableWohngruppe(b.Db()).Save(&wg);
                break;
            }
            }
        });

        // Counts model resets from here on. The row-by-row path must not reset the journal model.
        QSignalSpy zurueckgesetzt(win.LivJournal()->Model(), &QAbstractItemModel::modelReset);
        // The server's announcement arrives a moment after B's commit.
        const qint64 vorher = TTestHome::Accessor().GetAenderungsstand();
        // The comma operator runs a check on every retry, then tests whether the home's change
        // counter rose. It tries for up to 10000 ms, since the announcement may arrive late.
        QTRY_VERIFY_WITH_TIMEOUT(
            (win.PruefeAndereArbeitsplaetze(), TTestHome::Accessor().GetAenderungsstand() > vorher), 10000);
        QCOMPARE(zurueckgesetzt.count(), 0);
        // The lists as the incremental update left them, kept for comparison with a full load.
        const QStringList zeilen = Zeilen(win);
        // the entry nobody changed is the same object, still chosen
        QCOMPARE(win.LivJournal()->SelectedObject(), drei);
        if (fall == 6)
            QVERIFY(win.windowTitle().contains(QStringLiteral("Heim von B")));
        // The newest residential group in the data must be an item of the filter combo. With no
        // groups, the test looks up ID -1.
        if (fall == 7)
            QVERIFY(win.CbxFilterWohngruppe()->IndexOfID(
                        TTestHome::Accessor().GetWohngruppeListe().Count() > 0
                            ? TTestHome::Accessor()
                                  .GetWohngruppeListe()
                                  .GetItem(TTestHome::Accessor().GetWohngruppeListe().Count() - 1)
                                  ->GetID()
                            : -1) >= 0);

        // A full refresh must show exactly what the row-by-row update showed.
        win.Action(QStringLiteral("ActDatenAktualisieren"))->trigger();
        QCOMPARE(zeilen, Zeilen(win));
    }

    // A header sort, the chosen row and the detail pane stay through another
    // workstation's save; a counter that went back loads everything.
    void sortSelectionAndDetailStay()
    {
        // Titles chosen so that sorting by title (k, m, x) differs from the date order. The rename
        // of x to a then moves it to the top.
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt() - 2, QStringLiteral("m"));
        TKwBoJournal* zwei =
            TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt() - 1, QStringLiteral("x"));
        TKwBoJournal* drei = TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("k"));
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        win.PruefeAndereArbeitsplaetze();
        // Sorts by the title column. The sort must survive the later update.
        win.LivJournal()->ColClick(4); // by title
        QCOMPARE(Titel(win.LivJournal()),
                 (QStringList{QStringLiteral("k"), QStringLiteral("m"), QStringLiteral("x")}));
        win.LivJournal()->SelectRow(win.LivJournal()->Model()->RowOf(drei));

        // In one transaction, the second workstation renames the middle entry and adds a note to
        // the selected one.
        TZweiterArbeitsplatz b(home.FilePath(QStringLiteral("Database/morvendo.abs")));
        b.Speichern([&] {
            auto journal = b.Laden<TKwDBTableJournal, TKwBoJournal>(zwei->GetID());
            journal->SetTitel(QStringLiteral("a"));
            TKwDBTableJournal(b.Db()).Save(journal.get());
            auto selbst = b.Laden<TKwDBTableJournal, TKwBoJournal>(drei->GetID());
            selbst->SetNotiz(QStringLiteral("von B ergänzt"));
            TKwDBTableJournal(b.Db()).Save(selbst.get());
        });
        const qint64 vorher = TTestHome::Accessor().GetAenderungsstand();
        QTRY_VERIFY_WITH_TIMEOUT(
            (win.PruefeAndereArbeitsplaetze(), TTestHome::Accessor().GetAenderungsstand() > vorher), 10000);
        // The new title is sorted in, and the sort indicator is still on column 4.
        QCOMPARE(Titel(win.LivJournal()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("m")}));
        QCOMPARE(win.LivJournal()->Model()->HeaderImageColumn(), 4);
        QCOMPARE(win.LivJournal()->SelectedObject(), drei);
        // the pane shows the chosen entry as B left it
        bool gezeigt = false;
        // The note may be shown in a text edit or in a label, so both kinds of widget in the
        // detail pane are searched.
        for (const QPlainTextEdit* text : win.JournalDetail()->findChildren<QPlainTextEdit*>())
            gezeigt = gezeigt || text->toPlainText().contains(QStringLiteral("von B ergänzt"));
        for (const QLabel* text : win.JournalDetail()->findChildren<QLabel*>())
            gezeigt = gezeigt || text->text().contains(QStringLiteral("von B ergänzt"));
        QVERIFY(gezeigt);

        // The home from a backup: the counter went back. Everything is
        // loaded: the objects are new.
        b.Speichern(
            [&] { b.Db().Exec(QStringLiteral("UPDATE \"main\".\"Aenderungsstand\" SET \"Wert\" = 1;")); });
        // The spy is created after that write, so it counts only resets caused by the checks.
        QSignalSpy zurueckgesetzt(win.LivJournal()->Model(), &QAbstractItemModel::modelReset);
        QTRY_VERIFY_WITH_TIMEOUT((win.PruefeAndereArbeitsplaetze(), zurueckgesetzt.count() > 0), 10000);
        // After the full load, all three entries are back and the window has taken over the
        // lowered counter.
        QCOMPARE(win.LivJournal()->Model()->RowCount(), 3);
        QCOMPARE(TTestHome::Accessor().GetAenderungsstand(), 1);
    }

    void failedDeleteKeepsTheEntryListed()
    {
        // Limited by the macro to the file-based setup, which its text ties to a lock on the whole
        // file.
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("bleibt"));
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.show();
        // another workstation writes: the delete waits, the user gives up
        TOtherWorkstation other(home.FilePath(QStringLiteral("Database/morvendo.abs")),
                                TKwInstallation::GetInstance().GetDatenbankPasswort());
        // Another connection holds the lock, so the delete cannot write.
        QVERIFY(other.Lock());
        // Answers are used in the order the questions come: first the delete confirmation, then
        // the offer to retry on the lock.
        prompt.Answer(TOwnPromptResult::Yes); // yes, delete
        prompt.Answer(TOwnPromptResult::No);  // no, do not wait for the lock
        QTest::keyClick(win.LivJournal(), Qt::Key_Delete);
        // The last question was the lock's, and declining it must leave the entry listed and not
        // marked deleted.
        QCOMPARE(prompt.Texts().last(),
                 QStringLiteral("The table you are trying to edit is locked. Do you want to try again?"));
        QCOMPARE(Titel(win.LivJournal()), QStringList({"bleibt"}));
        QVERIFY(TTestHome::Accessor().GetJournalListe().GetJournal(0)->IsDbStatusNotDelete());
        // and the person list alike
        win.Ribbon()->SetCurrentPage(kwdtPerson);
        // The same for a person: the child is selected, the same two answers are queued, and the
        // delete action is triggered.
        win.LivPerson()->SelectRow(win.LivPerson()->Model()->RowOf(kinder[0]));
        prompt.Answer(TOwnPromptResult::Yes);
        prompt.Answer(TOwnPromptResult::No);
        win.Action(QStringLiteral("ActPersonLoeschen"))->trigger();
        QVERIFY(kinder[0]->IsDbStatusNotDelete());
        QVERIFY(win.LivPerson()->Model()->RowOf(kinder[0]) >= 0);
        // The lock is released, so the test home can tidy up afterwards.
        QVERIFY(other.Release());
    }

    void aFailedSaveOpensTheEntryAgain()
    {
        // Limited by the macro to the file-based setup, as in the delete test above.
        MORVENDO_NUR_DATEIEN("Sperre der ganzen Datei");
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        // The group holds the administrator as staff and the child as a member, saved before the
        // windows are created.
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Team"));
        gruppe->CreateAndAddGruppePerson(TTestHome::Admin()->GetID(), kwgptMitarbeiter);
        gruppe->CreateAndAddGruppePerson(kinder[0]->GetID(), kwgptKind);
        TTestHome::Accessor().Save(gruppe);
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        TOtherWorkstation other(home.FilePath(QStringLiteral("Database/morvendo.abs")),
                                TKwInstallation::GetInstance().GetDatenbankPasswort());
        QVERIFY(other.Lock());
        // Declines the retry on the lock, so the save fails.
        prompt.Answer(TOwnPromptResult::No); // do not wait for the lock
        QStringList gezeigt;
        // The outer hook fills the new entry: one child and a note. Then it clicks OK, which fails
        // while the lock is held.
        OnNextModal([&](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgJournal*>(obModal);
            QVERIFY(dlg);
            dlg->m_LbxKinder->SetSelectItemID(kinder[0]->GetID());
            dlg->m_RtfNotizen->setPlainText(QStringLiteral("Zehn Minuten Arbeit"));
            dlg->BtnOk()->click();
            // opened again with what was typed, the lock gone meanwhile
            OnNextModal([&](QWidget* obWieder) {
                auto* wieder = qobject_cast<TDlgJournal*>(obWieder);
                QVERIFY(wieder);
                // The dialog opened again must still hold the note and the one chosen child. Only
                // then is the lock released and OK clicked.
                gezeigt << wieder->m_RtfNotizen->toPlainText();
                TOwnIntList kinderIds;
                wieder->m_LbxKinder->GetSelectItemID(kinderIds);
                gezeigt << QString::number(kinderIds.Count());
                QVERIFY(other.Release());
                wieder->BtnOk()->click();
            });
        });
        win->Action(QStringLiteral("ActJournalErfassen"))->trigger();
        // One line each from the second opening: the note and the number of selected children.
        QCOMPARE(gezeigt, (QStringList{QStringLiteral("Zehn Minuten Arbeit"), QStringLiteral("1")}));
        QVERIFY(prompt.Texts().size() >= 2);
        // The second recorded prompt reports the failed save. The entry then exists once, with the
        // typed note stored.
        QVERIFY(
            prompt.Texts().at(1).startsWith(QStringLiteral("Das Journal konnte nicht gespeichert werden:")));
        QCOMPARE(Titel(win->LivJournal()).size(), 1);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().GetJournal(0)->GetNotiz(),
                 QStringLiteral("Zehn Minuten Arbeit"));
        TKwStartup::DestroyWindows(registry);
    }

    // The System Admin moves the home on the files to a server from the
    // window: the copy runs behind its progress, the configuration then
    // names the server and the next start works there. On the server only
    // the way back into files is offered.
    void movingTheHomeToAServer()
    {
        // Setting up the throw-away database server needs root, so without it the test is skipped.
        if (geteuid() != 0)
            QSKIP("the throw-away cluster needs root");
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("mitnehmen"));
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        // The visibility of the two move actions depends on where the home is now: to the server
        // from files, or back into files from the server.
        win->UpdateActions();
        QCOMPARE(win->Action(QStringLiteral("ActAufServer"))->isVisible(), !TTestEnv::IsServer());
        QCOMPARE(win->Action(QStringLiteral("ActInDateien"))->isVisible(), TTestEnv::IsServer());
        // On a server run only that visibility is checked.
        if (TTestEnv::IsServer()) {
            TKwStartup::DestroyWindows(registry);
            return;
        }
        const TOwnDbServerConfig ziel = TTestEnv::NewServerDatabase();
        // First a database name that the server does not have: the message
        // says so, and the dialog comes back with what was typed.
        QStringList wiederGezeigt;
        // A std::function so the lambda can register itself again. Modal windows that are not the
        // server dialog are passed over, and it waits for the next one. It is captured by
        // reference and lives to the end of the test, past the trigger that uses it.
        std::function<void(QWidget*)> zweites = [&](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgServerDatenbank*>(obModal);
            if (!dlg) {
                OnNextModal(zweites);
                return;
            }
            // What the dialog shows on its second opening: server, port, the mistyped name and the
            // user, exactly as entered before.
            wiederGezeigt = {dlg->m_EdtServer->text(), QString::number(dlg->m_SpnPort->value()),
                             dlg->m_EdtName->text(), dlg->m_EdtBenutzer->text()};
            dlg->m_EdtName->setText(ziel.sName);
            dlg->BtnOk()->click();
        };
        // The first opening enters the server, port and user together with a database name the
        // server lacks. The hook for the second opening is queued before OK is clicked.
        OnNextModal([&](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgServerDatenbank*>(obModal);
            QVERIFY(dlg);
            dlg->m_EdtServer->setText(ziel.sServer);
            dlg->m_SpnPort->setValue(ziel.iPort);
            dlg->m_EdtName->setText(QStringLiteral("vertippt"));
            dlg->m_EdtBenutzer->setText(ziel.sBenutzer);
            OnNextModal(zweites);
            dlg->BtnOk()->click();
        });
        // Every yes/no question is answered Yes and every other prompt Ok, so the move runs
        // through to the end.
        prompt.AnswerWith([](const TTestPrompt::TEntry& e) {
            // this workstation on the server from the next start
            return e.eButtons == TOwnPromptButtons::YesNo ? TOwnPromptResult::Yes : TOwnPromptResult::Ok;
        });
        win->Action(QStringLiteral("ActAufServer"))->trigger();
        QCOMPARE(wiederGezeigt, (QStringList{ziel.sServer, QString::number(ziel.iPort),
                                             QStringLiteral("vertippt"), ziel.sBenutzer}));
        const QStringList texte = prompt.Texts();
        // Three prompts: the missing database, with no tab characters in the text; the data
        // transferred and verified; and the notice about the next start.
        QVERIFY2(
            texte.size() == 3 &&
                texte[0].contains(
                    QStringLiteral("Die Datenbank \"vertippt\" gibt es auf dem Datenbank-Server")) &&
                !texte[0].contains(QLatin1Char('\t')) &&
                texte[1].contains(QStringLiteral("übertragen und geprüft")) &&
                texte[2].startsWith(QStringLiteral("Dieser Arbeitsplatz verwendet ab dem nächsten Start")),
            qPrintable(texte.join(QLatin1Char('\n'))));
        QVERIFY(!prompt.AskedFromWorker());

        // The files now only read; the System Admin may take the note off.
        TKwBoEinstellungen& einstellungen = TTestHome::Accessor().GetEinstellungen();
        einstellungen.SetFirmaName(QStringLiteral("Heim am See"));
        // After the move, the file home only reads, and saving settings throws.
        QVERIFY_THROWS_EXCEPTION(EOwnException, TTestHome::Accessor().SaveEinstellungen(einstellungen));
        win->UpdateActions();
        QAction* entfernen = win->Action(QStringLiteral("ActVermerkEntfernen"));
        QVERIFY(entfernen->isVisible() && entfernen->isEnabled());
        prompt.Clear();
        prompt.Answer(TOwnPromptResult::No);
        // Answering No to removing the note must keep it set.
        entfernen->trigger();
        QVERIFY(TKwDBManager::GetInstance().GetUebertragungsVermerk().IsGesetzt());
        prompt.Answer(TOwnPromptResult::Yes);
        entfernen->trigger();
        QCOMPARE(prompt.Texts().size(), 3);
        // The second recorded text asks whether the note should be removed; after the Yes the
        // action hides.
        QVERIFY2(prompt.Texts()[1].startsWith(QStringLiteral("Diese Datenbank wurde am ")) &&
                     prompt.Texts()[1].contains(QStringLiteral("Soll der Vermerk entfernt werden?")),
                 qPrintable(prompt.Texts()[1]));
        QVERIFY(!entfernen->isVisible());
        // With the note gone, the settings can be saved again.
        TTestHome::Accessor().SaveEinstellungen(einstellungen);

        // Tears down the windows and both singletons, so the next initialization starts as a fresh
        // program start would.
        TKwStartup::DestroyWindows(registry);
        TKwDataAccessor::DestroyInstance();
        TKwDBManager::DestroyInstance();

        // Reloads the installation, which must now name the new server database. The data loaded
        // from there must hold the journal entry that was taken along.
        TKwInstallation::Reload();
        QCOMPARE(TKwInstallation::GetInstance().GetServerDatenbank().sName, ziel.sName);
        TKwDBManager::GetInstance().Initialize();
        QVERIFY(TKwDBManager::GetInstance().GetConnection().IsServer());
        TTestHome::Accessor().LoadAll();
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 1);
        QCOMPARE(TTestHome::Accessor().GetJournalListe().GetJournal(0)->GetTitel(),
                 QStringLiteral("mitnehmen"));
    }

    void changingOnesPasswordKeepsTheRightsOfTheLogin()
    {
        TTestHome home;
        TTestPrompt prompt;
        // A staff member with a known password, so the old password can be typed into the change
        // dialog.
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("alt123"));
        TTestHome::LoginAs(ma);
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        // meanwhile the administrator made her a manager (in this session's list)
        ma->SetFunktionen({kwfLeitung});
        OnNextModal([](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgPasswortChange*>(obModal);
            QVERIFY(dlg);
            dlg->m_EdtPasswortOld->setText(QStringLiteral("alt123"));
            dlg->m_EdtPasswortNew->setText(QStringLiteral("Sonnenblume-2026!"));
            dlg->m_EdtPasswortNew2->setText(QStringLiteral("Sonnenblume-2026!"));
            dlg->BtnOk()->click();
        });
        win->Action(QStringLiteral("ActPasswortAendern"))->trigger();
        // After the change, the current user accepts the new password but still lacks the manager
        // function.
        const TKwBoPerson* angemeldet = TKwUserManager::GetInstance().GetCurrentUser();
        QVERIFY(angemeldet->CheckPasswort(QStringLiteral("Sonnenblume-2026!")));
        // rights change only at the next start
        QVERIFY(!angemeldet->IsFunktionSet(kwfLeitung));
        TKwStartup::DestroyWindows(registry);
    }

    // "Benutzer wechseln": the contents go while the login is shown; the
    // ribbon, the quali page, the lists and the title then follow the new
    // user. Cancelling that login ends the program, as at start-up.
    void switchingTheUserRebuildsWhatDependsOnHim()
    {
        TTestHome home;
        TTestPrompt prompt;
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("mia-geheim-1"));
        // an administrator without a password would first be made to choose one
        TKwBoPerson* admin = TTestHome::Admin();
        // The administrator gets a password, because without one the login would first ask him to
        // choose one.
        admin->SetPasswort(
            TKwDBManager::GetInstance().GetPasswortHasher().Hash(QStringLiteral("admin-geheim-1")));
        TTestHome::Accessor().Save(admin);
        TTestHome::LoginAs(admin);
        TWinMainDialoge dialoge;
        // The real login factory, so switching users shows the program's own login dialog.
        dialoge.fnLogin = TKwStartup::NeuerLogin;
        TWinMain win(dialoge);
        win.resize(1024, 768);
        win.show();
        TWinMainSperre* sitzung = win.Sperre();
        QAction* wechseln = win.Action(QStringLiteral("ActBenutzerWechseln"));
        QVERIFY(wechseln->isEnabled());
        QCOMPARE(win.Ribbon()->PageCount(), 5);
        // The quali page is made current before the switch, so the test can see the ribbon move to
        // the journal page when the staff member has no quali page.
        win.Ribbon()->SetCurrentPage(kwdtQuali);
        QVERIFY(win.Action(QStringLiteral("ActJournalLoeschen"))->isEnabled());

        wechseln->trigger();
        // While the login is shown, the lists and the ribbon are hidden.
        QVERIFY(sitzung->IsVerborgen());
        QVERIFY(!win.LivQuali()->isVisible());
        QVERIFY(!win.Ribbon()->isVisible());
        // a wrong password keeps the login and the contents hidden
        Anmelden(sitzung->LoginDialog(), ma, QStringLiteral("falsch"));
        QCOMPARE(prompt.LastText(), QStringLiteral("Der Benutzer oder das Passwort ist ungültig!"));
        QVERIFY(sitzung->IsVerborgen());
        // The right password is typed into the same dialog and confirmed, with no user chosen
        // again.
        QTest::keyClicks(sitzung->LoginDialog()->m_EdtPasswort, QStringLiteral("mia-geheim-1"));
        QTest::mouseClick(sitzung->LoginDialog()->BtnOk(), Qt::LeftButton);
        QVERIFY(!sitzung->IsVerborgen());
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), ma->GetID());
        // staff: no quali page, no deleting; the journal card instead
        QCOMPARE(win.Ribbon()->PageCount(), 4);
        // The staff member has four pages, and the page shown falls back to the journal page.
        QCOMPARE(win.Ribbon()->CurrentPage(), int(kwdtJournal));
        QVERIFY(win.LivJournal()->isVisible());
        QVERIFY(!win.Action(QStringLiteral("ActJournalLoeschen"))->isEnabled());
        // The window title ends with the new user's full name in brackets.
        QVERIFY2(win.windowTitle().endsWith(QLatin1Char('[') + ma->GetFullName() + QLatin1Char(']')),
                 qPrintable(win.windowTitle()));

        // and back: the administrator's page returns
        wechseln->trigger();
        // Logging back in as the administrator brings the quali page and the delete right back.
        Anmelden(sitzung->LoginDialog(), admin, QStringLiteral("admin-geheim-1"));
        QCOMPARE(win.Ribbon()->PageCount(), 5);
        QCOMPARE(win.Ribbon()->PageCaption(4), QStringLiteral("Mitarbeiter Quali"));
        QVERIFY(win.Action(QStringLiteral("ActJournalLoeschen"))->isEnabled());

        // Cancelling this login must close the program's window once, as at start-up. The current
        // user stays the administrator.
        QSignalSpy geschlossen(&win, &TWinMain::Geschlossen);
        wechseln->trigger();
        QTest::mouseClick(sitzung->LoginDialog()->BtnAbbruch(), Qt::LeftButton);
        QCOMPARE(geschlossen.count(), 1);
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), TTestHome::Admin()->GetID());
    }

    void switchingIsOfferedOnlyWithoutAnOpenDialog()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        QAction* wechseln = win->Action(QStringLiteral("ActBenutzerWechseln"));
        QVERIFY(wechseln->isEnabled());
        bool imDialog = true;
        // While the password dialog is open, the refreshed switch action must be disabled. A
        // direct BenutzerWechseln call must not hide anything.
        OnNextModal([&](QWidget* obModal) {
            win->UpdateActions();
            imDialog = wechseln->isEnabled();
            // what the window's own Run would do meanwhile: nothing
            win->Sperre()->BenutzerWechseln();
            QVERIFY(!win->Sperre()->IsVerborgen());
            static_cast<QDialog*>(obModal)->QDialog::done(mrCancel);
        });
        win->Action(QStringLiteral("ActPasswortAendern"))->trigger();
        QVERIFY(!imDialog);
        // Once the dialog is closed, switching is offered again.
        QVERIFY(wechseln->isEnabled());
        TKwStartup::DestroyWindows(registry);
    }

    // Without input for the set time everything is hidden, the open journal
    // dialog too; only the same user's password brings it all back as it
    // was. Any input starts the time again; 0 minutes never locks.
    void theIdleLockHidesEverythingUntilThePassword()
    {
        TTestHome home;
        TTestPrompt prompt;
        // Start time for the fixed clock. Every later point in time is an offset from it in
        // minutes.
        const QDateTime start = TOwnClock::Now();
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TTestHome::AddJournal({kinder[0]}, TOwnClock::TodayDt(), QStringLiteral("vertraulich"));
        TKwBoPerson* admin = TTestHome::Admin();
        admin->SetPasswort(TKwHelper::GetPasswortHash(QStringLiteral("admin-geheim")));
        TTestHome::Accessor().Save(admin);
        TTestHome::LoginAs(admin);
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->resize(1024, 768);
        win->show();
        TWinMainSperre* sitzung = win->Sperre();
        // The default lock time is 15 minutes.
        QCOMPARE(TTestHome::Accessor().GetEinstellungen().GetSperreMinuten(), 15);

        // input resets the time: a key at 14 minutes, a click at 28
        TOwnClock::SetFixed(start.addSecs(14 * 60));
        QTest::keyClick(win->LivJournal(), Qt::Key_Down);
        TOwnClock::SetFixed(start.addSecs(28 * 60));
        sitzung->PruefeLeerlauf();
        QVERIFY(!sitzung->IsGesperrt());
        QTest::mouseClick(win->LivJournal()->viewport(), Qt::LeftButton, {},
                          win->LivJournal()->visualRect(win->LivJournal()->Model()->index(0, 4)).center());
        TOwnClock::SetFixed(start.addSecs(42 * 60));
        sitzung->PruefeLeerlauf();
        QVERIFY(!sitzung->IsGesperrt());
        // switched off: never
        TTestHome::Accessor().GetEinstellungen().SetSperreMinuten(0);
        TOwnClock::SetFixed(start.addSecs(600 * 60));
        sitzung->PruefeLeerlauf();
        QVERIFY(!sitzung->IsGesperrt());
        // Restores the 15 minutes for the part in the dialog.
        TTestHome::Accessor().GetEinstellungen().SetSperreMinuten(15);

        const QString text = QStringLiteral("Heute beim Zvieri");
        bool geprueft = false;
        OnNextModal([&](QWidget* obModal) {
            auto* dlg = qobject_cast<TDlgJournal*>(obModal);
            QVERIFY(dlg);
            dlg->m_RtfNotizen->setFocus();
            // The typing happens while the clock stands at 600 minutes. The check at 620 then
            // finds 20 idle minutes, more than 15, and locks.
            QTest::keyClicks(dlg->m_RtfNotizen, text);
            TOwnClock::SetFixed(start.addSecs(620 * 60));
            sitzung->PruefeLeerlauf();
            QVERIFY(sitzung->IsGesperrt());
            TDlgSperre* sperre = sitzung->SperrDialog();
            QVERIFY(sperre->isVisible());
            // The lock names the user who must unlock it.
            QVERIFY(sperre->m_LblHinweis->text().contains(admin->GetFullName()));
            // nothing of the child's data is on the screen
            QVERIFY(!dlg->m_RtfNotizen->isVisible());
            QVERIFY(!win->LivJournal()->isVisible());
            QVERIFY(!win->ProfilBildStrip()->isVisible());
            QVERIFY(!win->JournalDetail()->isVisible());
            QVERIFY(Leer(dlg));
            QVERIFY(Leer(win));
            // Escape and the close box do not end the lock
            QTest::keyClick(sperre, Qt::Key_Escape);
            sperre->close();
            QVERIFY(sperre->isVisible());
            // the wrong password keeps it locked
            QTest::keyClicks(sperre->m_EdtPasswort, QStringLiteral("falsch"));
            QTest::keyClick(sperre->m_EdtPasswort, Qt::Key_Return);
            QCOMPARE(prompt.LastText(), TDlgSperre::UngueltigText());
            QVERIFY(sitzung->IsGesperrt());
            // A wrong password empties the field and keeps the lock.
            QVERIFY(sperre->m_EdtPasswort->text().isEmpty());
            QVERIFY(!dlg->m_RtfNotizen->isVisible());
            // wrong passwords at the lock count as at the login: after the
            // fifth even the right one waits
            for (int i = 2; i <= TKwAnmeldung::kFreieVersuche; ++i) {
                QTest::keyClicks(sperre->m_EdtPasswort, QStringLiteral("falsch"));
                QTest::keyClick(sperre->m_EdtPasswort, Qt::Key_Return);
            }
            // Sperrzeit gives the wait after that many attempts, in seconds, since the clock below
            // is advanced by addSecs.
            const qint64 warten = TKwAnmeldung::Sperrzeit(TKwAnmeldung::kFreieVersuche);
            QCOMPARE(prompt.LastText(), TKwAnmeldung::FalschText(warten));
            QTest::keyClicks(sperre->m_EdtPasswort, QStringLiteral("admin-geheim"));
            QTest::keyClick(sperre->m_EdtPasswort, Qt::Key_Return);
            // Even the right password is refused while the wait lasts.
            QCOMPARE(prompt.LastText(), TKwAnmeldung::GesperrtText(warten));
            QVERIFY(sitzung->IsGesperrt());
            // Moving the clock past the wait lets the right password unlock.
            TOwnClock::SetFixed(start.addSecs(620 * 60 + warten));
            // the right one: back in the dialog, at the text as it was typed
            QTest::keyClicks(sperre->m_EdtPasswort, QStringLiteral("admin-geheim"));
            QTest::keyClick(sperre->m_EdtPasswort, Qt::Key_Return);
            QVERIFY(!sitzung->IsGesperrt());
            QVERIFY(!sperre->isVisible());
            // Unlocking brings the dialog back with the text exactly as typed.
            QVERIFY(dlg->isVisible());
            QVERIFY(dlg->m_RtfNotizen->isVisible());
            QCOMPARE(dlg->m_RtfNotizen->toPlainText(), text);
            QVERIFY(!Leer(dlg));
            geprueft = true;
            // Ends the journal dialog without saving, so the list still holds only the one entry.
            dlg->QDialog::done(mrCancel);
        });
        win->Action(QStringLiteral("ActJournalErfassen"))->trigger();
        QVERIFY(geprueft);
        QVERIFY(win->LivJournal()->isVisible());
        QCOMPARE(Titel(win->LivJournal()), QStringList({"vertraulich"}));
        TKwStartup::DestroyWindows(registry);
    }

    // From the lock another user takes over only after a warning that names
    // the open dialog; the first user's text then goes unsaved, without the
    // dialog's own question, and the new user works on.
    void anotherUserTakesOverAfterAWarning()
    {
        TTestHome home;
        TTestPrompt prompt;
        const QList<TKwBoPerson*> kinder = Kinder(1);
        TKwBoPerson* ma = TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"),
                                               {kwfMitarbeiter}, QStringLiteral("mia-geheim-1"));
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgRegistry registry;
        TKwStartup::CreateWindows(registry);
        TWinMain* win = registry.Find<TWinMain>();
        win->show();
        TWinMainSperre* sitzung = win->Sperre();
        TDlgJournal* journal = nullptr;
        // The admin starts an entry and locks the session. The lock lists the journal dialog as
        // open.
        OnNextModal([&](QWidget* obModal) {
            journal = qobject_cast<TDlgJournal*>(obModal);
            QVERIFY(journal);
            journal->m_LbxKinder->SetSelectItemID(kinder[0]->GetID());
            QTest::keyClicks(journal->m_RtfNotizen, QStringLiteral("vom Admin begonnen"));
            sitzung->Sperren();
            QCOMPARE(sitzung->OffeneDialoge(), QStringList{journal->windowTitle()});
            // "Nein": everything stays as it is
            prompt.Answer(TOwnPromptResult::No);
            QTest::mouseClick(sitzung->SperrDialog()->m_BtnAndererBenutzer, Qt::LeftButton);
            QVERIFY(sitzung->IsGesperrt());
            QVERIFY(journal->isVisible());
            // The question names the locked user and the open dialog's title.
            QCOMPARE(prompt.LastText(), TWinMainSperre::AndererBenutzerFrage(
                                            TTestHome::Admin()->GetFullName(), {journal->windowTitle()}));
            QVERIFY(prompt.LastText().contains(QStringLiteral("Journal erfassen resp. bearbeiten")));
            // With Yes, the dialog is closed and the login shown.
            prompt.Answer(TOwnPromptResult::Yes);
            QTest::mouseClick(sitzung->SperrDialog()->m_BtnAndererBenutzer, Qt::LeftButton);
            QVERIFY(!journal->isVisible());
            QVERIFY(sitzung->LoginDialog()->isVisible());
        });
        win->Action(QStringLiteral("ActJournalErfassen"))->trigger();
        QVERIFY(journal);
        // The dialog's own discard question is not asked on the way.
        QVERIFY(!prompt.Texts().contains(TDlgOkCancel::VerwerfenFrage()));
        QVERIFY(sitzung->IsVerborgen());
        QVERIFY(!win->LivJournal()->isVisible());
        // The staff member logs in. The admin's entry was not stored, and her four pages are
        // shown.
        Anmelden(sitzung->LoginDialog(), ma, QStringLiteral("mia-geheim-1"));
        QVERIFY(!sitzung->IsVerborgen());
        QCOMPARE(TKwUserManager::GetInstance().GetCurrentUserID(), ma->GetID());
        QCOMPARE(TTestHome::Accessor().GetJournalListe().Count(), 0);
        QCOMPARE(win->Ribbon()->PageCount(), 4);
        QVERIFY(win->LivJournal()->isVisible());
        // the dialog is whole again for its next showing, and empty
        QVERIFY(!journal->m_RtfNotizen->isHidden());
        bool leer = false;
        // The next opening of the dialog starts with empty notes.
        OnNextModal([&](QWidget* obModal) {
            leer = static_cast<TDlgJournal*>(obModal)->m_RtfNotizen->toPlainText().isEmpty();
            static_cast<QDialog*>(obModal)->QDialog::done(mrCancel);
        });
        win->Action(QStringLiteral("ActJournalErfassen"))->trigger();
        QVERIFY(leer);
        TKwStartup::DestroyWindows(registry);
    }

    // A 1024×768 screen: every page fits without forcing the window wider;
    // the date buttons take a second row rather than pushing it, and every
    // ribbon button shows its whole caption.
    void everyPageFitsA1024Screen()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        // 14 children, more than 12, so the strip uses two rows of small tiles on each page.
        Kinder(14);
        TWinMain win;
        win.resize(1024, 768);
        win.show();
        for (int page = 0; page < win.Ribbon()->PageCount(); ++page) {
            win.Ribbon()->SetCurrentPage(page);
            QApplication::processEvents();
            const QString seite = win.Ribbon()->PageCaption(page);
            // On every page the window's minimum size must fit 1024×768, and the width must stay
            // at 1024.
            const QSize minimum = win.minimumSizeHint();
            QVERIFY2(minimum.width() <= 1024 && minimum.height() <= 768,
                     qPrintable(
                         QStringLiteral("%1: %2×%3").arg(seite).arg(minimum.width()).arg(minimum.height())));
            QCOMPARE(win.width(), 1024);
            // Each visible ribbon button is at least as wide as its size hint and ends within the
            // window. Its right edge is mapped into window coordinates.
            for (const QToolButton* button : win.Ribbon()->Page(page)->findChildren<QToolButton*>())
                if (button->isVisible())
                    QVERIFY2(button->width() >= button->sizeHint().width() &&
                                 button->mapTo(&win, QPoint(button->width(), 0)).x() <= win.width(),
                             qPrintable(seite + QLatin1Char(' ') + button->objectName()));
        }
        win.Ribbon()->SetCurrentPage(kwdtJournal);
        QApplication::processEvents();
        const QWidget* filter = win.findChild<QWidget*>(QStringLiteral("PanBottomDatumFilter"));
        // The date buttons by id. Each lies wholly inside the date filter panel and is not
        // narrower than its size hint.
        for (int id : {1, 2, 3, 4, 5, 7, 8}) {
            const QToolButton* button = win.DatumButton(id);
            const QRect platz(button->mapTo(filter, QPoint(0, 0)), button->size());
            QVERIFY2(button->isVisible() && filter->rect().contains(platz) &&
                         button->width() >= button->sizeHint().width(),
                     qPrintable(button->text()));
        }
        // The residential-group filter ends left of the start of the detail pane.
        QVERIFY(win.CbxFilterWohngruppe()->mapTo(&win, QPoint(win.CbxFilterWohngruppe()->width(), 0)).x() <=
                win.JournalDetail()->mapTo(&win, QPoint(0, 0)).x());
    }

    // The last column takes the room the others leave; where they leave
    // none, it keeps its own width.
    void lastColumnFillsTheList_data()
    {
        // One row per list page, by its page constant.
        QTest::addColumn<int>("seite");
        QTest::newRow("Person") << int(kwdtPerson);
        QTest::newRow("Gruppe") << int(kwdtGruppe);
        QTest::newRow("Journal") << int(kwdtJournal);
        QTest::newRow("Quali") << int(kwdtQuali);
    }
    void lastColumnFillsTheList()
    {
        QFETCH(int, seite);
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        TWinMain win;
        win.resize(1366, 768);
        win.show();
        win.Ribbon()->SetCurrentPage(seite);
        QApplication::processEvents();
        // Picks the list of that page. The quali list is the fallback for the last row.
        TOwnListView* liste = seite == kwdtPerson    ? win.LivPerson()
                              : seite == kwdtGruppe  ? win.LivGruppe()
                              : seite == kwdtJournal ? win.LivJournal()
                                                     : win.LivQuali();
        const QHeaderView* kopf = liste->header();
        const int letzte = kopf->count() - 1;
        // The end of the last header section in viewport coordinates must reach the viewport's
        // right edge.
        const int ende = kopf->sectionViewportPosition(letzte) + kopf->sectionSize(letzte);
        QVERIFY2(ende >= liste->viewport()->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(ende).arg(liste->viewport()->width())));
        // The last column keeps a width of at least 80 pixels.
        QVERIFY(kopf->sectionSize(letzte) >= 80);
    }

    // Names sort by German rules, "Özdemir" with the O's, as in the login
    // list; the children of an entry read in the same order everywhere.
    void germanOrderOfNames()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        // Surnames that differ by umlaut and by case. The expected order puts "ochsner" before
        // "Odermatt" and "Özdemir" after it, so case is ignored and Ö sorts as O.
        const TKwBoPerson* zoe =
            TTestHome::AddPerson(QStringLiteral("Zoe"), QStringLiteral("Zürcher"), {kwfKlient});
        const TKwBoPerson* anna =
            TTestHome::AddPerson(QStringLiteral("Anna"), QStringLiteral("Özdemir"), {kwfKlient});
        TTestHome::AddPerson(QStringLiteral("Pia"), QStringLiteral("Peter"), {kwfKlient});
        const TKwBoPerson* ben =
            TTestHome::AddPerson(QStringLiteral("Ben"), QStringLiteral("Odermatt"), {kwfKlient});
        TTestHome::AddPerson(QStringLiteral("Ida"), QStringLiteral("ochsner"), {kwfKlient});
        // The children are given to the entry out of order, to check that it lists them sorted.
        TTestHome::AddJournal({zoe, anna, ben}, TOwnClock::TodayDt(), QStringLiteral("drei"));
        TWinMain win;
        win.show();
        QStringList namen;
        for (int row = 0; row < win.LivPerson()->Model()->RowCount(); ++row)
            if (const QString name = win.LivPerson()->Model()->Text(row, 0);
                name != TTestHome::Admin()->GetName())
                namen.append(name);
        QCOMPARE(namen, QStringList({"ochsner", "Odermatt", "Özdemir", "Peter", "Zürcher"}));
        // Surname then first name, joined by ", ", the same in the journal list's column 1 and in
        // the detail label.
        const QString klienten = QStringLiteral("Odermatt Ben, Özdemir Anna, Zürcher Zoe");
        QCOMPARE(win.LivJournal()->Model()->Text(0, 1), klienten);
        QCOMPARE(win.LblJournalKind()->text(), klienten);
    }

    void personListShowsEmptyDates()
    {
        TTestHome home;
        TTestHome::LoginAs(TTestHome::Admin());
        // A relative with no birth date and no end date.
        TKwBoPerson* p = TTestHome::AddPerson(QStringLiteral("Ohne"), QStringLiteral("Daten"), {kwfVerwandt});
        TWinMain win;
        win.show();
        const int row = win.LivPerson()->Model()->RowOf(p);
        // A missing date shows as empty text.
        QCOMPARE(win.LivPerson()->Model()->Text(row, 2), QString()); // no birth date
        QCOMPARE(win.LivPerson()->Model()->Text(row, 7), QString()); // open end
        // The start date is shown formatted.
        QCOMPARE(win.LivPerson()->Model()->Text(row, 6), OwnDateTime::FormatDate(p->GetGueltigVon()));
    }

    // Who sees what, by the setting, the user's functions and groups: the
    // rows of the person list (and which cells are filled), the picture
    // strip, the journal list, the print dialog and what it prints, the
    // statistics.
    void whoSeesWhat_data()
    {
        // One row per combination of the visibility setting and the logged-in user; each string is
        // a sorted list of first names, entry titles or bars.
        QTest::addColumn<int>("sichtbarkeit");
        QTest::addColumn<QString>("nutzer");
        QTest::addColumn<QString>("personen");
        QTest::addColumn<QString>("personendaten"); // birth date, address, number shown
        QTest::addColumn<QString>("details");       // entry, exit, residential group shown
        QTest::addColumn<QString>("bilder");
        QTest::addColumn<QString>("journale");
        QTest::addColumn<QString>("annaBen"); // the children of the entry about both
        QTest::addColumn<QString>("statistik");
        QTest::addColumn<QString>("druckKinder"); // offered on the print dialog's journal page
        QTest::addColumn<QString>("adressliste"); // names printed for functions 3 and 4
        QTest::addColumn<QString>("adressen");    // whose addresses are printed
        const int eigene = TKwBoEinstellungen::kwsbEigeneGruppen;
        const int alle = TKwBoEinstellungen::kwsbAlle;
        // The lists every unrestricted user gets. Personal data leave out the administrator, who
        // has none. The two shared-entry children are read as "Kind Anna, Kind Ben".
        const QString jeder = QStringLiteral("Anna Ben Cleo Lea Max Mia Pia System");
        const QString alleDaten = QStringLiteral("Anna Ben Cleo Lea Max Mia Pia");
        const QString alleBilder = QStringLiteral("Anna Ben Cleo");
        const QString alleJournale = QStringLiteral("Anna AnnaBen Ben Cleo");
        const QString beide = QStringLiteral("Kind Anna, Kind Ben");
        const QString alleBalken = QStringLiteral("Kind Anna=2 Kind Ben=2 Kind Cleo=1");
        const QString alleGedruckt = QStringLiteral("Anna Ben Cleo Max Mia");
        QTest::newRow("own groups: System Admin sees everything")
            << eigene << "System" << jeder << alleDaten << jeder << alleBilder << alleJournale << beide
            << alleBalken << "" << alleGedruckt << alleGedruckt;
        QTest::newRow("own groups: Leitung sees everything")
            << eigene << "Lea" << jeder << alleDaten << jeder << alleBilder << alleJournale << beide
            << alleBalken << "" << alleGedruckt << alleGedruckt;
        // The staff member of group A sees only her own child and that child's entries. The other
        // child of the shared entry is only counted. Her child has two bars: his own entry and the
        // shared one.
        QTest::newRow("own groups: staff sees his group's child") << eigene << "Mia"
                                                                  << "Anna Lea Max Mia Pia System"
                                                                  << "Mia"
                                                                  << "Anna Mia"
                                                                  << "Anna"
                                                                  << "Anna AnnaBen"
                                                                  << "Kind Anna (+1 weitere)"
                                                                  << "Kind Anna=2"
                                                                  << "Kind Anna"
                                                                  << "Anna Max Mia"
                                                                  << "Mia";
        QTest::newRow("own groups: the other group's staff the other child") << eigene << "Max"
                                                                             << "Ben Lea Max Mia Pia System"
                                                                             << "Max"
                                                                             << "Ben Max"
                                                                             << "Ben"
                                                                             << "AnnaBen Ben"
                                                                             << "Kind Ben (+1 weitere)"
                                                                             << "Kind Ben=2"
                                                                             << "Kind Ben"
                                                                             << "Ben Max Mia"
                                                                             << "Max";
        // The person administrator in no group sees no child and no entry. In the address list she
        // gets only the staff.
        QTest::newRow("own groups: person administrator in no group sees no child")
            << eigene << "Pia"
            << "Lea Max Mia Pia System"
            << "Pia"
            << "Pia"
            << ""
            << ""
            << ""
            << ""
            << ""
            << "Max Mia"
            << "";
        // With all children visible, staff sees every row, but personal data stay limited to her
        // own.
        QTest::newRow("all children: staff sees every child, not their personal data")
            << alle << "Mia" << jeder << "Mia" << jeder << alleBilder << alleJournale << beide << alleBalken
            << "Kind Anna" << alleGedruckt << "Mia";
    }
    void whoSeesWhat()
    {
        QFETCH(int, sichtbarkeit);
        QFETCH(QString, nutzer);
        QFETCH(QString, personen);
        QFETCH(QString, personendaten);
        QFETCH(QString, details);
        QFETCH(QString, bilder);
        QFETCH(QString, journale);
        QFETCH(QString, annaBen);
        QFETCH(QString, statistik);
        QFETCH(QString, druckKinder);
        QFETCH(QString, adressliste);
        QFETCH(QString, adressen);
        TTestHome home;
        TTestPrompt prompt;
        TPdfAblage ablage;
        const TSichtHeim heim(sichtbarkeit);
        // Logs in the user named by the test row before the window is built.
        TTestHome::LoginAs(heim.nutzer.value(nutzer));
        TWinMain win;
        win.show();

        QCOMPARE(Spalte(win.LivPerson(), 1), personen);
        // Columns 2, 3, 4 and 8 are filled for the same rows, so each is compared with the same
        // list of names.
        QCOMPARE(Spalte(win.LivPerson(), 2, true, 1), personendaten);
        for (int spalte : {3, 4, 8})
            QCOMPARE(Spalte(win.LivPerson(), spalte, true, 1), personendaten);
        QCOMPARE(Spalte(win.LivPerson(), 6, true, 1), details);
        QStringList kacheln;
        for (const TWinMainProfilBildTile* tile : win.ProfilBildStrip()->Tiles())
            kacheln.append(
                TTestHome::Accessor().GetPersonListe().GetPersonWithNr(tile->PersonID())->GetVorname());
        kacheln.sort();
        QCOMPARE(kacheln.join(QLatin1Char(' ')), bilder);
        QCOMPARE(Spalte(win.LivJournal(), 4), journale);
        QString beide;
        // The text of the shared entry's children in column 1, or empty if the user does not see
        // that entry.
        for (int row = 0; row < win.LivJournal()->Model()->RowCount(); ++row)
            if (win.LivJournal()->Model()->Text(row, 4) == QLatin1String("AnnaBen"))
                beide = win.LivJournal()->Model()->Text(row, 1);
        QCOMPARE(beide, annaBen);

        // The statistics dialog counts only the entries the user may see.
        TDlgStatistic dlgStatistik;
        dlgStatistik.InitDialog();
        dlgStatistik.ShowDialog();
        QCOMPARE(Balken(dlgStatistik.m_SerJournalProKind), statistik);

        TDlgDrucken drucken;
        drucken.InitDialog();
        drucken.ShowDialog();
        QStringList angeboten;
        // The children offered on the print dialog's journal page.
        for (int i = 0; i < drucken.m_obJournal.obLbxPersonen->count(); ++i)
            angeboten.append(drucken.m_obJournal.obLbxPersonen->item(i)->text());
        QCOMPARE(angeboten.join(QLatin1Char(' ')), druckKinder);
        // the journal of each child offered: the other child of the entry
        // about both only as a number where the user may not see it
        if (!angeboten.isEmpty()) {
            drucken.m_obJournal.obLbxPersonen->selectAll();
            drucken.m_obJournal.obCbxDatum->SetItemIndexID(8);
            drucken.m_PageControl->setCurrentWidget(drucken.m_obJournal.obSeite);
            drucken.Drucken();
            QCOMPARE(ablage.arGeoeffnet.size(), 1);
            const QString text = PdfLesen::Text(ablage.arGeoeffnet.takeFirst()).simplified();
            QVERIFY2(text.contains(QLatin1String("AnnaBen")), qPrintable(text));
            // "weitere" appears in the print exactly when the list showed the other child only as
            // a number.
            QCOMPARE(text.contains(QLatin1String("weitere")), annaBen.contains(QLatin1String("weitere")));
        }
        // The address list for the staff and client functions. The print is collected by the PDF
        // store.
        drucken.m_PageControl->setCurrentWidget(drucken.m_TabAdressliste);
        drucken.m_LbxFunktionen->clearSelection();
        drucken.m_LbxFunktionen->SetSelectItemID(TOwnIntList({kwfMitarbeiter, kwfKlient}));
        drucken.Drucken();
        QCOMPARE(ablage.arGeoeffnet.size(), 1);
        // who printed it is named on the paper: not one of the rows
        const QString text = PdfLesen::Text(ablage.arGeoeffnet.takeFirst())
                                 .simplified()
                                 .remove(QStringLiteral("von ") + heim.nutzer.value(nutzer)->GetFullName());
        QStringList gedruckt;
        QStringList mitAdresse;
        // A person counts as printed when his full name appears, and as having an address when his
        // place appears. A person with an empty place is never counted for the address.
        for (const TKwBoPerson* person : heim.nutzer) {
            if (text.contains(person->GetFullName()))
                gedruckt.append(person->GetVorname());
            if (!person->GetOrt().isEmpty() && text.contains(person->GetOrt()))
                mitAdresse.append(person->GetVorname());
        }
        gedruckt.sort();
        mitAdresse.sort();
        QCOMPARE(gedruckt.join(QLatin1Char(' ')), adressliste);
        QCOMPARE(mitAdresse.join(QLatin1Char(' ')), adressen);
        // No prompt may come up in the whole test.
        QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
    }

    // A new home starts with each user seeing his own groups' children; a
    // home whose settings lack the row (made before the setting) keeps
    // seeing all of them until the System Admin chooses.
    void newHomeShowsOwnGroupsOldHomeAll()
    {
        TTestHome home;
        TKwDataAccessor& accessor = TTestHome::Accessor();
        // A new home starts with own groups, also after a reload.
        QCOMPARE(accessor.GetEinstellungen().GetSichtbarkeit(),
                 qint32(TKwBoEinstellungen::kwsbEigeneGruppen));
        accessor.ClearAll();
        accessor.LoadAll();
        QCOMPARE(accessor.GetEinstellungen().GetSichtbarkeit(),
                 qint32(TKwBoEinstellungen::kwsbEigeneGruppen));
        // Deletes the setting's row inside an edit transaction, so the home looks as it did before
        // the setting existed.
        TOwnDbConnection& db = TKwDBManager::GetInstance().GetConnection();
        {
            TOwnDbTransaction tx(db, TOwnDbWriteKind::Edit);
            db.Exec(QStringLiteral("DELETE FROM \"Einstellungen\" WHERE \"Key\"='Sichtbarkeit';"));
            tx.Commit();
        }
        // as the next start finds it
        accessor.ClearAll();
        // Starts from default settings, so the reloaded value comes only from what loading does
        // with the missing row.
        accessor.GetEinstellungen() = TKwBoEinstellungen();
        accessor.LoadAll();
        // Without the row, all clients are shown.
        QCOMPARE(accessor.GetEinstellungen().GetSichtbarkeit(), qint32(TKwBoEinstellungen::kwsbAlle));
        // the System Admin's choice in the settings dialog is stored
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgEinstellungen dlg;
        dlg.InitDialog();
        // The settings dialog shows "alle Klienten", switches to own groups and confirms.
        OnNextModal([](QWidget* obModal) {
            auto* einstellungen = qobject_cast<TDlgEinstellungen*>(obModal);
            QVERIFY(einstellungen);
            QCOMPARE(einstellungen->m_CbxSichtbarkeit->currentText(), QStringLiteral("alle Klienten"));
            einstellungen->m_CbxSichtbarkeit->setCurrentIndex(einstellungen->m_CbxSichtbarkeit->findText(
                QStringLiteral("nur Klienten der eigenen Gruppen")));
            einstellungen->BtnOk()->click();
        });
        // The edit returns OK, and after a reload the stored value is own groups.
        QCOMPARE(dlg.EditAndApply(accessor.GetEinstellungen()), int(mrOk));
        accessor.ClearAll();
        accessor.LoadAll();
        QCOMPARE(accessor.GetEinstellungen().GetSichtbarkeit(),
                 qint32(TKwBoEinstellungen::kwsbEigeneGruppen));
    }

    // Settings, repair, export and moving the home are the System Admin's:
    // for everyone else the ribbon's buttons are disabled, and reached
    // another way the commands say why they refuse.
    void homeWideCommandsOnlyForTheSystemAdmin_data()
    {
        // One row per combination of functions. Only the System Admin is allowed.
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("System Admin") << QList<qint32>{kwfSystemAdmin} << true;
        QTest::newRow("Leitung") << QList<qint32>{kwfLeitung} << false;
        QTest::newRow("Personen Admin") << QList<qint32>{kwfPersonenAdmin} << false;
        QTest::newRow("Mitarbeiter") << QList<qint32>{kwfMitarbeiter} << false;
        QTest::newRow("Leitung and Personen Admin") << QList<qint32>{kwfLeitung, kwfPersonenAdmin} << false;
    }
    void homeWideCommandsOnlyForTheSystemAdmin()
    {
        QFETCH(QList<qint32>, funktionen);
        QFETCH(bool, erlaubt);
        TTestHome home;
        TTestPrompt prompt;
        // Every row but the allowed one logs in a new user with the row's functions.
        TTestHome::LoginAs(erlaubt ? TTestHome::Admin()
                                   : TTestHome::AddPerson(QStringLiteral("Nina"), QStringLiteral("Nutzer"),
                                                          funktionen, QStringLiteral("geheim-123")));
        TDlgEinstellungen einstellungen;
        TDlgServerDatenbank server;
        int exportiert = 0;
        // Injected dialogs and a homepage stub that only counts calls, so nothing is really
        // exported.
        TWinMainDialoge dialoge;
        dialoge.obEinstellungen = &einstellungen;
        dialoge.obServerDatenbank = &server;
        dialoge.fnHomepage = [&exportiert] { ++exportiert; };
        TWinMain win(dialoge);
        win.show();
        // Settings, repair and homepage are enabled exactly for the System Admin, and so is one of
        // the two move actions.
        for (const char* name : {"ActEinstellungen", "ActDbRepair", "ActHomepage"})
            QVERIFY2(win.Action(QLatin1String(name))->isEnabled() == erlaubt, name);
        QCOMPARE(win.Action(QStringLiteral("ActAufServer"))->isEnabled() ||
                     win.Action(QStringLiteral("ActInDateien"))->isEnabled(),
                 erlaubt);
        // everything else of the extras page stays as it was
        QVERIFY(win.Action(QStringLiteral("ActBenutzeranleitung"))->isEnabled());
        if (erlaubt)
            return;
        // For the others, the settings are kept, so the refused commands can be shown to change
        // nothing.
        const TKwBoEinstellungen vorher = TTestHome::Accessor().GetEinstellungen();
        QCOMPARE(einstellungen.EditAndApply(TTestHome::Accessor().GetEinstellungen()), int(mrCancel));
        QCOMPARE(einstellungen.ShowModal(TTestHome::Accessor().GetEinstellungen()), int(mrCancel));
        TWinMainExtras::DbRepair();
        // a disabled action does nothing when triggered
        win.Action(QStringLiteral("ActHomepage"))->trigger();
        QCOMPARE(exportiert, 0);
        // Three refusals, one each from EditAndApply, ShowModal and DbRepair. The disabled
        // homepage action adds none.
        QCOMPARE(prompt.Texts(), QStringList(3, TKwAuthorisation::NurSystemAdminText()));
        QCOMPARE(TTestHome::Accessor().GetEinstellungen().GetStorageValues(), vorher.GetStorageValues());
    }

    // Birth date, address and social-insurance number are shown only to
    // the System Admin, the Leitung and the person himself; whoever may
    // edit a person without seeing them keeps them as stored.
    void sensitiveFieldsHiddenAndKept_data()
    {
        QTest::addColumn<QList<qint32>>("funktionen");
        QTest::addColumn<bool>("sichtbar");
        // The person administrator may edit persons without seeing their personal data; the
        // manager sees them.
        QTest::newRow("Personen Admin") << QList<qint32>{kwfPersonenAdmin} << false;
        QTest::newRow("Leitung") << QList<qint32>{kwfLeitung} << true;
    }
    void sensitiveFieldsHiddenAndKept()
    {
        QFETCH(QList<qint32>, funktionen);
        QFETCH(bool, sichtbar);
        TTestHome home;
        TTestPrompt prompt;
        // all children: only the personal data are at stake
        const TSichtHeim heim(TKwBoEinstellungen::kwsbAlle);
        TTestHome::LoginAs(TTestHome::AddPerson(QStringLiteral("Nina"), QStringLiteral("Nutzer"), funktionen,
                                                QStringLiteral("geheim-123")));
        const qint32 annaId = heim.anna->GetID();
        QStringList gezeigt;
        {
            TDlgPerson dlg;
            dlg.InitDialog();
            TWinMainDialoge dialoge;
            dialoge.obPerson = &dlg;
            TWinMain win(dialoge);
            win.show();
            win.LivPerson()->SelectRow(win.LivPerson()->Model()->RowOf(heim.anna));
            // what the dialog showed: per field its text and whether it was open
            const auto offen = std::make_shared<bool>(true);
            OnNextModal([&gezeigt, offen](QWidget* obModal) {
                auto* person = qobject_cast<TDlgPerson*>(obModal);
                if (!person)
                    return;
                // Records each field as its text and whether it was enabled. The birth date is in
                // ISO form; a date not shown gives empty text.
                for (QLineEdit* feld :
                     {person->m_EdtSozialVersNr, person->m_EdtStrasse, person->m_EdtPLZ, person->m_EdtOrt})
                    gezeigt.append(QStringLiteral("%1:%2").arg(feld->text()).arg(feld->isEnabled()));
                gezeigt.append(QStringLiteral("%1:%2")
                                   .arg(person->m_DtGeburtsdatum->date().toString(Qt::ISODate))
                                   .arg(person->m_DtGeburtsdatum->isEnabled()));
                // Changes only the first name, then clicks OK.
                person->m_EdtVorname->setText(QStringLiteral("Annina"));
                person->BtnOk()->click();
                // refused: the message is in the prompt's record; never hang
                if (person->isVisible())
                    person->Aufgeben();
                // a failed save shows the dialog again: give that up too,
                // but no dialog of a later test
                OnNextModal([offen](QWidget* obWieder) {
                    if (auto* wieder = qobject_cast<TDlgPerson*>(obWieder); wieder && *offen)
                        wieder->Aufgeben();
                });
            });
            // Only the hook decides what the edit dialog does. Afterwards no prompt may have come
            // up.
            win.Action(QStringLiteral("ActPersonBearbeiten"))->trigger();
            *offen = false;
            QVERIFY2(prompt.Texts().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
        }
        // Shown: the stored values, each field enabled. Not shown: empty and disabled.
        QCOMPARE(gezeigt, sichtbar ? QStringList({"756.1234.5678.90:1", "Gasse von Anna:1", "8000:1",
                                                  "OrtAnna:1", "2010-05-04:1"})
                                   : QStringList({":0", ":0", ":0", ":0", ":0"}));
        // what is stored, read again from the database
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        const TKwBoPerson* anna = TTestHome::Accessor().GetPersonListe().GetPersonWithNr(annaId);
        QCOMPARE(anna->GetVorname(), QStringLiteral("Annina"));
        QCOMPARE(anna->GetSozialVersNr(), QStringLiteral("756.1234.5678.90"));
        QCOMPARE(anna->GetStrasse(), QStringLiteral("Gasse von Anna"));
        QCOMPARE(anna->GetPLZ(), QStringLiteral("8000"));
        QCOMPARE(anna->GetOrt(), QStringLiteral("OrtAnna"));
        QCOMPARE(anna->GetGeburtsdatum(), OwnDateTime::EncodeDate(2010, 5, 4));
    }
};

// Creates the application and runs every test slot, in the order declared, with each _data
// function feeding the rows of its test.
QTEST_MAIN(TstWinMain)
#include "tst_winmain.moc"
