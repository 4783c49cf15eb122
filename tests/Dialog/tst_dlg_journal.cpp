// The journal and quali entry dialogs on a real database.
#include "DlgAnhangBereich.h"
#include "DlgEinstufungStrip.h"
#include "DlgJournal.h"
#include "DlgJournalVorlage.h"
#include "DlgQuali.h"
#include "DlgQualiVorlage.h"
#include "OwnComboBox.h"
#include "OwnListBox.h"
#include "TestHome.h"
#include "TestPrompt.h"
#include "XMLJournalType.h"

#include <QAccessible>
#include <QMimeData>

#include "OwnDateEdit.h"
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// A home with a staff member in a group with three children.
struct THeim
{
    // Members are built in declaration order, so this home exists before the constructor body
    // below adds people, the group and the rating.
    TTestHome home;
    // The person created with kwfMitarbeiter; tests log in as this person to check what staff may
    // and may not do.
    TKwBoPerson* obMitarbeiter;
    // Filled in the order Anna, Ben, Cleo, so tests can address each child by index 0 to 2.
    QList<TKwBoPerson*> arKinder;

    THeim()
    {
        obMitarbeiter =
            TTestHome::AddPerson(QStringLiteral("Mia"), QStringLiteral("Muster"), {kwfMitarbeiter});
        auto* gruppe = new TKwBoGruppe;
        gruppe->SetName(QStringLiteral("Team"));
        // Adds one membership row that links a person to the group by ID with the given membership
        // type; the person must already have an ID.
        auto member = [gruppe](const TKwBoPerson* p, qint32 typ) {
            auto* gp = new TKwBoGruppePerson;
            gp->SetPersonID(p->GetID());
            gp->SetTyp(typ);
            gruppe->GetGruppePersonListe().Add(gp);
        };
        member(obMitarbeiter, kwgptMitarbeiter);
        // The admin joins the same group with the same kwgptMitarbeiter type as the staff member.
        member(TTestHome::Admin(), kwgptMitarbeiter);
        // The append order fixes arKinder[0] as Anna, which is why newEntryByStaff finds "Kind
        // Anna" as the first list entry.
        for (const char* name : {"Anna", "Ben", "Cleo"}) {
            arKinder.append(TTestHome::AddPerson(QLatin1String(name), QStringLiteral("Kind"), {kwfKlient}));
            member(arKinder.last(), kwgptKind);
        }
        // The group is saved once, after all five memberships have been added to its list.
        TTestHome::Accessor().Save(gruppe);
        // the default ratings are all negative; one good one for the tests
        auto* gut = new TKwBoEinstufung;
        gut->SetName(QStringLiteral("Erfreulich"));
        // A value of 2 is non-negative, so Einstufung(1) can return this rating when no earlier
        // rating in the list is non-negative.
        gut->SetEinstufungsWert(2);
        TTestHome::Accessor().Save(gut);
    }

    // Returns the ID of the first note title, in list order, with owner 0 and type kwnaJournal, or
    // 0 if there is none. Titles with owner 0 serve as journal types; titleRules shows that the
    // other titles carry their type's ID as owner.
    static qint32 ErsterTyp()
    {
        for (const TKwBoNotizTitel* t : TTestHome::Accessor().GetNotizTitelListe())
            if (t->GetTitelOwnerID() == 0 && t->GetTyp() == kwnaJournal)
                return t->GetID();
        return 0;
    }
    // Picks a rating by sign: a negative argument gives the first rating with a negative value,
    // and zero or positive gives the first with a value of zero or more. The result is 0 when
    // nothing matches, so Einstufung(0) still returns a real non-negative rating rather than
    // "none".
    static qint32 Einstufung(int iWertVorzeichen)
    {
        for (const TKwBoEinstufung* e : TTestHome::Accessor().GetEinstufungListe())
            if ((iWertVorzeichen < 0 && e->GetEinstufungsWert() < 0) ||
                (iWertVorzeichen >= 0 && e->GetEinstufungsWert() >= 0))
                return e->GetID();
        return 0;
    }
};

// Shows the dialog for the journal without a message loop of its own.
void Zeige(TDlgJournal& dlg, TKwBoJournal& journal)
{
    // The entry is bound before ShowDialog and LoadData fill the fields, and show() keeps the
    // dialog non-modal, so the test keeps control and ends it itself with done() or reject(). The
    // same dialog can be shown again this way to reload an entry.
    dlg.SetBoNotiz(&journal);
    dlg.ShowDialog();
    dlg.LoadData();
    dlg.show();
}

// Turns the list box's out-parameter call into a return value, so a test can compare the selected
// IDs in one expression.
TOwnIntList Selektiert(const TOwnListBox* obList)
{
    TOwnIntList ids;
    obList->GetSelectItemID(ids);
    return ids;
}

} // namespace

// QtTest runs each private slot as a test case, with initTestCase first, and a slot ending in
// _data supplies the rows for the slot of the same name.
class TstDlgJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once before any test, so locale-dependent formatting and parsing in the dialogs behaves
    // the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("de_CH"))); }

    void ratingStripGeometryAndToggling()
    {
        TTestHome home;
        // three active ratings
        TKwBoEinstufung* weg = TTestHome::Accessor().GetEinstufungListe().GetItem(3);
        // Marked as deleted and saved, so Build leaves it out and the strip gets three tiles.
        weg->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        TTestHome::Accessor().Save(weg);
        TDlgEinstufungStrip strip;
        // A fixed size makes the geometry below exact.
        strip.resize(600, 42);
        strip.Build(TTestHome::Accessor().GetEinstufungListe());
        QCOMPARE(strip.Tiles().size(), 3);
        QList<int> lefts;
        for (const TDlgEinstufungTile* tile : strip.Tiles()) {
            QCOMPARE(tile->width(), 193);
            QCOMPARE(tile->height(), 38);
            QCOMPARE(tile->y(), 2);
            lefts.append(tile->x());
        }
        // From the expected values: each gap is 203 − 5 − 193 = 5 px, and the last tile ends at
        // 401 + 193 = 594, leaving 6 px on the right. In height, 42 − 38 leaves 2 px above and 2
        // px below each tile.
        QCOMPARE(lefts, QList<int>({5, 203, 401}));

        TDlgEinstufungTile* second = strip.Tiles().at(1);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(strip.SelectedID(), second->EinstufungID());
        // A selected tile shows its label in bold, and choosing one tile leaves the others
        // unselected.
        QVERIFY(second->IsSelected() && second->Label()->font().bold());
        QVERIFY(!strip.Tiles().at(0)->IsSelected());
        QTest::mouseClick(second, Qt::LeftButton); // again: none
        QCOMPARE(strip.SelectedID(), 0);
        QVERIFY(!second->IsSelected());
        // rebuilt only when the number of active ratings changes
        const QList<TDlgEinstufungTile*> before = strip.Tiles();
        strip.Build(TTestHome::Accessor().GetEinstufungListe());
        // Comparing pointer lists proves that the same tile objects were kept, not recreated.
        QCOMPARE(strip.Tiles(), before);
    }

    // The tiles by keyboard: arrows move the focus, Space chooses and
    // clears; a screen reader reads each tile's name and whether it is
    // the chosen one, and can choose it.
    void ratingTilesByKeyboard()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        // QApplication::focusWidget only follows the active window, so the test waits until the
        // dialog is active before it moves focus by key.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QList<TDlgEinstufungTile*> tiles = dlg.m_PanEinstufung->Tiles();
        QVERIFY(tiles.size() >= 3);
        // True only when the tile has an accessible interface that is both checkable and checked.
        auto checked = [](TDlgEinstufungTile* obTile) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(obTile);
            return iface && iface->state().checkable && iface->state().checked;
        };
        for (TDlgEinstufungTile* tile : tiles) {
            // Tests the TabFocus bit, so both TabFocus and StrongFocus pass.
            QVERIFY(tile->focusPolicy() & Qt::TabFocus);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tile);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), tile->Label()->text());
            QVERIFY(iface->state().checkable);
            QVERIFY(!iface->state().checked);
        }

        tiles.at(0)->setFocus();
        QTest::keyClick(tiles.at(0), Qt::Key_Left); // the first stays the first
        QCOMPARE(QApplication::focusWidget(), tiles.at(0));
        // Each key goes to whatever widget holds focus now, so every press follows the focus moved
        // by the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), tiles.at(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), tiles.at(1));
        QCOMPARE(dlg.GetDlgEinstufungID(), 0); // moving chooses nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dlg.GetDlgEinstufungID(), tiles.at(1)->EinstufungID());
        QVERIFY(checked(tiles.at(1)));
        QVERIFY(!checked(tiles.at(0)) && !checked(tiles.at(2)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // again: none
        QCOMPARE(dlg.GetDlgEinstufungID(), 0);
        QVERIFY(!checked(tiles.at(1)));

        // the screen reader's own way of pressing
        QAccessibleInterface* third = QAccessible::queryAccessibleInterface(tiles.at(2));
        QVERIFY(third->actionInterface());
        // The accessibility press action must choose the tile just as Space does.
        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(dlg.GetDlgEinstufungID(), tiles.at(2)->EinstufungID());
        QVERIFY(checked(tiles.at(2)));

        // Enter still closes with OK: the tiles leave it to the dialog
        dlg.m_CbxTyp->SetItemIndexID(THeim::ErsterTyp());
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("Ein ruhiger Tag."));
        dlg.m_LbxKinder->SetSelectItemID(heim.arKinder[0]->GetID());
        dlg.m_CbxBeziehungTyp->SetItemIndexID(1);
        tiles.at(2)->setFocus();
        // Return on a tile must reach the dialog's default button, and the rating it then writes
        // into the entry is the chosen tile's.
        QTest::keyClick(tiles.at(2), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(journal.GetEinstufungID(), tiles.at(2)->EinstufungID());
    }

    // Tab walks the fields as they stand on screen; in the note text Tab
    // moves on and Ctrl+Tab writes a tab.
    void tabFollowsTheFields()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QList<TDlgEinstufungTile*> tiles = dlg.m_PanEinstufung->Tiles();
        // Expected order: all rating tiles first, then the fields top to bottom, then the zoom
        // controls and finally the three buttons.
        QList<QWidget*> erwartet(tiles.cbegin(), tiles.cend());
        erwartet << dlg.m_CbxErfasser << dlg.m_DtNotizdatum << dlg.m_CbxTyp << dlg.m_CbxTitel
                 << dlg.m_CbxBeziehungTyp << dlg.m_LbxKinder << dlg.m_CbxAlleKinder << dlg.m_RtfNotizen
                 << dlg.m_BtnZoomMinus << dlg.m_BarZoom << dlg.m_BtnZoomPlus << dlg.BtnOk()
                 << dlg.BtnAbbruch() << dlg.m_BtnNeueNotiz;
        tiles.at(0)->setFocus();
        // a label with a link takes a Tab for its link before it moves on
        QList<QWidget*> gesehen = {tiles.at(0)};
        // The limit of 60 presses ends the loop if focus never comes back to the first tile; the
        // comparison after the loop then fails.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == tiles.at(0))
                break;
            // Consecutive repeats are skipped, because a widget that takes more than one Tab would
            // otherwise appear twice in a row.
            if (gesehen.last() != QApplication::focusWidget())
                gesehen.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), tiles.at(0)); // once round
        QList<QWidget*> folge;
        // Widgets outside the expected list, such as link labels, are dropped; the rest must then
        // match exactly, so each expected field is reached once, in order, and none is skipped.
        for (QWidget* w : gesehen)
            if (erwartet.contains(w))
                folge.append(w);
        QCOMPARE(folge, erwartet);

        dlg.m_RtfNotizen->setFocus();
        QTest::keyClicks(dlg.m_RtfNotizen, QStringLiteral("Morgen"));
        // Ctrl+Tab inserts a tab character, and focus stays in the text, as the check two lines
        // below shows.
        QTest::keyClick(dlg.m_RtfNotizen, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(dlg.m_RtfNotizen, QStringLiteral("Abend"));
        QCOMPARE(QApplication::focusWidget(), dlg.m_RtfNotizen);
        QTest::keyClick(dlg.m_RtfNotizen, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != dlg.m_RtfNotizen);
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("Morgen\tAbend"));
        // Shift+Tab from the next widget must lead straight back into the note text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), dlg.m_RtfNotizen);
    }

    // In every entry and template dialog, at the size it opens with, each
    // rating's name is whole (no word cut at the tile's edge) and the strip
    // is whole too, its bottom not cut off.
    void ratingCaptionsAreWhole_data()
    {
        // Each row names the dialog to build; the row tags are only labels.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("journal") << "journal";
        QTest::newRow("quali") << "quali";
        QTest::newRow("journal template") << "journalvorlage";
        QTest::newRow("quali template") << "qualivorlage";
    }
    void ratingCaptionsAreWhole()
    {
        QFETCH(QString, dialog);
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        // Holding every dialog through the TDlgNotizBasis base lets the same checks run on all
        // four kinds.
        std::unique_ptr<TDlgNotizBasis> dlg;
        TKwBoJournal journal;
        TKwBoQuali quali;
        if (dialog == QLatin1String("journal"))
            dlg = std::make_unique<TDlgJournal>();
        else if (dialog == QLatin1String("quali"))
            dlg = std::make_unique<TDlgQuali>();
        else if (dialog == QLatin1String("journalvorlage"))
            dlg = std::make_unique<TDlgJournalVorlage>();
        else
            dlg = std::make_unique<TDlgQualiVorlage>();
        dlg->InitDialog();
        // Only the two entry dialogs get a business object; the template dialogs are shown without
        // one.
        if (dialog == QLatin1String("journal"))
            dlg->SetBoNotiz(&journal);
        else if (dialog == QLatin1String("quali"))
            dlg->SetBoNotiz(&quali);
        dlg->ShowDialog();
        dlg->show();
        // The minimum size is the tightest case for the captions. QTRY_COMPARE waits, because the
        // window system may apply the resize of a visible top-level window later.
        dlg->resize(dlg->minimumSizeHint());
        QTRY_COMPARE(dlg->size(), dlg->minimumSizeHint());
        // the chosen tile is bold: the widest a caption gets
        dlg->m_PanEinstufung->Select(dlg->m_PanEinstufung->Tiles().at(1)->EinstufungID());
        // Lets pending events run so the bold selection is laid out before any geometry is read.
        QCoreApplication::processEvents();
        const TDlgEinstufungStrip* strip = dlg->m_PanEinstufung;
        // The visible region equals the whole strip only when no ancestor clips any part of it.
        QCOMPARE(strip->visibleRegion().boundingRect(), strip->rect());
        for (const TDlgEinstufungTile* tile : strip->Tiles()) {
            // QRect::bottom() is y + height − 1, so this holds when the tile ends inside the
            // strip.
            QVERIFY(tile->geometry().bottom() < strip->height());
            QFont fett = tile->Label()->font();
            fett.setBold(true);
            const int breite = tile->Label()->contentsRect().width();
            // Each space-separated word, measured in bold, must fit the label's content width;
            // otherwise word wrap would have to break inside the word. The failure message names
            // the word and the width.
            for (const QString& wort : tile->Label()->text().split(QLatin1Char(' ')))
                QVERIFY2(QFontMetrics(fett).horizontalAdvance(wort) <= breite,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(wort).arg(breite)));
            // Wrapping the caption into the content width, inside a box tall enough for any text,
            // gives its wrapped height, which must fit the label's content height.
            const QRect text = QFontMetrics(fett).boundingRect(
                QRect(0, 0, breite, 10000), Qt::AlignCenter | Qt::TextWordWrap, tile->Label()->text());
            QVERIFY(text.height() <= tile->Label()->contentsRect().height());
        }
    }

    void newEntryByStaff()
    {
        THeim heim;
        TTestHome::LoginAs(heim.obMitarbeiter);
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        // the author is the current user, fixed for staff
        QVERIFY(!dlg.m_CbxErfasser->isEnabled());
        QCOMPARE(dlg.m_CbxErfasser->GetItemIndexID(), heim.obMitarbeiter->GetID());
        QCOMPARE(dlg.m_LbxKinder->count(), 3);
        // The list shows the surname before the given name, as in "Kind Anna", and Anna comes
        // first.
        QCOMPARE(dlg.m_LbxKinder->item(0)->text(), QStringLiteral("Kind Anna"));
        // A new entry by its author offers adding attachments, in contrast to
        // readerCannotChangeAnOldEntry.
        QVERIFY(dlg.m_obAnhang->m_LinkLabelAnhang->isVisibleTo(&dlg));

        dlg.m_CbxTyp->SetItemIndexID(THeim::ErsterTyp());
        // Fills the title combo for the type set just above; titleRules reaches the title refill
        // by emitting activated instead.
        dlg.FillTitel(QString());
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("Ein ruhiger Tag."));
        dlg.m_LbxKinder->SetSelectItemID(heim.arKinder[1]->GetID());
        // done(mrOk) writes the fields into the entry, which the checks below read back.
        dlg.done(mrOk);
        QCOMPARE(dlg.result(), int(mrOk));
        QCOMPARE(journal.GetErfasserID(), heim.obMitarbeiter->GetID());
        QCOMPARE(journal.GetNotiz(), QStringLiteral("Ein ruhiger Tag."));
        QCOMPARE(journal.GetJournalKindListe().Count(), 1);
        QCOMPARE(journal.GetJournalKindListe().GetItem(0)->GetKindID(), heim.arKinder[1]->GetID());
        // No tile was clicked, so both the rating ID and the rating value stay 0.
        QCOMPARE(journal.GetEinstufungID(), 0);
        QCOMPARE(journal.GetEinstufungsWert(), 0);
    }

    void checkDataOrder_data()
    {
        // Each row adds one more filled field, so the field expected in the message is the first
        // one still missing. For example, "then a child" has a type and a text but no child, which
        // gives "Klienten".
        QTest::addColumn<bool>("typ");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("kind");
        QTest::addColumn<int>("rating"); // -1 negative, 0 none, 1 positive
        QTest::addColumn<int>("beziehung");
        QTest::addColumn<QString>("field"); // empty: passes
        QTest::newRow("no type first") << false << false << false << 0 << 0 << "Journaltyp";
        QTest::newRow("then the text") << true << false << false << 0 << 0 << "Notiz";
        QTest::newRow("then a child") << true << true << false << 0 << 0 << "Klienten";
        // A negative rating with Beziehungsart 0 fails on "Beziehungsart", and the next row passes
        // once it is 2; a positive rating or none needs no Beziehungsart.
        QTest::newRow("negative rating needs a kind") << true << true << true << -1 << 0 << "Beziehungsart";
        QTest::newRow("negative rating with kind") << true << true << true << -1 << 2 << "";
        QTest::newRow("no rating, no kind") << true << true << true << 0 << 0 << "";
        QTest::newRow("positive rating, no kind") << true << true << true << 1 << 0 << "";
    }
    void checkDataOrder()
    {
        QFETCH(bool, typ);
        QFETCH(bool, text);
        QFETCH(bool, kind);
        QFETCH(int, rating);
        QFETCH(int, beziehung);
        QFETCH(QString, field);
        THeim heim;
        TTestPrompt prompt;
        TTestHome::LoginAs(heim.obMitarbeiter);
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        // Without a type, setCurrentIndex(-1) also leaves the type combo with no current item.
        dlg.m_CbxTyp->SetItemIndexID(typ ? THeim::ErsterTyp() : -1);
        if (!typ)
            dlg.m_CbxTyp->setCurrentIndex(-1);
        dlg.m_RtfNotizen->setPlainText(text ? QStringLiteral("x") : QString());
        if (kind)
            dlg.m_LbxKinder->SetSelectItemID(heim.arKinder[0]->GetID());
        // The lambda runs at once and returns the tile whose rating has the requested sign, or the
        // first tile when none matches.
        if (rating != 0)
            QTest::mouseClick(
                [&] {
                    for (TDlgEinstufungTile* t : dlg.m_PanEinstufung->Tiles())
                        if (t->EinstufungID() == THeim::Einstufung(rating))
                            return t;
                    return dlg.m_PanEinstufung->Tiles().first();
                }(),
                Qt::LeftButton);
        dlg.m_CbxBeziehungTyp->SetItemIndexID(beziehung);
        // CheckData must succeed exactly when no field is expected, and on failure its prompt
        // names that field.
        QCOMPARE(dlg.CheckData(), field.isEmpty());
        if (!field.isEmpty())
            QCOMPARE(prompt.LastText(),
                     QStringLiteral("Das Feld \"%1\" ist leer oder enthält falsche Daten!").arg(field));
    }

    void titleRules()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        journal.SetTyp(THeim::ErsterTyp());
        // A title that matches none of the stored titles, as after a rename.
        journal.SetTitel(QStringLiteral("Umbenannter Titel"));
        Zeige(dlg, journal);
        // kept as the first entry with id 0
        QCOMPARE(dlg.m_CbxTitel->currentText(), QStringLiteral("Umbenannter Titel"));
        QCOMPARE(dlg.m_CbxTitel->GetItemIndexID(), 0);
        QCOMPARE(dlg.m_CbxTitel->currentIndex(), 0);
        // The stored titles still follow the kept title.
        QVERIFY(dlg.m_CbxTitel->count() > 1);
        // a type chosen by the user brings its titles, the first selected
        const int other = dlg.m_CbxTyp->count() - 1;
        dlg.m_CbxTyp->setCurrentIndex(other);
        Q_EMIT dlg.m_CbxTyp->activated(other);
        // Choosing a type drops the kept custom title.
        QVERIFY(dlg.m_CbxTitel->findText(QStringLiteral("Umbenannter Titel")) < 0);
        QCOMPARE(dlg.m_CbxTitel->currentIndex(), 0);
        const TKwBoNotizTitel* first =
            TTestHome::Accessor().GetNotizTitelListe().GetObjectWithNr(dlg.m_CbxTitel->GetItemIndexID());
        QVERIFY(first);
        // The selected first title belongs to the chosen type.
        QCOMPARE(first->GetTitelOwnerID(), dlg.m_CbxTyp->GetItemIndexID());
    }

    void childLinksAreReactivatedNotDuplicated()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwBoJournal* journal = TTestHome::AddJournal({heim.arKinder[0]}, TOwnClock::TodayDt());
        journal->SetTyp(THeim::ErsterTyp());
        TDlgJournal dlg;
        dlg.InitDialog();
        Zeige(dlg, *journal);
        QCOMPARE(Selektiert(dlg.m_LbxKinder).Items(), QList<qint32>({heim.arKinder[0]->GetID()}));
        // Selecting only the third child replaces the selection, so after OK the first child's
        // link is marked deleted and a link for the third child is added, giving two links.
        dlg.m_LbxKinder->SetSelectItemID(heim.arKinder[2]->GetID());
        dlg.done(mrOk);
        TTestHome::Accessor().Save(journal);
        TKwBoJournalKindListe& links = journal->GetJournalKindListe();
        QCOMPARE(links.Count(), 2);
        // IsDbStatusNotDelete() is false here, because the link is marked deleted while still in
        // the list.
        QVERIFY(!links.GetObjectWithKindID(heim.arKinder[0]->GetID())->IsDbStatusNotDelete());
        TKwBoJournalKind* first = links.GetObjectWithKindID(heim.arKinder[0]->GetID());

        // Reopening the same dialog reloads the entry with its saved links.
        Zeige(dlg, *journal);
        TOwnIntList both({heim.arKinder[0]->GetID(), heim.arKinder[2]->GetID()});
        dlg.m_LbxKinder->SetSelectItemID(both);
        dlg.done(mrOk);
        QCOMPARE(links.Count(), 2);
        // Choosing the first child again brings back its old link object instead of adding a
        // third.
        QCOMPARE(links.GetObjectWithKindID(heim.arKinder[0]->GetID()), first);
        QVERIFY(first->IsDbStatusNotDelete());
        TTestHome::Accessor().Save(journal);
        // Clearing and reloading everything reads the links back from the database, which must
        // hold each child once.
        TTestHome::Accessor().ClearAll();
        TTestHome::Accessor().LoadAll();
        TOwnIntList ids;
        TTestHome::Accessor().GetJournalListe().GetItem(0)->GetJournalKindListe().GetAllKinderId(ids);
        QCOMPARE(ids.Count(), 2);
    }

    void allChildren()
    {
        THeim heim;
        TTestHome::LoginAs(heim.obMitarbeiter);
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        // Clicking rather than setting the state goes through the checkbox's click handling. This
        // selects all three children and locks the list.
        dlg.m_CbxAlleKinder->click();
        QVERIFY(!dlg.m_LbxKinder->isEnabled());
        QCOMPARE(Selektiert(dlg.m_LbxKinder).Count(), 3);
        dlg.m_CbxTyp->SetItemIndexID(THeim::ErsterTyp());
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("Ausflug"));
        dlg.done(mrOk);
        QCOMPARE(dlg.result(), int(mrOk));
        // The flag is stored, and each child gets its own link.
        QVERIFY(journal.GetAlleKinder());
        QCOMPARE(journal.GetJournalKindListe().Count(), 3);
    }

    void allChildrenEntryLinksNoNewcomer()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TKwBoJournal* journal =
            TTestHome::AddJournal({heim.arKinder[0], heim.arKinder[1]}, TOwnClock::TodayDt());
        // The flag is set while only two children are linked, before a third child joins the
        // group.
        journal->SetAlleKinder(true);
        journal->SetTyp(THeim::ErsterTyp());
        // a child who joined the group since
        TKwBoPerson* neu = TTestHome::AddPerson(QStringLiteral("Dora"), QStringLiteral("Kind"), {kwfKlient});
        TKwBoGruppe* gruppe = TTestHome::Accessor().GetGruppeListe().GetItem(0);
        auto* gp = new TKwBoGruppePerson;
        gp->SetPersonID(neu->GetID());
        gp->SetTyp(kwgptKind);
        gruppe->GetGruppePersonListe().Add(gp);
        TTestHome::Accessor().Save(gruppe);
        TDlgJournal dlg;
        dlg.InitDialog();
        Zeige(dlg, *journal);
        // The list shows all four children of the group, but only the two stored links are
        // selected; the flag does not pull the newcomer in.
        QCOMPARE(dlg.m_LbxKinder->count(), 4);
        QCOMPARE(Selektiert(dlg.m_LbxKinder).Count(), 2);
        QVERIFY(!dlg.m_LbxKinder->isEnabled());
        dlg.done(mrOk);
        // OK leaves the links as they were, without one for Dora.
        QCOMPARE(journal->GetJournalKindListe().Count(), 2);
    }

    void readerCannotChangeAnOldEntry()
    {
        THeim heim;
        TKwBoJournal* journal =
            TTestHome::AddJournal({heim.arKinder[0]}, TOwnClock::TodayDt(), QStringLiteral("alt"));
        journal->SetTyp(THeim::ErsterTyp());
        // someone else's entry: staff may not edit it
        TTestHome::LoginAs(heim.obMitarbeiter);
        TDlgJournal dlg;
        dlg.InitDialog();
        Zeige(dlg, *journal);
        QVERIFY(dlg.m_RtfNotizen->isReadOnly());
        QVERIFY(!dlg.m_CbxTyp->isEnabled());
        QVERIFY(!dlg.m_obAnhang->m_LinkLabelAnhang->isVisibleTo(&dlg));
        // The text is changed by code, past the read-only flag; OK must still write nothing back.
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("verändert"));
        dlg.done(mrOk);
        QCOMPARE(journal->GetNotiz(), QStringLiteral("Notiz zu alt"));
    }

    void attachmentsAddedAndCancelled()
    {
        THeim heim;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        // A file of 2000 bytes, which the list shows as "2 KB".
        heim.home.WriteFile(QStringLiteral("Bericht.pdf"), QByteArray(2000, 'x'));
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        QVERIFY(dlg.m_obAnhang->AddFile(heim.home.FilePath(QStringLiteral("Bericht.pdf"))));
        QCOMPARE(dlg.m_obAnhang->m_LivAnhang->topLevelItemCount(), 1);
        QCOMPARE(dlg.m_obAnhang->m_LivAnhang->topLevelItem(0)->text(0), QStringLiteral("Bericht.pdf"));
        QCOMPARE(dlg.m_obAnhang->m_LivAnhang->topLevelItem(0)->text(1), QStringLiteral("2 KB"));
        // "Nein" to discarding: the dialog stays as it is, file included
        dlg.reject();
        QCOMPARE(prompt.LastText(), TDlgOkCancel::VerwerfenFrage());
        QVERIFY(dlg.isVisible());
        QCOMPARE(journal.GetAnhangListe().Count(), 1);
        // The answer is set before the call that asks, and Yes lets the dialog discard the added
        // file.
        prompt.Answer(TOwnPromptResult::Yes);
        dlg.reject();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(journal.GetAnhangListe().Count(), 0);

        // a stored attachment deleted and the showing cancelled stays attached
        Zeige(dlg, journal);
        dlg.m_obAnhang->AddFile(heim.home.FilePath(QStringLiteral("Bericht.pdf")));
        journal.SetTyp(THeim::ErsterTyp());
        journal.SetNotiz(QStringLiteral("mit Anhang"));
        dlg.done(mrOk);
        TTestHome::Accessor().Save(&journal);
        // Takes the stack-allocated journal back out of the accessor's journal list after saving
        // it.
        TTestHome::Accessor().GetJournalListe().Take(&journal);
        QCOMPARE(journal.GetAnhangListe().GetItem(0)->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
        Zeige(dlg, journal);
        dlg.m_obAnhang->m_LivAnhang->setCurrentItem(dlg.m_obAnhang->m_LivAnhang->topLevelItem(0));
        prompt.Answer(TOwnPromptResult::Yes);
        // Deleting asks with the file's name, and once confirmed the item disappears from the
        // view.
        dlg.m_obAnhang->DeleteSelected();
        QCOMPARE(
            prompt.LastText(),
            QStringLiteral(
                "Wollen Sie diese Datei \"Bericht.pdf\" wirklich unwiderruflich aus der Datenbank löschen?"));
        QCOMPARE(dlg.m_obAnhang->m_LivAnhang->topLevelItemCount(), 0);
        prompt.Answer(TOwnPromptResult::Yes);
        // Cancelling with Yes must leave the stored attachment in the Gespeichert status, so the
        // deletion is undone.
        dlg.reject();
        QCOMPARE(journal.GetAnhangListe().GetItem(0)->GetDbStatus(), TOwnBoBasic::kDbStatusGespeichert);
    }

    void templateReplacesTextAndCancelKeepsTheEntry()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        auto* vorlage = new TKwBoJournalVorlage;
        vorlage->SetTyp(THeim::ErsterTyp());
        vorlage->SetTitel(QStringLiteral("Vorlagentitel"));
        vorlage->SetNotiz(QStringLiteral("Text der Vorlage"));
        vorlage->SetEinstufungID(THeim::Einstufung(1));
        TTestHome::Accessor().Save(vorlage);
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        journal.SetNotiz(QStringLiteral("vorher"));
        Zeige(dlg, journal);
        // The button names the template that is ready to apply.
        QVERIFY(dlg.m_ToolBtnVorlage->text().endsWith(QStringLiteral(" - Vorlagentitel")));
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("vorher")); // shown, not applied
        // Clicking applies the text, title and rating of the template and records its ID as the
        // current template.
        dlg.m_ToolBtnVorlage->click();
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("Text der Vorlage"));
        QCOMPARE(dlg.m_CbxTitel->currentText(), QStringLiteral("Vorlagentitel"));
        QCOMPARE(dlg.m_PanEinstufung->SelectedID(), THeim::Einstufung(1));
        QCOMPARE(dlg.GetAktVorlageID(), vorlage->GetID());
        // After cancelling, the entry keeps its own text and has no template ID.
        dlg.reject();
        QCOMPARE(journal.GetNotiz(), QStringLiteral("vorher"));
        QCOMPARE(journal.GetVorlageID(), 0);
    }

    void importFromClipboardText()
    {
        THeim heim;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        // a title of another type than the one the mail names
        const TKwBoNotizTitelListe& titel = TTestHome::Accessor().GetNotizTitelListe();
        const qint32 typ = THeim::ErsterTyp();
        const TKwBoNotizTitel* fremd = nullptr;
        // Keeps the last matching title in list order, one whose type is neither the mailed type
        // nor a type itself.
        for (const TKwBoNotizTitel* t : titel)
            if (t->GetTitelOwnerID() != 0 && t->GetTitelOwnerID() != typ)
                fremd = t;
        QVERIFY(fremd);
        // The XML is surrounded by line breaks and spaces that the import must ignore. The text
        // shows how runs of line breaks are shortened: two become one and three become two, as the
        // last check expects.
        const QString xml =
            QStringLiteral(
                "\r\n  <Journal><Erfassungsdatum>12.03.2026</Erfassungsdatum><Erfasser>%1</Erfasser>"
                "<Journaldatum>11.03.2026</Journaldatum><Kind>%2</Kind><BeziehungTyp>4</BeziehungTyp>"
                "<EinstufungTyp>%3</EinstufungTyp><JournalTyp>%4</JournalTyp><Titel>%5</Titel>"
                "<Beschreibung>Erster Absatz\n\nZweiter\n\n\nDritter</Beschreibung></Journal>\n\n")
                .arg(heim.obMitarbeiter->GetID())
                .arg(heim.arKinder[2]->GetID())
                .arg(THeim::Einstufung(1))
                .arg(typ)
                .arg(fremd->GetID());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        dlg.ImportMailInhalt(xml);
        // A valid import shows no prompt at all.
        QVERIFY(prompt.Shown().isEmpty());
        // The recording date goes straight into the entry, since no field of the dialog shows it.
        QCOMPARE(journal.GetErfassungsDatum(), OwnDateTime::EncodeDate(2026, 3, 12));
        QCOMPARE(dlg.m_CbxErfasser->GetItemIndexID(), heim.obMitarbeiter->GetID());
        QCOMPARE(dlg.m_DtNotizdatum->date(), QDate(2026, 3, 11));
        QCOMPARE(Selektiert(dlg.m_LbxKinder).Items(), QList<qint32>({heim.arKinder[2]->GetID()}));
        QCOMPARE(dlg.m_CbxBeziehungTyp->GetItemIndexID(), 4);
        QCOMPARE(dlg.m_PanEinstufung->SelectedID(), THeim::Einstufung(1));
        QCOMPARE(dlg.m_CbxTyp->GetItemIndexID(), typ);
        // A title of another type is kept as text with ID 0, like the renamed title in titleRules.
        QCOMPARE(dlg.m_CbxTitel->currentText(), fremd->GetTitel());
        QCOMPARE(dlg.m_CbxTitel->GetItemIndexID(), 0);
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("Erster Absatz\nZweiter\n\nDritter"));
    }

    // A zero character in an imported journal, mailed or pasted, is
    // removed, not taken as the end of the text: the entry is stored whole
    // and loaded so.
    void importMitNullzeichen_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::newRow("Mail") << true;
        QTest::newRow("eingefügter Text") << false;
    }
    void importMitNullzeichen()
    {
        QFETCH(bool, mail);
        THeim heim;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        const QString xml =
            QStringLiteral(
                "<Journal><Erfassungsdatum>12.03.2026</Erfassungsdatum><Erfasser>%1</Erfasser>"
                "<Journaldatum>11.03.2026</Journaldatum><Kind>%2</Kind><BeziehungTyp>4</BeziehungTyp>"
                "<EinstufungTyp>%3</EinstufungTyp><JournalTyp>%4</JournalTyp><Titel>0</Titel>"
                "<Beschreibung>vor%5nach</Beschreibung></Journal>")
                .arg(heim.obMitarbeiter->GetID())
                .arg(heim.arKinder[0]->GetID())
                .arg(THeim::Einstufung(1))
                .arg(THeim::ErsterTyp())
                .arg(QChar(u'\0'));
        TDlgJournal dlg;
        dlg.InitDialog();
        auto* journal = new TKwBoJournal;
        Zeige(dlg, *journal);
        // The mail path wraps the same XML as the body of an RFC 822 message whose subject is the
        // one the importer expects.
        if (mail) {
            QMimeData daten;
            daten.setData(QStringLiteral("message/rfc822"),
                          "From: web@example.ch\r\nSubject: " + TXMLJournalType::MailSubject().toUtf8() +
                              "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + xml.toUtf8() + "\r\n");
            dlg.ImportMail(daten);
        } else {
            dlg.ImportMailInhalt(xml);
        }
        // On failure, the message lists every prompt that was shown.
        QVERIFY2(prompt.Shown().isEmpty(), qPrintable(prompt.Texts().join(QLatin1Char('\n'))));
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("vornach"));
        dlg.done(mrOk);
        QCOMPARE(journal->GetNotiz(), QStringLiteral("vornach"));
        TTestHome::Accessor().Save(journal);
        // Reads the stored note straight from the database, so the text is checked past the
        // business object as well.
        TOwnDbStatement geladen(TKwDBManager::GetInstance().GetConnection(),
                                QStringLiteral("SELECT Notiz FROM Journal WHERE ID = ?1;"));
        geladen.Bind(1, journal->GetID());
        QVERIFY(geladen.Step());
        QCOMPARE(geladen.Text(0), QStringLiteral("vornach"));
    }

    void importRefusals()
    {
        THeim heim;
        TTestPrompt prompt;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgJournal dlg;
        dlg.InitDialog();
        TKwBoJournal journal;
        Zeige(dlg, journal);
        // XML with none of the expected elements is refused as a wrong mail text.
        dlg.ImportMailInhalt(QStringLiteral("<?xml version=\"1.0\"?><Journal></Journal>"));
        QVERIFY(prompt.LastText().startsWith(QStringLiteral("Falscher Mailtext!")));

        // several lines collected, in the order of the steps
        dlg.ImportMailInhalt(QStringLiteral(
            "<Journal><Erfassungsdatum>01.03.2026</Erfassungsdatum><Erfasser>0</Erfasser>"
            "<Journaldatum>01.03.2026</Journaldatum><Kind>0</Kind><BeziehungTyp>0</BeziehungTyp>"
            "<EinstufungTyp>0</EinstufungTyp><JournalTyp>0</JournalTyp><Titel>0</Titel>"
            "<Beschreibung>x</Beschreibung></Journal>"));
        QCOMPARE(prompt.LastText(),
                 TXMLJournalType::TextImportFehler(
                     {TXMLJournalType::TextErfasserUnbekannt(), TXMLJournalType::TextKindUnbekannt()}));

        // a bad number stops there: what came before is filled, nothing after
        dlg.m_RtfNotizen->setPlainText(QStringLiteral("unverändert"));
        // "zwei" is no number: the Erfassungsdatum before it is taken, but the Beschreibung after
        // it is not.
        dlg.ImportMailInhalt(
            QStringLiteral("<Journal><Erfassungsdatum>02.03.2026</Erfassungsdatum><Erfasser>zwei</Erfasser>"
                           "<Beschreibung>neu</Beschreibung></Journal>"));
        QVERIFY(prompt.LastText().contains(QStringLiteral("\"zwei\"")));
        QCOMPARE(journal.GetErfassungsDatum(), OwnDateTime::EncodeDate(2026, 3, 2));
        QCOMPARE(dlg.m_RtfNotizen->toPlainText(), QStringLiteral("unverändert"));

        // a mail with another subject
        QMimeData mail;
        mail.setData(QStringLiteral("message/rfc822"),
                     "From: web@example.ch\r\nSubject: MORVENDO: Neues Journal aus der Homepage\r\n"
                     "Content-Type: text/plain; charset=utf-8\r\n\r\n<Journal></Journal>\r\n");
        // The subject differs from TXMLJournalType::MailSubject(), so the mail is refused before
        // its body is read.
        dlg.ImportMail(mail);
        QVERIFY(prompt.LastText().startsWith(QStringLiteral("Falsches Mail!")));

        // a stored entry takes no import, whatever the source
        TKwBoJournal* gespeichert = TTestHome::AddJournal({heim.arKinder[0]}, TOwnClock::TodayDt());
        Zeige(dlg, *gespeichert);
        // Clearing the prompt log makes the count below cover only these two imports.
        prompt.Clear();
        dlg.ImportMailInhalt(QStringLiteral("<Journal></Journal>"));
        dlg.ImportMail(mail);
        // Both sources are refused with one prompt each, and the last one says the entry is not
        // new.
        QCOMPARE(prompt.Shown().size(), 2);
        QCOMPARE(prompt.LastText(), TXMLJournalType::TextNichtNeuesJournal());
    }

    void zoomStopsAtItsEnds()
    {
        // No login is needed: only the zoom controls are used.
        TTestHome home;
        TDlgJournal dlg;
        dlg.InitDialog();
        QCOMPARE(dlg.m_BtnZoomWert->text(), QStringLiteral("100%"));
        // At the slider's top, plus changes nothing; the display reads 200% and the note font is
        // 14 pt.
        dlg.m_BarZoom->setValue(10);
        dlg.m_BtnZoomPlus->click();
        QCOMPARE(dlg.m_BarZoom->value(), 10);
        QCOMPARE(dlg.m_BtnZoomWert->text(), QStringLiteral("200%"));
        QCOMPARE(dlg.m_RtfNotizen->font().pointSize(), 14);
        // At the bottom, minus changes nothing, and the display reads 50%.
        dlg.m_BarZoom->setValue(0);
        dlg.m_BtnZoomMinus->click();
        QCOMPARE(dlg.m_BarZoom->value(), 0);
        QCOMPARE(dlg.m_BtnZoomWert->text(), QStringLiteral("50%"));
    }

    void qualiOffersNoFileChanges()
    {
        THeim heim;
        TTestHome::LoginAs(TTestHome::Admin());
        TDlgQuali dlg;
        dlg.InitDialog();
        TKwBoQuali quali;
        dlg.SetBoNotiz(&quali);
        dlg.ShowDialog();
        dlg.LoadData();
        dlg.show();
        // The quali dialog hides both attachment links and disables deleting.
        QVERIFY(!dlg.m_obAnhang->m_LinkLabelAnhang->isVisibleTo(&dlg));
        QVERIFY(!dlg.m_obAnhang->m_LinkLabelAnhangSchatten->isVisibleTo(&dlg));
        QVERIFY(!dlg.m_obAnhang->m_ActLoeschen->isEnabled());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Quali erfassen resp. bearbeiten"));
        // The staff member from THeim is offered as a choice in m_CbxMitarbeiter.
        QVERIFY(dlg.m_CbxMitarbeiter->IndexOfID(heim.obMitarbeiter->GetID()) >= 0);
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDlgJournal)
#include "tst_dlg_journal.moc"
