#pragma once
// What the settle button of the cash desk leads to, decided from what the desk shows: a
// refusal with its message, a question before the joint settlement, or the settlement's
// payments, card takings and bill state. Pure: the desk's figures in, a plan out.
//
// Who pays what, in this order: a counted card pays the lines chosen for it (whole uses
// cannot be given back, so the deposit never pays for them); the deposit pays next; a
// stored-value, bank or credit card or another means pays only what is still left; cash pays
// the rest and is the only means that may exceed it, so change comes only from cash (and from
// a deposit larger than what it pays). The ledger rows of a settled bill add up to what it
// received, and points are earned on what the cards really paid.
#include "core/money.h"
#include "bills/checkout_bill.h"
#include "members/member_card.h"
#include "bills/settlement.h"

#include <optional>

struct CashDesk {
    CheckoutTotals totals;         // as shown
    Money depositTotal;            // of the bill's tags (the credit box may show 0 instead)
    Money shownDeposit;            // 已收押金 as shown
    std::optional<Money> paid;     // 客人支付; nullopt when the box is empty
    std::optional<CheckoutMember> member;
    std::optional<CountedChoice> counted;  // a counted card's chosen lines
    bool countedCoversAll = false;
    bool credit = false, returned = false, free = false;
    QString memo;
    QString paycode;               // the means chosen in 支付方式
    QString payname;               // and its name
};

inline const QString PaidTooLittleMessage = QStringLiteral("付款金额不足，不能结账！");
inline const QString CreditNeedsMemberMessage = QStringLiteral("请输入要挂账的会员编码再选择挂账！");
inline const QString MemoNeededMessage = QStringLiteral("请填写结账备注，注明免单或退单的原因！");
inline const QString CreditNotAllowedMessage = QStringLiteral("储值卡账户余额足够支付，不允许挂账！");
inline const QString StoredValueJointQuestion = QStringLiteral("储值卡账户余额不足支付，确认要联合结账吗？");
inline const QString CountedJointQuestion = QStringLiteral("计次卡不足以支付所有消费项，确认要联合结账吗？");
inline const QString DepositCoversJointMessage = QStringLiteral("押金可以足额支付账单，不允许联合结账！");
// A means other than cash was given more than is left to pay.
QString PaysTooMuchMessage(const QString &means);

// Why the settle button does not settle at once: the refusal, or the question before the joint
// settlement. A window acts on the reason, never on the message's text.
enum class SettleReason {
    None,
    PaidTooLittle,       // PaidTooLittleMessage
    CreditNeedsMember,   // CreditNeedsMemberMessage
    MemoNeeded,          // MemoNeededMessage
    CreditNotAllowed,    // CreditNotAllowedMessage
    PaysTooMuch,         // PaysTooMuchMessage(the means)
    StoredValueShort,    // asks StoredValueJointQuestion
    CountedCardShort,    // asks CountedJointQuestion
    JointPaidTooLittle,  // JointPaidTooLittleMessage
};

struct SettlePlan {
    enum class Step { Nothing, Refuse, AskJoint, Settle } step = Step::Nothing;
    SettleReason reason = SettleReason::None;  // for Refuse and AskJoint
    QString message;               // the refusal or the question
    // For Settle: the parts of the Settlement the desk's figures decide.
    int outcome = BillSettled;
    Money received;
    QString membercode;
    QList<PaymentPart> payments;
    Money storedValue;
    QList<CountedUse> countedUses;
    Money pointsEarnedOn;
};
// The due amount the settle button works with: what the desk shows as 实际应收 (0 while a
// credit, free or returned bill is chosen).
Money ShownDue(const CashDesk &desk);
// The joint settlement is refused (DepositCoversJointMessage) while the deposit pays the whole
// bill.
bool DepositCoversJoint(const CashDesk &desk);
// Whether the counted card pays the whole bill: it covers every line left to pay, and some.
bool CountedCardPaysAll(const CashDesk &desk);
SettlePlan PlanSettlement(const CashDesk &desk);

// What the guest still owes beyond what he handed over and what a card pays (the rest of a
// card that falls short goes to the joint settlement): 0 once the bill is paid, never
// negative, so that a negative change is never read as change to give.
Money Shortfall(const CashDesk &desk);

// A stored-value or counted card that pays the bill, with what it holds before and after.
struct CardUses {
    QString brandcode;
    QString brandname;
    int before = 0, after = 0;
};
struct CardOutlook {
    enum class Kind { None, StoredValue, Counted } kind = Kind::None;
    QString means;                 // 储值卡支付 or 计次卡支付
    Money balanceBefore, balanceAfter;
    QList<CardUses> uses;          // per item chosen, in the order chosen
    int usesBefore = 0, usesAfter = 0;  // over every item on the card
};
// The card's stored value or uses as the plan takes them: the stored value pays what the
// deposit leaves (its whole balance when it falls short), a counted card the uses of the lines
// chosen; a credit, free or returned bill takes nothing. `usesLeft`: the counted card's uses
// by item before this bill.
CardOutlook CardOutlookOf(const CashDesk &desk, const QHash<QString, int> &usesLeft);

// The settlement of the bill as the plan decides it.
Settlement SettlementOf(Settlement bill, const SettlePlan &plan);

// A payment type the centre set up itself (WeChat, Alipay …), with what the guest pays by it.
struct OtherMeansPart {
    QString paycode;
    QString payname;
    Money amount;
};

// The joint settlement: an amount per means (cash, counted card, stored value, bank card,
// credit card, then the centre's own types), against the amount to settle.
struct JointPayment {
    Money due;                     // 结算金额: the receivable less the deposit
    Money deposit;                 // the deposit the bill holds
    Money cash, counted, storedValue, bankCard, creditCard;
    QList<OtherMeansPart> others;  // the centre's own types; like a card, they give no change
    bool collectsPoints = false;   // points on the card parts
};
// What the counted card pays of its lines' amount: never more than the whole bill.
Money JointCountedPart(const JointPayment &joint);
// What is still to pay; negative: the change.
Money JointStillDue(const JointPayment &joint);
inline const QString JointPaidTooLittleMessage = QStringLiteral("付款金额不足，不允许结账！");
// What the guest still owes in the joint settlement: nothing once it is paid or overpaid.
Money JointShortfall(const JointPayment &joint);
// Refused while something is still due or a means other than cash is given more than is left
// to pay; else the payments in ledger order (cash kept, counted card, stored value, bank card,
// credit card, then the centre's own types by code) with the card takings.
SettlePlan PlanJointSettlement(const JointPayment &joint, const std::optional<CheckoutMember> &member,
                               const std::optional<CountedChoice> &counted);
