#include "frontdesk/checkout_plan.h"

namespace {
SettlePlan refuse(const QString &message)
{
    SettlePlan plan;
    plan.step = SettlePlan::Step::Refuse;
    plan.message = message;
    return plan;
}
SettlePlan askJoint(const QString &question)
{
    SettlePlan plan;
    plan.step = SettlePlan::Step::AskJoint;
    plan.message = question;
    return plan;
}
} // namespace

Money ShownDue(const CashDesk &desk)
{
    return desk.credit || desk.returned || desk.free ? Money() : desk.totals.due;
}

SettlePlan PlanSettlement(const CashDesk &desk)
{
    if (!desk.paid)
        return {};
    // The deposit covers the bill: what is received is the receivable itself.
    const bool depositCovers = desk.depositTotal >= desk.totals.receivable;
    const Money received = depositCovers ? desk.totals.receivable : ShownDue(desk);
    if (!depositCovers && *desk.paid < received && !desk.member)
        return refuse(PaidTooLittleMessage);
    if (desk.credit && !desk.member)
        return refuse(CreditNeedsMemberMessage);
    if ((desk.returned || desk.free) && desk.memo.trimmed().isEmpty())
        return refuse(MemoNeededMessage);
    if (desk.member && desk.member->isStoredValue()) {
        if (desk.credit && desk.totals.due <= desk.member->balance)
            return refuse(CreditNotAllowedMessage);
        if (desk.member->balance < received)
            return askJoint(StoredValueJointQuestion);
    }
    if (desk.member && desk.member->isCounted() && !desk.countedCoversAll)
        return askJoint(CountedJointQuestion);

    SettlePlan plan;
    plan.step = SettlePlan::Step::Settle;
    plan.outcome = desk.credit ? BillCredit : desk.returned ? BillReturned : desk.free ? BillFree : BillSettled;
    plan.received = received;
    QString paycode = desk.paycode;
    if (desk.member) {
        plan.membercode = desk.member->code;
        paycode = desk.member->isStoredValue() ? QString::fromLatin1(StoredValuePay)
            : desk.member->isCounted()          ? QString::fromLatin1(CountedCardPay)
                                                : QString();
    }
    // Credit, free and returned bills take no money.
    if (plan.outcome == BillSettled)
        plan.payments << PaymentPart{paycode, received};
    if (desk.member && desk.member->isStoredValue() && !desk.credit) {
        plan.storedValue = received;
        if (desk.member->collectsPoints)
            plan.pointsEarnedOn = received;
    }
    if (desk.member && desk.member->isCounted() && desk.counted) {
        plan.countedUses = desk.counted->uses;
        if (desk.member->collectsPoints)
            plan.pointsEarnedOn += desk.counted->amount;
    }
    return plan;
}

Money JointStillDue(const JointPayment &j)
{
    return j.due - (j.cash + j.counted + j.storedValue + j.bankCard + j.creditCard);
}

SettlePlan PlanJointSettlement(const JointPayment &joint, const std::optional<CheckoutMember> &member,
                               const std::optional<CountedChoice> &counted)
{
    if (JointStillDue(joint) > Money())
        return refuse(JointPaidTooLittleMessage);
    SettlePlan plan;
    plan.step = SettlePlan::Step::Settle;
    plan.outcome = BillSettled;
    plan.received = joint.due;
    if (member)
        plan.membercode = member->code;
    plan.payments = {{QString::fromLatin1(CashPay), joint.cash},
                     {QString::fromLatin1(CountedCardPay), joint.counted},
                     {QString::fromLatin1(StoredValuePay), joint.storedValue},
                     {QString::fromLatin1(BankCardPay), joint.bankCard},
                     {QString::fromLatin1(CreditCardPay), joint.creditCard}};
    if (!joint.counted.isZero() && counted) {
        plan.countedUses = counted->uses;
        if (joint.collectsPoints)
            plan.pointsEarnedOn += joint.counted;
    }
    if (!joint.storedValue.isZero()) {
        plan.storedValue = joint.storedValue;
        if (joint.collectsPoints)
            plan.pointsEarnedOn += joint.storedValue;
    }
    return plan;
}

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
