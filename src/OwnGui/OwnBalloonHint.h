#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// A hint with a bold title that points at a control and hides itself after
// a while or when clicked.
class TOwnBalloonHint : public QFrame
{
    Q_OBJECT
public:
    explicit TOwnBalloonHint(QWidget* obParent = nullptr);

    void ShowHint(QWidget* obTarget, const QString& sTitle, const QString& sText, int iHideAfterMs);
    void HideHint();
    QString Title() const;
    QString Text() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_obTitle;
    QLabel* m_obText;
    QTimer* m_obTimer;
};
