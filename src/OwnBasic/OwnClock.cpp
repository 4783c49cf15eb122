#include "OwnClock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
QDateTime g_fixed;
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
    return OwnDateTime::FromDateTime(Now());
}

TDateTime TOwnClock::TodayDt()
{
    return OwnDateTime::FromDate(Today());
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
