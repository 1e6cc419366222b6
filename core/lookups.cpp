/*
 * Reads code lists, stock levels and tree rows from the database through QueryOpen and
 * QueryExists. Each query failure is forwarded as an error, and each row becomes plain values.
 */
#include "core/lookups.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

#include <QSqlRecord>

namespace {
// The first two columns of each row, in that order, fill one CodeItem.
Result<QList<CodeItem>> readPairs(const QString &sql, const QVariantList &args)
{
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    QList<CodeItem> items;
    while (rows->next())
        items.append({TextValue(rows->value(0)), TextValue(rows->value(1))});
    return items;
}
} // namespace

QVariant WarehouseKey(const QString &warehouse)
{
    bool ok = false;
    // Trimmed text that is not a whole number gives a null QVariant; as a bound parameter it
    // matches no row, because a comparison with NULL is never true.
    const qlonglong id = warehouse.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant();
}

Result<QList<CodeItem>> ColumnValues(const QString &columnClass)
{
    return readPairs(QStringLiteral("select columnname,columncode from pub_columnvalues where columnclass=? "
                                    "order by valueorder"),
                     {columnClass});
}

Result<QList<CodeItem>> DistinctValues(const QString &nameColumn, const QString &codeColumn, const QString &table)
{
    // The names are pasted into the SQL text, so any name that fails IsPlainIdentifier yields an
    // empty list rather than an error.
    if (!IsPlainIdentifier(nameColumn) || !IsPlainIdentifier(codeColumn) || !IsPlainIdentifier(table))
        return QList<CodeItem>();
    return readPairs(QStringLiteral("select distinct %1,%2 from %3 order by %2").arg(nameColumn, codeColumn, table), {});
}

Result<std::optional<Money>> GetStockQuantity(const QString &warehouse, const QString &goods)
{
    auto rows = QueryOpen(
        QStringLiteral("select coalesce(brandnum,0) from csm_ck where warehouseId=? and brandcode=?"),
        {WarehouseKey(warehouse), goods});
    if (!rows)
        return Forward(rows.error());
    // A missing row gives an empty optional, unlike a null brandnum, which coalesce turns into 0.
    if (!rows->next())
        return std::optional<Money>();
    return std::optional<Money>(MoneyValue(rows->value(0)));
}

Result<bool> StockSufficient(const QString &warehouse, const QString &goods, const Money &quantity)
{
    auto stock = GetStockQuantity(warehouse, goods);
    if (!stock)
        return Forward(stock.error());
    // A goods item without a stock row is compared against Money().
    return quantity <= stock->value_or(Money());
}

Result<bool> PurchaseIdUnused(const QString &number)
{
    auto used = QueryExists(QStringLiteral("select 1 from csm_purchaseinfo where purchaseid=?"), {number});
    if (!used)
        return Forward(used.error());
    // True when no purchase record carries that number.
    return !*used;
}

Result<QList<TTreeRecord>> ReadTreeRecords(const QString &statement, const TTreeField &fields)
{
    auto rows = QueryOpen(statement);
    if (!rows)
        return Forward(rows.error());
    // Columns are found by name in the result, so the statement may list them in any order; if any
    // is missing, the failure comes before a row is read.
    const QSqlRecord shape = rows->record();
    const int idCol = shape.indexOf(fields.id), codeCol = shape.indexOf(fields.code),
              nameCol = shape.indexOf(fields.name), levelCol = shape.indexOf(fields.level),
              parentCol = shape.indexOf(fields.parent);
    if (idCol < 0 || codeCol < 0 || nameCol < 0 || levelCol < 0 || parentCol < 0)
        return DatabaseFailure(QStringLiteral("tree columns not found"));
    QList<TTreeRecord> records;
    while (rows->next()) {
        TTreeRecord r;
        r.id = TextValue(rows->value(idCol)).trimmed();
        r.code = TextValue(rows->value(codeCol)).trimmed();
        r.name = TextValue(rows->value(nameCol)).trimmed();
        r.level = IntValue(rows->value(levelCol));
        r.parentId = TextValue(rows->value(parentCol)).trimmed();
        // An empty parent becomes "0", so a row without a parent gets the same parent id as a row
        // stored with 0.
        if (r.parentId.isEmpty())
            r.parentId = QStringLiteral("0");
        records.append(r);
    }
    return records;
}
