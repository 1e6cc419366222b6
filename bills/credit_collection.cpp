#include "bills/credit_collection.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "members/card_moves.h"
#include "schema/tables.h"

#include <algorithm>

Money CreditOwed(const Money &feemny, const Money &primny, const Money &deposit)
{
    return std::max(feemny - primny - deposit, Money());
}

namespace {
// The bill of that number (only while on credit when `whileOnCredit`). The rows are gone when
// it returns, so the caller may write.
Result<CreditBill> readBill(const QString &billcode, bool whileOnCredit)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select billcode,membercode,feemny,primny,deposit,acctdate,billstatus "
                                                 "from csm_billmaster where billcode=?"),
                                  {billcode});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next() || (whileOnCredit && IntValue(rows->value(6)) != BillCredit))
        return ConflictError(CreditAlreadyCollectedMessage);
    CreditBill bill;
    bill.billcode = TextValue(rows->value(0));
    bill.membercode = TextValue(rows->value(1)).trimmed();
    bill.owed = CreditOwed(MoneyValue(rows->value(2)), MoneyValue(rows->value(3)), MoneyValue(rows->value(4)));
    bill.acctdate = DateTimeValue(rows->value(5));
    return bill;
}
} // namespace

Result<CreditBill> ReadCreditBill(const QString &billcode)
{
    return readBill(billcode, true);
}

Result<QDateTime> CollectCredit(const CreditCollection &c, const QString &operatorName,
                                const std::optional<QDateTime> &at)
{
    if (Result<> fits = CheckColumnWidth(QStringLiteral("csm_collect"), QStringLiteral("bmemo"), c.memo,
                                         QStringLiteral("结账备注"));
        !fits)
        return Forward(fits.error());
    Money paid;
    for (const PaymentPart &p : c.payments) {
        if (p.amount.isZero())
            continue;
        // Counted uses pay lines, not a debt; a discount card pays by no means of its own.
        if (p.paycode.isEmpty() || p.paycode == QLatin1String(CountedCardPay))
            return Refusal(CreditCardMeansMessage);
        if (p.amount.isNegative())
            return Refusal(CreditPaidMismatchMessage);
        paid += p.amount;
    }

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // The write itself decides which desk collects: the loser changes no row and writes nothing.
    if (Result<> settled = ExecOne(QStringLiteral("update csm_billmaster set billstatus=? where billcode=? and billstatus=?"),
                                   {int(BillSettled), c.billcode, int(BillCredit)}, CreditAlreadyCollectedMessage);
        !settled)
        return Forward(settled.error());
    // Read after the bill is held, so that what it owes is what it owes now.
    const Result<CreditBill> bill = readBill(c.billcode, false);
    if (!bill)
        return Forward(bill.error());
    if (paid != bill->owed)
        return Refusal(CreditPaidMismatchMessage);

    const Result<QDateTime> clock = at ? Result<QDateTime>(*at) : ReadServerNow();
    if (!clock)
        return Forward(clock.error());
    for (const PaymentPart &p : c.payments) {
        if (p.amount.isZero())
            continue;
        if (Result<> there = PaymentTypeStillThere(p.paycode); !there)
            return Forward(there.error());
        // The member's own stored value, only while it still covers the part.
        if (p.paycode == QLatin1String(StoredValuePay))
            if (Result<> charged = ChargeStoredValueCard(bill->membercode, p.amount, StoredValueShortMessage); !charged)
                return Forward(charged.error());
        if (Result<> ledger = Exec(
                QStringLiteral("insert into csm_collect (bancode,type,paycode,cardcode,banmny,banbody,bandate,bmemo) "
                               "values (?,?,?,?,?,?,?,?)"),
                {c.billcode, QString::fromLatin1(CreditCollectionLedgerType), p.paycode, bill->membercode,
                 p.amount.toSql(), operatorName, SqlDateTime(*clock), c.memo});
            !ledger)
            return Forward(ledger.error());
    }
    if (Result<> committed = transaction.commit(); !committed)
        return Forward(committed.error());
    return *clock;
}
