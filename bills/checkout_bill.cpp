#include "bills/checkout_bill.h"

#include "core/basic_rules.h"

#include <cstdlib>

Money CheckoutFactor(bool member, const Money &memberFactor, const SysConInfomationRecord &settings)
{
    if (member)
        return settings.usediscount ? memberFactor * settings.discountratio : memberFactor;
    return settings.usealldiscount ? settings.discountratio : Money();
}

QString BillOutOfRangeMessage()
{
    return QStringLiteral("账单金额超出范围（不能超过%1），不能结账！").arg(MoneyLimitText());
}

namespace {
// A checked amount, or the limit in its place (and the flag set) when it lies beyond.
Money orLimit(const std::optional<Money> &amount, bool &outOfRange)
{
    if (amount)
        return *amount;
    outOfRange = true;
    return MoneyLimit;
}
} // namespace

QList<CheckoutLine> PriceCheckoutLines(const QList<BillLine> &lines, const Money &factor)
{
    const Money one = Money::fromInt(1);
    const Money f = factor.isZero() ? one : factor;
    const Money d = one - f;
    QList<CheckoutLine> priced;
    priced.reserve(lines.size());
    int reco = 0;
    for (const BillLine &l : lines) {
        CheckoutLine c;
        c.line = l;
        c.reco = ++reco;
        // A time charge is listed at its scheme's price, a running one at its value when read.
        c.zdprice = l.valuedPrice();
        c.zdmny = l.valuedAmount();
        c.zkrate = f;
        c.outOfRange = !c.zdprice.withinLimit() || !c.zdmny.withinLimit();
        c.price = orLimit(c.zdprice.checkedTimes(f), c.outOfRange);
        c.xfmny = orLimit(c.zdmny.checkedTimes(f), c.outOfRange);
        c.zkmny = orLimit(c.zdmny.checkedTimes(d), c.outOfRange);
        priced << c;
    }
    return priced;
}

Money DropSmallChange(const Money &sum, const Money &limit)
{
    const int64_t whole = sum.raw() / Money::Scale;  // the fraction goes in every case
    const int64_t limitWhole = std::llabs(limit.raw() / Money::Scale);
    int64_t modulus = 10;
    for (int64_t rest = limitWhole / 10; rest > 0; rest /= 10)
        modulus *= 10;
    const int64_t tail = std::llabs(whole) % modulus;
    const bool drop = limit > Money::fromInt(tail);
    const int64_t kept = drop ? (whole < 0 ? whole + tail : whole - tail) : whole;
    return Money::fromInt(kept);
}

CheckoutTotals ComputeCheckoutTotals(const QList<CheckoutLine> &lines, const Money &deposit,
                                     const SysConInfomationRecord &settings)
{
    CheckoutTotals t;
    t.deposit = deposit.rounded(2);
    // Each tag's deposit is within the range, a group's together need not be.
    t.outOfRange = !t.deposit.withinLimit();
    if (lines.isEmpty())
        return t;
    // Thousands of lines at a large price would wrap a plain sum into a plausible amount.
    for (const CheckoutLine &l : lines) {
        t.outOfRange = t.outOfRange || l.outOfRange;
        t.consumption = orLimit(t.consumption.checkedPlus(l.zdmny), t.outOfRange);
        t.discount = orLimit(t.discount.checkedPlus(l.zkmny), t.outOfRange);
        t.receivable = orLimit(t.receivable.checkedPlus(l.xfmny), t.outOfRange);
    }
    t.consumption = t.consumption.rounded(2);
    t.discount = t.discount.rounded(2);
    t.receivable = t.receivable.rounded(2);
    if (settings.Purezero) {
        t.receivable = DropSmallChange(t.receivable, settings.Purezeroprice);
        t.discount = t.consumption - t.receivable;
    } else if (settings.roundflag) {
        t.receivable = RoundHalfUp(settings.roundmny, t.receivable);
        t.discount = t.consumption - t.receivable;
    }
    t.due = t.receivable - t.deposit;
    // Rounding to cents or to the desk's unit can carry a sum just below the limit past it.
    for (const Money &m : {t.consumption, t.discount, t.receivable, t.due})
        t.outOfRange = t.outOfRange || !m.withinLimit();
    return t;
}
