// The cash desk's session on both engines: a bill claimed, priced, planned and settled; the
// reason of every refusal and question the settle button can meet; a member card waiting for
// its password; the hold renewed until another desk takes the bill over; the bill given back
// by the session; and the settled time taken from the database's clock inside the settlement.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "core/basic_services.h"
#include "core/sql_values.h"
#include "bills/counted_card_lines.h"
#include "frontdesk/checkout_session.h"

#include <QtTest>
#include <functional>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Opened(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime LongAgo(QDate(2026, 1, 1), QTime(0, 0));

SysConInfomationRecord settings()
{
    SysConInfomationRecord s;
    s.standard = Money::fromInt(1);
    return s;
}

// The checkout of the bill of `tag` as the desk opens it, paid in cash.
CheckoutSession opened(const QString &tag)
{
    CheckoutSession s(settings(), Operator);
    board_fixture::succeeded(s.claim(tag, PlaceKind::Tag), "claim", __FILE__, __LINE__);
    board_fixture::succeeded(s.readGroup(tag), "readGroup", __FILE__, __LINE__);
    board_fixture::succeeded(s.price(), "price", __FILE__, __LINE__);
    (void)VALUE(s.expectNumber());
    s.setMeans(QString::fromLatin1(CashPay), QStringLiteral("现金"));
    return s;
}

// The member of the code at the desk, its password confirmed, the bill priced at its factor.
void takeMember(CheckoutSession &s, const QString &code)
{
    (void)VALUE(s.findMember(code));
    s.confirmPassword();
    QCOMPARE(outcome(s.acceptMember()), QString());
    QCOMPARE(outcome(s.price()), QString());
}

QString bill() { return RowsText("tmmmt", "select billstatus,feemny,primny,actmny,membercode from csm_billmaster"); }
QString ledger() { return RowsText("tttm", "select bancode,paycode,cardcode,banmny from csm_collect order by id"); }
int holds() { return VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(); }
} // namespace

class CheckoutSessionTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        // A01 pays for A02: 98 + 2 × 5 = 108, deposit 20
        WriteOpenBill("A01", "A01", Money::fromInt(20));
        WriteOpenBill("A02", "A01");
        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        WriteBillLine("A02", "1001", Money::fromInt(2), Money::fromInt(5));
    }

    // Opened for A02, the session settles the whole group paying with A01 under the number it
    // got, and its receipt says so.
    void claimPricePlanSettle()
    {
        CheckoutSession s = opened("A02");
        QCOMPARE(s.payingTag(), QString("A01"));
        QCOMPARE(PlaceStatus("A01"), 2);
        QCOMPARE(PlaceStatus("A02"), 2);
        QCOMPARE(s.lines().size(), 2);
        QCOMPARE(s.totals().receivable, Money::fromInt(108));
        QCOMPARE(s.shownDeposit(), Money::fromInt(20));
        QCOMPARE(s.due(), Money::fromInt(88));
        s.setPaid(Money::fromText(QStringLiteral("100")));
        QCOMPARE(s.change(), Money::fromInt(12));
        QCOMPARE(s.plan().step, SettlePlan::Step::Settle);
        const QString expected = s.billNumber();
        QCOMPARE(outcome(s.settle()), QString());
        QVERIFY(s.settled());
        QCOMPARE(s.billNumber(), expected);
        QCOMPARE(s.billNumber(), VALUE(SettledBillNumber("{MPK-A02}")));
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
        QCOMPARE(ledger(), expected + "|0|-|88.00");
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(PlaceStatus("A02"), 0);
        QCOMPARE(holds(), 0);

        const ReceiptBill receipt = VALUE(s.receipt());
        QCOMPARE(receipt.billcode, expected);
        QCOMPARE(receipt.payingTag, QString("A01"));
        QCOMPARE(receipt.settlement, Money::fromInt(88));
        QCOMPARE(receipt.deposit, Money::fromInt(20));
        QCOMPARE(receipt.persons, 2);
        QCOMPARE(receipt.lines.size(), 2);
        // what it lists as paid: the means with what it kept, what was handed over, the change
        QCOMPARE(receipt.payments.size(), 1);
        QCOMPARE(receipt.payments[0].means, QString("现金"));
        QCOMPARE(receipt.payments[0].amount, Money::fromInt(88));
        QCOMPARE(receipt.received, std::optional<Money>(Money::fromInt(100)));
        QCOMPARE(receipt.change, Money::fromInt(12));
        // settled: nothing left to give back, the places stay free
        QCOMPARE(outcome(s.release()), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
        // and nothing to settle a second time
        QVERIFY(!s.settle());
        QCOMPARE(RowsText("t", "select count(*) from csm_billmaster"), QString("1"));
    }

    // Every refusal and question of the settle button comes with its reason and message; a
    // refused plan settles nothing.
    void everyRefusalHasItsReason()
    {
        struct Case {
            const char *name;
            std::function<void(CheckoutSession &)> input;
            SettlePlan::Step step;
            SettleReason reason;
            QString message;
        };
        const Case cases[] = {
            {"paid too little", [](CheckoutSession &s) { s.setPaid(Money::fromText(QStringLiteral("50"))); }, SettlePlan::Step::Refuse,
             SettleReason::PaidTooLittle, PaidTooLittleMessage},
            {"credit without a member", [](CheckoutSession &s) { s.setSpecial(SpecialBill::Credit); },
             SettlePlan::Step::Refuse, SettleReason::CreditNeedsMember, CreditNeedsMemberMessage},
            {"free without a memo", [](CheckoutSession &s) { s.setSpecial(SpecialBill::Free); },
             SettlePlan::Step::Refuse, SettleReason::MemoNeeded, MemoNeededMessage},
            {"returned with a blank memo",
             [](CheckoutSession &s) {
                 s.setSpecial(SpecialBill::Returned);
                 s.setMemo("  ");
             },
             SettlePlan::Step::Refuse, SettleReason::MemoNeeded, MemoNeededMessage},
            {"credit on a card that can pay",
             [](CheckoutSession &s) {
                 takeMember(s, "M02");
                 s.setSpecial(SpecialBill::Credit);
             },
             SettlePlan::Step::Refuse, SettleReason::CreditNotAllowed, CreditNotAllowedMessage},
            {"a bank card given more than is due",
             [](CheckoutSession &s) {
                 s.setMeans(QString::fromLatin1(BankCardPay), QStringLiteral("银行卡"));
                 s.setPaid(Money::fromText(QStringLiteral("100")));
             },
             SettlePlan::Step::Refuse, SettleReason::PaysTooMuch, PaysTooMuchMessage(QStringLiteral("银行卡"))},
            {"stored value short",
             [](CheckoutSession &s) {
                 EXEC("update csm_memberinfo set cardbalace=10 where membercode='M02'");
                 takeMember(s, "M02");
             },
             SettlePlan::Step::AskJoint, SettleReason::StoredValueShort, StoredValueJointQuestion},
            {"counted card short",
             [](CheckoutSession &s) {
                 takeMember(s, "M03");
                 const QList<CountedCardLine> lines = VALUE(CountedCardLines("M03", s.payingTag()));
                 QCOMPARE(lines.size(), 2);
                 const int toPay = VALUE(s.linesToPay());
                 s.chooseCounted(VALUE(ChooseCountedLines(lines, {true, false}, toPay, s.factor())), toPay);
             },
             SettlePlan::Step::AskJoint, SettleReason::CountedCardShort, CountedJointQuestion},
        };
        for (const Case &c : cases) {
            CheckoutSession s = opened("A01");
            c.input(s);
            const SettlePlan plan = s.plan();
            QVERIFY2(plan.step == c.step, c.name);
            QVERIFY2(plan.reason == c.reason, c.name);
            QCOMPARE(plan.message, c.message);
            QCOMPARE(outcome(s.settle()), c.message);
            QCOMPARE(bill(), QString());
            QCOMPARE(outcome(s.release()), QString());
            EXEC("update csm_memberinfo set cardbalace=100 where membercode='M02'");
        }

        // the joint settlement: a split that leaves something due, and a card above what is due
        CheckoutSession s = opened("A01");
        takeMember(s, "M02");
        const JointOffer &offer = s.openJoint(false);
        QCOMPARE(offer.due.toString(), QString("66.40"));
        QVERIFY(offer.storedValueOffered);
        JointPayment split;
        split.cash = Money::fromInt(10);
        QVERIFY(s.planJoint(split).reason == SettleReason::JointPaidTooLittle);
        QCOMPARE(outcome(s.settleJoint(split, QString())), JointPaidTooLittleMessage);
        split.cash = Money();
        split.storedValue = Money::fromInt(70);
        QVERIFY(s.planJoint(split).reason == SettleReason::PaysTooMuch);
        QCOMPARE(outcome(s.settleJoint(split, QString())), PaysTooMuchMessage(QStringLiteral("储值卡")));
        QCOMPARE(bill(), QString());
        // the split the window returns settles, with the memo written there
        split.storedValue = Money::fromInt(50);
        split.cash = Money::fromInt(20);
        QCOMPARE(outcome(s.settleJoint(split, QStringLiteral(" 生日 "))), QString());
        QCOMPARE(ledger(), s.billNumber() + "|0|M02|16.40; " + s.billNumber() + "|3|M02|50.00");
        QCOMPARE(VALUE(QueryValue("select bmemo from csm_billmaster")).toString(), QString("生日"));
        QCOMPARE(VALUE(s.receipt()).memo, QString("生日"));

        // a deposit that pays the whole bill leaves nothing to divide
        WriteOpenBill("A03", "A03", Money::fromInt(200));
        WriteBillLine("A03", "1001", Money::fromInt(1), Money::fromInt(5));
        CheckoutSession covered = opened("A03");
        QVERIFY(covered.depositCoversJoint());
        QVERIFY(!s.depositCoversJoint());
    }

    // The split the joint settlement returns pays by the centre's own types as well, each
    // booked under its code after the built-in means; only cash gives change.
    void aJointSplitWithTheCentresTypes()
    {
        EXEC("insert into csm_paytype(paycode,payname,sysflag) values('5',?,0)", {QStringLiteral("微信支付")});
        CheckoutSession s = opened("A01");
        QCOMPARE(s.openJoint(false).due, Money::fromInt(88));
        JointPayment split;
        split.others = {{QStringLiteral("5"), QStringLiteral("微信支付"), Money::fromInt(100)}};
        QCOMPARE(outcome(s.settleJoint(split, QString())), PaysTooMuchMessage(QStringLiteral("微信支付")));
        split.others.first().amount = Money::fromInt(60);
        split.cash = Money::fromInt(50);
        QCOMPARE(JointStillDue(JointPaymentOf(s.jointOffer(), split)), Money::fromInt(-22));
        QCOMPARE(outcome(s.settleJoint(split, QString())), QString());
        QCOMPARE(ledger(), QString("%1|0|-|28.00; %1|5|-|60.00").arg(s.billNumber()));
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
        // the receipt names each means with what it kept; 110 handed over, 22 back
        const ReceiptBill receipt = VALUE(s.receipt());
        QCOMPARE(receipt.payments.size(), 2);
        QCOMPARE(receipt.payments[0].means + receipt.payments[0].amount.toString(), QString("现金28.00"));
        QCOMPARE(receipt.payments[1].means + receipt.payments[1].amount.toString(), QString("微信支付60.00"));
        QCOMPARE(receipt.received, std::optional<Money>(Money::fromInt(110)));
        QCOMPARE(receipt.change, Money::fromInt(22));
    }

    // The card that pays, with what it holds before and after the bill: a counted card's uses
    // as read when it was accepted, less those of the lines chosen; the stored value less what
    // it pays. What the guest still owes counts what the card pays.
    void theCardBeforeAndAfter()
    {
        CheckoutSession s = opened("A01");
        QCOMPARE(s.cardOutlook().kind, CardOutlook::Kind::None);
        QCOMPARE(s.shortfall(), Money::fromInt(88));
        takeMember(s, "M03");
        CardOutlook card = s.cardOutlook();
        QCOMPARE(card.means, QString("计次卡支付"));
        QCOMPARE(card.usesBefore, 7);
        QCOMPARE(card.usesAfter, 7);
        const QList<CountedCardLine> lines = VALUE(CountedCardLines("M03", s.payingTag()));
        const int toPay = VALUE(s.linesToPay());
        s.chooseCounted(VALUE(ChooseCountedLines(lines, {true, true}, toPay, s.factor())), toPay);
        card = s.cardOutlook();
        QStringList uses;
        for (const CardUses &u : card.uses)
            uses << QStringLiteral("%1 %2→%3").arg(u.brandname).arg(u.before).arg(u.after);
        QCOMPARE(uses, (QStringList{"足疗 2→1", "矿泉水 5→3"}));
        QCOMPARE(card.usesAfter, 4);
        QCOMPARE(s.shortfall(), Money());

        s.resetMember();
        QCOMPARE(s.cardOutlook().kind, CardOutlook::Kind::None);
        EXEC("update csm_memberinfo set cardbalace=50 where membercode='M02'");
        takeMember(s, "M02");
        card = s.cardOutlook();
        QCOMPARE(card.means, QString("储值卡支付"));
        QCOMPARE(card.balanceBefore, Money::fromInt(50));
        QCOMPARE(card.balanceAfter, Money());
        QCOMPARE(s.shortfall(), Money::fromText("16.40"));  // 66.40 due, the rest goes to the joint settlement
    }

    // A card with a password becomes the bill's only once its password was confirmed; an
    // ordinary guest again, the bill is priced as before.
    void aCardWaitsForItsPassword()
    {
        CheckoutSession s = opened("A01");
        const CheckoutMember member = VALUE(s.findMember(" M02 "));
        QVERIFY(member.hasPassword);
        QCOMPARE(outcome(s.acceptMember()), PasswordWrongMessage);
        QVERIFY(!s.member());
        s.confirmPassword();
        QCOMPARE(outcome(s.acceptMember()), QString());
        QCOMPARE(outcome(s.price()), QString());
        QCOMPARE(s.totals().receivable, Money::fromText("86.40"));
        QCOMPARE(s.due(), Money::fromText("66.40"));
        s.resetMember();
        QCOMPARE(outcome(s.price()), QString());
        QCOMPARE(s.totals().receivable, Money::fromInt(108));
        QCOMPARE(s.paid().value_or(Money::fromInt(-1)), Money());
        QCOMPARE(outcome(s.findMember("M99")), MemberUnknownMessage);
        QCOMPARE(outcome(s.acceptMember()), MemberUnknownMessage);
    }

    // The hold is renewed while it is this desk's; once another desk took the lapsed bill over,
    // the renewal says so, the session can no longer settle, and its release leaves the bill
    // to the other desk, which settles it.
    void renewalAfterATakeOver()
    {
        CheckoutSession mine = opened("A01");
        QCOMPARE(VALUE(mine.renewHold()), HoldRenewal::Renewed);
        EXEC("update csm_checkoutlease set leaseuntil=?", {SqlDateTime(LongAgo)});
        OtherDesk other(*db);
        QVERIFY(other.ok());
        CheckoutSession theirs(settings(), QStringLiteral("前台二"));
        QCOMPARE(other.run([&] { return outcome(theirs.claim("A02", PlaceKind::Tag)); }), QString());

        QCOMPARE(VALUE(mine.renewHold()), HoldRenewal::TakenOver);
        mine.setPaid(Money::fromText(QStringLiteral("88")));
        QCOMPARE(outcome(mine.settle()), "conflict: " + CheckoutTakenOverMessage);
        QCOMPARE(outcome(mine.release()), QString());
        QCOMPARE(PlaceStatus("A01"), 2);
        QCOMPARE(PlaceStatus("A02"), 2);
        QCOMPARE(holds(), 1);

        QCOMPARE(other.run([&] {
                     if (Result<> read = theirs.readGroup("A02"); !read)
                         return outcome(read);
                     if (Result<> priced = theirs.price(); !priced)
                         return outcome(priced);
                     theirs.setMeans(QString::fromLatin1(CashPay), QStringLiteral("现金"));
                     theirs.setPaid(Money::fromText(QStringLiteral("88")));
                     return outcome(theirs.settle());
                 }),
                 QString());
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
        QCOMPARE(PlaceStatus("A01"), 0);
    }

    // A checkout closed without settling: the session gives the places back as they were and
    // ends its hold, once; a claim made elsewhere and adopted is given back the same way.
    void releaseGivesTheBillBack()
    {
        CheckoutSession s = opened("A02");
        QCOMPARE(outcome(s.release()), QString());
        QCOMPARE(PlaceStatus("A01"), 1);
        QCOMPARE(PlaceStatus("A02"), 1);
        QCOMPARE(holds(), 0);
        const CheckoutClaim board = VALUE(ClaimCheckout("A01", PlaceKind::Tag));
        // given back already: a second release does not touch the places another claim holds now
        QCOMPARE(outcome(s.release()), QString());
        QCOMPARE(PlaceStatus("A01"), 2);

        CheckoutSession adopted(settings(), Operator);
        adopted.adopt(board);
        QCOMPARE(adopted.payingTag(), QString("A01"));
        QCOMPARE(outcome(adopted.release()), QString());
        QCOMPARE(PlaceStatus("A01"), 1);
        QCOMPARE(PlaceStatus("A02"), 1);
        QCOMPARE(holds(), 0);
    }

    // The bill, its ledger row, the charge it stops and the receipt carry one time: the
    // database's clock as the settlement read it. On PostgreSQL the connection's clock is moved
    // eleven hours away from the desk's, so a time taken from the desk would show.
    void theSettledTimeIsTheDatabases()
    {
        const bool movedClock = db->engine() == Engine::PostgreSQL;
        if (movedClock) {
            const int deskOffset = QDateTime::currentDateTime().offsetFromUtc();
            // Etc/GMT+11 is eleven hours behind UTC, Etc/GMT-11 eleven ahead
            const QString zone = deskOffset >= 0 ? QStringLiteral("Etc/GMT+11") : QStringLiteral("Etc/GMT-11");
            QVERIFY(QueryValue("select set_config('TimeZone',?,false)", {zone}));
        }
        WriteBillLine("A01", "3001", Money::fromInt(1), Money::fromInt(30), true, Opened);
        CheckoutSession s = opened("A01");
        s.setPaid(s.due());
        const QDateTime before = VALUE(ReadServerNow());
        QCOMPARE(outcome(s.settle()), QString());
        const QDateTime after = VALUE(ReadServerNow());

        const QDateTime at = VALUE(s.receipt()).settled;
        QVERIFY2(before <= at && at <= after, qPrintable(at.toString(Qt::ISODate)));
        QCOMPARE(DateTimeValue(VALUE(QueryValue("select acctdate from csm_billmaster"))), at);
        QCOMPARE(DateTimeValue(VALUE(QueryValue("select bandate from csm_collect"))), at);
        QCOMPARE(DateTimeValue(VALUE(QueryValue("select overtime from csm_tmpdetail where brandcode='3001'"))), at);
        if (movedClock)
            QVERIFY2(qAbs(at.secsTo(QDateTime::currentDateTime())) > 3600, qPrintable(at.toString(Qt::ISODate)));
    }
};

QTEST_GUILESS_MAIN(CheckoutSessionTest)
#include "dbtest_checkout_session.moc"
