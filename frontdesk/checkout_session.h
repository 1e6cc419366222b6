#pragma once
// The cash desk's work on one bill, from the claim to the settlement or the release: the
// hold, the bill's lines as priced and its totals, the member and the counted-card choice,
// the deposit, the means chosen, a credit, free or returned bill, the memo and what the guest
// hands over. The checkout window shows it and passes the cashier's input on; every amount it
// shows comes from here, and only here is a bill settled or its hold given back.
//
//     CheckoutSession session(SysConInfomation, SystemInfomation.OperatorName);
//     session.claim(code, PlaceKind::Tag);      // or adopt() a claim made elsewhere
//     session.readGroup(code); session.price(); // the group, its lines priced
//     session.setPaid(edt_SYJE->amount());
//     switch (session.plan().step) { … case SettlePlan::Step::Settle: session.settle(); }
//     session.release();                        // closed without settling: the places go back
#include "bills/checkout_bill.h"
#include "bills/checkout_claim.h"
#include "bills/settlement.h"
#include "core/money.h"
#include "core/records.h"
#include "core/result.h"
#include "frontdesk/checkout_plan.h"
#include "frontdesk/receipt.h"
#include "members/member_card.h"

#include <QList>
#include <QString>
#include <optional>

// What the joint settlement starts from: the amount to settle, the deposit, and what a card
// pays there before the cashier divides the rest among the means. Amounts in cents, as shown.
struct JointOffer {
    Money due;                             // 结算金额: what the desk shows as due
    Money deposit;                         // the deposit as the desk shows it
    QString memo;
    std::optional<CheckoutMember> member;
    bool collectsPoints = false;           // points on the card parts
    std::optional<CountedChoice> counted;  // the counted card pays these lines: fixed
    Money countedPart;                     // what it pays of them (never more than the bill)
    bool storedValueOffered = false;       // the stored value covers what is due: free to use
    std::optional<Money> storedValueFixed; // the card's whole balance, fixed
};
// The split of a joint settlement: the amounts the cashier gave the free means (`typed`), with
// what the offer fixes (the amount to settle, the deposit, the counted card's part, a stored
// value that pays its whole balance) and the points.
JointPayment JointPaymentOf(const JointOffer &offer, JointPayment typed);

// A credit, free or returned bill instead of a paid one (the three boxes of the desk).
enum class SpecialBill { None, Credit, Returned, Free };

class CheckoutSession {
public:
    // The bill's lines as the desk prices them.
    using Line = CheckoutLine;

    CheckoutSession(const SysConInfomationRecord &settings, const QString &operatorName);

    // Claims the bill of the tag or room for this desk. An empty claim (a room whose charge
    // has stopped) leaves nothing to check out.
    Result<> claim(const QString &code, PlaceKind kind);
    // Works under a claim made elsewhere; release() gives it back all the same.
    void adopt(const CheckoutClaim &claim);
    bool hasBill() const { return !claim_.empty(); }
    const QString &payingTag() const { return claim_.payingTag; }

    // The paying group: deposit, persons and the opening of `openingTag`. A group that cannot
    // be read leaves the deposit at 0.
    Result<> readGroup(const QString &openingTag);
    const OpenBillGroup &group() const { return group_; }
    // Reads the lines at the database's clock and prices them at the factor of the member (or
    // of every guest), with the totals. Lines that cannot be read leave the last ones.
    Result<> price();
    const QList<Line> &lines() const { return lines_; }
    const CheckoutTotals &totals() const { return totals_; }
    // The number the bill is expected to get (another desk may take it first); once settled,
    // billNumber() is the number it got.
    Result<QString> expectNumber();
    const QString &billNumber() const { return billNumber_; }

    // The member of the code typed, held until accepted; a card with a password only once
    // the password was confirmed (the password window checks it).
    Result<CheckoutMember> findMember(const QString &code);
    void confirmPassword();
    // The question asked before the member found is accepted with a card past its last valid
    // day by the database's date; empty for a card still valid.
    Result<QString> expiryQuestion() const;
    // The member found becomes the bill's; price() then prices at its factor. Refused while
    // its password is not confirmed. A counted card's uses left are read with it.
    Result<> acceptMember();
    const std::optional<CheckoutMember> &member() const { return member_; }
    // Back to an ordinary guest: no member, no counted choice, nothing handed over; price()
    // prices at the guests' factor again.
    void resetMember();

    // The counted card: the lines the guest still pays for, and the factor the lines chosen
    // are paid at.
    Result<int> linesToPay() const;
    Money factor() const;
    // The lines chosen on the card out of `linesToPay`. When the card pays the whole bill, it
    // hands over the receivable.
    void chooseCounted(const CountedChoice &choice, int linesToPay);
    const std::optional<CountedChoice> &counted() const { return counted_; }
    bool countedCardPaysAll() const;

    // A credit, free or returned bill (or none again): the deposit as read, nothing handed over.
    void setSpecial(SpecialBill special);
    SpecialBill special() const { return special_; }
    // With credit: the deposit goes back to the guest, so none is kept.
    void handBackDeposit();
    // 已收押金 as the desk shows it.
    Money shownDeposit() const;

    void setMeans(const QString &paycode, const QString &payname);
    // 客人支付 as typed; nullopt: an empty box, nothing handed over at all.
    void setPaid(std::optional<Money> paid) { paid_ = paid; }
    std::optional<Money> paid() const { return paid_; }
    void setMemo(const QString &memo) { memo_ = memo; }
    const QString &memo() const { return memo_; }

    // 实际应收: what the desk shows as due (0 for a credit, free or returned bill).
    Money due() const;
    // 找零: what is handed over less what is due.
    Money change() const;
    // What the guest still owes beyond what he handed over and what his card pays; 0 once paid.
    Money shortfall() const;
    // The stored-value or counted card that pays, with its balance or uses before and after
    // this bill.
    CardOutlook cardOutlook() const;

    // What the settle button leads to.
    SettlePlan plan() const;
    // Settles the bill as plan() says, at the database's clock read inside the settling
    // transaction; a plan that does not settle is refused with its message.
    Result<> settle();
    bool settled() const { return settled_.has_value(); }

    // Refused while the deposit pays the whole bill (DepositCoversJointMessage).
    bool depositCoversJoint() const;
    // Opens the joint settlement: what it starts from. `countedPath`: the counted card sends
    // the lines it does not pay there.
    const JointOffer &openJoint(bool countedPath);
    const JointOffer &jointOffer() const { return joint_; }
    // The payment split the joint settlement returns (the amounts of the free means) with the
    // memo written there: planned against the offer opened last, refused with the plan's
    // message, or settled as the plan says.
    SettlePlan planJoint(const JointPayment &typed) const;
    Result<> settleJoint(const JointPayment &typed, const QString &memo);

    // The receipt: once settled, under the number the bill got and at the time it settled;
    // before, under the number expected, at the database's clock.
    Result<ReceiptBill> receipt() const;

    // Renews the hold: TakenOver once another desk has taken the bill over, which this session
    // then can no longer settle. An error is a renewal that did not get through (the database,
    // a wait for another desk's write): the hold may well still be this desk's.
    Result<HoldRenewal> renewHold();
    // Gives the hold back and the places their state, unless the bill was settled or given
    // back already: the one way a checkout ends without settling.
    Result<> release();

    // The desk's figures as the plan reads them.
    CashDesk cashDesk() const;

private:
    Result<> settleWith(const SettlePlan &plan, const QString &memo);
    // What the receipt says was paid, by which means and with what handed over.
    void notePaid(const SettlePlan &plan, std::optional<Money> received, const Money &change,
                  const QList<OtherMeansPart> &others);

    SysConInfomationRecord settings_;
    QString operator_;
    CheckoutClaim claim_;
    bool released_ = false;
    OpenBillGroup group_;
    QList<Line> lines_;
    CheckoutTotals totals_;
    QString billNumber_;
    std::optional<CheckoutMember> found_;
    bool passwordConfirmed_ = false;
    std::optional<CheckoutMember> member_;
    std::optional<CountedChoice> counted_;
    QHash<QString, int> usesLeft_;  // the counted card's uses by item when it was accepted
    bool countedCoversAll_ = false;
    SpecialBill special_ = SpecialBill::None;
    bool depositHandedBack_ = false;
    QString paycode_, payname_;
    std::optional<Money> paid_ = Money();
    QString memo_;
    JointOffer joint_;
    std::optional<SettledBill> settled_;
    QList<ReceiptPayment> paidBy_;
    std::optional<Money> received_;
    Money changeGiven_;
};
