#pragma once

#include <QList>
#include <QPointer>
#include <QStatusBar>

class QLabel;

// A status bar of fixed-width text panels, from the left, that can also hold
// child widgets placed at a fixed distance from its right edge (a button that
// appears when there is news, for instance).
class TOwnStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TOwnStatusBar(QWidget* parent = nullptr);

    // Appends a panel of that width; returns its index.
    int AddPanel(int iWidth);
    int PanelCount() const { return static_cast<int>(m_arPanels.size()); }
    // Out-of-range indexes raise EOwnListError.
    void SetPanelWidth(int iIndex, int iWidth);
    int PanelWidth(int iIndex) const;
    void SetPanelText(int iIndex, const QString& sText);
    QString PanelText(int iIndex) const;

    // Makes obWidget a child of the status bar whose right edge stays
    // iRightMargin pixels from the bar's right edge, vertically centred, also
    // when the bar or the widget changes size.
    void PlaceRightAligned(QWidget* obWidget, int iRightMargin);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPlaced
    {
        QPointer<QWidget> obWidget;
        int iRightMargin = 0;
    };

    QLabel* Panel(int iIndex) const;
    void Place(const TPlaced& placed);

    QList<QLabel*> m_arPanels;
    QList<TPlaced> m_arPlaced;
};
