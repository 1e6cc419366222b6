// What the settle button leads to, as a table of the cash desk's cases, and the joint
// settlement's payments: who pays what, that only cash gives change, and that the ledger rows
// of a settled bill add up to what it received.
#include "frontdesk/checkout_plan.h"

#include <QtTest>

namespace {
// Builds Money from a whole number of units.
Money m(int whole) { return Money::fromInt(whole); }

// A member coded M1, as the expected rows print, who collects points, so a settled plan paid by
// the card shows the amount points are earned on.
CheckoutMember member(const char *kind, int balance = 0)
{
    CheckoutMember c;
    c.code = QStringLiteral("M1");
    c.cardtypecode = QString::fromLatin1(kind);
    c.balance = m(balance);
    c.collectsPoints = true;
    return c;
}

// A bill of 100 with the given deposit, paid in cash.
CashDesk desk(int deposit = 0)
{
    CashDesk d;
    // The three deposit fields are kept equal and due is 100 less the deposit, so desk(150) owes
    // −50. Paycode "0" is the cash that rows print as pay:0.
    d.totals.consumption = d.totals.receivable = m(100);
    d.totals.deposit = d.depositTotal = d.shownDeposit = m(deposit);
    d.totals.due = m(100 - deposit);
    d.paycode = QStringLiteral("0");
    d.payname = QStringLiteral("现金");
    return d;
}

// Two lines of 2001 chosen on the counted card.
CountedChoice countedLines(int chosen = 2)
{
    // Brand 2001 with 2 uses, its chosen lines listed once each in the text, an amount of 100 and
    // the count of lines chosen; 0 chosen means nothing on the bill for the card.
    return CountedChoice{{{QStringLiteral("2001"), 2}}, QStringLiteral("2001=1,2001=1"), m(100), chosen, false};
}

// Non-settling steps print as a word and the message. A settling plan prints its outcome number,
// what was received and the member code, then only the non-zero payments, stored value, points
// base and counted uses. An empty member code leaves a double or trailing space in the expected
// rows.
QString shown(const SettlePlan &p)
{
    switch (p.step) {
    case SettlePlan::Step::Nothing: return QStringLiteral("nothing");
    case SettlePlan::Step::Refuse: return QStringLiteral("refuse ") + p.message;
    case SettlePlan::Step::AskJoint: return QStringLiteral("ask ") + p.message;
    case SettlePlan::Step::Settle: break;
    }
    // In the rows a returned bill gives 2, a free one 3 and one on credit 4, while paid bills give
    // 1.
    QStringList parts{QString::number(p.outcome), p.received.toString(), p.membercode};
    for (const PaymentPart &pay : p.payments)
        if (!pay.amount.isZero())
            parts << QStringLiteral("pay:") + pay.paycode + QLatin1Char('=') + pay.amount.toString();
    if (!p.storedValue.isZero())
        parts << QStringLiteral("stored=") + p.storedValue.toString();
    if (!p.pointsEarnedOn.isZero())
        parts << QStringLiteral("points on ") + p.pointsEarnedOn.toString();
    for (const CountedUse &u : p.countedUses)
        parts << QStringLiteral("uses:") + u.brandcode + QLatin1Char('=') + QString::number(u.quantity);
    return parts.join(QLatin1Char(' '));
}

// A settled bill's ledger rows hold what it received, each part at most that.
void checkLedgerAddsUp(const SettlePlan &p)
{
    // Only settled bills book payments, so refusals, questions and other outcomes pass unchecked.
    if (p.step != SettlePlan::Step::Settle || p.outcome != BillSettled)
        return;
    Money sum;
    for (const PaymentPart &pay : p.payments) {
        // No ledger part may be negative, and the failure message prints the whole plan.
        QVERIFY2(pay.amount >= Money(), qPrintable(shown(p)));
        sum += pay.amount;
    }
    // The parts add up to what was received, not what was handed over: cash of 150 on a bill of
    // 100 books 100.
    QCOMPARE(sum, p.received);
}

// A refusal or a question names its reason, the one its message goes with (a window acts on the
// reason); a plan that settles or does nothing names none.
void checkReason(const SettlePlan &p)
{
    const bool speaks = p.step == SettlePlan::Step::Refuse || p.step == SettlePlan::Step::AskJoint;
    // A reason is set exactly when the plan refuses or asks, and each reason must come with its
    // own message.
    QCOMPARE(p.reason != SettleReason::None, speaks);
    switch (p.reason) {
    case SettleReason::None: break;
    case SettleReason::PaidTooLittle: QCOMPARE(p.message, PaidTooLittleMessage); break;
    case SettleReason::CreditNeedsMember: QCOMPARE(p.message, CreditNeedsMemberMessage); break;
    case SettleReason::MemoNeeded: QCOMPARE(p.message, MemoNeededMessage); break;
    case SettleReason::CreditNotAllowed: QCOMPARE(p.message, CreditNotAllowedMessage); break;
    // This message ends with a fixed text after the means' name, so only the ending built with an
    // empty name is compared.
    case SettleReason::PaysTooMuch: QVERIFY(p.message.endsWith(PaysTooMuchMessage(QString()))); break;
    case SettleReason::StoredValueShort: QCOMPARE(p.message, StoredValueJointQuestion); break;
    case SettleReason::CountedCardShort: QCOMPARE(p.message, CountedJointQuestion); break;
    case SettleReason::JointPaidTooLittle: QCOMPARE(p.message, JointPaidTooLittleMessage); break;
    }
}

JointPayment jointOf(int due, int deposit = 0)
{
    // A joint payment of the given due and deposit with nothing paid yet; each row sets the means
    // it uses.
    JointPayment j;
    j.due = m(due);
    j.deposit = m(deposit);
    j.collectsPoints = true;
    return j;
}
} // namespace

class CheckoutPlanTest : public QObject {
    Q_OBJECT
private slots:
    void settle_data()
    {
        QTest::addColumn<CashDesk>("cashDesk");
        QTest::addColumn<QString>("expected");
        CashDesk d = desk();
        // No amount typed at all, unlike a typed 0, leads to doing nothing.
        d.paid.reset();
        QTest::newRow("nothing paid typed") << d << "nothing";
        d = desk();
        // Later rows build on d as the row before left it, and each change carries on until desk()
        // starts afresh.
        d.paid = m(150);
        QTest::newRow("cash 150 for 100: the ledger keeps 100") << d << "1 100.00  pay:0=100.00";
        d.paid = m(50);
        QTest::newRow("too little") << d << "refuse " + PaidTooLittleMessage;
        d.paycode = QStringLiteral("1");
        d.payname = QStringLiteral("银行卡");
        d.paid = m(100);
        QTest::newRow("bank card") << d << "1 100.00  pay:1=100.00";
        // A card gives no change, so paying more than is due with it is refused, naming the card.
        d.paid = m(150);
        QTest::newRow("bank card above what is due: no change from a card")
            << d << "refuse " + PaysTooMuchMessage(QStringLiteral("银行卡"));
        // A deposit at or above the bill settles it with 0 typed: 100 is booked as cash, never the
        // 150 held.
        d = desk(100);
        d.paid = m(0);
        QTest::newRow("deposit equal to the bill") << d << "1 100.00  pay:0=100.00";
        d = desk(150);
        d.paid = m(0);
        QTest::newRow("deposit above the bill") << d << "1 100.00  pay:0=100.00";
        d = desk();
        d.paid = m(0);
        d.credit = true;
        QTest::newRow("credit without a member") << d << "refuse " + CreditNeedsMemberMessage;
        d.credit = false;
        d.free = true;
        // A free bill needs a memo as its reason. Once given, it settles as free with nothing
        // received, and the memo stays set in the later rows.
        QTest::newRow("free without a reason") << d << "refuse " + MemoNeededMessage;
        d.memo = QStringLiteral("老板请客");
        QTest::newRow("free") << d << "3 0.00 ";
        d.free = false;
        d.returned = true;
        QTest::newRow("returned") << d << "2 0.00 ";

        // A discount card carries no money: its member pays like any guest.
        d = desk(20);
        // Bill 100 and deposit 20, so the member owes 80.
        d.paid = m(0);
        d.member = member(DiscountCard);
        QTest::newRow("discount card paying nothing") << d << "refuse " + PaidTooLittleMessage;
        d.paid = m(100);
        QTest::newRow("discount card paying cash") << d << "1 80.00 M1 pay:0=80.00";
        d.paid = m(0);
        // A stored value of 100 covers the 80: it is booked under pay:3, and points are earned on
        // that 80.
        d.member = member(StoredValueCard, 100);
        QTest::newRow("stored value") << d << "1 80.00 M1 pay:3=80.00 stored=80.00 points on 80.00";
        // A balance of 30 under the 80 due brings the question of paying jointly.
        d.member = member(StoredValueCard, 30);
        QTest::newRow("stored value short") << d << "ask " + StoredValueJointQuestion;
        d.member = member(StoredValueCard, 100);
        // Credit is refused while the balance covers the bill. With only 10 on the card, credit is
        // taken as outcome 4 with nothing received.
        d.credit = true;
        QTest::newRow("credit while the card covers it") << d << "refuse " + CreditNotAllowedMessage;
        d.member = member(StoredValueCard, 10);
        QTest::newRow("credit on a short card") << d << "4 0.00 M1";

        // The deposit is spent first: the card pays what it leaves, here nothing.
        d = desk(200);
        d.paid = m(0);
        d.member = member(StoredValueCard, 1000);
        QTest::newRow("deposit covers, stored-value card") << d << "1 100.00 M1 pay:0=100.00";
        // Even a card short of the bill pays nothing when the deposit covers it.
        d.member = member(StoredValueCard, 30);
        QTest::newRow("deposit covers, short stored-value card") << d << "1 100.00 M1 pay:0=100.00";
        d.member = member(StoredValueCard, 1000);
        d.free = true;
        d.memo = QStringLiteral("老板请客");
        // The free row still shows 100 received, with no payment and nothing taken from the card.
        QTest::newRow("free bill of a stored-value member: nothing from the card") << d << "3 100.00 M1";

        d = desk();
        d.paid = m(0);
        d.member = member(CountedCard);
        // A counted card whose lines do not cover the whole bill brings the joint-payment
        // question.
        QTest::newRow("counted card not covering all") << d << "ask " + CountedJointQuestion;
        d.countedCoversAll = true;
        d.counted = countedLines();
        // Covering all, the card pays the 100 under pay:4, points are earned on it, and 2 uses of
        // 2001 are taken.
        QTest::newRow("counted card covering all")
            << d << "1 100.00 M1 pay:4=100.00 points on 100.00 uses:2001=2";
        // Uses are not given back: the card pays its lines and the deposit goes back whole.
        d.totals.deposit = d.depositTotal = d.shownDeposit = m(30);
        d.totals.due = m(70);
        QTest::newRow("counted card covering all, with a deposit")
            << d << "1 100.00 M1 pay:4=100.00 points on 100.00 uses:2001=2";
        d.free = true;
        d.memo = QStringLiteral("老板请客");
        // A free bill takes no uses and receives nothing.
        QTest::newRow("free bill of a counted member: no uses") << d << "3 0.00 M1";
        // Nothing on the bill for the card (only gifts or returns): paid like any guest.
        d = desk();
        d.paid = m(0);
        d.member = member(CountedCard);
        d.countedCoversAll = true;
        d.counted = countedLines(0);
        // With no lines chosen, the card is not used and the 0 typed falls short.
        QTest::newRow("counted card with nothing to pay") << d << "refuse " + PaidTooLittleMessage;
    }
    void settle()
    {
        QFETCH(CashDesk, cashDesk);
        QFETCH(QString, expected);
        const SettlePlan plan = PlanSettlement(cashDesk);
        QCOMPARE(shown(plan), expected);
        // Each plan is also checked for a reason matching its step and message, and for a ledger
        // that adds up.
        checkReason(plan);
        checkLedgerAddsUp(plan);
    }

    // What the guest still owes beside the change: what he hands over and what his card pays
    // count, never a negative amount; a bill that takes no money or that the deposit covers
    // owes nothing.
    void shortfall_data()
    {
        QTest::addColumn<CashDesk>("cashDesk");
        QTest::addColumn<QString>("owed");
        CashDesk d = desk(20);  // 80 due
        d.paid.reset();
        QTest::newRow("nothing typed") << d << "80.00";
        // 80 − 67.50 = 12.50 still owed.
        d.paid = Money::fromText("67.50");
        QTest::newRow("cash short") << d << "12.50";
        d.paid = m(80);
        QTest::newRow("paid exactly") << d << "0.00";
        d.paid = m(100);
        // Change to give is not a negative debt: the shortfall floors at 0, just as with a deposit
        // of 150 on a bill of 100.
        QTest::newRow("change to give") << d << "0.00";
        d.paid = m(0);
        d.free = true;
        QTest::newRow("free bill") << d << "0.00";
        d = desk(150);
        d.paid = m(0);
        QTest::newRow("the deposit covers the bill") << d << "0.00";
        d = desk(20);
        d.paid = m(0);
        d.member = member(DiscountCard);
        QTest::newRow("a discount card pays nothing itself") << d << "80.00";
        d.member = member(StoredValueCard, 100);
        QTest::newRow("the stored value pays") << d << "0.00";
        d.member = member(StoredValueCard, 30);
        // The card pays its 30, leaving 80 − 30 = 50.
        QTest::newRow("the stored value falls short") << d << "50.00";
        d.member = member(CountedCard);
        QTest::newRow("counted card, nothing chosen yet") << d << "80.00";
        d.counted = countedLines(1);
        // The chosen lines come to 30 here, so 80 − 30 = 50 remains.
        d.counted->amount = m(30);
        QTest::newRow("counted card pays some lines") << d << "50.00";
        d.countedCoversAll = true;
        d.counted = countedLines();
        QTest::newRow("counted card pays every line") << d << "0.00";
    }
    void shortfall()
    {
        QFETCH(CashDesk, cashDesk);
        QFETCH(QString, owed);
        QCOMPARE(Shortfall(cashDesk).toString(), owed);
    }

    // The card that pays and what it holds after the bill: the stored value takes what the
    // deposit leaves (all of it when short), a counted card the uses of the lines chosen; a
    // bill that takes no money takes nothing from the card.
    void cardOutlook_data()
    {
        QTest::addColumn<CashDesk>("cashDesk");
        QTest::addColumn<QString>("expected");
        CashDesk d = desk(20);  // 80 due
        d.paid = m(0);
        QTest::newRow("ordinary guest") << d << "";
        d.member = member(DiscountCard);
        QTest::newRow("discount card") << d << "";
        d.member = member(StoredValueCard, 100);
        // The card pays the 80 due: 100 − 80 = 20.
        QTest::newRow("stored value covers") << d << "储值卡支付 100.00→20.00";
        d.member = member(StoredValueCard, 30);
        QTest::newRow("stored value short: all of it") << d << "储值卡支付 30.00→0.00";
        d.credit = true;
        // On credit the card keeps its 30.
        QTest::newRow("credit takes nothing") << d << "储值卡支付 30.00→30.00";
        d = desk(150);
        d.paid = m(0);
        d.member = member(StoredValueCard, 100);
        // The deposit of 150 covers the bill of 100, so the card keeps its 100.
        QTest::newRow("the deposit pays first") << d << "储值卡支付 100.00→100.00";
        d = desk(20);
        d.paid = m(0);
        d.member = member(CountedCard);
        QTest::newRow("counted card, nothing chosen") << d << "计次卡支付 total 8→8";
        d.counted = countedLines(1);
        // The choice takes 2 uses of 2001: 5 − 2 = 3, and 8 − 2 = 6 in all.
        QTest::newRow("counted card, some lines") << d << "计次卡支付 2001 5→3 total 8→6";
        d.countedCoversAll = true;
        d.counted = countedLines();
        QTest::newRow("counted card, every line") << d << "计次卡支付 2001 5→3 total 8→6";
        d.returned = true;
        d.memo = QStringLiteral("退");
        // A returned bill lists the brand but takes none of its uses.
        QTest::newRow("returned bill takes no uses") << d << "计次卡支付 2001 5→5 total 8→8";
    }
    void cardOutlook()
    {
        QFETCH(CashDesk, cashDesk);
        QFETCH(QString, expected);
        // The counted card holds 5 uses of 2001 and 3 of 1001, 8 in all. A brand is listed only
        // once lines of it are chosen, so 1001 never appears.
        const CardOutlook card = CardOutlookOf(cashDesk, {{QStringLiteral("2001"), 5}, {QStringLiteral("1001"), 3}});
        QStringList parts;
        if (card.kind == CardOutlook::Kind::StoredValue)
            parts << card.means << card.balanceBefore.toString() + QStringLiteral("→") + card.balanceAfter.toString();
        if (card.kind == CardOutlook::Kind::Counted) {
            parts << card.means;
            for (const CardUses &u : card.uses)
                parts << u.brandcode << QStringLiteral("%1→%2").arg(u.before).arg(u.after);
            parts << QStringLiteral("total %1→%2").arg(card.usesBefore).arg(card.usesAfter);
        }
        QCOMPARE(parts.join(QLatin1Char(' ')), expected);
    }

    void joint_data()
    {
        QTest::addColumn<JointPayment>("payment");
        QTest::addColumn<bool>("counted");
        // stillDue is due, already net of the deposit, less the means paid, with the counted card
        // capped at due plus deposit; a negative value is change to give.
        QTest::addColumn<QString>("stillDue");
        QTest::addColumn<QString>("expected");
        JointPayment j = jointOf(100);
        j.cash = m(30);
        // 100 − 30 = 70 is still due, so the payment is refused.
        QTest::newRow("too little") << j << false << "70.00" << "refuse " + JointPaidTooLittleMessage;
        j.storedValue = m(50);
        j.bankCard = m(40);
        // 30 + 50 + 40 = 120 against 100. The 20 of change comes out of the cash, which is booked
        // as 30 − 20 = 10.
        QTest::newRow("change from cash only: the cash kept is booked")
            << j << false << "-20.00" << "1 100.00 M1 pay:0=10.00 pay:3=50.00 pay:1=40.00 stored=50.00 points on 50.00";
        j = jointOf(0);
        j.due = Money::fromText("228.80");
        j.storedValue = m(200);
        j.cash = m(50);
        // 228.80 − 200 − 50 = −21.20, so the cash booked is 50 − 21.20 = 28.80.
        QTest::newRow("card 200 and cash 50 for 228.80")
            << j << false << "-21.20" << "1 228.80 M1 pay:0=28.80 pay:3=200.00 stored=200.00 points on 200.00";
        j = jointOf(100);
        j.storedValue = m(1000);
        QTest::newRow("stored value above what is due")
            << j << false << "-900.00" << "refuse " + PaysTooMuchMessage(QStringLiteral("储值卡"));
        j = jointOf(100);
        j.storedValue = m(60);
        j.bankCard = m(60);
        // Each 60 fits alone, but the bank card goes over the 40 the stored value leaves, so it is
        // the one named.
        QTest::newRow("cards together above what is due")
            << j << false << "-20.00" << "refuse " + PaysTooMuchMessage(QStringLiteral("银行卡"));
        j = jointOf(100);
        j.creditCard = m(100);
        j.cash = m(20);
        // The credit card pays the whole 100, so all 20 of cash goes back and none is booked.
        QTest::newRow("a card pays all, the cash goes back")
            << j << false << "-20.00" << "1 100.00 M1 pay:2=100.00";

        // The counted card pays its lines (never more than the bill); the deposit pays next.
        j = jointOf(10);
        j.counted = m(15);
        QTest::newRow("counted lines above the bill")
            << j << true << "0.00" << "1 10.00 M1 pay:4=10.00 points on 10.00 uses:2001=2";
        j = jointOf(11, 10);  // 15 on the card, 6 of other lines, deposit 10
        j.counted = m(15);
        // Bill 21: the card pays 15, the deposit pays the other 6, booked as cash, and 11 − 15 =
        // −4 is left to give back.
        QTest::newRow("counted lines and a deposit that pays the rest")
            << j << true << "-4.00" << "1 21.00 M1 pay:0=6.00 pay:4=15.00 points on 15.00 uses:2001=2";
        j = jointOf(30, 10);  // 15 on the card, 25 of other lines, deposit 10
        j.counted = m(15);
        j.cash = m(20);
        QTest::newRow("counted lines, deposit and cash")
            << j << true << "-5.00" << "1 30.00 M1 pay:0=15.00 pay:4=15.00 points on 15.00 uses:2001=2";

        // The centre's own types: like a card, never more than is left; booked after the
        // built-in means, by code, whatever order they came in.
        j = jointOf(100);
        j.others = {{QStringLiteral("6"), QStringLiteral("支付宝"), m(20)},
                    {QStringLiteral("5"), QStringLiteral("微信支付"), m(50)}};
        j.bankCard = m(10);
        j.cash = m(50);
        // 100 − 20 − 50 − 10 − 50 = −30 of change comes from the cash, booked as 50 − 30 = 20. The
        // centre's types follow the bank card, code 5 before 6, though 6 was given first.
        QTest::newRow("WeChat, Alipay, bank card and cash")
            << j << false << "-30.00" << "1 100.00 M1 pay:0=20.00 pay:1=10.00 pay:5=50.00 pay:6=20.00";
        j.cash = Money();
        QTest::newRow("the centre's types short of the bill") << j << false << "20.00" << "refuse " + JointPaidTooLittleMessage;
        j.others[1].amount = m(95);
        // WeChat at 95 makes the total −25 and is more than is left for it, so the refusal names
        // it.
        QTest::newRow("a centre's type above what is left")
            << j << false << "-25.00" << "refuse " + PaysTooMuchMessage(QStringLiteral("微信支付"));
        j = jointOf(30, 10);  // 15 on the card, 25 of other lines, deposit 10
        j.counted = m(15);
        j.others = {{QStringLiteral("5"), QStringLiteral("微信支付"), m(15)}};
        QTest::newRow("counted lines, and WeChat for what the deposit leaves")
            << j << true << "0.00" << "1 30.00 M1 pay:4=15.00 pay:5=15.00 points on 15.00 uses:2001=2";

        // An empty payment settles at 0, still naming the member passed in.
        QTest::newRow("nothing due, nothing paid") << JointPayment{} << false << "0.00" << "1 0.00 M1";
        QTest::newRow("a deposit equal to the bill")
            << jointOf(0, 100) << false << "0.00" << "1 100.00 M1 pay:0=100.00";
    }
    void joint()
    {
        QFETCH(JointPayment, payment);
        QFETCH(bool, counted);
        QFETCH(QString, stillDue);
        QFETCH(QString, expected);
        QCOMPARE(JointStillDue(payment).toString(), stillDue);
        // The shortfall is the still-due amount floored at 0.
        QCOMPARE(JointShortfall(payment), std::max(JointStillDue(payment), Money()));
        // Every joint row pays as a stored-value member with 1000 on the card, and only counted
        // rows pass the two chosen lines of 2001.
        const SettlePlan plan = PlanJointSettlement(payment, member(StoredValueCard, 1000),
                                                    counted ? std::optional(countedLines()) : std::nullopt);
        QCOMPARE(shown(plan), expected);
        checkReason(plan);
        checkLedgerAddsUp(plan);
    }
};

QTEST_APPLESS_MAIN(CheckoutPlanTest)
#include "test_checkout_plan.moc"
