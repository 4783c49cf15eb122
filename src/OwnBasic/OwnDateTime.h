#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date-times are days since 1899-12-30 with the time of day as the fraction.
// 0 means "not set". This is the form stored in the database (REAL) and kept
// in every business object.
using TDateTime = double;

namespace OwnDateTime {

constexpr TDateTime kNotSet = 0.0;
// 2999-12-31: a person's exit date that means "still present".
constexpr TDateTime kOpenEnd = 401768.0;
constexpr qint64 kMsecsPerDay = 86400000;

QDate BaseDate();

TDateTime FromDate(const QDate& date);
TDateTime FromDateTime(const QDateTime& dateTime);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);

QDate ToDate(TDateTime value);
QDateTime ToDateTime(TDateTime value);

// The whole-day part (time 00:00).
TDateTime DateOf(TDateTime value);
// 23:59:59.999 of the day.
TDateTime EndOfDay(TDateTime value);

// Fixed display forms, independent of the system locale.
QString FormatDate(TDateTime value);     // dd.MM.yyyy
QString FormatDateTime(TDateTime value); // dd.MM.yyyy hh:mm:ss
QString FormatTime(TDateTime value);     // hh:mm:ss

} // namespace OwnDateTime
