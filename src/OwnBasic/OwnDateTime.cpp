/*
 * Converts between Qt dates and the day-count doubles kept in storage, and formats them in fixed
 * dd.MM.yyyy patterns. Encoding counts whole days from the base date and adds the milliseconds of
 * the day as a fraction. Decoding splits the double back through Split, so every reader shares the
 * same rounding. Invalid Qt values encode as kNotSet.
 */
#include "OwnDateTime.h"

#include <cmath>

namespace OwnDateTime {

QDate BaseDate()
{
    return QDate(1899, 12, 30);
}

TDateTime FromDate(const QDate& date)
{
    if (!date.isValid())
        return kNotSet;
    return static_cast<TDateTime>(BaseDate().daysTo(date));
}

TDateTime FromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return kNotSet;
    // The day count comes from QDate::daysTo alone, and the time adds only a fraction: 06:00 on
    // day 45000 after the base gives 45000.25.
    const double days = static_cast<double>(BaseDate().daysTo(dateTime.date()));
    const double fraction =
        static_cast<double>(dateTime.time().msecsSinceStartOfDay()) / static_cast<double>(kMsecsPerDay);
    return days + fraction;
}

TDateTime EncodeDate(int year, int month, int day)
{
    return FromDate(QDate(year, month, day));
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return FromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)));
}

namespace {
// Splits into whole days and milliseconds, rounding the fraction to the
// nearest millisecond so that 23:59:59.999 survives a round trip.
void Split(TDateTime value, qint64& days, qint64& msecs)
{
    // floor rather than truncation keeps the fraction non-negative: -0.25 gives days -1 and msecs
    // 64800000, which is 18:00 of the day before the base.
    const double whole = std::floor(value);
    days = static_cast<qint64>(whole);
    msecs = std::llround((value - whole) * static_cast<double>(kMsecsPerDay));
    // Rounding can reach a whole day, as with a fraction just below 1 that rounds to 86400000;
    // that becomes 00:00 of the next day.
    if (msecs >= kMsecsPerDay) {
        ++days;
        msecs -= kMsecsPerDay;
    }
}
} // namespace

QDate ToDate(TDateTime value)
{
    qint64 days = 0;
    qint64 msecs = 0;
    Split(value, days, msecs);
    return BaseDate().addDays(days);
}

QDateTime ToDateTime(TDateTime value)
{
    qint64 days = 0;
    qint64 msecs = 0;
    Split(value, days, msecs);
    return QDateTime(BaseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

TDateTime DateOf(TDateTime value)
{
    return FromDate(ToDate(value));
}

TDateTime EndOfDay(TDateTime value)
{
    return FromDateTime(QDateTime(ToDate(value), QTime(23, 59, 59, 999)));
}

QString FormatDate(TDateTime value)
{
    return ToDate(value).toString(QStringLiteral("dd.MM.yyyy"));
}

QString FormatDateTime(TDateTime value)
{
    return ToDateTime(value).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString FormatTime(TDateTime value)
{
    return ToDateTime(value).time().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace OwnDateTime
