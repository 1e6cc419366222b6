#pragma once
// Shared services that need the database or the login record: rights check, operation log,
// the server's clock, identifiers.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/result.h"

// Whether the logged-in operator holds the code (or every right). Windows ask through
// CheckRight (core/window_rights.h), which also tells the operator.
bool HoldsRight(const QString &code);
// A row in syslogin, at the server's time, by the logged-in operator.
Result<> WriteOperationLog(const QString &type, const QString &contents);
// The database clock, to the second. A clock that cannot be read is a failure like any
// other: no time of record is ever made up.
Result<QDateTime> ReadServerNow();
// 1899-12-30 0:00, the day on which a time of day alone is stored.
QDateTime ZeroDate();
// The server date as yyyymmdd.
Result<QString> TodayCode();
// A new unique key in its 38-character text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
QString NewGuid();
// The first and the last day of the server's month.
Result<QDate> MonthStart();
Result<QDate> MonthEnd();
