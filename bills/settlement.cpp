#include "bills/settlement.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/numbering.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "bills/bill_lines.h"
#include "members/card_moves.h"
#include "places/place_states.h"
#include "places/place_moves.h"
#include "schema/payment_means.h"
#include "schema/tables.h"
#include "technicians/technician_moves.h"

#include <algorithm>

namespace {

// Lines are written back in batches of this many rows per statement.
constexpr int LinesPerUpdate = 50;

// The values the cash desk priced, written back by line key in set-based statements: a
// running time charge stops at the value priced, and a gift keeps its amount as its discount.
Result<> freezeLines(const QList<CheckoutLine> &lines, const QDateTime &now)
{
    for (qsizetype from = 0; from < lines.size(); from += LinesPerUpdate) {
        const qsizetype count = std::min<qsizetype>(LinesPerUpdate, lines.size() - from);
        QStringList rows;
        QVariantList args{SqlDateTime(now)};
        for (qsizetype i = 0; i < count; ++i) {
            const CheckoutLine &l = lines[from + i];
            rows << QStringLiteral("(cast(? as integer),cast(? as numeric),cast(? as numeric),cast(? as numeric),"
                                   "cast(? as numeric),cast(? as numeric),cast(? as integer))");
            const bool stops = l.line.chargeRunning();
            args << l.line.id << l.price.toSql() << l.zkrate.toSql() << l.zkmny.toSql() << l.xfmny.toSql()
                 << l.line.valuedNumber().toSql() << int(stops);
        }
        if (Result<> frozen = Exec(
                QStringLiteral("update csm_tmpdetail set price=v.column2,zkrate=v.column3,"
                               "zkmny=case when coalesce(csm_tmpdetail.xfstatus,0)=2 then csm_tmpdetail.zkmny else v.column4 end,"
                               "xfmny=v.column5,number=v.column6,"
                               "overtime=case when v.column7=1 then ? else csm_tmpdetail.overtime end,"
                               "overflag=case when v.column7=1 then 1 else csm_tmpdetail.overflag end "
                               "from (values %1) as v where csm_tmpdetail.id=v.column1")
                    .arg(rows.join(QLatin1Char(','))),
                args);
            !frozen)
            return frozen;
    }
    return {};
}

// Running rooms are freed, each only while its charge still runs on this bill (a room another
// guest has taken since stays his); technicians still serving the bill's tags are free again
// and their running lines on the bill end.
Result<> endRunningLines(const Settlement &s, const QString &billcode)
{
    QStringList rooms, technicians;
    for (const CheckoutLine &c : s.lines) {
        const BillLine &l = c.line;
        if (l.overflag)
            continue;
        if (l.roomflag && !rooms.contains(l.brandcode))
            rooms << l.brandcode;
        if (l.serverflag && !l.servercode.isEmpty() && !technicians.contains(l.servercode))
            technicians << l.servercode;
    }
    const QString billLines = QStringLiteral("DPK in (select MPK from csm_tmpmaster where billcode=?)");
    for (const QString &room : std::as_const(rooms)) {
        if (Result<> freed = FreePlaceInUse(room, {QStringLiteral("exists (select 1 from csm_tmpdetail a join csm_tmpmaster b "
                                                                 "on a.DPK=b.MPK where a.brandcode=? "
                                                                 "and coalesce(a.overflag,0)=0 and b.billcode=?)"),
                                                  {room, billcode}});
            !freed)
            return freed;
    }
    for (const QString &technician : std::as_const(technicians)) {
        if (Result<> freed = EndTechnicianService(technician, billcode); !freed)
            return freed;
        if (Result<> ended = Exec(QStringLiteral("update csm_tmpdetail set overflag=1 "
                                                 "where coalesce(overflag,0)=0 and servercode=? and ")
                                      + billLines,
                                  {technician, billcode});
            !ended)
            return ended;
    }
    return {};
}

bool builtInMeans(const QString &paycode)
{
    return BuiltInMeansOf(paycode.toStdString()) != nullptr;
}

// A ledger row under a centre's own type that another desk removed meanwhile would be takings
// by a means nobody can name: the type must still be there, and the touch keeps it there (on a
// server that locks rows) until the bill's rows are written.
Result<> paymentTypeStillThere(const QString &paycode)
{
    if (paycode.isEmpty() || builtInMeans(paycode))
        return {};
    return ExecOne(QStringLiteral("update csm_paytype set payname=payname where paycode=? and coalesce(sysflag,0)=0"),
                   {paycode}, PaymentTypeGoneMessage(paycode));
}

// The settlement's writes in their transaction; `settled` says what the bill became.
Result<> settle(const Settlement &s, const Money &pointsRate, const QString &operatorName,
                const std::optional<QDateTime> &fixedTime, SettledBill &settled)
{
    // Amounts that no column keeps exactly, or a remark wider than its column: nothing is written.
    if (s.totals.outOfRange)
        return Refusal(BillOutOfRangeMessage());
    if (Result<> fits = CheckColumnWidth(QStringLiteral("csm_billmaster"), QStringLiteral("bmemo"), s.memo,
                                         QStringLiteral("结账备注"));
        !fits)
        return fits;
    // The ledger is the takings of the shift: its rows are what the bill received, by means,
    // and a bill that took no money (credit, free, returned) has none.
    Money paid;
    for (const PaymentPart &p : s.payments)
        paid += p.amount;
    if (paid != (s.outcome == BillSettled ? s.received : Money()))
        return DatabaseFailure(QStringLiteral("the payments (%1) do not add up to what the bill received (%2)")
                                   .arg(paid.toDecimalText(), s.received.toDecimalText()));
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // Only the desk that still holds the bill settles it.
    if (Result<> held = EndCheckoutHold(s.claim); !held)
        return held;
    // Drawn here, so that a checkout given up or refused leaves no gap in the bill numbers.
    const Result<QString> number = NewBillNo(BillNumberKind);
    if (!number)
        return Forward(number.error());
    const QString &billcode = *number;
    // Read inside the write sequence: the time of record is the database's, however long the
    // cashier took and whatever the desk's own clock says.
    const Result<QDateTime> clock = fixedTime ? Result<QDateTime>(*fixedTime) : ReadServerNow();
    if (!clock)
        return Forward(clock.error());
    const QDateTime &now = *clock;
    const QString at = DateTimeText(now);
    if (Result<> written = Exec(
            QStringLiteral("insert into csm_billmaster (billcode,feebodys,membercode,primny,billstatus,feemny,deposit,"
                           "actmny,acctbody,acctdate,bmemo) values (?,?,?,?,?,?,?,?,?,?,?)"),
            {billcode, s.personCount, s.membercode, s.totals.discount.toSql(), s.outcome, s.totals.consumption.toSql(),
             s.totals.deposit.toSql(), s.received.toSql(), operatorName, at, s.memo});
        !written)
        return written;
    // Exactly the open rows the desk priced: a tag that joined or left meanwhile is a change.
    const Result<int> closed = QueryExec(
        QStringLiteral("update csm_tmpmaster set status=1,billcode=? where coalesce(status,0)=0 and mromhandcode=?"),
        {billcode, s.claim.payingTag});
    if (!closed)
        return Forward(closed.error());
    // Nothing left open: another desk settled it; a bill without rows is no bill.
    if (*closed == 0)
        return ConflictError(BillAlreadySettledMessage);
    if (*closed != s.personCount)
        return ConflictError(BillChangedMessage);
    if (Result<> freed = FreePlacesInUse(
            {QStringLiteral("romhandcode in (select romhandcode from csm_tmpmaster where billcode=?)"), {billcode}});
        !freed)
        return freed;
    for (const ClaimedPlace &place : s.claim.places) {
        // A room the bill was checked out from goes back to its own state; its charge ends below.
        if (Result<> back = ReleasePlaceFromCheckout(place.code, place.previousStatus); !back)
            return back;
    }

    for (const PaymentPart &p : s.payments) {
        if (p.amount.isZero())
            continue;
        if (Result<> there = paymentTypeStillThere(p.paycode); !there)
            return there;
        if (Result<> ledger = Exec(
                QStringLiteral("insert into csm_collect (bancode,type,paycode,cardcode,banmny,banbody,bandate,bmemo) "
                               "values (?,'0',?,?,?,?,?,?)"),
                {billcode, p.paycode, s.membercode, p.amount.toSql(), operatorName, at, s.memo});
            !ledger)
            return ledger;
    }
    if (Result<> paid = ChargeStoredValue(s.membercode, s.storedValue); !paid)
        return paid;
    if (Result<> used = UseCountedUses(s.membercode, s.countedUses); !used)
        return used;
    const int64_t points = (s.pointsEarnedOn * pointsRate).wholeQuotient(Money::fromInt(1));
    if (!s.membercode.isEmpty())
        if (Result<> earned = AddPoints(s.membercode, points); !earned)
            return earned;
    if (Result<> ended = endRunningLines(s, billcode); !ended)
        return ended;
    if (Result<> frozen = freezeLines(s.lines, now); !frozen)
        return frozen;
    settled = {billcode, now};
    return transaction.commit();
}

} // namespace

Result<SettledBill> SettleBill(const Settlement &s, const Money &pointsRate, const QString &operatorName,
                               const std::optional<QDateTime> &at)
{
    SettledBill settled;
    if (Result<> done = settle(s, pointsRate, operatorName, at, settled); !done)
        return Forward(done.error());
    return settled;
}

Result<> RemoveAbandonedBillRows()
{
    return Exec(QStringLiteral("delete from csm_billmaster where coalesce(billstatus,0)=0"), {});
}

Result<QString> SettledBillNumber(const QString &openingKey)
{
    const Result<QVariant> number =
        QueryValue(QStringLiteral("select billcode from csm_tmpmaster where MPK=? and status=1"), {openingKey});
    if (!number)
        return Forward(number.error());
    return TextValue(*number).trimmed();
}

Result<OpenBillGroup> ReadOpenBillGroup(const QString &payingTag, const QString &openingTag)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select MPK,romhandcode,deposit,billdate from csm_tmpmaster "
                                                 "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode"),
                                  {payingTag});
    if (!rows)
        return Forward(rows.error());
    OpenBillGroup group;
    // How well a row stands for the opening tag: its own row, else the paying tag's, else any.
    int fit = -1;
    while (rows->next()) {
        const QString tag = TextValue(rows->value(1)).trimmed();
        const int rowFit = tag == openingTag ? 2 : tag == payingTag ? 1 : 0;
        if (rowFit > fit) {
            fit = rowFit;
            group.openingKey = TextValue(rows->value(0));
            group.opened = DateTimeValue(rows->value(3));
        }
        group.deposit += MoneyValue(rows->value(2));
        ++group.persons;
    }
    return group;
}

Result<QList<CodeItem>> OfferedPaymentTypes()
{
    QList<CodeItem> types{{QStringLiteral("现金"), QString::fromLatin1(CashPay)},
                          {QStringLiteral("银行卡"), QString::fromLatin1(BankCardPay)},
                          {QStringLiteral("信用卡"), QString::fromLatin1(CreditCardPay)}};
    const Result<QList<CodeItem>> own = CentrePaymentTypes();
    if (!own)
        return Forward(own.error());
    return types + *own;
}

Result<QList<CodeItem>> CentrePaymentTypes()
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select payname,paycode from csm_paytype where coalesce(sysflag,0)=0 "
                                                 "order by paycode"));
    if (!rows)
        return Forward(rows.error());
    QList<CodeItem> types;
    while (rows->next()) {
        const CodeItem type{TextValue(rows->value(0)), TextValue(rows->value(1)).trimmed()};
        // A built-in code is the program's own means, offered and booked as such.
        if (!builtInMeans(type.code))
            types << type;
    }
    return types;
}

QString PaymentTypeGoneMessage(const QString &paycode)
{
    return QStringLiteral("付款方式（编码%1）已被删除，请重新选择付款方式！").arg(paycode);
}

Result<> PaymentTypeStillThere(const QString &paycode)
{
    return paymentTypeStillThere(paycode);
}
