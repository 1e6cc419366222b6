#include "bills/counted_card_lines.h"

#include <QHash>

#include <algorithm>

namespace {
// A line the guest pays for: neither a return nor a gift, and not returned whole. A line
// without returns counts whatever its stored quantity (a running time charge is valued only
// at the cash desk).
bool toPay(const BillLine &l)
{
    return l.xfstatus == LineNormal && (l.returned.isZero() || l.numberLeft() > Money());
}
} // namespace

Result<QList<CountedCardLine>> CountedCardLines(const QString &membercode, const QString &payingTag)
{
    const Result<QHash<QString, int>> uses = CountedUsesLeft(membercode);
    if (!uses)
        return Forward(uses.error());
    if (uses->isEmpty())
        return QList<CountedCardLine>();
    const Result<QList<BillLine>> lines = ReadBillLines(LinesOf::PayingGroup, payingTag);
    if (!lines)
        return Forward(lines.error());
    QList<CountedCardLine> offered;
    for (const BillLine &l : *lines) {
        const auto times = uses->constFind(l.brandcode);
        if (times != uses->cend() && l.xfstatus == LineNormal && l.numberLeft() > Money())
            offered << CountedCardLine{l, *times};
    }
    return offered;
}

Result<int> LinesToPay(const QString &payingTag)
{
    const Result<QList<BillLine>> lines = ReadBillLines(LinesOf::PayingGroup, payingTag);
    if (!lines)
        return Forward(lines.error());
    return int(std::count_if(lines->cbegin(), lines->cend(), toPay));
}

Result<CountedChoice> ChooseCountedLines(const QList<CountedCardLine> &lines, const QList<bool> &selected,
                                         int linesToPay, const Money &factor)
{
    const Money priceFactor = factor.isZero() ? Money::fromInt(1) : factor;
    CountedChoice choice;
    QHash<QString, qint64> wanted;  // each line within an int, their sum not always
    QStringList items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= selected.size() || !selected[i])
            continue;
        const BillLine &l = lines[i].line;
        // A card pays whole uses only.
        const Money number = l.numberLeft();
        const int quantity = int(number.wholeQuotient(Money::fromInt(1)));
        if (Money::fromInt(quantity) != number)
            return Refusal(CountedUsesShortMessage(l.brandname));
        if (!wanted.contains(l.brandcode))
            choice.uses << CountedUse{l.brandcode, 0};
        wanted[l.brandcode] += quantity;
        if (wanted[l.brandcode] > lines[i].times)
            return Refusal(CountedUsesShortMessage(l.brandname));
        items << l.brandcode + QLatin1Char('=') + QString::number(quantity);
        // Lines of huge amounts would wrap a plain sum into a small or negative payment.
        const std::optional<Money> amount = l.amountLeft().checkedTimes(priceFactor);
        const std::optional<Money> sum = amount ? choice.amount.checkedPlus(*amount) : std::nullopt;
        if (!sum)
            return Refusal(CountedAmountOutOfRangeMessage());
        choice.amount = *sum;
        ++choice.chosen;
    }
    for (CountedUse &use : choice.uses)
        use.quantity = int(wanted.value(use.brandcode));
    // In whole cents, as the cash desk's amounts; the cents can carry a sum past the limit.
    choice.amount = choice.amount.rounded(2);
    if (!choice.amount.withinLimit())
        return Refusal(CountedAmountOutOfRangeMessage());
    choice.items = items.join(QLatin1Char(','));
    choice.jointNeeded = choice.chosen > 0 && choice.chosen != linesToPay;
    return choice;
}
