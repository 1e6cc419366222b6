#pragma once
// Document and bill numbers.
#include <QString>

// Stock document number: prefix + server date (yyyymmdd) + a running number of at least four
// digits per prefix and day, continuing after the highest number already used in
// table.column today. Shows the failure message and returns empty text on an error.
QString NewDocumentCode(const QString &prefix, const QString &table, const QString &column);

// A bill number of the registered scheme `kind` (e.g. "账单号"); empty when there is none.
QString NewBillNo(const QString &kind);
