// What the settle button leads to, as a table of the cash desk's cases, and the joint
// settlement's payments.
#include "frontdesk/checkout_plan.h"

#include <QtTest>

namespace {
Money m(int whole) { return Money::fromInt(whole); }

CheckoutMember member(const char *kind, int balance = 0)
{
    CheckoutMember c;
    c.code = QStringLiteral("M1");
    c.cardtypecode = QString::fromLatin1(kind);
    c.balance = m(balance);
    c.collectsPoints = true;
    return c;
}

// A bill of 100 with the given deposit.
CashDesk desk(int deposit = 0)
{
    CashDesk d;
    d.totals.consumption = d.totals.receivable = m(100);
    d.totals.deposit = d.depositTotal = d.shownDeposit = m(deposit);
    d.totals.due = m(100 - deposit);
    d.paycode = QStringLiteral("1");
    return d;
}

QString shown(const SettlePlan &p)
{
    switch (p.step) {
    case SettlePlan::Step::Nothing: return QStringLiteral("nothing");
    case SettlePlan::Step::Refuse: return QStringLiteral("refuse ") + p.message;
    case SettlePlan::Step::AskJoint: return QStringLiteral("ask ") + p.message;
    case SettlePlan::Step::Settle: break;
    }
    QStringList parts{QString::number(p.outcome), p.received.toString(), p.membercode};
    for (const PaymentPart &pay : p.payments)
        parts << QStringLiteral("pay:") + pay.paycode + QLatin1Char('=') + pay.amount.toString();
    if (!p.storedValue.isZero())
        parts << QStringLiteral("stored=") + p.storedValue.toString();
    if (!p.pointsEarnedOn.isZero())
        parts << QStringLiteral("points on ") + p.pointsEarnedOn.toString();
    for (const CountedUse &u : p.countedUses)
        parts << QStringLiteral("uses:") + u.brandcode + QLatin1Char('=') + QString::number(u.quantity);
    return parts.join(QLatin1Char(' '));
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
        d.paid.reset();
        QTest::newRow("nothing paid typed") << d << "nothing";
        d = desk();
        d.paid = m(150);
        QTest::newRow("cash 150 for 100") << d << "1 100.00  pay:1=100.00";
        d.paid = m(50);
        QTest::newRow("too little") << d << "refuse " + PaidTooLittleMessage;
        d = desk(100);
        d.paid = m(0);
        QTest::newRow("deposit equal to the bill") << d << "1 100.00  pay:1=100.00";
        d = desk(150);
        d.paid = m(0);
        QTest::newRow("deposit above the bill") << d << "1 100.00  pay:1=100.00";
        d = desk();
        d.paid = m(0);
        d.credit = true;
        QTest::newRow("credit without a member") << d << "refuse " + CreditNeedsMemberMessage;
        d.credit = false;
        d.free = true;
        QTest::newRow("free without a reason") << d << "refuse " + MemoNeededMessage;
        d.memo = QStringLiteral("老板请客");
        QTest::newRow("free") << d << "3 0.00 ";
        d.free = false;
        d.returned = true;
        QTest::newRow("returned") << d << "2 0.00 ";
        d = desk(20);
        d.paid = m(0);
        d.member = member(DiscountCard);
        QTest::newRow("discount card") << d << "1 80.00 M1 pay:=80.00";
        d.member = member(StoredValueCard, 100);
        QTest::newRow("stored value") << d << "1 80.00 M1 pay:3=80.00 stored=80.00 points on 80.00";
        d.member = member(StoredValueCard, 30);
        QTest::newRow("stored value short") << d << "ask " + StoredValueJointQuestion;
        d.member = member(StoredValueCard, 100);
        d.credit = true;
        QTest::newRow("credit while the card covers it") << d << "refuse " + CreditNotAllowedMessage;
        d.member = member(StoredValueCard, 10);
        QTest::newRow("credit on a short card") << d << "4 0.00 M1";
        d = desk();
        d.paid = m(0);
        d.member = member(CountedCard);
        QTest::newRow("counted card not covering all") << d << "ask " + CountedJointQuestion;
        d.countedCoversAll = true;
        d.counted = CountedChoice{{{QStringLiteral("2001"), 2}}, QStringLiteral("2001=2"), m(196), 2, false};
        QTest::newRow("counted card covering all") << d << "1 100.00 M1 pay:4=100.00 points on 196.00 uses:2001=2";
    }
    void settle()
    {
        QFETCH(CashDesk, cashDesk);
        QFETCH(QString, expected);
        QCOMPARE(shown(PlanSettlement(cashDesk)), expected);
    }

    void jointSettlement()
    {
        JointPayment j;
        j.due = m(100);
        j.cash = m(30);
        QCOMPARE(JointStillDue(j), m(70));
        QCOMPARE(shown(PlanJointSettlement(j, std::nullopt, std::nullopt)), "refuse " + JointPaidTooLittleMessage);
        j.storedValue = m(50);
        j.bankCard = m(40);
        j.collectsPoints = true;
        // paying more than due is allowed: the change is only shown
        QCOMPARE(JointStillDue(j), m(-20));
        QCOMPARE(shown(PlanJointSettlement(j, member(StoredValueCard, 50), std::nullopt)),
                 QString("1 100.00 M1 pay:0=30.00 pay:4=0.00 pay:3=50.00 pay:1=40.00 pay:2=0.00 stored=50.00 points on 50.00"));
        // nothing due and nothing paid: settled without a ledger amount
        QCOMPARE(shown(PlanJointSettlement(JointPayment{}, std::nullopt, std::nullopt)),
                 QString("1 0.00  pay:0=0.00 pay:4=0.00 pay:3=0.00 pay:1=0.00 pay:2=0.00"));
    }
};

QTEST_APPLESS_MAIN(CheckoutPlanTest)
#include "test_checkout_plan.moc"
