/*
 * Shows the ratings as a row of coloured tiles, one per rating not marked for deletion, and lets
 * the user choose one rating or none. A click, the space key or a screen reader's press action on
 * a tile emits Clicked with the tile's id. The strip toggles the choice in TileClicked, and Select
 * marks every tile and emits SelectionChanged. Build recreates the tiles only when the ratings'
 * ids, colours, names or descriptions change. LayoutTiles shares the strip's width among the tiles
 * and raises the strip's height to fit the tallest wrapped name; arrow keys move focus between
 * neighbouring tiles through the strip.
 */
#include "DlgEinstufungStrip.h"

#include "KwBoEinstufung.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Stored colours are 0x00BBGGRR: red in the lowest byte.
QColor FromStored(qint32 iFarbe)
{
    return QColor(iFarbe & 0xFF, (iFarbe >> 8) & 0xFF, (iFarbe >> 16) & 0xFF);
}

// A tile as a screen reader sees it: a button that is chosen or not, named
// after its rating, with the rating's description.
class TTileAccessible : public QAccessibleWidget
{
public:
    // The role is Button; state() adds checkable, with checked taken from the tile.
    explicit TTileAccessible(TDlgEinstufungTile* obTile) : QAccessibleWidget(obTile, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Tile()->IsSelected();
        return s;
    }
    QStringList actionNames() const override
    {
        // Press and toggle come first, ahead of the widget's own actions.
        return QStringList({pressAction(), toggleAction()}) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& sAction) override
    {
        // Both actions take the same path as a click, so the strip toggles the choice. On a
        // disabled tile they go to the base class.
        if ((sAction == pressAction() || sAction == toggleAction()) && Tile()->isEnabled())
            Tile()->Waehlen();
        else
            QAccessibleWidget::doAction(sAction);
    }

private:
    TDlgEinstufungTile* Tile() const { return static_cast<TDlgEinstufungTile*>(widget()); }
};

QAccessibleInterface* TileFactory(const QString& sClass, QObject* obObject)
{
    // Matches only this class name; every other object gets null here and is left to Qt's other
    // factories.
    if (sClass == QLatin1String("TDlgEinstufungTile") && obObject && obObject->isWidgetType())
        return new TTileAccessible(static_cast<TDlgEinstufungTile*>(obObject));
    return nullptr;
}

// Works on a copy, so the label's own font is unchanged. Text is measured bold because the chosen
// tile shows it bold and must not need more room then.
QFont Fett(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

TDlgEinstufungTile::TDlgEinstufungTile(qint32 iID, const QString& sName, const QString& sBeschreibung,
                                       qint32 iFarbe, QWidget* obParent)
    : QFrame(obParent), m_iID(iID)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // For example, stored 0x00000080 is QColor(128, 0, 0) with lightness 64, so it gets white
    // text, while yellow QColor(255, 255, 0) has lightness 127 and gets black.
    const QColor colour = FromStored(iFarbe);
    palette.setColor(QPalette::Window, colour);
    // readable on light and dark tiles
    palette.setColor(QPalette::WindowText, colour.lightness() < 110 ? Qt::white : Qt::black);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The static runs the lambda once, so the screen reader factory is installed when the first
    // tile is built and never again.
    static const bool factory = [] {
        QAccessible::installFactory(TileFactory);
        return true;
    }();
    Q_UNUSED(factory);
    setAccessibleName(sName);
    setAccessibleDescription(sBeschreibung);
    m_obLabel = new QLabel(sName, this);
    m_obLabel->setAlignment(Qt::AlignCenter);
    m_obLabel->setWordWrap(true);
    m_obLabel->setToolTip(sBeschreibung);
    // The description stays visible for 60 seconds.
    m_obLabel->setToolTipDuration(60000);
    m_obLabel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Starts raised, with normal weight.
    SetSelected(false);
}

void TDlgEinstufungTile::SetSelected(bool f)
{
    // Select calls this for every tile each time, so the event below goes out only for tiles whose
    // state really changed. Setting checked in the event's state marks which flag changed.
    const bool changed = m_fSelected != f;
    m_fSelected = f;
    // chosen: lowered bevels and bold; the others raised
    setFrameStyle(QFrame::Panel | (f ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(f ? 3 : 2);
    QFont font = m_obLabel->font();
    font.setBold(f);
    m_obLabel->setFont(font);
    if (changed) {
        QAccessible::State state;
        state.checked = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    }
}

void TDlgEinstufungTile::Waehlen()
{
    // The tile does not select itself; the strip decides through TileClicked.
    Q_EMIT Clicked(m_iID);
}

int TDlgEinstufungTile::MinimumTileWidth() const
{
    const QFontMetrics metrics(Fett(m_obLabel->font()));
    int breite = 0;
    // The widest single word, measured bold, is the least width at which no word has to be split.
    for (const QString& wort : m_obLabel->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        breite = qMax(breite, metrics.horizontalAdvance(wort));
    // a pixel each side, as the label's own rounding may need
    return breite + TDlgEinstufungStrip::kRahmen + 2;
}

void TDlgEinstufungTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Waehlen();
}

void TDlgEinstufungTile::keyPressEvent(QKeyEvent* event)
{
    // With any modifier other than the keypad one, the key goes to the frame, so shortcuts and
    // Shift+Tab keep working; keypad arrows still move focus.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    // Outside a strip the arrow keys do nothing.
    auto* strip = qobject_cast<TDlgEinstufungStrip*>(parentWidget());
    switch (event->key()) {
    case Qt::Key_Space:
        Waehlen();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (strip)
            strip->MoveFocus(this, -1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (strip)
            strip->MoveFocus(this, 1);
        break;
    default:
        // Enter and Escape belong to the dialog
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDlgEinstufungTile::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    // the focus frame in the caption's colour, readable on every tile
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
}

void TDlgEinstufungTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The caption fills the area inside the frame, so it wraps and centres within the bevel.
    m_obLabel->setGeometry(contentsRect());
}

TDlgEinstufungStrip::TDlgEinstufungStrip(QWidget* obParent) : QWidget(obParent)
{
    setObjectName(QStringLiteral("m_PanEinstufung"));
    // This leaves 2 pixels above and below the tiles, which LayoutTiles places at y 2.
    setFixedHeight(kTileHeight + 4);
    setMinimumWidth(300);
}

void TDlgEinstufungStrip::Build(const TKwBoEinstufungListe& obListe)
{
    QList<const TKwBoEinstufung*> aktive;
    QStringList builtFrom;
    for (const TKwBoEinstufung* e : obListe)
        if (e->IsDbStatusNotDelete()) {
            aktive.append(e);
            // One line per tile with everything it shows. Equal lists mean equal tiles, so the old
            // tiles and their focus are kept.
            builtFrom.append(QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(e->GetID())
                                 .arg(e->GetFarbe())
                                 .arg(e->GetName(), e->GetBeschreibung()));
        }
    if (builtFrom == m_arBuiltFrom)
        return;
    m_arBuiltFrom = builtFrom;
    // The old tiles are deleted before new ones are made, even for the same ratings.
    qDeleteAll(m_arTiles);
    m_arTiles.clear();
    for (const TKwBoEinstufung* e : aktive) {
        auto* tile =
            new TDlgEinstufungTile(e->GetID(), e->GetName(), e->GetBeschreibung(), e->GetFarbe(), this);
        connect(tile, &TDlgEinstufungTile::Clicked, this, &TDlgEinstufungStrip::TileClicked);
        tile->show();
        if (!m_arTiles.isEmpty())
            setTabOrder(m_arTiles.last(), tile);
        m_arTiles.append(tile);
    }
    // Wide enough that every name breaks between words only.
    int tileBreite = 0;
    for (const TDlgEinstufungTile* tile : m_arTiles)
        tileBreite = qMax(tileBreite, tile->MinimumTileWidth());
    const int n = static_cast<int>(m_arTiles.size());
    // Room for n tiles of the widest need, with 5-pixel gaps between them and at both ends: 4
    // tiles of 60 need 4 * 60 + 20 + 5 = 265, so 300 wins.
    setMinimumWidth(qMax(300, n * tileBreite + 5 * n + 5));
    LayoutTiles();
    // The previous choice is applied to the new tiles. An id that is no longer present marks no
    // tile but is kept and still signalled.
    Select(m_iSelectedID);
}

void TDlgEinstufungStrip::LayoutTiles()
{
    const int n = static_cast<int>(m_arTiles.size());
    if (n == 0)
        return;
    // Five pixels between tiles and at both ends: a width of 400 with 3 tiles gives (400 - 20) / 3
    // = 126, so the tiles sit at x 5, 136 and 267, and the rounding remainder falls at the right.
    const int w = (width() - 5 * n - 5) / n;
    // Tall enough for every name: a clipped caption names no rating.
    int h = kTileHeight;
    for (TDlgEinstufungTile* tile : m_arTiles) {
        // measured bold, as the chosen tile shows it
        const QRect text = QFontMetrics(Fett(tile->Label()->font()))
                               .boundingRect(QRect(0, 0, qMax(1, w - kRahmen), 10000),
                                             Qt::AlignCenter | Qt::TextWordWrap, tile->Label()->text());
        h = qMax(h, text.height() + kRahmen);
    }
    for (int i = 0; i < n; ++i)
        m_arTiles[i]->setGeometry(5 + i * (w + 5), 2, qMax(0, w), h);
    // The height is changed only when needed, because setFixedHeight resizes the strip and a
    // resize runs the layout again.
    if (height() != h + 4)
        setFixedHeight(h + 4);
}

void TDlgEinstufungStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTiles();
}

void TDlgEinstufungStrip::Select(qint32 iID)
{
    m_iSelectedID = iID;
    for (TDlgEinstufungTile* tile : m_arTiles)
        tile->SetSelected(tile->EinstufungID() == iID);
    // Emitted even when the id is unchanged, so the call from Build also signals.
    Q_EMIT SelectionChanged(iID);
}

void TDlgEinstufungStrip::MoveFocus(TDlgEinstufungTile* obFrom, int iStep)
{
    // A tile that is not in the list gives index -1, so a step of 1 lands on the first tile. A
    // target outside the list leaves focus where it is; there is no wrap.
    const qsizetype ziel = m_arTiles.indexOf(obFrom) + iStep;
    if (ziel >= 0 && ziel < m_arTiles.size())
        m_arTiles.at(ziel)->setFocus(Qt::OtherFocusReason);
}

void TDlgEinstufungStrip::TileClicked(qint32 iID)
{
    // the chosen tile again clears the choice
    Select(iID == m_iSelectedID ? 0 : iID);
}
