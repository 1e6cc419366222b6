#pragma once
// The amounts of a bill at the cash desk: every line at list price and after the discount
// factor, and the bill's totals under the desk settings (general or member discount,
// dropping small change, rounding, the deposit). Pure: the lines come from the board's read
// of the paying group (ReadBillGroupLines), valued when it was read.
#include "core/money.h"
#include "core/records.h"
#include "bills/bill_lines.h"

#include <QList>

struct CheckoutLine {
    BillLine line;      // as read, valued when the bill was read (valuedNumber, …)
    int reco = 0;       // 1, 2, … in list order
    Money zdprice;      // list price (a time charge's scheme price)
    Money zdmny;        // amount before the discount (a running charge valued)
    Money zkrate;       // the price factor
    Money price;        // price after the discount
    Money xfmny;        // amount after the discount
    Money zkmny;        // the discount
    bool outOfRange = false;  // an amount of the line lies beyond ±MoneyLimit (shown as the limit)
};

// The price factor of a checkout: a member's grade factor (times the general factor when the
// desk says so), or the general factor for every guest when the desk uses one; 0 (or none)
// means full price, any other value is the factor itself.
Money CheckoutFactor(bool member, const Money &memberFactor, const SysConInfomationRecord &settings);

QList<CheckoutLine> PriceCheckoutLines(const QList<BillLine> &lines, const Money &factor);

struct CheckoutTotals {
    Money consumption;  // 消费金额: before the discount
    Money discount;     // 优惠金额
    Money receivable;   // 应收金额, after dropping small change or rounding
    Money deposit;      // 已收押金
    Money due;          // 实际应收: receivable less deposit
    // A line or a sum lies beyond ±MoneyLimit, which no column keeps exactly: the amounts are
    // not the bill's, and it cannot be settled (BillOutOfRangeMessage).
    bool outOfRange = false;
};
QString BillOutOfRangeMessage();
// Every amount in whole cents, as the cash desk shows and writes them. A bill without lines
// has nothing due (its deposit is not subtracted).
CheckoutTotals ComputeCheckoutTotals(const QList<CheckoutLine> &lines, const Money &deposit,
                                     const SysConInfomationRecord &settings);
// The receivable once small change is dropped: the fraction always, and the last digits
// (as many as `limit` has whole digits) when they are below `limit`.
Money DropSmallChange(const Money &sum, const Money &limit);
