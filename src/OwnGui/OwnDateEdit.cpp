/*
 * Provides a line edit for dates in dd.MM.yyyy with a calendar popup, opened by the trailing
 * action, Alt+Down or F4. The text is the only date state: date() parses it and applies the
 * optional bounds m_obMin and m_obMax. Every text change recolours the field and emits dateChanged
 * only when the parsed date differs from m_obLast. Picking a day in the calendar writes the text
 * through setDate, and leaving the field rewrites a valid text into the fixed format.
 */
#include "OwnDateEdit.h"

#include "OwnClock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy");
}

TOwnDateEdit::TOwnDateEdit(QWidget* obParent) : QLineEdit(obParent)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // Ten characters, the length of "dd.MM.yyyy".
    setMaxLength(10);
    // wide enough for the date and the button at its end
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    QAction* open = addAction(QIcon(QStringLiteral(":/icons/calendar.svg")), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Kalender öffnen (Alt+Pfeil nach unten)"));
    connect(open, &QAction::triggered, this, &TOwnDateEdit::ShowCalendar);

    // A Qt::Popup window, which closes when the user clicks outside it.
    m_obPopup = new QWidget(this, Qt::Popup);
    auto* column = new QVBoxLayout(m_obPopup);
    column->setContentsMargins(0, 0, 0, 0);
    m_obCalendar = new QCalendarWidget(m_obPopup);
    m_obCalendar->setLocale(QLocale(QLocale::German, QLocale::Switzerland));
    m_obCalendar->setFirstDayOfWeek(Qt::Monday);
    m_obCalendar->setGridVisible(true);
    column->addWidget(m_obCalendar);
    // Both activation (Enter or double-click) and a single click hide the popup, write the date
    // and return focus to the edit.
    connect(m_obCalendar, &QCalendarWidget::activated, this, [this](const QDate& obDate) {
        m_obPopup->hide();
        setDate(obDate);
        setFocus();
    });
    connect(m_obCalendar, &QCalendarWidget::clicked, this, [this](const QDate& obDate) {
        m_obPopup->hide();
        setDate(obDate);
        setFocus();
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        UpdateLook();
        const QDate now = date();
        // Only a change of the parsed date signals: "01.02.2024" edited to "1.2.2024" emits
        // nothing, and so does one invalid text replacing another.
        if (now != m_obLast) {
            m_obLast = now;
            Q_EMIT dateChanged(now);
        }
    });
}

QDate TOwnDateEdit::Parse(const QString& sText)
{
    // Day and month take one or two digits and the year exactly four, with dots only and optional
    // whitespace around.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(sText);
    if (!m.hasMatch())
        return QDate();
    // An impossible date such as 31.02.2024 is rejected here by QDate.
    const QDate result(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return result.isValid() ? result : QDate();
}

QDate TOwnDateEdit::date() const
{
    const QDate result = Parse(text());
    if (!result.isValid())
        return QDate();
    // A date outside a bound that is set is treated like unparsable text.
    if ((m_obMin.isValid() && result < m_obMin) || (m_obMax.isValid() && result > m_obMax))
        return QDate();
    return result;
}

void TOwnDateEdit::setDate(const QDate& obDate)
{
    setText(obDate.isValid() ? obDate.toString(kFormat) : QString());
}

bool TOwnDateEdit::IsEmpty() const
{
    return text().trimmed().isEmpty();
}

bool TOwnDateEdit::IsInputValid() const
{
    return IsEmpty() || date().isValid();
}

void TOwnDateEdit::Normalise()
{
    const QDate parsed = date();
    // Example: " 1.2.2024 " becomes "01.02.2024", whitespace alone is cleared, and invalid text is
    // left as typed.
    if (parsed.isValid() && text() != parsed.toString(kFormat))
        setDate(parsed);
    else if (IsEmpty() && !text().isEmpty())
        clear();
}

void TOwnDateEdit::UpdateLook()
{
    // Wrong text is shown as such, not taken away.
    setStyleSheet(IsInputValid() || hasFocus() ? QString() : QStringLiteral("background: #ffe0e0;"));
}

void TOwnDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // While the popup is open, focus has gone to the calendar, so the text is not rewritten in the
    // middle of a pick.
    if (!m_obPopup->isVisible())
        Normalise();
    UpdateLook();
}

void TOwnDateEdit::keyPressEvent(QKeyEvent* event)
{
    // F4 counts with any modifiers, and these keys do not reach the base class.
    if ((event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        ShowCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TOwnDateEdit::ShowCalendar()
{
    const QDate current = date();
    // With no valid date in the field, the calendar opens on TOwnClock::Today().
    const QDate start = current.isValid() ? current : TOwnClock::Today();
    if (m_obMin.isValid())
        m_obCalendar->setMinimumDate(m_obMin);
    if (m_obMax.isValid())
        m_obCalendar->setMaximumDate(m_obMax);
    m_obCalendar->setSelectedDate(start);
    m_obCalendar->setCurrentPage(start.year(), start.month());
    m_obPopup->adjustSize();
    QPoint position = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // When the popup would pass the bottom of the screen, it opens above the edit. The x clamp
        // keeps its right edge on screen, and qMax pins a popup wider than the screen to the left
        // edge.
        if (position.y() + m_obPopup->height() > area.bottom())
            position.setY(mapToGlobal(QPoint(0, 0)).y() - m_obPopup->height());
        position.setX(
            qBound(area.left(), position.x(), qMax(area.left(), area.right() - m_obPopup->width())));
    }
    m_obPopup->move(position);
    m_obPopup->show();
    m_obCalendar->setFocus();
}
