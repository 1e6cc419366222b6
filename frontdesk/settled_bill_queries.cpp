/*
 * Runs the read-only look-back queries on settled bills and consumption lines. Each public
 * function takes a fixed column list, adds a time condition from within(), then adds one condition
 * per filter field that is set, and an order. It passes the SQL and its argument list to readBills
 * or readLines. Those turn each row into a struct and add to the totals in the same pass. The
 * arguments must be added in the same order as the "?" placeholders appear in the SQL text.
 */
#include "frontdesk/settled_bill_queries.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "bills/bill_lines.h"
#include "bills/credit_collection.h"
#include "bills/settlement.h"

#include <optional>

namespace {

// Ends in "where " so each caller's first condition follows directly. The column order fixes the
// indices readBills reads.
const QString BillColumns = QStringLiteral(
    "select billcode,membercode,billstatus,feebodys,deposit,feemny,primny,actmny,acctbody,acctdate,bmemo "
    "from csm_billmaster where ");

// The lines with their bill row, goods and technician; a line whose bill row is gone still
// shows (its tag and number empty).
const QString LineColumns = QStringLiteral(
    "select a.id,b.billcode,b.romhandcode,a.brandcode,c.brandname,a.xfstatus,a.price,a.number,a.zkrate,a.zkmny,"
    "a.xfmny,d.servername,a.tallytime,a.tallymen,a.tdreason "
    "from csm_tmpdetail a left join csm_tmpmaster b on a.DPK=b.MPK "
    "left join csm_brandinfo c on a.brandcode=c.brandcode "
    "left join csm_serverinfo d on a.servercode=d.servercode where ");

// Any status not listed gets an empty string, so such a bill shows no status words.
QString billStatusName(int status)
{
    switch (status) {
    case BillSettled: return QStringLiteral("已结账");
    case BillReturned: return QStringLiteral("退单");
    case BillFree: return QStringLiteral("免单");
    case BillCredit: return QStringLiteral("挂账");
    default: return {};
    }
}

// Any other line status, including a plain consumption line, gets no words.
QString lineStatusName(int status)
{
    switch (status) {
    case LineReturned: return QStringLiteral("退单");
    case LineGifted: return QStringLiteral("赠单");
    default: return {};
    }
}

// The column within the range, compared as a time on both engines.
QString within(const QString &column, const TimeRange &range, QVariantList &args)
{
    // The two times are added before the caller joins the returned text into the SQL. So within()
    // must be called at the point where its placeholders fall in the statement.
    args << SqlDateTime(range.from) << SqlDateTime(range.to);
    // Example: "acctdate" with toIncluded false gives "acctdate>=? and acctdate<?". With
    // toIncluded true the second test is "<=".
    return QStringLiteral("%1>=? and %1%2?").arg(column, range.toIncluded ? QStringLiteral("<=") : QStringLiteral("<"));
}

// A status drop-down's code: empty for every status (also when nothing is chosen).
std::optional<int> chosenStatus(const QString &code)
{
    // Examples: " 3 " gives 3; "ALL", blank or "x" give no status. "0" parses, so it filters on
    // status 0.
    bool ok = false;
    const int status = code.trimmed().toInt(&ok);
    if (code.trimmed().isEmpty() || code == AllStatuses || !ok)
        return std::nullopt;
    return status;
}

Result<QueriedBills> readBills(const QString &sql, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(sql, args);
    // A failed query is forwarded as an error, never turned into an empty list.
    if (!rows)
        return Forward(rows.error());
    QueriedBills bills;
    while (rows->next()) {
        QueriedBill b;
        b.billcode = TextValue(rows->value(0));
        b.membercode = TextValue(rows->value(1));
        b.billstatus = IntValue(rows->value(2));
        b.statusvalue = billStatusName(b.billstatus);
        b.feebodys = IntValue(rows->value(3));
        b.deposit = MoneyValue(rows->value(4));
        b.feemny = MoneyValue(rows->value(5));
        b.primny = MoneyValue(rows->value(6));
        b.actmny = MoneyValue(rows->value(7));
        // Only credit bills get an amount owed. Every other bill keeps owed at its default, so the
        // owed total counts credit bills alone.
        if (b.billstatus == BillCredit)
            b.owed = CreditOwed(b.feemny, b.primny, b.deposit);
        b.acctbody = TextValue(rows->value(8));
        b.acctdate = DateTimeValue(rows->value(9));
        b.bmemo = TextValue(rows->value(10));
        // The totals are summed over every row that is read, in the same loop that builds the
        // rows.
        bills.feebodys += b.feebodys;
        bills.deposit += b.deposit;
        bills.feemny += b.feemny;
        bills.primny += b.primny;
        bills.actmny += b.actmny;
        bills.owed += b.owed;
        bills.rows << b;
    }
    return bills;
}

Result<QueriedLines> readLines(const QString &sql, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    QueriedLines lines;
    while (rows->next()) {
        QueriedLine l;
        l.id = IntValue(rows->value(0));
        // Only the bill code is trimmed here. The other texts are kept as read.
        l.billcode = TextValue(rows->value(1)).trimmed();
        l.romhandcode = TextValue(rows->value(2));
        l.brandcode = TextValue(rows->value(3));
        // The status is read before the name because MarkedLineName needs it to mark returned and
        // gifted lines.
        l.xfstatus = IntValue(rows->value(5));
        l.brandname = MarkedLineName(TextValue(rows->value(4)), l.xfstatus);
        l.statusvalue = lineStatusName(l.xfstatus);
        l.price = MoneyValue(rows->value(6));
        l.number = MoneyValue(rows->value(7));
        l.zkrate = MoneyValue(rows->value(8));
        l.zkmny = MoneyValue(rows->value(9));
        l.xfmny = MoneyValue(rows->value(10));
        l.servername = TextValue(rows->value(11));
        l.tallytime = DateTimeValue(rows->value(12));
        l.tallymen = TextValue(rows->value(13));
        l.tdreason = TextValue(rows->value(14));
        lines.zkmny += l.zkmny;
        lines.xfmny += l.xfmny;
        lines.rows << l;
    }
    return lines;
}

} // namespace

TimeRange BusinessDays(const QDate &from, const QDate &to, const QTime &dayStart, const QTime &dayEnd)
{
    // Keeps hour, minute and second only, dropping milliseconds. An invalid time counts as
    // midnight.
    const QTime start = dayStart.isValid() ? QTime(dayStart.hour(), dayStart.minute(), dayStart.second()) : QTime(0, 0);
    const QTime end = dayEnd.isValid() ? QTime(dayEnd.hour(), dayEnd.minute(), dayEnd.second()) : QTime(0, 0);
    // Example: start 10:00 and end 02:00 gives a range ending at 02:00 on the day after `to`.
    // Start 08:00 and end 08:00 also moves to the next day, ending at 08:00 there. Start 08:00 and
    // end 22:00 ends at 22:00 on `to` itself.
    TimeRange range{QDateTime(from, start), QDateTime(end <= start ? to.addDays(1) : to, end)};
    // A day from 08:00 to 08:00 ends where the next begins: that moment is the next day's.
    range.toIncluded = end != start;
    return range;
}

TimeRange WholeDays(const QDate &from, const QDate &to)
{
    // From midnight of the first date up to, but not including, midnight after the last date.
    return {from.startOfDay(), to.addDays(1).startOfDay(), false};
}

Result<QueriedBills> FreeAndReturnedBills(const FreeAndReturnedFilter &filter, const QTime &dayStart,
                                          const QTime &dayEnd)
{
    QVariantList args;
    // within() comes first, so its two times lead the argument list, matching the first two
    // placeholders.
    QString sql = BillColumns + within(QStringLiteral("acctdate"), BusinessDays(filter.from, filter.to, dayStart, dayEnd), args);
    if (const QString billcode = filter.billcode.trimmed(); !billcode.isEmpty()) {
        sql += QStringLiteral(" and billcode=?");
        args << billcode;
    }
    // With no status chosen, both returned and free bills are listed.
    if (const std::optional<int> status = chosenStatus(filter.status)) {
        sql += QStringLiteral(" and billstatus=?");
        args << *status;
    } else {
        sql += QStringLiteral(" and billstatus in (?,?)");
        args << int(BillReturned) << int(BillFree);
    }
    // Bills with the same settlement time are ordered by bill code.
    return readBills(sql + QStringLiteral(" order by acctdate,billcode"), args);
}

Result<QueriedLines> ReturnedAndGiftedLines(const ReturnedAndGiftedFilter &filter, const QTime &dayStart,
                                            const QTime &dayEnd)
{
    QVariantList args;
    QString sql = LineColumns +
                  within(QStringLiteral("a.tallytime"), BusinessDays(filter.from, filter.to, dayStart, dayEnd), args);
    if (const QString brandcode = filter.brandcode.trimmed(); !brandcode.isEmpty()) {
        sql += QStringLiteral(" and a.brandcode=?");
        args << brandcode;
    }
    // With no status chosen, both returned and gifted lines are listed.
    if (const std::optional<int> status = chosenStatus(filter.status)) {
        sql += QStringLiteral(" and a.xfstatus=?");
        args << *status;
    } else {
        sql += QStringLiteral(" and a.xfstatus in (?,?)");
        args << int(LineReturned) << int(LineGifted);
    }
    // Lines booked at the same time are ordered by id.
    return readLines(sql + QStringLiteral(" order by a.tallytime,a.id"), args);
}

Result<QueriedLines> ConsumptionLines(const ConsumptionFilter &filter)
{
    QVariantList args;
    QString sql = LineColumns + within(QStringLiteral("a.tallytime"), WholeDays(filter.from, filter.to), args);
    // None adds no condition. Tag and GoodsName compare the trimmed keyword exactly, with no
    // pattern matching.
    switch (filter.column) {
    case ConsumptionColumn::None: break;
    case ConsumptionColumn::Tag:
        sql += QStringLiteral(" and b.romhandcode=?");
        args << filter.keyword.trimmed();
        break;
    case ConsumptionColumn::GoodsName:
        sql += QStringLiteral(" and c.brandname=?");
        args << filter.keyword.trimmed();
        break;
    }
    return readLines(sql + QStringLiteral(" order by a.tallytime,a.id"), args);
}

Result<QueriedBills> CreditBills(const CreditBillsFilter &filter)
{
    // The credit status goes into the list first because "billstatus=?" comes before the range
    // placeholders in the SQL.
    QVariantList args{int(BillCredit)};
    QString sql = BillColumns + QStringLiteral("billstatus=? and ") +
                  within(QStringLiteral("acctdate"), WholeDays(filter.from, filter.to), args);
    if (const QString code = filter.code.trimmed(); !code.isEmpty()) {
        sql += QStringLiteral(" and (membercode=? or billcode=?)");
        // The same code is bound twice, once for each placeholder, so it matches either a member
        // code or a bill code.
        args << code << code;
    }
    return readBills(sql + QStringLiteral(" order by acctdate,billcode"), args);
}
