/*
 * Tests the program's own widgets: list and combo boxes that hold items by id, the list view with
 * its model, column types, sorting and header arrows, the status bar, the user prompt, balloon
 * hints, the date field and accessible names for labels. Helpers in the anonymous namespace hide
 * where TOwnListBox and TOwnComboBox differ, so one template check runs against both. TListFixture
 * owns the rows, feeds their ids and cells to a TOwnListView, refills it on demand and reads back
 * row order and header images. Blocking message boxes are answered by a 10 ms QTimer that looks
 * for the active modal box.
 */
#include "OwnAccessible.h"
#include "OwnBalloonHint.h"
#include "OwnBoBasic.h"
#include "OwnComboBox.h"
#include "OwnException.h"
#include "OwnListBox.h"
#include "OwnListView.h"
#include "OwnStatusBar.h"
#include "OwnUserPromptWidget.h"

#include "OwnDateEdit.h"
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Copies each id, in order, into the program's own list type that the box setters take.
TOwnIntList ToIntList(const QList<int>& arIds)
{
    TOwnIntList ids;
    for (const int id : arIds)
        ids.Add(id);
    return ids;
}

// Reads every item id through GetAllItemID, which both box types offer, and returns them as a
// QList for QCOMPARE.
template <class TControl> QList<int> AllIds(const TControl& control)
{
    TOwnIntList ids;
    control.GetAllItemID(ids);
    return ids.Items();
}

// List box texts come from its items and combo box texts from itemText; the two overloads let the
// templates call Texts on either.
QStringList Texts(const TOwnListBox& box)
{
    QStringList texts;
    for (int row = 0; row < box.count(); ++row)
        texts.append(box.item(row)->text());
    return texts;
}

QStringList Texts(const TOwnComboBox& box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts.append(box.itemText(index));
    return texts;
}

// The two controls name "the selected id" differently.
int SelectedId(const TOwnListBox& box)
{
    return box.GetSelectItemID();
}
int SelectedId(const TOwnComboBox& box)
{
    return box.GetItemIndexID();
}
void SelectId(TOwnListBox& box, int iID)
{
    box.SetSelectItemID(iID);
}
void SelectId(TOwnComboBox& box, int iID)
{
    box.SetItemIndexID(iID);
}

// decltype of the getter's result names the control's own string type enum, so the same line
// serves both box types; true picks resource texts, false plain texts.
template <class TControl> void SetMode(TControl& control, bool fResource)
{
    using TMode = decltype(control.GetStringType());
    control.SetStringType(fResource ? TMode::own_stRessource : TMode::own_stText);
}

// Text mode: an id names one item, inserts stay within the items, the first
// item ends up selected.
template <class TControl> void CheckTextModeIdRules()
{
    TControl box;
    SetMode(box, false);
    box.Add(7, QStringLiteral("Sieben"));
    box.Add(3, QStringLiteral("Drei"));
    // A second Add with id 7 adds nothing, so the text Doppelt never appears.
    box.Add(7, QStringLiteral("Doppelt"));
    QCOMPARE(AllIds(box), QList<int>({7, 3}));
    QCOMPARE(Texts(box), QStringList({QStringLiteral("Sieben"), QStringLiteral("Drei")}));
    QCOMPARE(SelectedId(box), 7);

    SelectId(box, 3);
    // Trace: inserting at 1 gives 7,5,3; index 4 lies past the three items and is ignored; id 3
    // already exists; index 3 equals the count and appends, giving 7,5,3,9.
    box.Insert(1, 5, QStringLiteral("Fünf"));
    box.Insert(4, 9, QStringLiteral("Zu weit"));
    box.Insert(0, 3, QStringLiteral("Doppelt"));
    box.Insert(3, 9, QStringLiteral("Neun"));
    QCOMPARE(AllIds(box), QList<int>({7, 5, 3, 9}));
    // The selection made on id 3 does not survive these inserts: the first item, 7, is selected.
    QCOMPARE(SelectedId(box), 7);

    box.Remove(5);
    // Removing an id that is not present, -1 included, changes nothing.
    box.Remove(-1);
    box.Remove(42);
    QCOMPARE(AllIds(box), QList<int>({7, 3, 9}));
}

// Sorting happens once per change of Sorted, keeps every id with its text and
// the selection with its id; in resource mode the next refill keeps the
// sorted order.
template <class TControl> void CheckSorted(bool fResource)
{
    TControl box;
    SetMode(box, fResource);
    QList<int> sortedIds;
    int later = 0;
    if (fResource) {
        // Function texts; 7 "Interessiert" is held back: it would sort first.
        box.Init(100);
        // In resource mode Add takes only an id and the box supplies the text; sortedIds pins the
        // order those texts sort into.
        for (const int id : {1, 2, 11, 3, 4, 5, 6, 8, 9, 10})
            box.Add(id);
        sortedIds = {4, 8, 10, 2, 3, 11, 1, 9, 5, 6};
        later = 7;
    } else {
        // Text mode checks the Swiss German collation set in initTestCase: Apfel, Äpfel, birne,
        // zebra, with case not deciding.
        box.Add(1, QStringLiteral("zebra"));
        box.Add(2, QStringLiteral("Äpfel"));
        box.Add(3, QStringLiteral("birne"));
        box.Add(4, QStringLiteral("Apfel"));
        sortedIds = {4, 2, 3, 1};
        later = 5;
    }
    TOwnIntList before;
    box.GetAllItemID(before);
    QHash<int, QString> textOf;
    // textOf remembers each id's text before sorting, so the check after sorting can see that
    // every text moved with its id.
    for (int i = 0; i < before.Count(); ++i)
        textOf.insert(before[i], Texts(box).at(i));
    SelectId(box, 3);

    box.SetSorted(true);
    QCOMPARE(AllIds(box), sortedIds);
    for (int i = 0; i < sortedIds.size(); ++i)
        QCOMPARE(Texts(box).at(i), textOf.value(sortedIds[i]));
    QCOMPARE(SelectedId(box), 3);

    // The late item goes to the end although it would sort first: Add does not re-sort.
    if (fResource)
        box.Add(later);
    else
        box.Add(later, QStringLiteral("aaa"));
    QCOMPARE(AllIds(box), sortedIds + QList<int>{later});
    // Setting Sorted to true again is no change, so the late item stays last.
    box.SetSorted(true);
    QCOMPARE(AllIds(box).last(), later);
    // After Sorted turns false the late item is expected at the top, the place a sort gives it.
    box.SetSorted(false);
    QCOMPARE(AllIds(box).first(), later);
}

// A row of a list view.
class TZeile : public TOwnBoBasic
{
public:
    // Only the id matters; the tests find and compare rows through it.
    explicit TZeile(qint32 iID) { SetID(iID); }
};

// A plain coloured square; HeaderImages tells icons apart by cacheKey, not by colour.
QIcon ColourIcon(Qt::GlobalColor eColour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(eColour);
    return QIcon(pixmap);
}

// A list view over rows with ids 1..n; each row's cells as given.
class TListFixture
{
public:
    // One column per given type, titled Spalte n and 80 pixels wide; rows get ids 1 to n in the
    // order of arCells.
    TListFixture(const QList<QStringList>& arCells, const QList<TOwnListViewColumnType>& artTypes)
        : m_arCells(arCells), m_obAsc(ColourIcon(Qt::red)), m_obDesc(ColourIcon(Qt::blue))
    {
        QList<TOwnListViewColumn> columns;
        for (int column = 0; column < artTypes.size(); ++column)
            columns.append({QStringLiteral("Spalte %1").arg(column), 80});
        view.SetColumns(columns);
        view.RegisterColumnType(artTypes);
        view.SetSortImages(m_obAsc, m_obDesc);
        for (int row = 0; row < arCells.size(); ++row)
            m_arRows.push_back(std::make_unique<TZeile>(row + 1));
        Rebuild();
    }

    // Refills the list in list order, as the main window does after a change.
    void Rebuild()
    {
        // BeginUpdate and EndUpdate bracket the refill; the tests expect a refill to keep the
        // order as added, the sort arrow and the column widths.
        view.BeginUpdate();
        view.Model()->Clear();
        for (size_t row = 0; row < m_arRows.size(); ++row)
            view.Model()->AddRow(m_arRows[row].get(), m_arCells[static_cast<int>(row)]);
        view.EndUpdate();
    }

    // Ids start at 1, so id n sits at index n-1; an id outside 1..n is not checked.
    TOwnBoBasic* Row(int iID) const { return m_arRows[iID - 1].get(); }

    // The ids of the rows from top to bottom.
    QList<int> Order() const
    {
        QList<int> ids;
        for (int row = 0; row < view.Model()->RowCount(); ++row)
            ids.append(view.Model()->ObjectAt(row)->GetID());
        return ids;
    }

    // Per column: "asc", "desc" or "" for the image its header shows.
    QStringList HeaderImages() const
    {
        QStringList images;
        for (int column = 0; column < view.Model()->columnCount(); ++column) {
            const QIcon icon =
                view.Model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
            // The view was handed these two icons, so a header shows one of them or none; any
            // other icon reads as "?".
            images.append(icon.isNull()                            ? QString()
                          : icon.cacheKey() == m_obAsc.cacheKey()  ? QStringLiteral("asc")
                          : icon.cacheKey() == m_obDesc.cacheKey() ? QStringLiteral("desc")
                                                                   : QStringLiteral("?"));
        }
        return images;
    }

    // Public so the tests drive the view directly.
    TOwnListView view;

private:
    QList<QStringList> m_arCells;
    // The fixture owns the rows; the model receives only raw pointers to them through AddRow.
    std::vector<std::unique_ptr<TZeile>> m_arRows;
    QIcon m_obAsc;
    QIcon m_obDesc;
};

// Name, PLZ (number), Eintritt (date).
const QList<QStringList> kPersonen = {
    {QStringLiteral("Meier"), QStringLiteral("8000"), QStringLiteral("01.02.2020")},
    {QStringLiteral("aebi"), QStringLiteral(""), QStringLiteral("15.07.2019")},
    {QStringLiteral("Zürcher"), QStringLiteral("3000"), QStringLiteral("")},
    {QStringLiteral("Ädelmann"), QStringLiteral("0"), QStringLiteral("31.12.2021")},
};
// Column 1 sorts as numbers and column 2 as dates; the rows above hold an empty number and an
// empty date to test where blanks go.
const QList<TOwnListViewColumnType> kPersonenTypen = {ownLV_ctText, ownLV_ctZahl, ownLV_ctDatum};
} // namespace

// Each slot is one Qt test; a slot ending in _data fills the rows its namesake runs once each.
class TstOwnGui : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A label names its field as a screen reader should read it, also
    // after the label changed its text.
    void labelNamesItsField_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("access key and colon") << QStringLiteral("&Name:") << QStringLiteral("Name");
        QTest::newRow("literal ampersand")
            << QStringLiteral("Lesen && Schreiben") << QStringLiteral("Lesen & Schreiben");
        QTest::newRow("colon with blank") << QStringLiteral("Neuer Wert :") << QStringLiteral("Neuer Wert");
        QTest::newRow("plain") << QStringLiteral("Titel") << QStringLiteral("Titel");
    }
    void labelNamesItsField()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QWidget box;
        auto* label = new QLabel(caption, &box);
        auto* feld = new QLineEdit(&box);
        // Beschrifte sets the buddy and derives the accessible name from the caption: the
        // access-key ampersand and a trailing colon with its blank go, a doubled ampersand becomes
        // one.
        OwnAccessible::Beschrifte(label, feld);
        QCOMPARE(label->buddy(), feld);
        QCOMPARE(feld->accessibleName(), name);
        // NeuerText must renew the accessible name, not just the label's text.
        OwnAccessible::NeuerText(label, QStringLiteral("&Anderes:"));
        QCOMPARE(feld->accessibleName(), QStringLiteral("Anderes"));
    }

    void initTestCase()
    {
        // The user's locale decides the text order; the program's users are Swiss.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
        // The prompt tests expect this name as the message box title.
        QCoreApplication::setApplicationName(QStringLiteral("morvendo"));
    }

    // --- list box and combo box ---

    void textModeIdRules_data()
    {
        QTest::addColumn<bool>("comboBox");
        QTest::newRow("list box") << false;
        QTest::newRow("combo box") << true;
    }
    void textModeIdRules()
    {
        QFETCH(bool, comboBox);
        if (comboBox)
            CheckTextModeIdRules<TOwnComboBox>();
        else
            CheckTextModeIdRules<TOwnListBox>();
    }

    void listBoxSelectionById_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QList<int>>("select");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("first");
        QTest::newRow("single, present") << false << QList<int>{30} << QList<int>{30} << 30;
        QTest::newRow("single, first of several") << false << QList<int>{40, 20} << QList<int>{40} << 40;
        QTest::newRow("single, missing") << false << QList<int>{99} << QList<int>{} << -1;
        QTest::newRow("single, first missing") << false << QList<int>{99, 20} << QList<int>{} << -1;
        QTest::newRow("single, none") << false << QList<int>{} << QList<int>{} << -1;
        QTest::newRow("multi, in item order") << true << QList<int>{40, 10, 99} << QList<int>{10, 40} << 10;
        QTest::newRow("multi, none") << true << QList<int>{} << QList<int>{} << -1;
    }
    void listBoxSelectionById()
    {
        QFETCH(bool, multi);
        QFETCH(QList<int>, select);
        QFETCH(QList<int>, selected);
        QFETCH(int, first);
        TOwnListBox box;
        box.SetStringType(TOwnListBoxStringType::own_stText);
        box.setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        for (const int id : {10, 20, 30, 40})
            box.Add(id, QStringLiteral("Eintrag %1").arg(id));
        // Id 20 is selected first so each row shows whether the later call replaces it.
        box.SetSelectItemID(20);

        // Single mode takes only the first id: 40 wins over 20, and a missing first id clears the
        // selection though 20 is present; multi mode selects in item order and skips unknown ids.
        box.SetSelectItemID(ToIntList(select));
        // Filled with 1 and 2 beforehand: GetSelectItemID must replace the list's content, not add
        // to it.
        TOwnIntList ids{1, 2};
        box.GetSelectItemID(ids);
        QCOMPARE(ids.Items(), selected);
        // -1 means nothing is selected.
        QCOMPARE(box.GetSelectItemID(), first);
    }

    void listBoxResourceMode()
    {
        TOwnListBox box;
        box.Init(100);
        for (const int id : {1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10, 12})
            box.Add(id);
        // Twelve ids go in but only eleven items appear: 12 adds nothing.
        QCOMPARE(box.count(), 11);
        QCOMPARE(box.item(2)->text(), QStringLiteral("Personen Admin"));
        QCOMPARE(AllIds(box), QList<int>({1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10}));

        // A refill keeps the selection by id, also when the item moves.
        box.SetSelectItemID(11);
        // Id 11 moves from row 2 to row 1 when 1 goes; Insert(0, 4) adds nothing since 4 is still
        // there, and inserting 1 at the front brings 11 back to row 2, the selection staying on 11
        // throughout.
        box.Remove(1);
        box.Insert(0, 4);
        box.Insert(0, 1);
        QCOMPARE(AllIds(box).mid(0, 3), QList<int>({1, 2, 11}));
        QCOMPARE(box.GetSelectItemID(), 11);

        box.Clear();
        QCOMPARE(box.count(), 0);
        box.Add(4);
        QCOMPARE(Texts(box), QStringList{QStringLiteral("Klient")});
        box.Add(1);
        // Inserting 11 at index 1 puts Personen Admin between Klient and the text of id 1, which
        // ends up last.
        box.Insert(1, 11);
        QCOMPARE(Texts(box), QStringList({QStringLiteral("Klient"), QStringLiteral("Personen Admin"),
                                          QStringLiteral("System Admin")}));
    }

    void comboBoxFillEndsAtMissingText_data()
    {
        QTest::addColumn<bool>("ignoreEmpty");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("ends there") << false << QList<int>{4, 5};
        QTest::newRow("skips it") << true << QList<int>{4, 5, 6};
    }
    void comboBoxFillEndsAtMissingText()
    {
        QFETCH(bool, ignoreEmpty);
        QFETCH(QList<int>, ids);
        TOwnComboBox box;
        // The combo box is not editable by default.
        QVERIFY(!box.isEditable());
        // With ignoreEmpty false the fill stops at the first id lacking a text, so 6 after it is
        // never added; with true that id is skipped and 6 follows.
        box.SetIgnoreEmptyEntries(ignoreEmpty);
        box.Init(150);
        box.Add(TOwnIntList{4, 5, 12, 6}); // 162 is no string resource
        QCOMPARE(AllIds(box), ids);
        QCOMPARE(box.itemText(0), QStringLiteral("aktuellen Monat"));
        // After a fill the first item is current.
        QCOMPARE(box.GetItemIndexID(), 4);
    }

    void comboBoxSelectionById()
    {
        TOwnComboBox box;
        box.SetStringType(TOwnComboBoxStringType::own_stText);
        // -1 stands for no current item; setting an id on an empty box leaves it so.
        QCOMPARE(box.GetItemIndexID(), -1);
        box.SetItemIndexID(3);
        QCOMPARE(box.GetItemIndexID(), -1);

        box.Add(3, QStringLiteral("A"));
        box.Add(8, QStringLiteral("B"));
        box.Add(5, QStringLiteral("C"));
        box.SetItemIndexID(5);
        QCOMPARE(box.GetItemIndexID(), 5);
        QCOMPARE(box.GetItemIndexID(1), 8);
        QCOMPARE(box.GetItemIndexID(3), 5);
        // An unknown id does not keep the old choice: index 0 becomes current, id 3.
        box.SetItemIndexID(99);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.GetItemIndexID(), 3);

        box.Clear();
        QCOMPARE(box.count(), 0);
        // Clear brings back -1.
        QCOMPARE(box.GetItemIndexID(), -1);
    }

    void sortedKeepsIdsWithTexts_data()
    {
        QTest::addColumn<bool>("comboBox");
        QTest::addColumn<bool>("resource");
        QTest::newRow("list box, text") << false << false;
        QTest::newRow("list box, resource") << false << true;
        QTest::newRow("combo box, text") << true << false;
        QTest::newRow("combo box, resource") << true << true;
    }
    void sortedKeepsIdsWithTexts()
    {
        QFETCH(bool, comboBox);
        QFETCH(bool, resource);
        if (comboBox)
            CheckSorted<TOwnComboBox>(resource);
        else
            CheckSorted<TOwnListBox>(resource);
    }

    // --- list view ---

    void listViewModelPassesTester()
    {
        TOwnListView view;
        // The tester checks the model's signals and indexes on every change that follows and fails
        // the test on any inconsistency.
        QAbstractItemModelTester tester(view.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.SetColumns({{QStringLiteral("Name"), 120}, {QStringLiteral("PLZ"), 60}});
        view.RegisterColumnType({ownLV_ctText, ownLV_ctZahl});
        view.SetSortImages(ColourIcon(Qt::red), ColourIcon(Qt::blue));
        TZeile a(1), b(2), c(3);
        const QIcon clip = ColourIcon(Qt::green);

        // Row a carries a line break in its text and an icon.
        view.Model()->AddRow(&a, {QStringLiteral("Zeile\r\nzwei"), QStringLiteral("10")}, clip);
        view.BeginUpdate();
        view.Model()->Clear();
        // b has an empty number, and c below has only one cell for two columns.
        view.Model()->AddRow(&b, {QStringLiteral("B"), QStringLiteral("")});
        view.Model()->AddRow(&a, {QStringLiteral("Zeile\r\nzwei"), QStringLiteral("10")}, clip);
        view.Model()->AddRow(&c, {QStringLiteral("c")});
        view.EndUpdate();
        // Row 1 is a at this point; the colour must follow a through the sorts below.
        view.Model()->SetRowForeground(1, QBrush(Qt::gray));
        view.SelectRow(1);
        // Clicking 1 then 0 leaves an ascending sort by name: B, c, then Zeile zwei, so a ends in
        // row 2.
        view.ColClick(1);
        view.ColClick(0);

        const TOwnListViewModel& model = *view.Model();
        QCOMPARE(model.RowCount(), 3);
        const int row = model.RowOf(&a);
        QCOMPARE(model.ObjectAt(row), &a);
        // The display text turns CR LF into a blank; Text returns the stored value unchanged.
        QCOMPARE(model.data(model.index(row, 0)).toString(), QStringLiteral("Zeile zwei"));
        QCOMPARE(model.Text(row, 0), QStringLiteral("Zeile\r\nzwei"));
        // The icon shows in column 0 only.
        QVERIFY(!model.data(model.index(row, 0), Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model.data(model.index(row, 1), Qt::DecorationRole).isValid());
        QCOMPARE(model.data(model.index(row, 1), Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::gray));
        // A missing cell shows as empty text.
        QCOMPARE(model.data(model.index(model.RowOf(&c), 1)).toString(), QString());
        // Out-of-range rows and null objects give null and -1 rather than failing.
        QCOMPARE(model.ObjectAt(3), nullptr);
        QCOMPARE(model.RowOf(nullptr), -1);
        view.Model()->Clear();
        // Clearing the model leaves no selected object.
        QCOMPARE(view.SelectedObject(), nullptr);
    }

    void colClickFlipsDirectionAndMovesImage()
    {
        TListFixture list(kPersonen, kPersonenTypen);
        // SetOwnSortedColumn only remembers column 1: order and header images stay as they were.
        list.view.SetOwnSortedColumn(1);
        QCOMPARE(list.Order(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(list.HeaderImages(), QStringList({"", "", ""}));

        // The remembered column continues from ascending: its first click sorts descending.
        list.view.ColClick(1);
        QVERIFY(!list.view.GetOwnCurrentSortAsc());
        // Descending by number: 8000 (1), 3000 (3), 0 (4), blank (2); a blank sorts below every
        // number.
        QCOMPARE(list.Order(), QList<int>({1, 3, 4, 2}));
        QCOMPARE(list.HeaderImages(), QStringList({"", "desc", ""}));

        list.view.ColClick(1);
        QVERIFY(list.view.GetOwnCurrentSortAsc());
        QCOMPARE(list.Order(), QList<int>({2, 4, 3, 1}));
        QCOMPARE(list.HeaderImages(), QStringList({"", "asc", ""}));

        list.view.ColClick(2);
        // Two clicks on a new column give ascending then descending, and the arrow leaves column
        // 1.
        list.view.ColClick(2);
        QCOMPARE(list.HeaderImages(), QStringList({"", "", "desc"}));
        // A click on another column starts ascending, whatever the previous column held.
        list.view.ColClick(0);
        QCOMPARE(list.view.GetOwnSortedColumn(), 0);
        QVERIFY(list.view.GetOwnCurrentSortAsc());
        QCOMPARE(list.HeaderImages(), QStringList({"asc", "", ""}));

        // A click on the header is a ColClick.
        QHeaderView* header = list.view.header();
        list.view.resize(400, 200);
        list.view.show();
        // The header must be on screen for a mouse click to reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // Clicks 10 pixels into section 0 at half the header's height; a real click flips column 0
        // to descending just as ColClick does.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
        QCOMPARE(list.HeaderImages(), QStringList({"desc", "", ""}));
    }

    void compareValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("text ignores case") << int(ownLV_ctText) << "abc"
                                           << "ABC" << 0;
        QTest::newRow("text by locale") << int(ownLV_ctText) << "Äpfel"
                                        << "Birne" << -1;
        QTest::newRow("number not as text") << int(ownLV_ctZahl) << "2"
                                            << "10" << -1;
        QTest::newRow("number empty before zero") << int(ownLV_ctZahl) << ""
                                                  << "0" << -1;
        QTest::newRow("number empty before negative") << int(ownLV_ctZahl) << ""
                                                      << "-5" << -1;
        // Both the typographic and the typed apostrophe count as thousands separators: 1’234.5 is
        // above 999 and 1'234 equals 1234.
        QTest::newRow("number swiss thousands") << int(ownLV_ctZahl) << "1’234.5"
                                                << "999" << 1;
        QTest::newRow("number typed apostrophe") << int(ownLV_ctZahl) << "1'234"
                                                 << "1234" << 0;
        // The tolerance lies between these rows: 0.000001 still equals 0, 0.0001 is already above
        // it.
        QTest::newRow("number within tolerance") << int(ownLV_ctZahl) << "0.000001"
                                                 << "0" << 0;
        QTest::newRow("number beyond tolerance") << int(ownLV_ctZahl) << "0.0001"
                                                 << "0" << 1;
        // A value that does not read as a number sorts after every number.
        QTest::newRow("number unreadable last") << int(ownLV_ctZahl) << "D-79539"
                                                << "99999" << 1;
        // Two unreadable values are compared as text, where a-1 comes before B-1.
        QTest::newRow("number unreadable as text") << int(ownLV_ctZahl) << "a-1"
                                                   << "B-1" << -1;
        QTest::newRow("date not as text") << int(ownLV_ctDatum) << "31.12.2025"
                                          << "01.01.2026" << -1;
        QTest::newRow("date empty first") << int(ownLV_ctDatum) << ""
                                          << "01.01.1900" << -1;
        QTest::newRow("date equal") << int(ownLV_ctDatum) << "05.03.2026"
                                    << "05.03.2026" << 0;
        // A time of day makes the date later than the same date alone.
        QTest::newRow("date with time") << int(ownLV_ctDatum) << "05.03.2026 10:00:00"
                                        << "05.03.2026" << 1;
        // An unreadable date sorts after every date, even 31.12.2999.
        QTest::newRow("date unreadable last") << int(ownLV_ctDatum) << "unbekannt"
                                              << "31.12.2999" << 1;
    }
    void compareValues()
    {
        QFETCH(int, type);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        const auto eType = static_cast<TOwnListViewColumnType>(type);
        QCOMPARE(TOwnListView::CompareValues(eType, left, right), expected);
        // Swapping the arguments must negate the result, so every row is checked both ways.
        QCOMPARE(TOwnListView::CompareValues(eType, right, left), -expected);
    }

    void sortsByColumnType_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("ascending");
        // Ascending names: Ädelmann (4) before aebi (2), as Ä collates with a and d precedes e,
        // then Meier (1), Zürcher (3).
        QTest::newRow("text") << 0 << QList<int>{4, 2, 1, 3};
        // Blank (2), 0 (4), 3000 (3), 8000 (1).
        QTest::newRow("number, empty before 0") << 1 << QList<int>{2, 4, 3, 1};
        // Blank date (3), then 2019 (2), 2020 (1), 2021 (4).
        QTest::newRow("date, empty first") << 2 << QList<int>{3, 2, 1, 4};
    }
    void sortsByColumnType()
    {
        QFETCH(int, column);
        QFETCH(QList<int>, ascending);
        TListFixture list(kPersonen, kPersonenTypen);
        list.view.ColClick(column);
        QCOMPARE(list.Order(), ascending);
        // The second click on the same column gives exactly the reverse order.
        list.view.ColClick(column);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(list.Order(), ascending);
    }

    void registerInvalidColumnTypeThrows()
    {
        TOwnListView view;
        view.RegisterColumnType({ownLV_ctText, ownLV_ctZahl});
        try {
            // 3 is cast into the type and is rejected with an EOwnException.
            view.RegisterColumnType({ownLV_ctDatum, static_cast<TOwnListViewColumnType>(3)});
            QFAIL("no exception");
        } catch (const EOwnException& error) {
            QCOMPARE(error.Message(), QStringLiteral("Ungültiger \"TOwnListViewColumnType\" Typ!"));
        }
        // The rejected call leaves column 1 as the first call registered it; a column never
        // registered reads as text.
        QCOMPARE(view.ColumnType(1), ownLV_ctZahl);
        QCOMPARE(view.ColumnType(5), ownLV_ctText);
    }

    void rebuildKeepsArrowWithoutResorting()
    {
        TListFixture list(kPersonen, kPersonenTypen);
        list.view.ColClick(0);
        // Ascending by name: 4, 2, 1, 3.
        QCOMPARE(list.Order(), QList<int>({4, 2, 1, 3}));
        list.view.header()->resizeSection(1, 77);

        // Rebuild adds the rows in id order and nothing re-sorts them, while the arrow and both
        // the resized and the untouched column widths stay.
        list.Rebuild();
        QCOMPARE(list.Order(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(list.HeaderImages(), QStringList({"asc", "", ""}));
        QCOMPARE(list.view.header()->sectionSize(1), 77);
        QCOMPARE(list.view.header()->sectionSize(0), 80);

        list.view.ColClick(0);
        // The next click on column 0 continues from ascending and sorts descending: 3, 1, 2, 4.
        QCOMPARE(list.Order(), QList<int>({3, 1, 2, 4}));
        QCOMPARE(list.HeaderImages(), QStringList({"desc", "", ""}));
    }

    void selectionFollowsObjectWhenSorted()
    {
        TListFixture list(kPersonen, kPersonenTypen);
        QSignalSpy selected(&list.view, &TOwnListView::ObjectSelected);
        // Selecting a row emits ObjectSelected once, with that row's object.
        list.view.SelectRow(0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<TOwnBoBasic*>(), list.Row(1));

        // Sorting by name moves Meier, id 1, from row 0 to row 2; selection and current index
        // follow the object.
        list.view.ColClick(0);
        QCOMPARE(list.view.SelectedObject(), list.Row(1));
        QCOMPARE(list.view.SelectedRow(), 2);
        QCOMPARE(list.view.currentIndex().row(), 2);
    }

    void deleteKeyAndDoubleClick()
    {
        TListFixture list(kPersonen, kPersonenTypen);
        list.view.resize(400, 200);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QSignalSpy deleted(&list.view, &TOwnListView::DeleteKeyPressed);
        QSignalSpy activated(&list.view, &TOwnListView::ObjectActivated);

        list.view.SelectRow(0);
        // Down moves the selection from row 0 to row 1, id 2, and emits no delete signal.
        QTest::keyClick(&list.view, Qt::Key_Down);
        QCOMPARE(list.view.SelectedObject(), list.Row(2));
        QCOMPARE(deleted.count(), 0);
        QTest::keyClick(&list.view, Qt::Key_Delete);
        QCOMPARE(deleted.count(), 1);

        // Row 2 holds id 3, since nothing has sorted the fixture here.
        const QRect cell = list.view.visualRect(list.view.Model()->index(2, 1));
        // The platform's sequence: press, release, double click, release.
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list.view.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list.view.viewport(), Qt::LeftButton, {}, cell.center());
        // The whole sequence counts as one activation, carrying the double-clicked row's object.
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).value<TOwnBoBasic*>(), list.Row(3));
    }

    // --- status bar ---

    void statusBarPanelsAndRightAlignedWidget()
    {
        QWidget window;
        auto* bar = new TOwnStatusBar(&window);
        for (int panel = 0; panel < 3; ++panel)
            QCOMPARE(bar->AddPanel(150), panel);
        bar->SetPanelText(0, QStringLiteral("Total Journals: 5"));
        QCOMPARE(bar->PanelText(0), QStringLiteral("Total Journals: 5"));
        QCOMPARE(bar->PanelText(2), QString());
        QCOMPARE(bar->PanelWidth(1), 150);
        // Panel 3 does not exist; reading it throws EOwnListError.
        QVERIFY_THROWS_EXCEPTION(EOwnListError, bar->PanelText(3));

        auto* button = new QPushButton(QStringLiteral("Update..."));
        button->resize(60, 24);
        // The button's right edge keeps 40 pixels from the bar's right edge: 600 - 40 = 560.
        bar->PlaceRightAligned(button, 40);
        QCOMPARE(button->parentWidget(), bar);
        bar->setGeometry(0, 0, 600, 30);
        window.resize(800, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->geometry().right() + 1, 560);

        bar->resize(800, 30);
        // The placement follows a resize of the bar: 800 - 40 = 760.
        QCOMPARE(button->geometry().right() + 1, 760);
        button->resize(80, 24);
        // A wider button keeps the same right edge and grows to the left.
        QCOMPARE(button->geometry().right() + 1, 760);
        // Vertically centred: (30 - 24) / 2 = 3.
        QCOMPARE(button->y(), 3);
    }

    // --- user prompt ---

    void promptWidgetButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<int>("result");
        // with their access keys
        const QStringList jaNein{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
        // seenTexts is sorted before comparing, so the expected texts are listed in alphabetic
        // order.
        const QStringList okAbbrechen{QStringLiteral("Abbrechen"), QStringLiteral("OK")};
        const auto confirm = int(TOwnPromptKind::Confirmation);
        const auto yesNo = int(TOwnPromptButtons::YesNo);
        const auto okCancel = int(TOwnPromptButtons::OkCancel);
        const auto ok = int(TOwnPromptButtons::Ok);
        // Yes/no defaults to Nein; Escape answers No there, Cancel on OK/Cancel and Ok when OK is
        // the only button.
        QTest::newRow("yes/no, Alt+J") << confirm << yesNo << "Alt+J" << int(QMessageBox::Question) << jaNein
                                       << "&Nein" << int(TOwnPromptResult::Yes);
        QTest::newRow("yes/no, Alt+N")
            << int(TOwnPromptKind::Warning) << yesNo << "Alt+N" << int(QMessageBox::Warning) << jaNein
            << "&Nein" << int(TOwnPromptResult::No);
        QTest::newRow("yes/no, Ja clicked") << confirm << yesNo << "&Ja" << int(QMessageBox::Question)
                                            << jaNein << "&Nein" << int(TOwnPromptResult::Yes);
        QTest::newRow("yes/no, Escape") << confirm << yesNo << "Escape" << int(QMessageBox::Question)
                                        << jaNein << "&Nein" << int(TOwnPromptResult::No);
        QTest::newRow("ok/cancel, OK") << confirm << okCancel << "OK" << int(QMessageBox::Question)
                                       << okAbbrechen << "OK" << int(TOwnPromptResult::Ok);
        QTest::newRow("ok/cancel, Escape") << confirm << okCancel << "Escape" << int(QMessageBox::Question)
                                           << okAbbrechen << "OK" << int(TOwnPromptResult::Cancel);
        QTest::newRow("error, OK") << int(TOwnPromptKind::Error) << ok << "OK" << int(QMessageBox::Critical)
                                   << QStringList{QStringLiteral("OK")} << "OK" << int(TOwnPromptResult::Ok);
        QTest::newRow("information, Escape")
            << int(TOwnPromptKind::Information) << ok << "Escape" << int(QMessageBox::Information)
            << QStringList{QStringLiteral("OK")} << "OK" << int(TOwnPromptResult::Ok);
    }
    void promptWidgetButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, icon);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        QFETCH(int, result);

        // What the box looked like, read while it is open.
        QString seenTitle;
        QString seenText;
        int seenIcon = -1;
        QStringList seenTexts;
        QString seenDefault;
        QTimer driver;
        driver.setInterval(10);
        // Show blocks in the box's own event loop, so this timer looks every 10 ms for the active
        // modal QMessageBox and stops itself on finding one, so it answers only once.
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            driver.stop();
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            for (const QAbstractButton* button : box->buttons())
                seenTexts.append(button->text());
            seenTexts.sort();
            // A box may have no default button; that reads as an empty text.
            seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (press == QLatin1String("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            if (press.startsWith(QLatin1String("Alt+"))) {
                // The last character of press is the access key, e.g. J for Alt+J.
                QTest::keyClick(box, press.back().toLatin1(), Qt::AltModifier);
                return;
            }
            // Otherwise press is a button text such as &Ja or OK, clicked directly.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == press)
                    button->click();
        });
        driver.start();

        TOwnUserPromptWidget prompt;
        // The markup must reach the box unchanged.
        const QString message = QStringLiteral("Soll die Person \"<b>Muster</b>\" wirklich gelöscht werden?");
        const TOwnPromptResult answer =
            prompt.Show(static_cast<TOwnPromptKind>(kind), message, static_cast<TOwnPromptButtons>(buttons));
        QCOMPARE(int(answer), result);
        // The title is the application name set in initTestCase.
        QCOMPARE(seenTitle, QStringLiteral("morvendo"));
        QCOMPARE(seenText, message);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenTexts, texts);
        QCOMPARE(seenDefault, defaultText);
    }

    // A hint shown while a message comes up steps aside, so that a click on
    // the message's button lands on the button, and comes back after.
    void messageBoxIsNeverCoveredByAHint()
    {
        QWidget fenster;
        auto* knopf = new QPushButton(QStringLiteral("Ok"), &fenster);
        fenster.resize(300, 200);
        fenster.show();
        TOwnBalloonHint hint(&fenster);
        // A long timeout keeps the hint up for the whole test unless it is hidden.
        hint.ShowHint(knopf, QStringLiteral("Willkommen!"), QStringLiteral("Ein Hinweis."), 100000);
        QVERIFY(hint.isVisible());
        bool hintWaehrend = true;
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            driver.stop();
            // Read while the box is open: the hint must be hidden then.
            hintWaehrend = hint.isVisible();
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        driver.start();
        TOwnUserPromptWidget prompt;
        QCOMPARE(int(prompt.Show(TOwnPromptKind::Error, QStringLiteral("Falsch."), TOwnPromptButtons::Ok)),
                 int(TOwnPromptResult::Ok));
        QVERIFY(!hintWaehrend);
        // Once the box closes, the hint is back.
        QVERIFY(hint.isVisible());
        // a hint whose time ran out stays away
        hint.HideHint();
        driver.start();
        // A second prompt after HideHint leaves the hint hidden.
        prompt.Show(TOwnPromptKind::Error, QStringLiteral("Falsch."), TOwnPromptButtons::Ok);
        QVERIFY(!hint.isVisible());
    }

    void dateFieldTakesTypedDates_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<QString>("danach");
        QTest::newRow("full") << "12.03.1985" << QDate(1985, 3, 12) << "12.03.1985";
        QTest::newRow("short") << "1.3.1985" << QDate(1985, 3, 1) << "01.03.1985";
        QTest::newRow("blanks") << " 7.11.2020 " << QDate(2020, 11, 7) << "07.11.2020";
        QTest::newRow("no such day") << "31.02.2025" << QDate() << "31.02.2025";
        QTest::newRow("no date") << "morgen" << QDate() << "morgen";
        QTest::newRow("empty") << "" << QDate() << "";
    }
    void dateFieldTakesTypedDates()
    {
        QFETCH(QString, getippt);
        QFETCH(QDate, datum);
        QFETCH(QString, danach);
        QWidget fenster;
        auto* feld = new TOwnDateEdit(&fenster);
        auto* anderes = new QLineEdit(&fenster);
        anderes->move(0, 40);
        fenster.show();
        // The window must be active for the typed keys to reach the focused field.
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        feld->setFocus();
        QTest::keyClicks(feld, getippt);
        // date() is read while the field still has focus; the text is checked after focus moved
        // away.
        QCOMPARE(feld->date(), datum);
        anderes->setFocus();
        // typed text is never thrown away, a date is shown in its form
        QCOMPARE(feld->text(), danach);
        // Input counts as valid for a real date or an empty field; 31.02.2025 and morgen are not.
        QCOMPARE(feld->IsInputValid(), datum.isValid() || getippt.isEmpty());
    }

    void columnsWidenForDatesAndHeaders()
    {
        TListFixture list(kPersonen, kPersonenTypen);
        // described far too narrow for a date and for its header
        list.view.SetColumns({{QStringLiteral("Name"), 30},
                              {QStringLiteral("PLZ"), 10},
                              {QStringLiteral("Eintrittsdatum"), 20}});
        // Widths are checked after showing and refilling the view.
        list.view.show();
        list.Rebuild();
        const QFontMetrics fm = list.view.fontMetrics();
        // The date column grows beyond its 20 pixels to fit a full date.
        QVERIFY(list.view.header()->sectionSize(2) > fm.horizontalAdvance(QStringLiteral("31.12.2021")));
        // Every column is at least as wide as its header text.
        for (int column = 0; column < 3; ++column)
            QVERIFY(list.view.header()->sectionSize(column) >=
                    fm.horizontalAdvance(list.view.Model()->headerData(column, Qt::Horizontal).toString()));
        // a text column is not widened for its text
        QCOMPARE(list.view.header()->sectionSize(0), qMax(30, list.view.header()->sectionSizeHint(0)));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TstOwnGui)
#include "tst_owngui.moc"
