/*
 * Builds the picker's goods query from one of three FROM clauses, chosen by the kind and by
 * whether a filter is set. It then appends the type and short-code conditions as bound values and
 * reads each row into a PickerGoods, with its amount computed as price times stock. PickerKindOf
 * turns a window's text into a kind, PickerTypes reads the type list for the filter, and
 * PickedLines checks the rows the user chose before they become document lines.
 */
#include "stock/goods_picker.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

namespace {

// %1 is the code column: a.brandcode where goods rows lead the join, b.brandcode where stock rows
// lead, so a stock row without a stock-managed goods item still shows its code. The last column is
// 1 only when the goods join matched; it fills `managed`.
const QString Columns = QStringLiteral(
    "select %1,a.brandname,a.brandUnit,coalesce(a.bdprice,0),coalesce(b.brandnum,0),"
    "case when a.brandcode is null then 0 else 1 end ");
// Every stock-managed goods item, with its stock row in the warehouse if it has one.
const QString EveryManagedGoods = QStringLiteral(
    "from csm_brandinfo a left join csm_ck b on b.brandcode=a.brandcode and b.warehouseId=? "
    "where coalesce(a.kcflag,0)=1");
// The warehouse's stock rows with stock; the goods data only of stock-managed goods.
const QString StockedRows = QStringLiteral(
    "from csm_ck b left join csm_brandinfo a on a.brandcode=b.brandcode and coalesce(a.kcflag,0)=1 "
    "where b.warehouseId=? and coalesce(b.brandnum,0)<>0");
// Stock-managed goods the warehouse has a stock row for, whatever it holds.
const QString CountableGoods = QStringLiteral(
    "from csm_brandinfo a join csm_ck b on b.brandcode=a.brandcode "
    "where coalesce(a.kcflag,0)=1 and b.warehouseId=?");

// Escapes '!' before '%' and '_' so that the escapes added for those two are not doubled; "a_b"
// becomes "a!_b%", which the query matches with escape '!'.
QString prefixPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return escaped + QLatin1Char('%');
}

// The warehouse to bind: a code that is no number matches no stock row.
QVariant warehouseValue(const QString &code)
{
    bool ok = false;
    const int id = code.trimmed().toInt(&ok);
    // A null typed as Int still binds to the placeholder; warehouseId=? with a null compares as
    // unknown, so no stock row matches.
    return ok ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

// Any other text, the empty text included, is a purchase.
PickerKind PickerKindOf(const QString &text)
{
    if (text == QStringLiteral("损益"))
        return PickerKind::Stocktaking;
    if (text == QStringLiteral("0"))
        return PickerKind::ReturnOrTransfer;
    return PickerKind::Purchase;
}

Result<QList<PickerGoods>> PickerGoodsList(PickerKind kind, const QString &warehouse, const PickerFilter &filter)
{
    const QString pycode = filter.pycode.trimmed();
    const QString type = filter.brandtype.trimmed();
    // A filter is set when either field is non-empty after trimming; only then does a return or
    // transfer widen from its stock rows to every stock-managed goods item.
    const bool filtered = !pycode.isEmpty() || !type.isEmpty();
    QString sql;
    if (kind == PickerKind::Stocktaking)
        sql = Columns.arg(QStringLiteral("a.brandcode")) + CountableGoods;
    else if (kind == PickerKind::ReturnOrTransfer && !filtered)
        sql = Columns.arg(QStringLiteral("b.brandcode")) + StockedRows;
    else
        sql = Columns.arg(QStringLiteral("a.brandcode")) + EveryManagedGoods;
    // Each FROM clause has exactly one placeholder, the warehouse, so it is bound first; the
    // filter values follow in the order their conditions are appended.
    QVariantList args{warehouseValue(warehouse)};
    if (!type.isEmpty()) {
        sql += QStringLiteral(" and a.brandtypecode=?");
        args << type;
    }
    if (!pycode.isEmpty()) {
        sql += QStringLiteral(" and a.pycode like ? escape '!'");
        args << prefixPattern(pycode);
    }
    // The list is sorted by the same code column it selects, so a stock row whose goods join is
    // null still sorts by its code.
    const bool byStockRow = kind == PickerKind::ReturnOrTransfer && !filtered;
    Result<Rows> rows = QueryOpen(sql + (byStockRow ? QStringLiteral(" order by b.brandcode")
                                                    : QStringLiteral(" order by a.brandcode")),
                                  args);
    if (!rows)
        return Forward(rows.error());
    QList<PickerGoods> goods;
    while (rows->next()) {
        PickerGoods g;
        g.brandcode = TextValue(rows->value(0));
        g.brandname = TextValue(rows->value(1));
        g.unit = TextValue(rows->value(2));
        g.price = MoneyValue(rows->value(3));
        g.quantity = MoneyValue(rows->value(4));
        // A product out of range is listed as 0 rather than failing the whole list.
        g.amount = g.price.checkedTimes(g.quantity).value_or(Money());
        g.managed = IntValue(rows->value(5)) == 1;
        goods << g;
    }
    return goods;
}

Result<QList<PickerType>> PickerTypes()
{
    Result<Rows> rows =
        QueryOpen(QStringLiteral("select brandtypecode,brandtypename from csm_brandtype order by brandtypecode"));
    if (!rows)
        return Forward(rows.error());
    QList<PickerType> types;
    while (rows->next())
        types << PickerType{TextValue(rows->value(0)), TextValue(rows->value(1))};
    return types;
}

Result<QList<PickerGoods>> PickedLines(const QList<PickerGoods> &chosen)
{
    // An empty choice passes and returns an empty list. The first row without a code or not
    // stock-managed refuses every row.
    for (const PickerGoods &g : chosen) {
        if (g.brandcode.trimmed().isEmpty())
            return Refusal(QStringLiteral("没有选择商品,请检查!"));
        if (!g.managed)
            return Refusal(QStringLiteral("商品“%1”不是库存商品,不能选择!").arg(g.brandcode));
    }
    return chosen;
}
