#include "OwnClock.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace {
QMutex g_mutex;
QDateTime g_fixed;

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;

// The system's "now" as a date-time value. Every new business object asks
// for it, thousands of times while a database loads, and a local
// QDateTime consults the time-zone database each time; the offset from UTC
// is therefore taken once per second (per thread) and applied to the UTC
// clock.
TDateTime SystemNowDt()
{
    thread_local bool cached = false;
    thread_local qint64 cachedUtc = 0;
    thread_local qint64 offsetMs = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (!cached || utc < cachedUtc || utc - cachedUtc >= 1000) {
        cached = true;
        offsetMs = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
        cachedUtc = utc;
    }
    return kUnixEpochDays +
           static_cast<double>(utc + offsetMs) / static_cast<double>(OwnDateTime::kMsecsPerDay);
}

bool FixedNow(QDateTime& now)
{
    QMutexLocker lock(&g_mutex);
    now = g_fixed;
    return now.isValid();
}
} // namespace

QDateTime TOwnClock::Now()
{
    QMutexLocker lock(&g_mutex);
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate TOwnClock::Today()
{
    return Now().date();
}

TDateTime TOwnClock::NowDt()
{
    QDateTime fixed;
    if (FixedNow(fixed))
        return OwnDateTime::FromDateTime(fixed);
    return SystemNowDt();
}

TDateTime TOwnClock::TodayDt()
{
    QDateTime fixed;
    if (FixedNow(fixed))
        return OwnDateTime::FromDate(fixed.date());
    return std::floor(SystemNowDt());
}

void TOwnClock::SetFixed(const QDateTime& moment)
{
    QMutexLocker lock(&g_mutex);
    g_fixed = moment;
}

void TOwnClock::ResetToSystem()
{
    QMutexLocker lock(&g_mutex);
    g_fixed = QDateTime();
}

bool TOwnClock::IsFixed()
{
    QMutexLocker lock(&g_mutex);
    return g_fixed.isValid();
}
