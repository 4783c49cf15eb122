#pragma once

#include "OwnDateTime.h"

#include <QDateTime>

// The one source of "now" and "today" for the whole program. Tests fix it to
// a chosen moment so that date rules can be checked at their edges.
class TOwnClock
{
public:
    static QDateTime Now();
    static QDate Today();
    static TDateTime NowDt();
    static TDateTime TodayDt();

    static void SetFixed(const QDateTime& moment);
    static void ResetToSystem();
    static bool IsFixed();
};
