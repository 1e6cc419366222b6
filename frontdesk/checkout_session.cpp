/*
 * Holds one desk's state for one bill and turns it into the figures and actions the checkout
 * window needs. The expected order is claim or adopt, readGroup, price, then member, counted
 * choice, special bill, means, paid and memo as the cashier sets them. Every figure is computed by
 * cashDesk() packing the current fields into a CashDesk and passing it to the pure functions of
 * the plan. settle and settleJoint write the bill through settleWith and then notePaid records
 * what the receipt shows. release or renewHold manage the hold until the bill is settled.
 */
#include "frontdesk/checkout_session.h"

#include "bills/bill_lines.h"
#include "bills/counted_card_lines.h"
#include "core/basic_services.h"
#include "core/numbering.h"
#include "schema/payment_means.h"

// The offer overrides what the cashier typed for the amount to settle, the deposit, the points and
// the counted part. A typed stored value survives only when the offer leaves it free: a fixed
// balance replaces it, and an unoffered one is zeroed.
JointPayment JointPaymentOf(const JointOffer &offer, JointPayment typed)
{
    typed.due = offer.due;
    typed.deposit = offer.deposit;
    typed.collectsPoints = offer.collectsPoints;
    typed.counted = offer.counted ? offer.countedPart : Money();
    if (offer.storedValueFixed)
        typed.storedValue = *offer.storedValueFixed;
    else if (!offer.storedValueOffered)
        typed.storedValue = Money();
    return typed;
}

CheckoutSession::CheckoutSession(const SysConInfomationRecord &settings, const QString &operatorName)
    : settings_(settings), operator_(operatorName)
{
}

Result<> CheckoutSession::claim(const QString &code, PlaceKind kind)
{
    const Result<CheckoutClaim> claimed = ClaimCheckout(code, kind);
    if (!claimed)
        return Forward(claimed.error());
    adopt(*claimed);
    return {};
}

void CheckoutSession::adopt(const CheckoutClaim &claim)
{
    claim_ = claim;
    // A new claim can be released again even after an earlier one was.
    released_ = false;
}

Result<> CheckoutSession::readGroup(const QString &openingTag)
{
    // The whole paying group is settled; the tag the desk was opened for names the opening.
    const Result<OpenBillGroup> group = ReadOpenBillGroup(claim_.payingTag, openingTag);
    // A failed read resets the group, so its deposit shows as 0 rather than a previous bill's.
    group_ = group ? *group : OpenBillGroup();
    if (!group)
        return Forward(group.error());
    return {};
}

Result<> CheckoutSession::price()
{
    // An empty claim succeeds and leaves the lines and totals untouched.
    if (claim_.empty())
        return {};
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<QList<BillLine>> read = ReadBillGroupLines(claim_.payingTag, *now);
    if (!read)
        return Forward(read.error());
    // Lines and totals change only after both reads succeed, so a failure keeps the last priced
    // ones.
    lines_ = PriceCheckoutLines(*read, factor());
    totals_ = ComputeCheckoutTotals(lines_, group_.deposit, settings_);
    return {};
}

Result<QString> CheckoutSession::expectNumber()
{
    const Result<QString> number = ExpectedBillNo(BillNumberKind);
    // A failed read leaves no number rather than a stale one.
    billNumber_ = number ? *number : QString();
    return number;
}

Result<CheckoutMember> CheckoutSession::findMember(const QString &code)
{
    // Cleared before the read, so a failed lookup leaves no member found and an earlier password
    // confirmation does not carry over.
    found_.reset();
    passwordConfirmed_ = false;
    const Result<CheckoutMember> member = ReadCheckoutMember(code);
    if (member)
        found_ = *member;
    return member;
}

void CheckoutSession::confirmPassword()
{
    // Only a member found can be confirmed.
    passwordConfirmed_ = found_.has_value();
}

Result<QString> CheckoutSession::expiryQuestion() const
{
    if (!found_)
        return QString();
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    return ExpiredCardQuestion(*found_, now->date());
}

Result<> CheckoutSession::acceptMember()
{
    // found_ is cleared on acceptance, so accepting twice is refused here.
    if (!found_)
        return Refusal(MemberUnknownMessage);
    if (found_->hasPassword && !passwordConfirmed_)
        return Refusal(PasswordWrongMessage);
    QHash<QString, int> usesLeft;
    if (found_->isCounted()) {
        // Read before any field changes, so an error leaves the previous member and uses in place.
        const Result<QHash<QString, int>> uses = CountedUsesLeft(found_->code);
        if (!uses)
            return Forward(uses.error());
        usesLeft = *uses;
    }
    usesLeft_ = usesLeft;
    member_ = found_;
    found_.reset();
    return {};
}

void CheckoutSession::resetMember()
{
    found_.reset();
    passwordConfirmed_ = false;
    member_.reset();
    usesLeft_.clear();
    counted_.reset();
    countedCoversAll_ = false;
    // Paid goes back to 0, not to an empty box.
    paid_ = Money();
}

Result<int> CheckoutSession::linesToPay() const
{
    return LinesToPay(claim_.payingTag);
}

Money CheckoutSession::factor() const
{
    return CheckoutFactor(member_.has_value(), member_ ? member_->factor : Money(), settings_);
}

void CheckoutSession::chooseCounted(const CountedChoice &choice, int linesToPay)
{
    counted_ = choice;
    // Set before the check below, which reads both through cashDesk().
    countedCoversAll_ = choice.chosen == linesToPay;
    // The card pays the whole bill; the change shown is the deposit going back.
    if (countedCardPaysAll())
        paid_ = totals_.receivable;
}

bool CheckoutSession::countedCardPaysAll() const
{
    return CountedCardPaysAll(cashDesk());
}

void CheckoutSession::setSpecial(SpecialBill special)
{
    special_ = special;
    // A new special choice forgets a hand-back and what was handed over.
    depositHandedBack_ = false;
    paid_ = Money();
}

void CheckoutSession::handBackDeposit()
{
    // Only credit can hand back the deposit; any other special state clears the flag.
    depositHandedBack_ = special_ == SpecialBill::Credit;
}

Money CheckoutSession::shownDeposit() const
{
    return depositHandedBack_ ? Money() : group_.deposit.rounded(2);
}

void CheckoutSession::setMeans(const QString &paycode, const QString &payname)
{
    paycode_ = paycode;
    payname_ = payname;
}

Money CheckoutSession::due() const
{
    return ShownDue(cashDesk());
}

Money CheckoutSession::change() const
{
    // An empty paid box counts as 0, so the change is negative while the guest is short.
    return paid_.value_or(Money()) - due();
}

Money CheckoutSession::shortfall() const
{
    return Shortfall(cashDesk());
}

CardOutlook CheckoutSession::cardOutlook() const
{
    CardOutlook card = CardOutlookOf(cashDesk(), usesLeft_);
    // Names come from the first priced line with the same brandcode; an item with no such line
    // keeps an empty name.
    for (CardUses &item : card.uses)
        for (const Line &l : lines_)
            if (l.line.brandcode == item.brandcode) {
                item.brandname = l.line.brandname;
                break;
            }
    return card;
}

CashDesk CheckoutSession::cashDesk() const
{
    CashDesk d;
    d.totals = totals_;
    // depositTotal is the group's deposit even after a hand-back; only shownDeposit reflects it.
    d.depositTotal = group_.deposit;
    d.shownDeposit = shownDeposit();
    d.paid = paid_;
    d.member = member_;
    d.counted = counted_;
    d.countedCoversAll = countedCoversAll_;
    d.credit = special_ == SpecialBill::Credit;
    d.returned = special_ == SpecialBill::Returned;
    d.free = special_ == SpecialBill::Free;
    d.memo = memo_;
    d.paycode = paycode_;
    d.payname = payname_;
    return d;
}

SettlePlan CheckoutSession::plan() const
{
    return PlanSettlement(cashDesk());
}

Result<> CheckoutSession::settle()
{
    const SettlePlan planned = plan();
    // Step Nothing, from an empty paid box, is refused too, with an empty message.
    if (planned.step != SettlePlan::Step::Settle)
        return Refusal(planned.message);
    Result<> done = settleWith(planned, memo_);
    if (done)
        notePaid(planned, paid_, std::max(Money(), change()), {});
    return done;
}

Result<> CheckoutSession::settleWith(const SettlePlan &plan, const QString &memo)
{
    Settlement bill;
    bill.claim = claim_;
    bill.personCount = group_.persons;
    bill.totals = totals_;
    // The deposit booked is the one shown, so a deposit handed back under credit is booked as 0.
    bill.totals.deposit = shownDeposit();
    bill.memo = memo.trimmed();
    bill.lines = lines_;
    const Result<SettledBill> done = SettleBill(SettlementOf(bill, plan), settings_.standard, operator_);
    if (!done)
        return Forward(done.error());
    settled_ = *done;
    billNumber_ = done->billcode;
    // The bill gets the trimmed memo; the session keeps it as typed.
    memo_ = memo;
    return {};
}

bool CheckoutSession::depositCoversJoint() const
{
    return DepositCoversJoint(cashDesk());
}

const JointOffer &CheckoutSession::openJoint(bool countedPath)
{
    JointOffer offer;
    offer.due = due();
    offer.deposit = shownDeposit();
    offer.memo = memo_.trimmed();
    offer.member = member_;
    // Points are earned on card payments, except when the counted card sends the rest here.
    offer.collectsPoints = member_ && member_->collectsPoints && !countedPath;
    if (countedPath && counted_) {
        offer.counted = counted_;
        JointPayment lines;
        lines.due = offer.due;
        lines.deposit = offer.deposit;
        lines.counted = counted_->amount;
        // Capped by JointCountedPart at due plus deposit, then rounded to cents as shown.
        offer.countedPart = JointCountedPart(lines).rounded(2);
    }
    // A card that covers the bill may be used freely; one that does not pays its balance.
    if (!countedPath && member_ && member_->isStoredValue()) {
        // Compared with totals.due, which stays the real amount under a special bill.
        if (member_->balance >= totals_.due)
            offer.storedValueOffered = true;
        else
            offer.storedValueFixed = member_->balance.rounded(2);
    }
    joint_ = offer;
    return joint_;
}

SettlePlan CheckoutSession::planJoint(const JointPayment &typed) const
{
    // Plans against the offer stored by the last openJoint, which must come first.
    return PlanJointSettlement(JointPaymentOf(joint_, typed), joint_.member, joint_.counted);
}

Result<> CheckoutSession::settleJoint(const JointPayment &typed, const QString &memo)
{
    const SettlePlan planned = planJoint(typed);
    if (planned.step != SettlePlan::Step::Settle)
        return Refusal(planned.message);
    Result<> done = settleWith(planned, memo);
    if (done) {
        // Handed over: every amount of the split, the cash as given (its change goes back).
        const JointPayment split = JointPaymentOf(joint_, typed);
        Money handed = split.cash + JointCountedPart(split) + split.storedValue + split.bankCard + split.creditCard;
        for (const OtherMeansPart &o : split.others)
            handed += o.amount;
        // Change is what the split exceeds the due by. Example: still due -10 gives change 10.
        notePaid(planned, handed, std::max(Money(), -JointStillDue(split)), split.others);
    }
    return done;
}

void CheckoutSession::notePaid(const SettlePlan &plan, std::optional<Money> received, const Money &change,
                               const QList<OtherMeansPart> &others)
{
    const auto nameOf = [&](const QString &paycode) {
        // Names come from the built-in means, then the centre's types of the split, then the
        // desk's chosen means, else a fixed member-card name.
        if (const BuiltInPaymentMeans *means = BuiltInMeansOf(paycode.toStdString()))
            return QString::fromUtf8(means->name);
        for (const OtherMeansPart &o : others)
            if (o.paycode == paycode)
                return o.payname;
        return paycode == paycode_ && !payname_.isEmpty() ? payname_ : QStringLiteral("会员卡");
    };
    paidBy_.clear();
    for (const PaymentPart &p : plan.payments)
        if (!p.amount.isZero())
            paidBy_ << ReceiptPayment{nameOf(p.paycode), p.amount};
    // A bill that takes no money (credit, free, returned) has nothing handed over.
    received_ = paidBy_.isEmpty() ? std::nullopt : received;
    // With nothing handed over there is no change either.
    changeGiven_ = received_ ? change : Money();
}

Result<ReceiptBill> CheckoutSession::receipt() const
{
    ReceiptBill bill;
    bill.billcode = billNumber_;
    // A settled bill keeps its own time; before that, each receipt reads the database clock
    // afresh.
    if (settled_) {
        bill.settled = settled_->at;
    } else {
        const Result<QDateTime> now = ReadServerNow();
        if (!now)
            return Forward(now.error());
        bill.settled = *now;
    }
    bill.payingTag = claim_.payingTag;
    bill.deposit = shownDeposit();
    bill.opened = group_.opened;
    bill.persons = group_.persons;
    bill.cashier = operator_;
    bill.consumption = totals_.consumption;
    bill.discount = totals_.discount;
    bill.receivable = totals_.receivable;
    bill.settlement = due();
    bill.memo = memo_.trimmed();
    bill.lines = lines_;
    bill.payments = paidBy_;
    bill.received = received_;
    bill.change = changeGiven_;
    return bill;
}

Result<HoldRenewal> CheckoutSession::renewHold()
{
    // After settlement or release there is no hold to renew, and no database call is made.
    if (settled_ || released_)
        return HoldRenewal::Renewed;
    return RenewCheckoutHold(claim_);
}

Result<> CheckoutSession::release()
{
    if (claim_.empty() || settled_ || released_)
        return {};
    // released_ is set only on success, so a failed release can be tried again.
    if (Result<> released = ReleaseCheckout(claim_); !released)
        return released;
    released_ = true;
    return {};
}
