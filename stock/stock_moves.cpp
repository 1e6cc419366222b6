/*
 * Changes csm_ck quantities inside the caller's transaction. Every take, give-back, add and move
 * first folds its quantities through perGoods into one managed entry per goods code, in code
 * order. A take is one guarded update per goods item; an add is batched insert-or-update
 * statements. SetCountedStock sorts the counts itself, refuses a goods item counted twice, and
 * writes each count only where the stored quantity still equals the book. Each function returns
 * the first failure unchanged.
 */
#include "stock/stock_moves.h"

#include "core/lookups.h"
#include "core/write_sequence.h"

#include <QHash>

#include <algorithm>

QString StockShortAtConfirmMessage(const QString &name)
{
    return QStringLiteral("商品“") + name + QStringLiteral("”库存数量不足！");
}

QString CountedTwiceMessage(const QString &name)
{
    return QStringLiteral("商品“") + name + QStringLiteral("”在盘点单上出现了多次，每种商品只能盘点一行！");
}

namespace {

// The managed goods of the quantities, each once, in code order, with their quantities added
// up and the name of their first line.
QList<StockQuantity> perGoods(const QList<StockQuantity> &quantities)
{
    // `at` maps a code to its index in `goods`; a repeated code is added into its first entry,
    // which keeps the first name. Sorting comes after merging, by QString's ordering: A 2, B 1, A
    // 3 give A 5, B 1.
    QList<StockQuantity> goods;
    QHash<QString, qsizetype> at;
    for (const StockQuantity &q : quantities) {
        if (!q.managed)
            continue;
        if (const auto known = at.constFind(q.brandcode); known != at.cend()) {
            goods[*known].quantity += q.quantity;
            continue;
        }
        at.insert(q.brandcode, goods.size());
        goods << q;
    }
    std::sort(goods.begin(), goods.end(),
              [](const StockQuantity &a, const StockQuantity &b) { return a.brandcode < b.brandcode; });
    return goods;
}

} // namespace

namespace {
// Takes one goods item's quantity, only while the warehouse holds it.
Result<> takeOne(const QVariant &warehouseKey, const StockQuantity &g, const StockShortWording &shortMessage)
{
    // The guard brandnum>=? leaves a missing row or a short one unmatched; ExecOne gets the short
    // message for that case. The quantity is bound twice, once to subtract and once to compare.
    return ExecOne(
        QStringLiteral("update csm_ck set brandnum=brandnum-? where brandcode=? and warehouseId=? and brandnum>=?"),
        {g.quantity.toSql(), g.brandcode, warehouseKey, g.quantity.toSql()}, shortMessage(g.brandname));
}

// Rows of one multi-row insert-or-update: enough to keep the statements few, few enough to stay
// far below either engine's limit on bound values.
constexpr qsizetype AddedRowsPerStatement = 200;

Result<> addGoods(const QVariant &warehouseKey, const QList<StockQuantity> &goods)
{
    // Works in chunks: 450 goods give statements of 200, 200 and 50 rows, each row bound with
    // three values, so at most 600 values per statement.
    for (qsizetype start = 0; start < goods.size(); start += AddedRowsPerStatement) {
        const qsizetype count = std::min(AddedRowsPerStatement, goods.size() - start);
        QStringList rows;
        QVariantList values;
        for (qsizetype i = start; i < start + count; ++i) {
            rows << QStringLiteral("(?,?,?)");
            values << goods[i].brandcode << warehouseKey << goods[i].quantity.toSql();
        }
        // One statement, so that two desks adding goods without a stock row cannot both add
        // the row.
        if (Result<> added = Exec(QStringLiteral("insert into csm_ck(brandcode,warehouseId,brandnum) values %1 "
                                                 "on conflict (brandcode,warehouseId) do update "
                                                 "set brandnum=coalesce(csm_ck.brandnum,0)+excluded.brandnum")
                                      .arg(rows.join(QLatin1Char(','))),
                                  values);
            !added)
            return added;
    }
    return {};
}
} // namespace

Result<> TakeStock(const QString &warehouse, const QList<StockQuantity> &quantities,
                   const StockShortWording &shortMessage)
{
    // A null key is not refused here; it matches no row, so the first take comes back short.
    const QVariant warehouseKey = WarehouseKey(warehouse);
    for (const StockQuantity &g : perGoods(quantities)) {
        if (Result<> taken = takeOne(warehouseKey, g, shortMessage); !taken)
            return taken;
    }
    return {};
}

Result<> GiveBackStock(const QString &warehouse, const QList<StockQuantity> &quantities)
{
    const QVariant warehouseKey = WarehouseKey(warehouse);
    // A null key gives nothing back and succeeds, where AddStock refuses it.
    if (warehouseKey.isNull())
        return {};
    return addGoods(warehouseKey, perGoods(quantities));
}

Result<> AddStock(const QString &warehouse, const QList<StockQuantity> &quantities)
{
    const QVariant warehouseKey = WarehouseKey(warehouse);
    if (warehouseKey.isNull())
        return Refusal(NoWarehouseMessage);
    return addGoods(warehouseKey, perGoods(quantities));
}

Result<> MoveStock(const QString &from, const QString &to, const QList<StockQuantity> &quantities,
                   const StockShortWording &shortMessage)
{
    const QVariant fromKey = WarehouseKey(from);
    const QVariant toKey = WarehouseKey(to);
    if (fromKey.isNull() || toKey.isNull())
        return Refusal(NoWarehouseMessage);
    if (fromKey == toKey)
        return Refusal(SameWarehousesMessage);
    // Compares the keys as numbers: from 3 to 7 takes from 3 and then adds to 7; from 7 to 3 adds
    // to 3 first and then takes from 7.
    const bool fromFirst = fromKey.toLongLong() < toKey.toLongLong();
    for (const StockQuantity &g : perGoods(quantities)) {
        const auto take = [&] { return takeOne(fromKey, g, shortMessage); };
        // addGoods with a one-item list writes a single-row insert-or-update.
        const auto add = [&] { return addGoods(toKey, {g}); };
        if (Result<> first = fromFirst ? take() : add(); !first)
            return first;
        if (Result<> second = fromFirst ? add() : take(); !second)
            return second;
    }
    return {};
}

QString BookChangedMessage(const QString &name, const std::optional<Money> &nowInStock)
{
    // No value means the stock row is gone; otherwise the message shows the current quantity.
    if (!nowInStock)
        return QStringLiteral("商品“") + name + QStringLiteral("”在该仓库已没有库存记录，请删除这一行后再保存！");
    return QStringLiteral("商品“") + name + QStringLiteral("”的票面数量已变为 ") + nowInStock->toString()
           + QStringLiteral("，请核对盘点数量后再保存！");
}

Result<> SetCountedStock(const QString &warehouse, const QList<CountedStock> &counts)
{
    const QVariant warehouseKey = WarehouseKey(warehouse);
    if (warehouseKey.isNull())
        return Refusal(NoWarehouseMessage);
    // Sorting a copy puts duplicates next to each other, so a goods item counted twice is refused
    // before anything is written.
    QList<CountedStock> ordered = counts;
    std::sort(ordered.begin(), ordered.end(),
              [](const CountedStock &a, const CountedStock &b) { return a.brandcode < b.brandcode; });
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        if (ordered[i].brandcode == ordered[i - 1].brandcode)
            return Refusal(CountedTwiceMessage(ordered[i].brandname));
    }
    for (const CountedStock &c : ordered) {
        // An empty quantity is a book of 0, as every reader takes it.
        const QString sql = c.book.isZero()
                                ? QStringLiteral("update csm_ck set brandnum=? where brandcode=? and warehouseId=? "
                                                 "and (brandnum is null or brandnum=?)")
                                : QStringLiteral("update csm_ck set brandnum=? where brandcode=? and warehouseId=? "
                                                 "and brandnum=?");
        const Result<int> set = QueryExec(sql, {c.counted.toSql(), c.brandcode, warehouseKey, c.book.toSql()});
        if (!set)
            return Forward(set.error());
        // One affected row means the count was written.
        if (*set == 1)
            continue;
        // Zero rows means the stock changed or its row is gone. It reads the current stock only to
        // word the Conflict, and stops at this goods item.
        const Result<std::optional<Money>> now = GetStockQuantity(warehouse, c.brandcode);
        if (!now)
            return Forward(now.error());
        return ConflictError(BookChangedMessage(c.brandname, *now));
    }
    return {};
}
