/*
 * Reads three stock views from the database: stock documents of a period, stock per warehouse and
 * goods item, and one goods item's movements. Each filter adds optional `where` clauses, and each
 * clause appends its arguments in the same order as its placeholders. The movement list gathers
 * every document line and desk line since the period's start. It works the opening stock back from
 * the current stock in csm_ck, then walks the changes in time order to build the running
 * quantities up to the period's end. Failed reads are forwarded as they are. Reversed dates or
 * unknown goods are refused before the list queries run.
 */
#include "stock/stock_queries.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

#include <algorithm>
#include <optional>

namespace {

const QString NoGoodsMessage = QStringLiteral("请选择商品!");
const QString UnknownGoodsMessage = QStringLiteral("没有这个商品,请检查!");

// A chosen warehouse or type: empty for every one (also when nothing is chosen).
std::optional<QString> chosen(const QString &code)
{
    // Trimming lets a padded code still match AllStockCodes; for example " 0000 " gives no filter,
    // and "03" is kept as "03".
    const QString c = code.trimmed();
    if (c.isEmpty() || c == AllStockCodes)
        return std::nullopt;
    return c;
}

// A warehouse code as the stock rows key it; a code that is no number names no warehouse.
std::optional<int> warehouseNumber(const QString &code)
{
    bool ok = false;
    // "03" gives 3; a code such as "A1" fails the conversion and gives nullopt.
    const int id = code.trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// The prefix pattern of a short code, its own wildcards taken literally (escape '!').
QString prefixPattern(const QString &text)
{
    QString escaped = text;
    // '!' must be doubled before the other replacements, or the escapes they add would be doubled
    // again. For example "a_%" becomes "a!_!%%", and "x!" becomes "x!!%". This pairs with "escape
    // '!'" in the SQL.
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return escaped + QLatin1Char('%');
}

// Whole days: from the start of the first up to the start of the day after the last, so a
// document stored with a time of day is still counted on its day.
void bindDays(const QDate &from, const QDate &to, QVariantList &args)
{
    // The range is half-open and is compared with >= and <. With from equal to to, it covers that
    // day's midnight up to, but not including, the next midnight.
    args << SqlDateTime(from.startOfDay()) << SqlDateTime(to.addDays(1).startOfDay());
}

// A stored status wins. Otherwise both warehouses non-zero gives a transfer, only the in warehouse
// gives a purchase, and every other case, including neither, gives ReturnKind.
QString documentKind(const QString &status, int out, int in)
{
    if (!status.trimmed().isEmpty())
        return status.trimmed();
    // A movement whose header is gone still says which way it went.
    if (out != 0 && in != 0)
        return TransferKind;
    return in != 0 ? PurchaseKind : ReturnKind;
}

} // namespace

Result<StockDocuments> StockDocumentList(const StockDocumentFilter &filter)
{
    // Refused before any query runs.
    if (filter.from > filter.to)
        return Refusal(DatesReversedMessage);
    QVariantList args;
    // bindDays binds the first two placeholders, so the date condition must stay first in the SQL.
    QString sql = QStringLiteral(
        "select purchasedate,purchaseid,status,purchasename,sp,ap,sap,aap,operator,back from csm_purchaseinfo "
        "where purchasedate>=? and purchasedate<?");
    bindDays(filter.from, filter.to, args);
    // An empty kind or AllDocumentKinds adds no clause and lists every kind.
    if (const QString kind = filter.kind.trimmed(); !kind.isEmpty() && kind != AllDocumentKinds) {
        sql += QStringLiteral(" and status=?");
        args << kind;
    }
    // Date, then document number, gives the rows a full order.
    Result<Rows> rows = QueryOpen(sql + QStringLiteral(" order by purchasedate,purchaseid"), args);
    if (!rows)
        return Forward(rows.error());
    StockDocuments documents;
    while (rows->next()) {
        StockDocument d;
        d.purchasedate = DateTimeValue(rows->value(0));
        d.purchaseid = TextValue(rows->value(1));
        // The status is trimmed so it compares equal to the kind constants.
        d.status = TextValue(rows->value(2)).trimmed();
        d.purchasename = TextValue(rows->value(3));
        d.sp = MoneyValue(rows->value(4));
        d.ap = MoneyValue(rows->value(5));
        d.sap = MoneyValue(rows->value(6));
        d.aap = MoneyValue(rows->value(7));
        d.operatorName = TextValue(rows->value(8));
        d.back = TextValue(rows->value(9));
        // The totals are summed over exactly the rows returned, so they always match the list.
        documents.sp += d.sp;
        documents.ap += d.ap;
        documents.sap += d.sap;
        documents.aap += d.aap;
        documents.rows << d;
    }
    return documents;
}

QString StockLevelMarks(const StockLevel &level)
{
    QStringList marks;
    if (level.negative)
        marks << QStringLiteral("负库存");
    if (level.untyped)
        marks << QStringLiteral("无类型");
    return marks.join(QLatin1Char(' '));
}

Result<StockLevels> StockLevelList(const StockLevelFilter &filter)
{
    // Goods with no type, or a type no longer in the register, are listed with an empty type.
    QString sql = QStringLiteral(
        "select c.warehouseId,d.warehouseName,b.brandcode,b.brandname,b.brandUnit,c.brandnum,b.bdprice,a.brandtypecode "
        "from csm_ck c join csm_brandinfo b on b.brandcode=c.brandcode "
        "join csm_warehouse d on d.warehouseId=c.warehouseId "
        "left join csm_brandtype a on a.brandtypecode=b.brandtypecode "
        "where coalesce(c.brandnum,0)<>0");
    QVariantList args;
    // A chosen warehouse that is not a number matches no stock row, so the result is an empty list
    // rather than a refusal.
    if (const std::optional<QString> warehouse = chosen(filter.warehouse)) {
        const std::optional<int> id = warehouseNumber(*warehouse);
        if (!id)
            return StockLevels{};
        sql += QStringLiteral(" and c.warehouseId=?");
        args << *id;
    }
    // The type code is compared as text, with no conversion.
    if (const std::optional<QString> type = chosen(filter.brandtype)) {
        sql += QStringLiteral(" and b.brandtypecode=?");
        args << *type;
    }
    // The short code is used untrimmed, exactly as typed.
    if (!filter.pycode.isEmpty()) {
        sql += QStringLiteral(" and b.pycode like ? escape '!'");
        args << prefixPattern(filter.pycode);
    }
    Result<Rows> rows = QueryOpen(sql + QStringLiteral(" order by c.warehouseId,b.brandcode"), args);
    if (!rows)
        return Forward(rows.error());
    StockLevels levels;
    while (rows->next()) {
        StockLevel l;
        l.warehouseid = IntValue(rows->value(0));
        l.warehousename = TextValue(rows->value(1));
        l.brandcode = TextValue(rows->value(2));
        l.brandname = TextValue(rows->value(3));
        l.unit = TextValue(rows->value(4));
        l.quantity = MoneyValue(rows->value(5));
        l.price = MoneyValue(rows->value(6));
        // The row is marked negative when its quantity is below a zero Money.
        l.negative = l.quantity < Money();
        // The type code comes from the left join, so it is NULL both when the goods have no type
        // and when their type is missing from csm_brandtype.
        l.untyped = TextValue(rows->value(7)).trimmed().isEmpty();
        // Negative rows are summed too, so they lower the total.
        levels.quantity += l.quantity;
        levels.rows << l;
    }
    return levels;
}

Result<GoodsMovements> GoodsMovementList(const GoodsMovementFilter &filter)
{
    // The trimmed code is used in every query below.
    const QString brandcode = filter.brandcode.trimmed();
    if (brandcode.isEmpty())
        return Refusal(NoGoodsMessage);
    if (filter.from > filter.to)
        return Refusal(DatesReversedMessage);
    // Empty or AllStockCodes means all warehouses. Unlike StockLevelList, a non-numeric code is
    // refused here.
    const std::optional<QString> warehouse = chosen(filter.warehouse);
    const std::optional<int> warehouseId = warehouse ? warehouseNumber(*warehouse) : std::nullopt;
    if (warehouse && !warehouseId)
        return Refusal(QStringLiteral("仓库编号不正确,请检查!"));

    const Result<QVariant> name =
        QueryValue(QStringLiteral("select brandname from csm_brandinfo where brandcode=?"), {brandcode});
    if (!name)
        return Forward(name.error());
    // An invalid value means no csm_brandinfo row was found for the code.
    if (!name->isValid())
        return Refusal(UnknownGoodsMessage);
    GoodsMovements result;
    result.brandcode = brandcode;
    result.brandname = TextValue(*name);

    QVariantList nowArgs{brandcode};
    // coalesce makes goods with no stock rows read 0 instead of NULL.
    QString nowSql = QStringLiteral("select coalesce(sum(brandnum),0) from csm_ck where brandcode=?");
    if (warehouseId) {
        nowSql += QStringLiteral(" and warehouseId=?");
        nowArgs << *warehouseId;
    }
    const Result<QVariant> now = QueryValue(nowSql, nowArgs);
    if (!now)
        return Forward(now.error());

    // Everything since the start of the period: what came after its end is taken off the
    // stock of now to find the stock the period started with.
    const QDateTime start = filter.from.startOfDay();
    // The end is exclusive: the start of the day after `to`.
    const QDateTime end = filter.to.addDays(1).startOfDay();
    QList<StockMovement> since;

    // Only a lower bound is bound here. Rows after the period are read too, because the opening
    // stock needs them.
    QVariantList docArgs{brandcode, SqlDateTime(start)};
    QString docSql = QStringLiteral(
        "select c.pldatetime,c.purchaseid,p.status,c.plname,c.warehouseid_out,c.warehouseid_in,c.plnum "
        "from csm_ckchange c left join csm_purchaseinfo p on p.purchaseid=c.purchaseid "
        "where c.brandcode=? and c.pldatetime>=?");
    // With a warehouse chosen, a line counts when it moves stock either out of or into that
    // warehouse.
    if (warehouseId) {
        docSql += QStringLiteral(" and (c.warehouseid_out=? or c.warehouseid_in=?)");
        docArgs << *warehouseId << *warehouseId;
    }
    Result<Rows> docs = QueryOpen(
        docSql + QStringLiteral(" order by c.pldatetime,c.purchaseid,c.warehouseid_out,c.warehouseid_in,c.plnum"), docArgs);
    if (!docs)
        return Forward(docs.error());
    while (docs->next()) {
        StockMovement m;
        m.time = DateTimeValue(docs->value(0));
        m.reference = TextValue(docs->value(1));
        m.person = TextValue(docs->value(3));
        m.warehouseOut = IntValue(docs->value(4));
        m.warehouseIn = IntValue(docs->value(5));
        m.kind = documentKind(TextValue(docs->value(2)), m.warehouseOut, m.warehouseIn);
        const Money quantity = MoneyValue(docs->value(6));
        // Warehouse 0 is outside the stock (the supplier, a count's difference): a line
        // within the asked warehouses leaves the stock as it was.
        const bool in = warehouseId ? m.warehouseIn == *warehouseId : m.warehouseIn != 0;
        const bool out = warehouseId ? m.warehouseOut == *warehouseId : m.warehouseOut != 0;
        m.change = (in ? quantity : Money()) - (out ? quantity : Money());
        since << m;
    }

    // A desk warehouse that is not a number gives nullopt.
    const std::optional<int> desk = warehouseNumber(filter.deskWarehouse);
    // Desk lines count when all warehouses are asked, or when the asked warehouse equals a numeric
    // desk warehouse.
    if (!warehouseId || warehouseId == desk) {
        Result<Rows> lines = QueryOpen(
            QStringLiteral("select a.tallytime,b.billcode,b.romhandcode,a.tallymen,a.number "
                           "from csm_tmpdetail a join csm_brandinfo g on g.brandcode=a.brandcode "
                           "left join csm_tmpmaster b on b.MPK=a.DPK "
                           "where a.brandcode=? and coalesce(g.kcflag,0)=1 and a.tallytime>=? "
                           "order by a.tallytime,a.id"),
            {brandcode, SqlDateTime(start)});
        if (!lines)
            return Forward(lines.error());
        while (lines->next()) {
            StockMovement m;
            m.time = DateTimeValue(lines->value(0));
            const QString billcode = TextValue(lines->value(1)).trimmed();
            // The bill code is used when present; otherwise the line's romhandcode is shown.
            m.reference = billcode.isEmpty() ? TextValue(lines->value(2)) : billcode;
            m.person = TextValue(lines->value(3));
            // A sale takes the quantity, a return (a negative quantity) gives it back.
            m.change = -MoneyValue(lines->value(4));
            m.kind = m.change < Money() ? DeskSaleKind : DeskReturnKind;
            (m.change < Money() ? m.warehouseOut : m.warehouseIn) = desk.value_or(0);
            since << m;
        }
    }
    // Documents before desk lines of the same second; each source keeps its own order.
    std::stable_sort(since.begin(), since.end(),
                     [](const StockMovement &a, const StockMovement &b) { return a.time < b.time; });

    // The sum covers all changes since the start, including those after the period.
    Money total;
    for (const StockMovement &m : since)
        total += m.change;
    // For example, a current stock of 50 with changes +20 and −5 since the start gives an opening
    // of 35.
    result.opening = MoneyValue(*now) - total;
    Money running = result.opening;
    for (StockMovement &m : since) {
        // Rows after the period only served the opening, so they are dropped from the list.
        if (m.time >= end)
            break;
        running += m.change;
        m.running = running;
        // A zero change adds nothing to either the received or the issued total.
        if (m.change > Money())
            result.received += m.change;
        else
            result.issued -= m.change;
        result.rows << m;
    }
    // The closing is the opening plus the changes within the period.
    result.closing = running;
    return result;
}
