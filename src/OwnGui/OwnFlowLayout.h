#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row, left to right, and starts a new row where the
// next one would not fit: a row of buttons that keeps every caption whole on
// a narrow window instead of forcing the window wider. Each row is as high
// as its highest item; smaller items are centred in it.
class TOwnFlowLayout : public QLayout
{
public:
    explicit TOwnFlowLayout(QWidget* obParent = nullptr);
    ~TOwnFlowLayout() override;

    void addItem(QLayoutItem* obItem) override;
    int count() const override;
    QLayoutItem* itemAt(int iIndex) const override;
    QLayoutItem* takeAt(int iIndex) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int iWidth) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& obRect) override;

private:
    // Places the items within obRect (only measures without fSetzen);
    // returns the height used.
    int Anordnen(const QRect& obRect, bool fSetzen) const;

    QList<QLayoutItem*> m_arItems;
};
