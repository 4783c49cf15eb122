#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;
class QTimer;

// A hint with a bold title that points at a control and hides itself after
// a while or when clicked. It never covers a button: not one of the window
// it points into, and not one of a message box (hints step aside while a
// TOwnBalloonHintPause lives).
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
    friend class TOwnBalloonHintPause;
    // where the hint goes: below the control, or below (else above) its
    // window when that would cover one of the window's buttons
    QPoint Platz(QWidget* obTarget) const;

private:
    QLabel* m_obTitle;
    QLabel* m_obText;
    QTimer* m_obTimer;
};

// Hides every shown hint for its lifetime and shows again those whose time
// has not run out: a message box is never covered.
class TOwnBalloonHintPause
{
public:
    TOwnBalloonHintPause();
    ~TOwnBalloonHintPause();
    TOwnBalloonHintPause(const TOwnBalloonHintPause&) = delete;
    TOwnBalloonHintPause& operator=(const TOwnBalloonHintPause&) = delete;

private:
    QList<QPointer<TOwnBalloonHint>> m_arVersteckt;
};
