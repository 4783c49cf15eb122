#include "DlgEinstufungStrip.h"

#include "KwBoEinstufung.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
// Stored colours are 0x00BBGGRR: red in the lowest byte.
QColor FromStored(qint32 iFarbe)
{
    return QColor(iFarbe & 0xFF, (iFarbe >> 8) & 0xFF, (iFarbe >> 16) & 0xFF);
}
} // namespace

TDlgEinstufungTile::TDlgEinstufungTile(qint32 iID, const QString& sName, const QString& sBeschreibung,
                                       qint32 iFarbe, QWidget* obParent)
    : QFrame(obParent), m_iID(iID)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    const QColor colour = FromStored(iFarbe);
    palette.setColor(QPalette::Window, colour);
    // readable on light and dark tiles
    palette.setColor(QPalette::WindowText, colour.lightness() < 110 ? Qt::white : Qt::black);
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(sName);
    m_obLabel = new QLabel(sName, this);
    m_obLabel->setAlignment(Qt::AlignCenter);
    m_obLabel->setWordWrap(true);
    m_obLabel->setToolTip(sBeschreibung);
    m_obLabel->setToolTipDuration(60000);
    m_obLabel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    SetSelected(false);
}

void TDlgEinstufungTile::SetSelected(bool f)
{
    m_fSelected = f;
    // chosen: lowered bevels and bold; the others raised
    setFrameStyle(QFrame::Panel | (f ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(f ? 3 : 2);
    QFont font = m_obLabel->font();
    font.setBold(f);
    m_obLabel->setFont(font);
}

void TDlgEinstufungTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT Clicked(m_iID);
}

void TDlgEinstufungTile::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_obLabel->setGeometry(contentsRect());
}

TDlgEinstufungStrip::TDlgEinstufungStrip(QWidget* obParent) : QWidget(obParent)
{
    setObjectName(QStringLiteral("m_PanEinstufung"));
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
            builtFrom.append(QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(e->GetID())
                                 .arg(e->GetFarbe())
                                 .arg(e->GetName(), e->GetBeschreibung()));
        }
    if (builtFrom == m_arBuiltFrom)
        return;
    m_arBuiltFrom = builtFrom;
    qDeleteAll(m_arTiles);
    m_arTiles.clear();
    for (const TKwBoEinstufung* e : aktive) {
        auto* tile =
            new TDlgEinstufungTile(e->GetID(), e->GetName(), e->GetBeschreibung(), e->GetFarbe(), this);
        connect(tile, &TDlgEinstufungTile::Clicked, this, &TDlgEinstufungStrip::TileClicked);
        tile->show();
        m_arTiles.append(tile);
    }
    LayoutTiles();
    Select(m_iSelectedID);
}

void TDlgEinstufungStrip::LayoutTiles()
{
    const int n = static_cast<int>(m_arTiles.size());
    if (n == 0)
        return;
    const int w = (width() - 5 * n - 5) / n;
    // Tall enough for every name: a clipped caption names no rating.
    int h = kTileHeight;
    for (TDlgEinstufungTile* tile : m_arTiles) {
        // measured bold, as the chosen tile shows it
        QFont font = tile->Label()->font();
        font.setBold(true);
        const int rahmen = 2 * 3 + 4;
        const QRect text =
            QFontMetrics(font).boundingRect(QRect(0, 0, qMax(1, w - rahmen), 10000),
                                            Qt::AlignCenter | Qt::TextWordWrap, tile->Label()->text());
        h = qMax(h, text.height() + rahmen);
    }
    for (int i = 0; i < n; ++i)
        m_arTiles[i]->setGeometry(5 + i * (w + 5), 2, qMax(0, w), h);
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
    Q_EMIT SelectionChanged(iID);
}

void TDlgEinstufungStrip::TileClicked(qint32 iID)
{
    // the chosen tile again clears the choice
    Select(iID == m_iSelectedID ? 0 : iID);
}
