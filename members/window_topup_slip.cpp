/*
 * Builds the slip of a top-up that has already been written and prints it when the desk prints
 * receipts. Both builders start from a common base that takes the operator and the server's time,
 * then add what their kind of card needs: the balance read back, or the uses of each item of the
 * counted-card type. Printing prepares the report and sends it to the printer, turning any failure
 * of either step into one message.
 */
#include "members/window_topup_slip.h"

#include "core/basic_services.h"
#include "core/records.h"
#include "core/window_failures.h"
#include "members/member_card.h"
#include "output/window_report_render.h"

namespace {
TopUpSlip slipOf(const QString &membercode, const QString &membername, bool counted, const Money &paid)
{
    TopUpSlip slip;
    slip.counted = counted;
    slip.membercode = membercode;
    slip.membername = membername;
    slip.paid = paid;
    // Starts equal to the amount paid; a counted top-up overwrites it with the plan's figure.
    slip.taken = paid;
    slip.operatorName = SystemInfomation.OperatorName;
    // The ledger's clock; the desk's own only when the database cannot say.
    const Result<QDateTime> now = ReadServerNow();
    // A failed server read gives the desk's local time rather than no time.
    slip.at = now ? *now : QDateTime::currentDateTime();
    return slip;
}
} // namespace

TopUpSlip StoredValueTopUpSlip(const QString &membercode, const QString &membername, const Money &paid,
                               const Money &credited)
{
    TopUpSlip slip = slipOf(membercode, membername, false, paid);
    slip.credited = credited;
    // Read back, so that the slip shows what the card holds, a checkout meanwhile included.
    if (const Result<CheckoutMember> member = ReadCheckoutMember(membercode))
        slip.balance = member->balance;
    return slip;
}

TopUpSlip CountedTopUpSlip(const QString &membercode, const QString &membername, const Money &paid,
                           const CountedTopUpPlan &plan)
{
    TopUpSlip slip = slipOf(membercode, membername, true, paid);
    slip.taken = plan.taken;
    slip.change = plan.change;
    // When the counted-card type cannot be read, the slip simply lists no items; otherwise every
    // item of the type gets the plan's uses next to the item's own times.
    if (const Result<CountedCardType> type = ReadCountedTopUpType(membercode))
        for (const CountedCardItem &item : type->items)
            slip.items.append({item.brandname, plan.uses, item.times});
    return slip;
}

void PrintTopUpSlip(const TopUpSlip &slip)
{
    if (!SysConInfomation.printflag)
        return;
    const Result<ReportDocument> document = PrepareTopUpSlip(slip);
    // A report that cannot be prepared is forwarded as a failure of the print, so both cases reach
    // the one message below.
    const Result<> printed = document ? PrintReport(*document) : Forward(document.error());
    if (!printed)
        ShowFailure(QStringLiteral("充值单打印失败！"), printed.error());
}
