/*
 * Builds a ribbon from a tab bar and a stacked page widget that the currentChanged connection
 * keeps in step. Each page holds groups separated by vertical lines, and each group lays out tool
 * buttons made from actions. m_arGroups runs parallel to the pages, one list of groups per page at
 * the same index; AddPage and RemovePage change both together. AddPages and AddQualiPage describe
 * the pages as data and fetch each action by name through a callback.
 */
#include "WinMainRibbon.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A group: its buttons in a grid (large ones span three rows, small ones
// stack three to a column) above its caption.
class TRibbonGroup : public QFrame
{
public:
    // A vertical column: the button grid takes the spare height, the caption sits below it.
    TRibbonGroup(const QString& sCaption, QWidget* obParent) : QFrame(obParent)
    {
        setFrameShape(QFrame::NoFrame);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 2, 4, 2);
        column->setSpacing(2);
        m_obGrid = new QGridLayout;
        m_obGrid->setSpacing(2);
        column->addLayout(m_obGrid, 1);
        auto* caption = new QLabel(sCaption, this);
        caption->setAlignment(Qt::AlignHCenter);
        caption->setStyleSheet(QStringLiteral("color: #555;"));
        column->addWidget(caption);
    }

    void AddLarge(QToolButton* obButton)
    {
        // A large button spans all three rows and resets the small-row counter, so the next small
        // button starts a fresh column.
        m_iSmallRow = 0;
        m_obGrid->addWidget(obButton, 0, m_iColumn++, 3, 1, Qt::AlignTop);
    }

    void AddSmall(QToolButton* obButton)
    {
        // The first of every three small buttons opens a new column; e.g. large, then four small,
        // gives the large one column 0, three small ones rows 0–2 of column 1 and the fourth row 0
        // of column 2.
        if (m_iSmallRow == 0)
            m_iSmallColumn = m_iColumn++;
        m_obGrid->addWidget(obButton, m_iSmallRow, m_iSmallColumn, Qt::AlignLeft);
        m_iSmallRow = (m_iSmallRow + 1) % 3;
    }

private:
    QGridLayout* m_obGrid;
    int m_iColumn = 0;
    int m_iSmallColumn = 0;
    int m_iSmallRow = 0;
};

// A long caption under a large icon goes on two lines, broken at the blank
// nearest its middle, and a very long one on three, broken where its longest
// line is shortest: the ribbon then fits a small screen with every caption
// whole.
QString Umbrochen(const QString& sText)
{
    // Lengths ignore the '&' access-key markers, which are not drawn.
    const auto laenge = [](const QString& s) { return QString(s).remove(QLatin1Char('&')).size(); };
    // Captions of up to 12 visible characters, and captions without blanks, are left on one line.
    if (laenge(sText) <= 12)
        return sText;
    QList<int> blanks;
    for (int i = 0; i < sText.size(); ++i)
        if (sText.at(i) == QLatin1Char(' '))
            blanks.append(i);
    if (blanks.isEmpty())
        return sText;
    // The middle is taken from the raw length, '&' included.
    const int mitte = static_cast<int>(sText.size()) / 2;
    // The strict comparison keeps the earlier blank when two are equally near the middle.
    int bruch = blanks.first();
    for (const int i : blanks)
        if (qAbs(i - mitte) < qAbs(bruch - mitte))
            bruch = i;
    QString besser = sText.left(bruch) + QLatin1Char('\n') + sText.mid(bruch + 1);
    int laengste = qMax(laenge(sText.left(bruch)), laenge(sText.mid(bruch + 1)));
    // E.g. "Daten aktualisieren": the only blank is at 5, giving "Daten" and "aktualisieren" with
    // 13 characters, at most 16, so two lines are kept.
    if (laengste <= 16)
        return besser;
    // Otherwise every pair of blanks is tried, keeping the three-line split whose longest line is
    // shortest; it wins only if strictly shorter than the two-line split, and with a single blank
    // the two-line split stays even above 16.
    for (int a = 0; a < blanks.size(); ++a)
        for (int b = a + 1; b < blanks.size(); ++b) {
            const int i = blanks.at(a), j = blanks.at(b);
            const int l = std::max(
                {laenge(sText.left(i)), laenge(sText.mid(i + 1, j - i - 1)), laenge(sText.mid(j + 1))});
            if (l < laengste) {
                laengste = l;
                besser = sText.left(i) + QLatin1Char('\n') + sText.mid(i + 1, j - i - 1) + QLatin1Char('\n') +
                         sText.mid(j + 1);
            }
        }
    return besser;
}

QToolButton* Button(QAction* obAction, QWidget* obParent, bool fLarge)
{
    auto* button = new QToolButton(obParent);
    // A tool button shows the action's icon text, which drops the access-key
    // marker, and with it the Alt shortcut: keep the marker there.
    obAction->setIconText(fLarge ? Umbrochen(obAction->text()) : obAction->text());
    button->setDefaultAction(obAction);
    button->setAutoRaise(true);
    // Large buttons get 32-pixel icons with the text below, small ones 16-pixel icons with the
    // text beside.
    button->setIconSize(fLarge ? QSize(32, 32) : QSize(16, 16));
    button->setToolButtonStyle(fLarge ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setObjectName(obAction->objectName());
    // the caption as accessible name, without its access-key marker
    button->setAccessibleName(QString(obAction->text()).remove(QLatin1Char('&')));
    if (fLarge)
        button->setMinimumWidth(72);
    // A tool button does not follow its action's visibility by itself.
    if (!obAction->isVisible())
        button->setVisible(false);
    QObject::connect(obAction, &QAction::visibleChanged, button,
                     [button, obAction] { button->setVisible(obAction->isVisible()); });
    return button;
}

} // namespace

TWinMainRibbon::TWinMainRibbon(QWidget* obParent) : QWidget(obParent)
{
    setObjectName(QStringLiteral("m_RibbonMain"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_obTabRow = new QHBoxLayout;
    m_obTabs = new QTabBar(this);
    m_obTabs->setDrawBase(false);
    m_obTabs->setExpanding(false);
    m_obTabRow->addWidget(m_obTabs);
    m_obTabRow->addStretch(1);
    column->addLayout(m_obTabRow);
    m_obPages = new QStackedWidget(this);
    m_obPages->setFrameShape(QFrame::StyledPanel);
    // room for the large buttons' two-line captions
    m_obPages->setFixedHeight(112);
    column->addWidget(m_obPages);
    // The tab bar drives the page, so SetCurrentPage and a click on a tab both switch the page and
    // emit PageChanged.
    connect(m_obTabs, &QTabBar::currentChanged, this, [this](int iPage) {
        m_obPages->setCurrentIndex(iPage);
        Q_EMIT PageChanged(iPage);
    });
}

int TWinMainRibbon::AddPage(const QString& sCaption, const QString& sName)
{
    auto* page = new QWidget(m_obPages);
    page->setObjectName(sName);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    // The stretch stays last: groups are inserted before it, which packs them to the left.
    row->addStretch(1);
    m_obPages->addWidget(page);
    // An empty group list for each page keeps m_arGroups indexed like the pages; the tab index
    // returned matches, since both are appended at the end.
    m_arGroups.append(QList<QWidget*>());
    return m_obTabs->addTab(sCaption);
}

int TWinMainRibbon::AddPage(const QString& sCaption, const QString& sName, const QList<TGruppe>& arGruppen,
                            const std::function<QAction*(const QString&)>& fnAction)
{
    const int page = AddPage(sCaption, sName);
    for (const TGruppe& gruppe : arGruppen) {
        const int group = AddGroup(page, gruppe.sCaption, gruppe.sName);
        for (const TKnopf& knopf : gruppe.arKnoepfe) {
            QAction* action = fnAction(QLatin1String(knopf.szAktion));
            // Entries marked false become small buttons stacked three to a column.
            if (knopf.fGross)
                AddLarge(page, group, action);
            else
                AddSmall(page, group, action);
        }
    }
    return page;
}

int TWinMainRibbon::AddGroup(int iPage, const QString& sCaption, const QString& sName)
{
    QWidget* page = m_obPages->widget(iPage);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    auto* group = new TRibbonGroup(sCaption, page);
    group->setObjectName(sName);
    // A separator goes only before the second and later groups of a page.
    if (!m_arGroups[iPage].isEmpty()) {
        auto* separator = new QFrame(page);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        row->insertWidget(row->count() - 1, separator);
    }
    row->insertWidget(row->count() - 1, group);
    m_arGroups[iPage].append(group);
    // The returned index counts groups within this page only.
    return static_cast<int>(m_arGroups[iPage].size()) - 1;
}

QWidget* TWinMainRibbon::Group(int iPage, int iGroup) const
{
    // value() gives an empty list or null for indices out of range, so a wrong index yields
    // nullptr here.
    return m_arGroups.value(iPage).value(iGroup);
}

void TWinMainRibbon::AddLarge(int iPage, int iGroup, QAction* obAction)
{
    auto* group = static_cast<TRibbonGroup*>(Group(iPage, iGroup));
    group->AddLarge(Button(obAction, group, true));
}

void TWinMainRibbon::AddSmall(int iPage, int iGroup, QAction* obAction)
{
    auto* group = static_cast<TRibbonGroup*>(Group(iPage, iGroup));
    group->AddSmall(Button(obAction, group, false));
}

void TWinMainRibbon::RemovePage(int iPage)
{
    QWidget* page = m_obPages->widget(iPage);
    if (!page)
        return;
    // Tab, page and group list are removed at the same index, so later pages move down together;
    // the page widget itself is deleted later by the event loop.
    m_obTabs->removeTab(iPage);
    m_obPages->removeWidget(page);
    m_arGroups.removeAt(iPage);
    page->deleteLater();
}

int TWinMainRibbon::PageCount() const
{
    return m_obTabs->count();
}

int TWinMainRibbon::CurrentPage() const
{
    return m_obTabs->currentIndex();
}

void TWinMainRibbon::SetCurrentPage(int iPage)
{
    m_obTabs->setCurrentIndex(iPage);
}

QString TWinMainRibbon::PageCaption(int iPage) const
{
    return m_obTabs->tabText(iPage);
}

void TWinMainRibbon::SetHelpAction(QAction* obAction)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(obAction);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setObjectName(obAction->objectName());
    button->setAccessibleName(QString(obAction->text()).remove(QLatin1Char('&')));
    // Added after the stretch of the tab row, the help button sits at its right end.
    m_obTabRow->addWidget(button);
}

QWidget* TWinMainRibbon::Page(int iPage) const
{
    return m_obPages->widget(iPage);
}

void TWinMainRibbon::AddPages(const std::function<QAction*(const QString&)>& action)
{
    using G = TWinMainRibbon::TGruppe;
    // The same group description is reused on several pages, and each use makes its own button for
    // the same action.
    const G daten{u"Daten"_s, {{"ActDatenAktualisieren"}}};
    AddPage(u"Person"_s, u"m_RibPagePerson"_s,
            {{u"Person bearbeiten"_s,
              {{"ActPersonBearbeiten"}, {"ActPersonErfassen", false}, {"ActPersonLoeschen", false}}},
             daten,
             {QString(), {{"ActDruckenPerson"}}}},
            action);
    AddPage(u"Gruppe"_s, u"m_RibPageGruppe"_s,
            {{u"Gruppe verwalten"_s, {{"ActGruppeErfassen"}, {"ActGruppeBearbeiten"}, {"ActGruppeLoeschen"}}},
             daten},
            action);
    AddPage(u"Journal"_s, u"m_RibPageJournal"_s,
            {{u"Journal bearbeiten"_s,
              {{"ActJournalErfassen"}, {"ActJournalBearbeiten", false}, {"ActJournalLoeschen", false}}},
             {u"Vorlagen"_s, {{"ActJournalVorlagen"}}},
             daten,
             {QString(), {{"ActDruckenJournal"}}},
             {QString(), {{"ActStatistik"}}}},
            action);
    AddPage(
        u"Extras"_s, u"m_RibPageExtras"_s,
        {{u"Konfiguration"_s, {{"ActTypenUndTitel"}, {"ActEinstufung"}, {"ActWohngruppe"}}},
         {u"Optionen"_s, {{"ActPasswortAendern"}, {"ActBenutzerWechseln"}, {"ActEinstellungen"}}},
         {u"Internet"_s, {{"ActHomepage"}, {"ActBenutzeranleitung"}}},
         {u"Support"_s,
          {{"ActAnyDesk"}, {"ActDbRepair"}, {"ActAufServer"}, {"ActInDateien"}, {"ActVermerkEntfernen"}}}},
        action);
    // The version action becomes the icon-only help button at the right of the tabs.
    SetHelpAction(action(u"ActVersion"_s));
}

void TWinMainRibbon::AddQualiPage(const std::function<QAction*(const QString&)>& action)
{
    // Here each group also gets an explicit object name as its third member.
    AddPage(u"Mitarbeiter Quali"_s, u"m_RibPageQuali"_s,
            {{u"Qualifikation bearbeiten"_s,
              {{"ActQualiErfassen"}, {"ActQualiBearbeiten", false}, {"ActQualiLoeschen", false}},
              u"m_RibGroupQualiVerwalten"_s},
             {u"Vorlagen"_s, {{"ActQualiVorlagen"}}, u"m_RibGroupQualiVorlage"_s},
             {u"Daten"_s, {{"ActDatenAktualisieren"}}, u"m_RibGroupQualiRefresh"_s},
             {QString(), {{"ActDruckenQuali"}}, u"m_RibGroupQualiDrucken"_s}},
            action);
}
