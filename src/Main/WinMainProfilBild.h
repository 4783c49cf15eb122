#pragma once

#include <QFrame>
#include <QImage>

class QGridLayout;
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
    bool eventFilter(QObject* obWatched, QEvent* event) override;

private:
    qint32 m_iPersonID;
    QLabel* m_obText;
    QLabel* m_obBild;
    QImage m_obImage;
    void ScaleBild();
};

// The strip of present children above the journal list.
class TWinMainProfilBildStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TWinMainProfilBildStrip(QWidget* obParent = nullptr);

    // Clears the strip and lays it out for n tiles: up to 12 in one row of
    // large tiles, more in two rows of small ones.
    void Init(int iAnzahl);
    void AddProfilBild(const TKwBoPerson& obPerson, bool fBildSichtbar);

    bool IsKlein() const { return m_fKlein; }
    int Rows() const { return m_iRows; }
    int Columns() const { return m_iCols; }
    QList<TWinMainProfilBildTile*> Tiles() const;

Q_SIGNALS:
    void ProfilBildClick(qint32 iPersonID);

private:
    QGridLayout* m_obGrid;
    bool m_fKlein = false;
    int m_iRows = 0;
    int m_iCols = 0;
    int m_iCount = 0;
};
