#pragma once
// Look-ups shared by many windows: code lists, stock quantities, document numbers in use,
// the rows of a tree query.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QVariant>

struct CodeItem {
    QString name;
    QString code;
};

// The pairs of a pub_columnvalues class, in list order.
Result<QList<CodeItem>> ColumnValues(const QString &columnClass);
// Distinct name/code pairs of a table, ordered by code. Table and column names must be plain
// identifiers (they cannot be bound); other names give an empty list.
Result<QList<CodeItem>> DistinctValues(const QString &nameColumn, const QString &codeColumn, const QString &table);

// A desk's warehouse (its text in the settings) as the value to bind: NULL, which matches
// no stock row, when the text is not a warehouse number.
QVariant WarehouseKey(const QString &warehouse);
// Stock of one goods item in a warehouse; nullopt when the goods has no stock row.
Result<std::optional<Money>> GetStockQuantity(const QString &warehouse, const QString &goods);
// True when the quantity is at most the stock (0 when there is no stock row).
Result<bool> StockSufficient(const QString &warehouse, const QString &goods, const Money &quantity);
// True when no stock document has this number.
Result<bool> PurchaseIdUnused(const QString &number);

// Where a tree's data comes from: the names of the id, code, name, level and parent columns.
struct TTreeField {
    QString id, code, name, level, parent;
};
struct TTreeRecord {
    QString id, code, name;
    int level = 0;
    QString parentId;
};
// The rows of a tree statement as records (parent "0" when the row has none).
Result<QList<TTreeRecord>> ReadTreeRecords(const QString &statement, const TTreeField &fields);
