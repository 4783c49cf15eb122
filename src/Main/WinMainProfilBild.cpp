#include "WinMainProfilBild.h"

#include "KwBoPerson.h"
#include "KwHelperGui.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

TWinMainProfilBildTile::TWinMainProfilBildTile(const TKwBoPerson& obPerson, bool fKlein, bool fBildSichtbar,
                                               QWidget* obParent)
    : QFrame(obParent), m_iPersonID(obPerson.GetID()), m_obImage(obPerson.GetProfilBild())
{
    const int size = fKlein ? kKlein : kGross;
    setFixedSize(size, size);
    setFrameShape(QFrame::NoFrame);
    setToolTip(obPerson.GetFullName());
    setToolTipDuration(60000);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TWinMainProfilBildTile { background: #dde6ee; }"));
    setAccessibleName(obPerson.GetFullName());
    m_obText = new QLabel(fKlein ? obPerson.GetInitialen() : obPerson.GetFullName(), this);
    m_obText->setAlignment(Qt::AlignCenter);
    m_obText->setWordWrap(true);
    m_obText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_obBild = new QLabel(this);
    m_obBild->setAlignment(Qt::AlignCenter);
    m_obBild->installEventFilter(this);
    m_obBild->setVisible(fBildSichtbar);
    ScaleBild();
}

void TWinMainProfilBildTile::ScaleBild()
{
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    m_obText->setGeometry(inner.adjusted(8, 8, -8, -8));
    m_obBild->setGeometry(inner);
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
    Q_EMIT Clicked(m_iPersonID);
}

bool TWinMainProfilBildTile::eventFilter(QObject* obWatched, QEvent* event)
{
    if (obWatched == m_obBild && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_obBild->setVisible(false);
        Q_EMIT Clicked(m_iPersonID);
        return true;
    }
    return QFrame::eventFilter(obWatched, event);
}

TWinMainProfilBildStrip::TWinMainProfilBildStrip(QWidget* obParent) : QWidget(obParent)
{
    setObjectName(QStringLiteral("m_PanJournalProfilBild"));
    setFixedHeight(150);
    m_obGrid = new QGridLayout(this);
    m_obGrid->setContentsMargins(10, 2, 10, 2);
    m_obGrid->setSpacing(2);
}

void TWinMainProfilBildStrip::Init(int iAnzahl)
{
    m_fKlein = iAnzahl > 12;
    m_iRows = m_fKlein ? 2 : 1;
    m_iCols = m_fKlein ? (iAnzahl + 1) / 2 : iAnzahl;
    m_iCount = 0;
    setUpdatesEnabled(false);
    TKwHelperGui::SetGripPanelInit(m_obGrid, m_iRows, m_iCols);
    setUpdatesEnabled(true);
}

void TWinMainProfilBildStrip::AddProfilBild(const TKwBoPerson& obPerson, bool fBildSichtbar)
{
    if (m_iCols == 0)
        return;
    auto* tile = new TWinMainProfilBildTile(obPerson, m_fKlein, fBildSichtbar, this);
    connect(tile, &TWinMainProfilBildTile::Clicked, this, &TWinMainProfilBildStrip::ProfilBildClick);
    // filled row by row, like the grid panel adds its controls
    m_obGrid->addWidget(tile, m_iCount / m_iCols, m_iCount % m_iCols, Qt::AlignCenter);
    ++m_iCount;
}

QList<TWinMainProfilBildTile*> TWinMainProfilBildStrip::Tiles() const
{
    return findChildren<TWinMainProfilBildTile*>(QString(), Qt::FindDirectChildrenOnly);
}
