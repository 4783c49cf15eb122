/*
 * Shows the present children as a strip of picture tiles. Each tile stacks a picture label over a
 * text panel. A click on the picture hides it; a click on the panel shows it again; both emit
 * Clicked with the person id. The strip is a scroll area in which Init sets tile size, rows and
 * columns and deletes the old tiles. AddProfilBild creates tiles and forwards their Clicked to
 * ProfilBildClick, and LayoutTiles recomputes size and position after each add and each resize.
 * Init has to run first: with zero columns AddProfilBild does nothing.
 */
#include "WinMainProfilBild.h"

#include "KwBoPerson.h"
#include "KwHelperGui.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TWinMainProfilBildTile::TWinMainProfilBildTile(const TKwBoPerson& obPerson, bool fKlein, bool fBildSichtbar,
                                               QWidget* obParent)
    : QFrame(obParent), m_iPersonID(obPerson.GetID()), m_obImage(obPerson.GetProfilBild())
{
    const int size = fKlein ? kKlein : kGross;
    setFixedSize(size, size);
    setFrameShape(QFrame::NoFrame);
    setToolTip(obPerson.GetFullName());
    // The tooltip stays for 60000 ms, one minute.
    setToolTipDuration(60000);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setAccessibleName(obPerson.GetFullName());
    m_obText = new QLabel(fKlein ? obPerson.GetInitialen() : obPerson.GetFullName(), this);
    m_obText->setAlignment(Qt::AlignCenter);
    m_obText->setWordWrap(true);
    // Clicks on the text pass through the label to the tile's own mousePressEvent.
    m_obText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_obBild = new QLabel(this);
    m_obBild->setToolTip(obPerson.GetFullName());
    m_obBild->setAlignment(Qt::AlignCenter);
    // Presses on the picture are handled in eventFilter below, before the label sees them.
    m_obBild->installEventFilter(this);
    m_obBild->setVisible(fBildSichtbar);
    ScaleBild();
    UpdateLook();
}

void TWinMainProfilBildTile::UpdateLook()
{
    // The hidden state is read from the picture label's visibility; there is no separate flag.
    const bool ausgeblendet = !IsBildSichtbar();
    setStyleSheet(ausgeblendet ? QStringLiteral("TWinMainProfilBildTile { background: #c4c4c4; }")
                               : QStringLiteral("TWinMainProfilBildTile { background: #dde6ee; }"));
    m_obText->setStyleSheet(ausgeblendet ? QStringLiteral("color: #505050;") : QString());
    // Built from the picture's tooltip, which holds only the full name, so repeated calls do not
    // append the suffix twice.
    setToolTip(ausgeblendet ? m_obBild->toolTip() +
                                  QStringLiteral(" (ausgeblendet: Klicken zeigt die Journale wieder)")
                            : m_obBild->toolTip());
    update();
}

void TWinMainProfilBildTile::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (IsBildSichtbar())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width scales with the tile but is at least 2: a 115-pixel tile gets 3, a 75-pixel
    // tile 2.
    painter.setPen(QPen(QColor(170, 40, 40), qMax(2, width() / 30)));
    // The cross is inset by a fifth on each side, 23 pixels for a 115-pixel tile.
    const QRect r = rect().adjusted(width() / 5, height() / 5, -width() / 5, -height() / 5);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
}

void TWinMainProfilBildTile::ScaleBild()
{
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    m_obText->setGeometry(inner.adjusted(8, 8, -8, -8));
    m_obBild->setGeometry(inner);
    // Each scaling starts from the stored image, not from the last pixmap, so shrinking and
    // growing again loses no detail; a null image sets no pixmap at all.
    if (!m_obImage.isNull())
        m_obBild->setPixmap(QPixmap::fromImage(
            m_obImage.scaled(inner.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    TKwHelperGui::SetPanelRound(this);
}

void TWinMainProfilBildTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ScaleBild();
}

bool TWinMainProfilBildTile::IsBildSichtbar() const
{
    // isVisibleTo reports the label's own state even while the tile itself is not shown yet.
    return m_obBild->isVisibleTo(this);
}

QString TWinMainProfilBildTile::PanelText() const
{
    return m_obText->text();
}

void TWinMainProfilBildTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // a click on the panel brings the picture back
    m_obBild->setVisible(true);
    UpdateLook();
    Q_EMIT Clicked(m_iPersonID);
}

bool TWinMainProfilBildTile::eventFilter(QObject* obWatched, QEvent* event)
{
    if (obWatched == m_obBild && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_obBild->setVisible(false);
        UpdateLook();
        Q_EMIT Clicked(m_iPersonID);
        // Consuming the press keeps it from reaching the tile as well, where mousePressEvent would
        // show the picture again at once.
        return true;
    }
    return QFrame::eventFilter(obWatched, event);
}

namespace {
// kRand is the left and right margin, kAbstand the gap between cells, kHoehe the height of the
// tile area.
constexpr int kRand = 10;
constexpr int kAbstand = 2;
constexpr int kHoehe = 150;
} // namespace

TWinMainProfilBildStrip::TWinMainProfilBildStrip(QWidget* obParent) : QScrollArea(obParent)
{
    setObjectName(QStringLiteral("m_PanJournalProfilBild"));
    setAccessibleName(QStringLiteral("Fotos der Klienten"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // the scroll bar, when there is one, below the 150 pixels of the tiles
    setFixedHeight(kHoehe + horizontalScrollBar()->sizeHint().height());
    m_obInhalt = new QWidget(this);
    m_obInhalt->setObjectName(QStringLiteral("m_PanJournalProfilBildInhalt"));
    setWidget(m_obInhalt);
}

void TWinMainProfilBildStrip::Init(int iAnzahl)
{
    // More than 12 tiles switch to small tiles in two rows: 13 tiles give 7 columns, 7 in the
    // first row and 6 in the second; 12 stay in one row of 12; 0 gives 0 columns.
    m_fKlein = iAnzahl > 12;
    m_iRows = m_fKlein ? 2 : 1;
    m_iCols = m_fKlein ? (iAnzahl + 1) / 2 : iAnzahl;
    // The tiles are deleted here; pointers to them from Tiles() are no longer valid after Init.
    qDeleteAll(m_arTiles);
    m_arTiles.clear();
    LayoutTiles();
}

void TWinMainProfilBildStrip::AddProfilBild(const TKwBoPerson& obPerson, bool fBildSichtbar)
{
    if (m_iCols == 0)
        return;
    auto* tile = new TWinMainProfilBildTile(obPerson, m_fKlein, fBildSichtbar, m_obInhalt);
    connect(tile, &TWinMainProfilBildTile::Clicked, this, &TWinMainProfilBildStrip::ProfilBildClick);
    m_arTiles.append(tile);
    tile->show();
    // The whole layout is redone after each added tile.
    LayoutTiles();
}

void TWinMainProfilBildStrip::LayoutTiles()
{
    const int gross = m_fKlein ? TWinMainProfilBildTile::kKlein : TWinMainProfilBildTile::kGross;
    const int minimum = m_fKlein ? kMinKlein : kMinGross;
    const int cols = qMax(1, m_iCols);
    // the width each cell may take when all fit
    const int verfuegbar = (viewport()->width() - 2 * kRand) / cols - kAbstand;
    m_iSize = qBound(minimum, verfuegbar, gross);
    const int zelle = m_iSize + kAbstand;
    // Two rows give (150 − 4) / 2 = 73 pixels per row, and each tile is centred vertically in its
    // row.
    const int zeilenHoehe = (kHoehe - 4) / qMax(1, m_iRows);
    // The content is at least as wide as the viewport, so centring below has room to work with.
    m_obInhalt->resize(qMax(viewport()->width(), 2 * kRand + cols * zelle), kHoehe);
    // centred as a grid of equal cells, filled row by row
    const int links = qMax(kRand, (m_obInhalt->width() - cols * zelle) / 2);
    for (int i = 0; i < m_arTiles.size(); ++i) {
        const int row = i / cols;
        const int col = i % cols;
        TWinMainProfilBildTile* tile = m_arTiles[i];
        tile->setFixedSize(m_iSize, m_iSize);
        tile->move(links + col * zelle, 2 + row * zeilenHoehe + (zeilenHoehe - m_iSize) / 2);
    }
}

void TWinMainProfilBildStrip::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A new viewport width changes the tile size, so the layout follows every resize.
    LayoutTiles();
}

QList<TWinMainProfilBildTile*> TWinMainProfilBildStrip::Tiles() const
{
    return m_arTiles;
}
