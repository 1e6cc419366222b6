#include "stock/stock_moves.h"

#include "core/lookups.h"
#include "core/write_sequence.h"

#include <QHash>

#include <algorithm>

QString StockShortAtConfirmMessage(const QString &name)
{
    return QStringLiteral("商品“") + name + QStringLiteral("”库存数量不足！");
}

namespace {

// The managed goods of the quantities, each once, in code order, with their quantities added
// up and the name of their first line.
QList<StockQuantity> perGoods(const QList<StockQuantity> &quantities)
{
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

Result<> TakeStock(const QString &warehouse, const QList<StockQuantity> &quantities)
{
    const QVariant warehouseKey = WarehouseKey(warehouse);
    for (const StockQuantity &g : perGoods(quantities)) {
        if (Result<> taken = ExecOne(
                QStringLiteral("update csm_ck set brandnum=brandnum-? where brandcode=? and warehouseId=? and brandnum>=?"),
                {g.quantity.toSql(), g.brandcode, warehouseKey, g.quantity.toSql()}, StockShortAtConfirmMessage(g.brandname));
            !taken)
            return taken;
    }
    return {};
}

Result<> GiveBackStock(const QString &warehouse, const QList<StockQuantity> &quantities)
{
    const QVariant warehouseKey = WarehouseKey(warehouse);
    if (warehouseKey.isNull())
        return {};
    for (const StockQuantity &g : perGoods(quantities)) {
        // One statement, so that two desks giving back goods without a stock row cannot both
        // add the row.
        if (Result<> given = Exec(
                QStringLiteral("insert into csm_ck(brandcode,warehouseId,brandnum) values (?,?,?) "
                               "on conflict (brandcode,warehouseId) do update "
                               "set brandnum=coalesce(csm_ck.brandnum,0)+excluded.brandnum"),
                {g.brandcode, warehouseKey, g.quantity.toSql()});
            !given)
            return given;
    }
    return {};
}
