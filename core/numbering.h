#pragma once
// Document and bill numbers: prefix + server date (yyyymmdd) + a daily running number of at
// least four digits. Both come from one counter per prefix and day, stepped by one atomic
// statement, so two desks asking at the same moment never get the same number; numbers
// already present in the target table for the day are never handed out again.
#include "core/result.h"

#include <QString>

// Stock document number for table.column, reserved in csm_getcode (status 0) until the
// document is saved. On an error the message says which step failed ("编号数据保存失败!!", …).
Result<QString> NewDocumentCode(const QString &prefix, const QString &table, const QString &column);

// A bill number of the registered scheme `kind` (e.g. "账单号"); a refusal when there is none.
Result<QString> NewBillNo(const QString &kind);
// The number NewBillNo would hand out now, without using it up: what a bill is expected to
// get (another desk may take it first).
Result<QString> ExpectedBillNo(const QString &kind);

// The next number for tablename.fieldname with the prefix (the registered schemes' routine).
Result<QString> mp_GetPKNo(const QString &tablename, const QString &fieldname, const QString &prefix);

// n as decimal text, left-padded with "0" to four digits (longer numbers stay as they are).
QString CounterText(qint64 n);
