#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLabel;
class TKwBoEinstufungListe;

// One rating tile: a panel in the rating's colour with its name. It takes
// the focus like a button: Space chooses it (or clears the choice when it is
// the chosen one), the arrow keys move to the neighbouring tiles. A screen
// reader reads it as a checkable button named after the rating.
class TDlgEinstufungTile : public QFrame
{
    Q_OBJECT
public:
    TDlgEinstufungTile(qint32 iID, const QString& sName, const QString& sBeschreibung, qint32 iFarbe,
                       QWidget* obParent);
    qint32 EinstufungID() const { return m_iID; }
    bool IsSelected() const { return m_fSelected; }
    void SetSelected(bool f);
    // Chooses the tile, as a click does.
    void Waehlen();
    QLabel* Label() const { return m_obLabel; }
    // The width the longest word of the name needs, drawn bold, with the
    // frame: below it a caption is cut in the middle of a word.
    int MinimumTileWidth() const;

Q_SIGNALS:
    void Clicked(qint32 iID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint32 m_iID;
    bool m_fSelected = false;
    QLabel* m_obLabel;
};

// The strip of rating tiles of the entry dialogs. A tile's size is
// behaviour here: n tiles share the width W as trunc((W - 5n - 5) / n)
// pixels each, 5 pixels apart, 38 high and 2 from the top; a tile grows
// higher when its name needs more lines than that in a narrow dialog.
class TDlgEinstufungStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTileHeight = 38;
    static constexpr int kRahmen = 2 * 3 + 4;

    explicit TDlgEinstufungStrip(QWidget* obParent = nullptr);

    // Rebuilds the tiles when the active ratings changed (which ones, their
    // names, colours or descriptions); an unchanged set keeps its tiles.
    void Build(const TKwBoEinstufungListe& obListe);
    // Selects the rating (0: none); an id without a tile still counts.
    void Select(qint32 iID);
    qint32 SelectedID() const { return m_iSelectedID; }
    const QList<TDlgEinstufungTile*>& Tiles() const { return m_arTiles; }

Q_SIGNALS:
    void SelectionChanged(qint32 iID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutTiles();
    void TileClicked(qint32 iID);
    void MoveFocus(TDlgEinstufungTile* obFrom, int iStep);

    friend class TDlgEinstufungTile;

    QList<TDlgEinstufungTile*> m_arTiles;
    QStringList m_arBuiltFrom;
    qint32 m_iSelectedID = 0;
};
