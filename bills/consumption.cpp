#include "bills/consumption.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/lookups.h"
#include "core/sql_values.h"
#include "bills/bill_lines.h"
#include "places/place_moves.h"
#include "places/place_states.h"
#include "bills/checkout_claim.h"
#include "bills/room_opening.h"
#include "stock/stock_moves.h"
#include "technicians/technician_moves.h"

#include <algorithm>

QString RoomNotFreeMessage(const QString &room)
{
    return QStringLiteral("此房间“") + room + QStringLiteral("”已被占用或被预订！");
}

QString QuantityOutOfRangeMessage(const Money &price)
{
    return QStringLiteral("消费数量不能超过%1！").arg(price.largestFactorWithinLimit().toDecimalText());
}

QString BillTotalOutOfRangeMessage()
{
    return QStringLiteral("消费合计超出范围（不能超过%1）！").arg(MoneyLimitText());
}

std::optional<Money> LinesTotal(const QList<BillLine> &lines)
{
    return CheckedSum(lines, [](const BillLine &l) { return l.xfmny; });
}

Result<QList<SaleGoods>> GoodsForSale(const QString &warehouse)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select a.brandcode,a.brandname,a.brandtypecode,b.brandtypename,a.pycode,a.prjcode,a.bdprice,"
                       "coalesce(e.brandnum,0),a.kcflag,b.serverflag,b.clflag,b.roomflag "
                       "from csm_brandinfo a left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                       "left join csm_romhandinfo c on a.brandcode=c.romhandcode "
                       "left join csm_ck e on a.brandcode=e.brandcode and e.warehouseId=? "
                       "where coalesce(c.status,0)=0 and not (coalesce(e.brandnum,0)=0 and coalesce(a.kcflag,0)=1) "
                       "order by a.brandcode"),
        {WarehouseKey(warehouse)});
    if (!rows)
        return Forward(rows.error());
    QList<SaleGoods> goods;
    // The few goods types repeat on every row: their code and name are kept once and shared.
    QList<std::pair<QString, QString>> types;
    while (rows->next()) {
        SaleGoods &g = goods.emplaceBack();
        g.brandcode = TextValue(rows->value(0)).trimmed();
        g.brandname = TextValue(rows->value(1));
        const QString type = TextValue(rows->value(2));
        const auto known = std::find_if(types.cbegin(), types.cend(), [&](const auto &t) { return t.first == type; });
        if (known != types.cend()) {
            g.brandtypecode = known->first;
            g.brandtypename = known->second;
        } else {
            g.brandtypecode = type;
            g.brandtypename = TextValue(rows->value(3));
            types.append({g.brandtypecode, g.brandtypename});
        }
        g.pycode = TextValue(rows->value(4));
        g.prjcode = TextValue(rows->value(5));
        g.bdprice = MoneyValue(rows->value(6));
        g.stock = MoneyValue(rows->value(7));
        g.kcflag = FlagValue(rows->value(8)) == 1;
        g.serverflag = FlagValue(rows->value(9)) == 1;
        g.clflag = FlagValue(rows->value(10)) == 1;
        g.roomflag = FlagValue(rows->value(11)) == 1;
    }
    return goods;
}

QString GoodsNotFoundMessage(const QString &text)
{
    return QStringLiteral("没有编码或简码为“") + text.trimmed() + QStringLiteral("”的商品！");
}

int FindSaleGoods(const QList<SaleGoods> &goods, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (qsizetype i = 0; i < goods.size(); ++i)
        if (goods[i].pycode.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    for (qsizetype i = 0; i < goods.size(); ++i)
        if (goods[i].brandcode == wanted)
            return int(i);
    return -1;
}

Result<QList<BillLine>> TagBillLines(const QString &tag)
{
    Result<QList<BillLine>> lines = ReadBillLines(LinesOf::Tag, tag.trimmed());
    if (!lines)
        return lines;
    // A gift keeps its price in the database (its amount went to the discount); the desk sees
    // a gifted line at no price.
    for (BillLine &l : *lines)
        if (l.xfstatus == LineGifted)
            l.price = Money();
    return lines;
}

namespace {
BillLine lineOf(const SaleGoods &goods, const QString &operatorName, const QDateTime &now)
{
    BillLine line;
    line.added = true;
    line.brandcode = goods.brandcode;
    line.brandname = goods.brandname;
    line.clflag = goods.clflag;
    line.serverflag = goods.serverflag;
    line.roomflag = goods.roomflag;
    line.kcflag = goods.kcflag;
    line.tallymen = operatorName;
    line.starttime = now;
    return line;
}
} // namespace

Result<BillLine> NewConsumptionLine(const SaleGoods &goods, const Money &quantity, const QList<BillLine> &lines,
                                    const QString &operatorName, const QDateTime &now)
{
    if (quantity.isZero())
        return Refusal(QuantityZeroMessage);
    if (quantity.isNegative())
        return Refusal(QuantityNegativeMessage);
    // The amount must stay within what both engines keep exactly; the refusal names the
    // largest quantity at this price.
    const std::optional<Money> amount = goods.bdprice.checkedTimes(quantity);
    if (quantity > MoneyLimit || !amount)
        return Refusal(QuantityOutOfRangeMessage(goods.bdprice));
    // Nor may the lines already listed, with this one, leave the range.
    const std::optional<Money> listed = LinesTotal(lines);
    if (!listed || !listed->checkedPlus(*amount))
        return Refusal(BillTotalOutOfRangeMessage());
    if (goods.kcflag) {
        Money wanted = quantity;
        for (const BillLine &l : lines)
            if (l.added && l.kcflag && l.brandcode == goods.brandcode)
                wanted += l.number;
        if (goods.stock < wanted)
            return Refusal(StockShortMessage);
    }
    BillLine line = lineOf(goods, operatorName, now);
    line.number = quantity;
    line.price = goods.bdprice;
    line.xfmny = *amount;
    return line;
}

Result<> RoomAddable(const QString &room, const QList<BillLine> &lines)
{
    const Result<bool> taken = QueryExists(
        QStringLiteral("select romhandcode from csm_romhandinfo where status<>0 and romhandcode=?"), {room});
    if (!taken)
        return Forward(taken.error());
    if (*taken)
        return Refusal(RoomNotFreeMessage(room));
    for (const BillLine &l : lines)
        if (l.brandcode == room)
            return Refusal(RoomAlreadyAddedMessage);
    return {};
}

Result<QList<BillLine>> PackageContentLines(const QString &package, const QString &operatorName, const QDateTime &now)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select a.brandcode,c.roomflag,b.brandname,b.prjcode,c.clflag,c.serverflag,b.kcflag "
                       "from csm_tickinfo a left join csm_brandinfo b on a.brandcode=b.brandcode "
                       "left join csm_brandtype c on b.brandtypecode=c.brandtypecode where a.tickcode=? "
                       "order by a.brandcode"),
        {package});
    if (!rows)
        return Forward(rows.error());
    QList<BillLine> contents;
    while (rows->next()) {
        SaleGoods goods;
        goods.brandcode = TextValue(rows->value(0)).trimmed();
        goods.roomflag = FlagValue(rows->value(1)) == 1;
        goods.brandname = TextValue(rows->value(2));
        goods.prjcode = TextValue(rows->value(3));
        goods.clflag = FlagValue(rows->value(4)) == 1;
        goods.serverflag = FlagValue(rows->value(5)) == 1;
        goods.kcflag = FlagValue(rows->value(6)) == 1;
        BillLine line = lineOf(goods, operatorName, now);
        line.number = Money::fromInt(1);
        line.overflag = true;  // paid with the package: never charged by time
        contents << line;
    }
    return contents;
}

namespace {

// Lines are written in batches of this many rows per statement: well below the bound
// values an engine takes in one statement (15 per row).
constexpr int LinesPerInsert = 50;

Result<> insertLines(const QString &mpk, const QList<const BillLine *> &lines, const QString &operatorName,
                     const QDateTime &now)
{
    static const QString head = QStringLiteral(
        "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,starttime,servercode,tallymen,tallytime,"
        "remaintime,stopflag,roundflag,overflag,xfstatus) values ");
    static const QString row = QStringLiteral("(?,?,?,?,?,1,?,?,?,?,?,?,?,?,0)");
    // Every line starts at the same moment; its text is made once.
    const QVariant at = SqlDateTime(now);
    for (qsizetype from = 0; from < lines.size(); from += LinesPerInsert) {
        const qsizetype count = std::min<qsizetype>(LinesPerInsert, lines.size() - from);
        QString sql = head;
        QVariantList args;
        for (qsizetype i = 0; i < count; ++i) {
            const BillLine &l = *lines[from + i];
            sql += (i ? QStringLiteral(",") : QString()) + row;
            // The charge starts when the line is written.
            args << mpk << l.brandcode << l.number.toSql() << l.price.toSql() << l.xfmny.toSql() << at
                 << l.servercode << operatorName << at << l.remaintime << int(l.stopflag)
                 << int(l.roundflag) << int(l.overflag);
        }
        if (const Result<int> written = QueryExec(sql, args); !written)
            return Forward(written.error());
    }
    return {};
}

// The stored amounts of every open bill row paying with the same tag as `mpk`, added up in
// Money (an engine's own sum is a double on SQLite), with the new lines.
Result<> billStaysInRange(const QString &mpk, const QList<const BillLine *> &added)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select b.xfmny from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                       "where coalesce(a.status,0)=0 "
                       "and (a.MPK=? or a.mromhandcode=(select mromhandcode from csm_tmpmaster where MPK=?)) "
                       "order by b.id"),
        {mpk, mpk});
    if (!rows)
        return Forward(rows.error());
    QList<Money> amounts;
    while (rows->next())
        amounts << MoneyValue(rows->value(0));
    for (const BillLine *l : added)
        amounts << l->xfmny;
    if (!CheckedSum(amounts, [](const Money &amount) { return amount; }))
        return Refusal(BillTotalOutOfRangeMessage());
    return {};
}

} // namespace

Result<> ConfirmConsumption(const QString &tag, const QList<BillLine> &lines, const QString &warehouse,
                            const QString &operatorName)
{
    QList<const BillLine *> added;
    for (const BillLine &l : lines)
        if (l.added)
            added << &l;

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // New rooms are taken first, in code order, as every sequence takes rooms before tags: a
    // room change holding the same room and this tag then waits instead of deadlocking.
    QStringList rooms;
    for (const BillLine *l : added)
        if (l->roomflag)
            rooms << l->brandcode;
    rooms.sort();
    for (const QString &room : std::as_const(rooms))
        if (Result<> taken = TakePlace(room, StatusFree, RoomTakenMessage(room)); !taken)
            return taken;
    // The tag must still be open and not at a cash desk, and stays so until this commits.
    if (Result<> held = HoldBillForChange(tag); !held)
        return held;
    const Result<QVariant> mpk = QueryValue(
        QStringLiteral("select MPK from csm_tmpmaster where coalesce(status,0)=0 and romhandcode=? order by billdate,MPK"),
        {tag});
    if (!mpk)
        return Forward(mpk.error());
    if (mpk->isNull())
        return ConflictError(PlaceChangedMessage);
    if (added.isEmpty())
        return transaction.commit();
    // The bill as stored, with the new lines, must stay within the money range: another desk
    // may have added to it since this window listed it.
    if (Result<> inRange = billStaysInRange(TextValue(*mpk), added); !inRange)
        return inRange;

    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());

    // The technicians chosen in the window become busy only now, with their lines.
    QStringList technicians;
    for (const BillLine *l : added)
        if (!l->servercode.isEmpty())
            technicians << l->servercode;
    if (Result<> taken = TakeTechnicians(technicians, tag); !taken)
        return taken;

    // Stock once per goods, with the quantity of all its lines.
    QList<StockQuantity> stock;
    for (const BillLine *l : added)
        stock << StockQuantity{l->brandcode, l->brandname, l->number, l->kcflag};
    if (Result<> taken = TakeStock(warehouse, stock); !taken)
        return taken;
    if (Result<> written = insertLines(TextValue(*mpk), added, operatorName, *now); !written)
        return written;
    return transaction.commit();
}
