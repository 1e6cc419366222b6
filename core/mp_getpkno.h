#pragma once
#include <QString>

// The next bill number for a numbering scheme: prefix + server date (yyyymmdd) + a daily
// running number of at least four digits. The counter step is one atomic statement, so two
// desks asking at the same moment never get the same number; numbers already present in
// table.field for the day are never handed out again. Empty text on failure.
QString mp_GetPKNo(const QString &tablename, const QString &fieldname, const QString &prefix);

// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit):
// the only names that may be put into a statement's text.
bool IsPlainIdentifier(const QString &name);

// Counter part of the highest number in table.column that starts with `head`, compared as
// numbers (so "10000" is above "9999"); 0 when there is none or the names are not plain.
qint64 HighestNumberWithHead(const QString &table, const QString &column, const QString &head,
                             QString *error = nullptr);

// n as decimal text, left-padded with "0" to four digits (longer numbers stay as they are).
QString CounterText(qint64 n);
