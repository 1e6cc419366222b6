/*
 * Decides what settling a bill does from a CashDesk snapshot or a JointPayment split, and keeps no
 * state of its own. PlanSettlement runs its checks in a fixed order and returns the first refusal
 * or joint question, else a Settle plan with ledger rows. Shortfall and CardOutlookOf derive the
 * figures the desk shows from the same snapshot. The Joint functions measure and plan a split
 * among several means, and SettlementOf copies a Settle plan onto a Settlement. ShownDue,
 * CountedCardPaysAll and countedPart are shared, so every function reads the due amount and the
 * counted card's share the same way.
 */
#include "frontdesk/checkout_plan.h"

#include <algorithm>

namespace {
SettlePlan refuse(SettleReason reason, const QString &message)
{
    SettlePlan plan;
    plan.step = SettlePlan::Step::Refuse;
    plan.reason = reason;
    plan.message = message;
    return plan;
}
SettlePlan askJoint(SettleReason reason, const QString &question)
{
    SettlePlan plan;
    plan.step = SettlePlan::Step::AskJoint;
    plan.reason = reason;
    plan.message = question;
    return plan;
}
bool isCash(const QString &paycode) { return paycode == QLatin1String(CashPay); }
} // namespace

QString PaysTooMuchMessage(const QString &means)
{
    return means + QStringLiteral("的金额超过了应付金额，只有现金可以找零！");
}

Money ShownDue(const CashDesk &desk)
{
    // A special bill shows 0 whatever totals.due holds; checks that must see the real amount, such
    // as the credit check in PlanSettlement, read totals.due directly.
    return desk.credit || desk.returned || desk.free ? Money() : desk.totals.due;
}

bool DepositCoversJoint(const CashDesk &desk)
{
    // Strictly greater, while PlanSettlement treats a deposit equal to the receivable as covering.
    return desk.depositTotal > desk.totals.receivable;
}

bool CountedCardPaysAll(const CashDesk &desk)
{
    // chosen > 0 keeps a card that covers every line but has nothing chosen from counting as
    // paying the bill.
    return desk.member && desk.member->isCounted() && desk.countedCoversAll && desk.counted
        && desk.counted->chosen > 0;
}

SettlePlan PlanSettlement(const CashDesk &desk)
{
    // An empty paid box gives a plan with step Nothing and no message, so every later *desk.paid
    // dereference has a value.
    if (!desk.paid)
        return {};
    // The deposit covers the bill: what is received is the receivable itself.
    const bool depositCovers = desk.depositTotal >= desk.totals.receivable;
    const Money received = depositCovers ? desk.totals.receivable : ShownDue(desk);
    const bool storedValueCard = desk.member && desk.member->isStoredValue();
    const bool countedCard = desk.member && desk.member->isCounted();
    // A card with stored value or uses pays (or sends the rest to the joint settlement); any
    // other member pays like any guest, with the means chosen.
    const bool cardPays = storedValueCard || (countedCard && (!desk.countedCoversAll || CountedCardPaysAll(desk)));
    // Only a guest paying by his own means can pay too little here; a card that falls short is
    // sent to the joint question further down instead.
    if (!depositCovers && *desk.paid < received && !cardPays)
        return refuse(SettleReason::PaidTooLittle, PaidTooLittleMessage);
    if (desk.credit && !desk.member)
        return refuse(SettleReason::CreditNeedsMember, CreditNeedsMemberMessage);
    if ((desk.returned || desk.free) && desk.memo.trimmed().isEmpty())
        return refuse(SettleReason::MemoNeeded, MemoNeededMessage);
    // Credit takes precedence over returned, and returned over free, should more than one flag be
    // set.
    const int outcome = desk.credit ? BillCredit : desk.returned ? BillReturned : desk.free ? BillFree : BillSettled;
    const bool takesMoney = outcome == BillSettled;
    // What the deposit leaves for a card to pay.
    const Money leftAfterDeposit = depositCovers ? Money() : received;
    if (storedValueCard) {
        // Reads totals.due because ShownDue is already 0 once credit is chosen.
        if (desk.credit && desk.totals.due <= desk.member->balance)
            return refuse(SettleReason::CreditNotAllowed, CreditNotAllowedMessage);
        // Example: balance 50 against 70 left after the deposit asks the joint question; balance
        // 80 settles from the card.
        if (takesMoney && desk.member->balance < leftAfterDeposit)
            return askJoint(SettleReason::StoredValueShort, StoredValueJointQuestion);
    }
    // Checked before the special-bill return below, so a partial counted choice asks the question
    // even for a credit, free or returned bill.
    if (countedCard && !desk.countedCoversAll)
        return askJoint(SettleReason::CountedCardShort, CountedJointQuestion);
    const bool guestPays = !cardPays;
    // Change comes only from cash: no other means may be given more than is left to pay.
    if (takesMoney && guestPays && !isCash(desk.paycode) && *desk.paid > leftAfterDeposit)
        return refuse(SettleReason::PaysTooMuch, PaysTooMuchMessage(desk.payname));

    SettlePlan plan;
    plan.step = SettlePlan::Step::Settle;
    plan.outcome = outcome;
    plan.received = received;
    // Set for every outcome, so a credit bill is booked against its member.
    if (desk.member)
        plan.membercode = desk.member->code;
    // Credit, free and returned bills take no money and nothing from a card.
    if (!takesMoney)
        return plan;
    // The counted card takes the whole receivable in one row, whatever the paid box holds.
    if (CountedCardPaysAll(desk)) {
        // The card's uses pay every line; a deposit goes back whole.
        plan.received = desk.totals.receivable;
        plan.payments << PaymentPart{QString::fromLatin1(CountedCardPay), plan.received};
        // Uses and points are taken only when the receivable is positive, so a zero bill does not
        // use up the card.
        if (plan.received > Money()) {
            plan.countedUses = desk.counted->uses;
            if (desk.member->collectsPoints)
                plan.pointsEarnedOn = plan.received;
        }
    } else if (storedValueCard && !depositCovers) {
        // Only when the deposit leaves something to pay; a stored-value member whose deposit
        // covers the bill falls to the else branch and is booked under the means chosen.
        plan.payments << PaymentPart{QString::fromLatin1(StoredValuePay), received};
        plan.storedValue = received;
        if (desk.member->collectsPoints)
            plan.pointsEarnedOn = received;
    } else {
        // The guest's means, or the deposit's share under the means chosen.
        plan.payments << PaymentPart{desk.paycode, received};
    }
    return plan;
}

namespace {
// Credit, returned and free bills take no money.
bool special(const CashDesk &desk) { return desk.credit || desk.returned || desk.free; }

// What the counted card's chosen lines pay of the bill: never more than the whole bill.
Money countedPart(const CashDesk &desk)
{
    // Nothing chosen on the card pays nothing.
    if (!desk.counted || desk.counted->chosen == 0)
        return Money();
    if (CountedCardPaysAll(desk))
        return std::max(desk.totals.receivable, Money());
    // Example: an amount of 150 against receivable 100 gives 100; a negative receivable caps it at
    // 0.
    return std::clamp(desk.counted->amount, Money(), std::max(desk.totals.receivable, Money()));
}
} // namespace

Money Shortfall(const CashDesk &desk)
{
    const Money due = ShownDue(desk);
    // A special bill, or a deposit reaching the receivable, owes nothing.
    if (special(desk) || desk.depositTotal >= desk.totals.receivable)
        return Money();
    // The branches mirror PlanSettlement: a stored-value balance, a counted card's part, else what
    // the guest handed over. Example: due 70 with balance 50 leaves 20.
    Money covered;
    if (desk.member && desk.member->isStoredValue())
        covered = desk.member->balance;
    else if (desk.member && desk.member->isCounted() && (!desk.countedCoversAll || CountedCardPaysAll(desk)))
        covered = countedPart(desk);
    else
        covered = desk.paid.value_or(Money());
    return std::max(due - covered, Money());
}

CardOutlook CardOutlookOf(const CashDesk &desk, const QHash<QString, int> &usesLeft)
{
    CardOutlook card;
    if (!desk.member)
        return card;
    if (desk.member->isStoredValue()) {
        card.kind = CardOutlook::Kind::StoredValue;
        card.means = QStringLiteral("储值卡支付");
        card.balanceBefore = desk.member->balance;
        // The deposit pays first; the card what it leaves, or its whole balance when short.
        const bool depositCovers = desk.depositTotal >= desk.totals.receivable;
        // Example: due 70 with balance 50 takes 50 and leaves 0; due 30 takes 30 and leaves 20.
        const Money taken = special(desk) || depositCovers
            ? Money()
            : std::clamp(ShownDue(desk), Money(), std::max(desk.member->balance, Money()));
        card.balanceAfter = card.balanceBefore - taken;
        return card;
    }
    if (!desk.member->isCounted())
        return card;
    card.kind = CardOutlook::Kind::Counted;
    card.means = QStringLiteral("计次卡支付");
    // usesBefore sums every item on the card, not only the items chosen.
    for (auto it = usesLeft.cbegin(); it != usesLeft.cend(); ++it)
        card.usesBefore += it.value();
    card.usesAfter = card.usesBefore;
    if (!desk.counted)
        return card;
    // A special bill or a counted part of 0 shows the uses unchanged.
    const bool takes = !special(desk) && countedPart(desk) > Money();
    for (const CountedUse &use : desk.counted->uses) {
        CardUses item;
        item.brandcode = use.brandcode;
        // An item missing from usesLeft counts as 0 before.
        item.before = usesLeft.value(use.brandcode);
        item.after = item.before - (takes ? use.quantity : 0);
        // usesAfter drops by what each chosen item takes, so it stays the card total less this
        // bill.
        card.usesAfter -= item.before - item.after;
        card.uses << item;
    }
    return card;
}

Money JointCountedPart(const JointPayment &j)
{
    // due + deposit rebuilds the whole receivable, which caps the counted part.
    const Money receivable = j.due + j.deposit;
    return std::clamp(j.counted, Money(), std::max(receivable, Money()));
}

namespace {
Money othersPaid(const JointPayment &j)
{
    Money paid;
    for (const OtherMeansPart &o : j.others)
        paid += o.amount;
    return paid;
}
} // namespace

Money JointStillDue(const JointPayment &j)
{
    // Negative when the means exceed what is due: the change.
    return j.due - (j.cash + JointCountedPart(j) + j.storedValue + j.bankCard + j.creditCard + othersPaid(j));
}

Money JointShortfall(const JointPayment &j)
{
    return std::max(JointStillDue(j), Money());
}

SettlePlan PlanJointSettlement(const JointPayment &joint, const std::optional<CheckoutMember> &member,
                               const std::optional<CountedChoice> &counted)
{
    if (JointStillDue(joint) > Money())
        return refuse(SettleReason::JointPaidTooLittle, JointPaidTooLittleMessage);
    // The counted part is taken first, so the deposit never pays lines the card covers.
    const Money countedPart = JointCountedPart(joint);
    // What the counted card leaves: the deposit pays it when it can, else the other means
    // pay what the deposit leaves.
    const Money rest = joint.due + joint.deposit - countedPart;
    // Example: due 70, deposit 30 and counted 80 give rest 20; the deposit pays 20 and every other
    // means must be 0. With counted 0, rest is 100 and left is 70.
    const bool depositCovers = joint.deposit >= rest;
    const Money depositPart = depositCovers ? rest : Money();
    Money left = depositCovers ? Money() : rest - joint.deposit;
    // The centre's own types are booked after the built-in means, by code.
    QList<OtherMeansPart> others = joint.others;
    // stable_sort keeps the typed order of entries that share a code.
    std::stable_sort(others.begin(), others.end(),
                     [](const OtherMeansPart &a, const OtherMeansPart &b) { return a.paycode < b.paycode; });
    QList<std::pair<QString, Money>> cards{{QStringLiteral("储值卡"), joint.storedValue},
                                           {QStringLiteral("银行卡"), joint.bankCard},
                                           {QStringLiteral("信用卡"), joint.creditCard}};
    for (const OtherMeansPart &o : std::as_const(others))
        cards.append({o.payname, o.amount});
    // Each means must fit in what the ones before it leave. Example: left 70 with stored value 50
    // and bank card 30 refuses the bank card, as only 20 is left.
    for (const auto &[means, amount] : std::as_const(cards)) {
        if (amount > left)
            return refuse(SettleReason::PaysTooMuch, PaysTooMuchMessage(means));
        left -= amount;
    }
    // The cash kept: what the guest handed over less the change.
    const Money cashKept = left;

    SettlePlan plan;
    plan.step = SettlePlan::Step::Settle;
    plan.outcome = BillSettled;
    plan.received = countedPart + depositPart + joint.storedValue + joint.bankCard + joint.creditCard
        + othersPaid(joint) + cashKept;
    if (member)
        plan.membercode = member->code;
    // Zero rows are kept here; notePaid in the session skips them. The deposit's part is booked
    // under cash.
    plan.payments = {{QString::fromLatin1(CashPay), cashKept + depositPart},
                     {QString::fromLatin1(CountedCardPay), countedPart},
                     {QString::fromLatin1(StoredValuePay), joint.storedValue},
                     {QString::fromLatin1(BankCardPay), joint.bankCard},
                     {QString::fromLatin1(CreditCardPay), joint.creditCard}};
    for (const OtherMeansPart &o : std::as_const(others))
        plan.payments << PaymentPart{o.paycode, o.amount};
    // Uses are taken only when a counted choice came with the offer and its part is not zero.
    if (!countedPart.isZero() && counted) {
        plan.countedUses = counted->uses;
        if (joint.collectsPoints)
            plan.pointsEarnedOn += countedPart;
    }
    if (!joint.storedValue.isZero()) {
        plan.storedValue = joint.storedValue;
        if (joint.collectsPoints)
            plan.pointsEarnedOn += joint.storedValue;
    }
    return plan;
}

// Only the fields a plan decides are overwritten; claim, lines, totals and memo stay as the caller
// set them.
Settlement SettlementOf(Settlement bill, const SettlePlan &plan)
{
    bill.outcome = plan.outcome;
    bill.received = plan.received;
    bill.membercode = plan.membercode;
    bill.payments = plan.payments;
    bill.storedValue = plan.storedValue;
    bill.countedUses = plan.countedUses;
    bill.pointsEarnedOn = plan.pointsEarnedOn;
    return bill;
}
