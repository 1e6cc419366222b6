/*
 * Checks and performs changes to the warehouse register and builds the warning-level and alarm
 * lists over the stock rows. Warehouse ids arrive as text and go through warehouseNumber before
 * any query binds them, so a non-digit text is refused for a new warehouse and matches no row
 * elsewhere. DeleteWarehouse repeats the refusal conditions inside its own delete statement. The
 * list builders return SQL with its values in placeholder order, for the caller to run.
 */
#include "stock/warehouses.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "maintenance/refusal_checks.h"
#include "schema/references.h"

#include <QRegularExpression>

namespace {

// The id as the number the table keeps; nullopt when it is not digits only.
std::optional<int> warehouseNumber(const QString &id)
{
    // One to nine digits always fit in an int, so toInt cannot overflow. Leading zeros are
    // dropped, so "0042" and "42" both give 42.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(id).hasMatch())
        return std::nullopt;
    return id.toInt();
}

// Rows that name the warehouse: its stock, and the documents that were stored in it or moved
// stock out of or into it. The question marks take the id three times.
const QString NamedByStockOrDocuments = QStringLiteral(
    "exists (select 1 from csm_ck where warehouseId=?) "
    "or exists (select 1 from csm_purchaseinfo where warehouseid=?) "
    "or exists (select 1 from csm_ckchange where warehouseid_out=? or warehouseid_in=?)");

Result<> refuseWhileNamed(const QString &id, const QString &message)
{
    const std::optional<int> number = warehouseNumber(id);
    if (!number)
        return {};  // no row can name it
    // The same number fills each of the four placeholders, in the order they appear in
    // NamedByStockOrDocuments.
    return RefuseIfExists(QStringLiteral("select 1 where ") + NamedByStockOrDocuments,
                          {*number, *number, *number, *number}, message);
}

QList<CodeChoice> readChoices(Rows &rows)
{
    QList<CodeChoice> choices;
    while (rows.next())
        choices << CodeChoice{TextValue(rows.value(0)), TextValue(rows.value(1))};
    return choices;
}

} // namespace

QString LikePrefixPattern(const QString &text)
{
    QString escaped = text;
    // The escape sign is doubled first, because escaping it last would double the signs just
    // added. Example: "a_b%" becomes "a!_b!%", and the trailing % gives "a!_b!%%".
    escaped.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return escaped + u'%';
}

Result<> NewWarehouseRefusal(const QString &id)
{
    const std::optional<int> number = warehouseNumber(id);
    if (!number)
        return Refusal(WarehouseIdDigitsMessage);
    // The comparison is by number, so "042" is refused as taken when warehouse 42 exists.
    return RefuseIfExists(QStringLiteral("select 1 from csm_warehouse where warehouseId=?"), {*number},
                          CodeTakenMessage(id));
}

Result<> WarehouseChangeRefusal(const QString &id)
{
    return refuseWhileNamed(id, WarehouseInUseChangeMessage);
}

Result<> WarehouseDeleteRefusal(const QString &id)
{
    // The in-use check runs before the default check, so a default warehouse that has stock
    // reports being in use. A non-digit id passes both checks.
    if (Result<> named = refuseWhileNamed(id, WarehouseInUseDeleteMessage); !named)
        return named;
    if (warehouseNumber(id) == DefaultWarehouseId)
        return Refusal(DefaultWarehouseDeleteMessage);
    return {};
}

Result<> DeleteWarehouse(const QString &id)
{
    return InTransaction([&]() -> Result<> {
        const std::optional<int> number = warehouseNumber(id);
        if (!number)
            return ConflictError(RowGoneConflict);
        // The delete happens only when the id is not the default and nothing names it, so a row
        // another desk saved after the checks keeps the warehouse. The values bind as the id, then
        // the default id, then the id four times.
        const Result<int> deleted = QueryExec(
            QStringLiteral("delete from csm_warehouse where warehouseId=? and warehouseId<>? and not (")
                + NamedByStockOrDocuments + u')',
            {*number, DefaultWarehouseId, *number, *number, *number, *number});
        if (!deleted)
            return Forward(deleted.error());
        // One row means the warehouse was deleted. Zero means a reference or the default rule kept
        // it, or the row was already gone. Rerunning the refusals reports the first two cases;
        // otherwise the result is the conflict.
        if (*deleted == 1)
            return {};
        // Kept: say why (a document saved meanwhile), or that it is gone.
        if (Result<> refusal = WarehouseDeleteRefusal(id); !refusal)
            return refusal;
        return ConflictError(RowGoneConflict);
    });
}

Result<> SetWarningLevel(int warehouseId, const QString &brandcode, std::optional<Money> level)
{
    // A missing level is allowed and binds as SQL null. Only a present negative amount is refused.
    if (level && level->isNegative())
        return Refusal(WarningLevelNegativeMessage);
    // Only the level: the quantity is the documents' and the desk's.
    return ExecOne(QStringLiteral("update csm_ck set kcdnum=? where brandcode=? and warehouseId=?"),
                   {level ? level->toSql() : QVariant(), brandcode, warehouseId}, StockRowGoneMessage);
}

StockListStatement WarningLevelListStatement()
{
    return {QStringLiteral("select a.warehouseId,a.brandcode,a.brandnum,a.kcdnum,b.brandname,c.warehousename "
                           "from csm_ck a left join csm_brandinfo b on a.brandcode=b.brandcode "
                           "left join csm_warehouse c on a.warehouseId=c.warehouseId "
                           "order by a.warehouseId,a.brandcode"),
            {}};
}

StockListStatement AlarmListStatement(const AlarmFilter &filter)
{
    StockListStatement s;
    // Both sides are coalesced, so a row with no quantity and a level of 5 is listed (0<=5), and
    // so is a row with neither (0<=0).
    s.sql = QStringLiteral("select a.warehouseId,a.brandcode,b.brandname,c.warehousename,"
                           "coalesce(a.brandnum,0) brandnum,coalesce(a.kcdnum,0) kcdnum "
                           "from csm_ck a left join csm_brandinfo b on a.brandcode=b.brandcode "
                           "left join csm_warehouse c on a.warehouseId=c.warehouseId "
                           "where coalesce(a.brandnum,0)<=coalesce(a.kcdnum,0)");
    if (!filter.shortCode.isEmpty()) {
        s.sql += QStringLiteral(" and b.pycode like ? escape '!'");
        s.args << LikePrefixPattern(filter.shortCode);
    }
    if (filter.goods != AllChoicesCode && !filter.goods.isEmpty()) {
        s.sql += QStringLiteral(" and a.brandcode=?");
        s.args << filter.goods;
    }
    // An empty code counts as no restriction, like AllChoicesCode. A non-number binds null, and
    // warehouseId=null is never true, so no row is listed.
    if (filter.warehouse != AllChoicesCode && !filter.warehouse.isEmpty()) {
        s.sql += QStringLiteral(" and a.warehouseId=?");
        // A text that is no warehouse number matches no row.
        s.args << (warehouseNumber(filter.warehouse) ? QVariant(filter.warehouse.toInt()) : QVariant());
    }
    s.sql += QStringLiteral(" order by a.warehouseId,a.brandcode");
    return s;
}

Result<QList<CodeChoice>> WarehouseChoices()
{
    auto rows = QueryOpen(QStringLiteral("select warehouseId,warehouseName from csm_warehouse order by warehouseId"));
    if (!rows)
        return Forward(rows.error());
    return readChoices(*rows);
}

Result<QList<CodeChoice>> AlarmGoodsChoices(const QString &warehouse)
{
    // The warehouse placeholder sits inside the exists subquery and is added together with its
    // value only when a warehouse is chosen. A non-number binds null and yields no goods.
    const bool all = warehouse == AllChoicesCode || warehouse.isEmpty();
    const QString sql = QStringLiteral("select b.brandcode,b.brandname from csm_brandinfo b where b.kcflag=1 "
                                       "and exists (select 1 from csm_ck a where a.brandcode=b.brandcode")
        + (all ? QString() : QStringLiteral(" and a.warehouseId=?")) + QStringLiteral(") order by b.brandcode");
    QVariantList args;
    if (!all)
        args << (warehouseNumber(warehouse) ? QVariant(warehouse.toInt()) : QVariant());
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    return readChoices(*rows);
}
