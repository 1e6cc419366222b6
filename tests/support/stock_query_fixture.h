#pragma once
// A small stock for the query tests: warehouses 1000 and 2000 (the desk's), five goods (one
// without a type, one of a type no longer registered, one not stock-managed), stock rows with
// a zero and a negative quantity, documents around 2026-03-01/02 and desk lines of 可乐 (G1).
#include <QString>

inline const QString DeskWarehouse = QStringLiteral("2000");
void WriteStockQueryFixture();
