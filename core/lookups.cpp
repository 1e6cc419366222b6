#include "core/lookups.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/mp_getpkno.h"

#include <QSqlRecord>

namespace {
QList<CodeItem> readPairs(const QString &sql, const QVariantList &args)
{
    QSqlQuery query = LegacyQueryOpenOrThrow(sql, args);
    QList<CodeItem> items;
    while (query.next())
        items.append({TextValue(query.value(0)), TextValue(query.value(1))});
    return items;
}

// The stock row's quantity, or nothing when the goods has no row in that warehouse.
std::optional<Money> stockRow(const QString &warehouse, const QString &goods)
{
    QSqlQuery query = LegacyQueryOpenOrThrow(
        QStringLiteral("select coalesce(brandnum,0) from csm_ck where warehouseId=? and brandcode=?"),
        {warehouse.trimmed().toLongLong(), goods});
    if (!query.next())
        return std::nullopt;
    return MoneyValue(query.value(0));
}
} // namespace

QList<CodeItem> ColumnValues(const QString &columnClass)
{
    return readPairs(QStringLiteral("select columnname,columncode from pub_columnvalues where columnclass=? "
                                    "order by valueorder"),
                     {columnClass});
}

QList<CodeItem> DistinctValues(const QString &nameColumn, const QString &codeColumn, const QString &table)
{
    if (!IsPlainIdentifier(nameColumn) || !IsPlainIdentifier(codeColumn) || !IsPlainIdentifier(table))
        return {};
    return readPairs(QStringLiteral("select distinct %1,%2 from %3 order by %2").arg(nameColumn, codeColumn, table), {});
}

QString GetStockQuantity(const QString &warehouse, const QString &goods)
{
    const std::optional<Money> stock = stockRow(warehouse, goods);
    return stock ? stock->toDecimalText() : QString();
}

bool StockSufficient(const QString &warehouse, const QString &goods, const QString &quantity)
{
    return Money::fromText(quantity) <= stockRow(warehouse, goods).value_or(Money());
}

bool PurchaseIdUnused(const QString &number)
{
    return !LegacyQueryExists(QStringLiteral("select 1 from csm_purchaseinfo where purchaseid=?"), {number});
}

QList<TTreeRecord> ReadTreeRecords(const QString &statement, const TTreeField &fields, QString *error)
{
    QList<TTreeRecord> records;
    QSqlQuery query = NewQuery();
    const QString failure = LegacyQueryOpen(query, statement);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return {};
    }
    const QSqlRecord shape = query.record();
    const int idCol = shape.indexOf(fields.id), codeCol = shape.indexOf(fields.code),
              nameCol = shape.indexOf(fields.name), levelCol = shape.indexOf(fields.level),
              parentCol = shape.indexOf(fields.parent);
    if (idCol < 0 || codeCol < 0 || nameCol < 0 || levelCol < 0 || parentCol < 0) {
        if (error)
            *error = QStringLiteral("tree columns not found");
        return {};
    }
    while (query.next()) {
        TTreeRecord r;
        r.id = TextValue(query.value(idCol)).trimmed();
        r.code = TextValue(query.value(codeCol)).trimmed();
        r.name = TextValue(query.value(nameCol)).trimmed();
        r.level = IntValue(query.value(levelCol));
        r.parentId = TextValue(query.value(parentCol)).trimmed();
        if (r.parentId.isEmpty())
            r.parentId = QStringLiteral("0");
        records.append(r);
    }
    if (error)
        error->clear();
    return records;
}
