#pragma once
// Small pure rules shared by many windows: rounding of receivables, elapsed-time text,
// month bounds and the rights test.
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Half-up rounding of a receivable to `places` decimals. An amount that already has no more
// decimals than asked is returned untouched; zero or a negative place count gives zero.
Money RoundHalfUp(int places, Money amount);

// Elapsed time between two moments as "<h>小时<m>分", whole minutes, order does not matter.
QString FormatMinutes(const QDateTime &a, const QDateTime &b);

// First and last day of the month that contains `day`.
QDate MonthStartOf(QDate day);
QDate MonthEndOf(QDate day);

// Whether a rights string ("&0101&0301&") grants `code`; "QMWR" grants everything.
// Codes match whole: "&0401&" does not grant "04".
bool RightGranted(const QString &rights, const QString &code);
