#pragma once

#include <QFrame>
#include <QImage>
#include <QScrollArea>

class QLabel;
class TKwBoPerson;

// One round tile of the picture strip: the child's picture over a panel that
// shows the name (or, small, the initials) when the picture is hidden.
class TWinMainProfilBildTile : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kGross = 115;
    static constexpr int kKlein = 75;

    TWinMainProfilBildTile(const TKwBoPerson& obPerson, bool fKlein, bool fBildSichtbar, QWidget* obParent);

    qint32 PersonID() const { return m_iPersonID; }
    bool IsBildSichtbar() const;
    QString PanelText() const;
    QLabel* Bild() const { return m_obBild; }

Q_SIGNALS:
    // The picture or the panel was clicked; the tile has already swapped.
    void Clicked(qint32 iPersonID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* obWatched, QEvent* event) override;

private:
    qint32 m_iPersonID;
    QLabel* m_obText;
    QLabel* m_obBild;
    QImage m_obImage;
    void ScaleBild();
    // A hidden child shows greyed and crossed out: its entries are not listed.
    void UpdateLook();
};

// The strip of present children above the journal list: up to 12 in one
// row of large tiles (full names), more in two rows of small ones (initials).
// Tiles shrink to the width the window has, down to a size that stays
// readable; beyond that the strip scrolls sideways.
class TWinMainProfilBildStrip : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMinGross = 72;
    static constexpr int kMinKlein = 44;

    explicit TWinMainProfilBildStrip(QWidget* obParent = nullptr);

    // Clears the strip and lays it out for n tiles.
    void Init(int iAnzahl);
    void AddProfilBild(const TKwBoPerson& obPerson, bool fBildSichtbar);

    bool IsKlein() const { return m_fKlein; }
    int Rows() const { return m_iRows; }
    int Columns() const { return m_iCols; }
    // The edge of the tiles as laid out now.
    int TileSize() const { return m_iSize; }
    QList<TWinMainProfilBildTile*> Tiles() const;

Q_SIGNALS:
    void ProfilBildClick(qint32 iPersonID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutTiles();

    QWidget* m_obInhalt;
    bool m_fKlein = false;
    int m_iRows = 0;
    int m_iCols = 0;
    int m_iSize = 0;
    QList<TWinMainProfilBildTile*> m_arTiles;
};
