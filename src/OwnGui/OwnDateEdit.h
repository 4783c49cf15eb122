#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field that takes a typed date: "12.03.1985" or "1.3.1985", shown
// as dd.MM.yyyy once the field is left. An empty field means "no date". The
// button at its end opens a calendar at the date in the field, or at today
// when there is none. Text that is no date stays as typed (the field shows
// it is wrong) until the dialog checks it: nothing typed is thrown away.
class TOwnDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TOwnDateEdit(QWidget* obParent = nullptr);

    // The date in the field; a null date when it is empty or holds no date.
    QDate date() const;
    // A null or invalid date empties the field.
    void setDate(const QDate& obDate);
    // Whether the text is empty or a date within the range.
    bool IsInputValid() const;
    bool IsEmpty() const;
    void setMinimumDate(const QDate& obDate) { m_obMin = obDate; }
    void setMaximumDate(const QDate& obDate) { m_obMax = obDate; }

    // "12.03.1985", "1.3.1985"; a null date for anything else.
    static QDate Parse(const QString& sText);

    // Opens the calendar (also for tests); the chosen day is taken.
    void ShowCalendar();
    QCalendarWidget* Calendar() const { return m_obCalendar; }

Q_SIGNALS:
    void dateChanged(const QDate& obDate);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Normalise();
    void UpdateLook();

    QWidget* m_obPopup;
    QCalendarWidget* m_obCalendar;
    QDate m_obMin;
    QDate m_obMax;
    QDate m_obLast;
};
