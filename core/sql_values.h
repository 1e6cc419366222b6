#pragma once
// Conversions between database values and the program's types, the same on both engines:
// SQLite hands back texts and REALs where PostgreSQL hands back typed values.
#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The text form of a time in statements and in SQLite columns: "YYYY-MM-DD HH:MM:SS".
inline constexpr const char *SqlDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// A time to bind (whole seconds, as text, which both engines read as a timestamp).
QVariant SqlDateTime(const QDateTime &time);
QString DateTimeText(const QDateTime &time);
// A database time value; NULL or unreadable gives an invalid QDateTime.
QDateTime DateTimeValue(const QVariant &value);
// A flag column: NULL reads as 0.
int FlagValue(const QVariant &value);
// An integer column: NULL or unreadable gives the fallback.
int IntValue(const QVariant &value, int fallback = 0);
// A text column: NULL gives empty text; numbers are shown without a trailing ".0".
QString TextValue(const QVariant &value);
inline Money MoneyValue(const QVariant &value) { return Money::fromVariant(value); }

// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit):
// the only names that may be put into a statement's text.
bool IsPlainIdentifier(const QString &name);
