// Card payments settled end to end on both engines: the settlement the cash desk plans is
// what lands in the ledger, on the card and in the points. The deposit is spent before a
// stored-value card, a counted card pays what is left of returned lines, only cash gives
// change, a card without money pays like any guest, and the ledger rows of every settled bill
// add up to what it received.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "frontdesk/checkout_plan.h"
#include "bills/counted_card_lines.h"
#include "bills/line_commands.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));
const Money PointsRate = Money::fromInt(1);

// The bill paying with `tag` as the cash desk prices and shows it for the member (or an
// ordinary guest).
Settlement priced(const QString &tag, const std::optional<CheckoutMember> &member)
{
    Settlement s;
    s.claim = VALUE(ClaimCheckout(tag, PlaceKind::Tag));
    const OpenBillGroup group = VALUE(ReadOpenBillGroup(s.claim.payingTag, tag));
    const Money factor = CheckoutFactor(member.has_value(), member ? member->factor : Money(), SysConInfomationRecord());
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), factor);
    s.personCount = group.persons;
    s.totals = ComputeCheckoutTotals(s.lines, group.deposit, SysConInfomationRecord());
    return s;
}

CashDesk deskFor(const Settlement &s, const std::optional<CheckoutMember> &member, const Money &paid)
{
    CashDesk d;
    d.totals = s.totals;
    d.depositTotal = d.shownDeposit = s.totals.deposit;
    d.paid = paid;
    d.member = member;
    d.paycode = QString::fromLatin1(CashPay);
    d.payname = QStringLiteral("现金");
    return d;
}

// Settles as planned; the plan's refusal or the settlement's failure otherwise.
QString settle(const Settlement &s, const SettlePlan &plan)
{
    if (plan.step != SettlePlan::Step::Settle)
        return plan.message;
    return outcome(SettleBill(SettlementOf(s, plan), PointsRate, Operator, Now));
}

QString ledger() { return RowsText("ttm", "select paycode,cardcode,banmny from csm_collect order by id"); }
QString card(const char *member)
{
    return RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode=?", {member});
}
QString received() { return RowsText("m", "select actmny from csm_billmaster"); }

// Every settled bill's ledger rows add up to what it received.
void checkLedgerAddsUp()
{
    QCOMPARE(RowsText("tmm", "select b.billcode,b.actmny,(select coalesce(sum(c.banmny),0) from csm_collect c "
                             "where c.bancode=b.billcode) from csm_billmaster b where b.billstatus=1 "
                             "and b.actmny<>(select coalesce(sum(c.banmny),0) from csm_collect c where c.bancode=b.billcode)"),
             QString());
}
} // namespace

class CardPaymentsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
    }

    // A bill of 100 at the member's 0.8 (80), the stored-value card holding 1000: the deposit
    // pays first, the card only what it leaves.
    void theDepositIsSpentBeforeTheStoredValue_data()
    {
        QTest::addColumn<int>("deposit");
        QTest::addColumn<QString>("expectedLedger");
        QTest::addColumn<QString>("expectedCard");
        QTest::addColumn<QString>("expectedReceived");
        QTest::newRow("deposit covers the bill") << 200 << "0|M02|80.00" << "1000.00|0" << "80.00";
        QTest::newRow("deposit covers part") << 50 << "3|M02|30.00" << "970.00|30" << "30.00";
        QTest::newRow("no deposit") << 0 << "3|M02|80.00" << "920.00|80" << "80.00";
    }
    void theDepositIsSpentBeforeTheStoredValue()
    {
        QFETCH(int, deposit);
        QFETCH(QString, expectedLedger);
        QFETCH(QString, expectedCard);
        QFETCH(QString, expectedReceived);
        EXEC("update csm_memberinfo set cardbalace=1000 where membercode='M02'");
        WriteOpenBill("A03", "A03", Money::fromInt(deposit));
        WriteBillLine("A03", "2001", Money::fromInt(1), Money::fromInt(100));
        const CheckoutMember member = VALUE(ReadCheckoutMember("M02"));
        const Settlement s = priced("A03", member);
        QCOMPARE(settle(s, PlanSettlement(deskFor(s, member, Money()))), QString());
        QCOMPARE(ledger(), expectedLedger);
        QCOMPARE(card("M02"), expectedCard);
        QCOMPARE(received(), expectedReceived);
        checkLedgerAddsUp();
    }

    // 3 waters with 1 returned, a cola returned whole and a gifted one: the counted card pays
    // the 2 waters left (2 uses, 10.00 at the member's 0.8 = 8.00) and covers the bill.
    void aCountedCardPaysWhatIsLeftOfReturnedLines()
    {
        WriteOpenBill("A03", "A03");
        const int water = WriteBillLine("A03", "1001", Money::fromInt(3), Money::fromInt(5));
        const int cola = WriteBillLine("A03", "1002", Money::fromInt(1), Money::fromInt(6));
        const int gift = WriteBillLine("A03", "1002", Money::fromInt(1), Money::fromInt(6));
        EXEC("insert into csm_cardrecord(membercode,brandcode,times) values('M03','1002',5)");
        QCOMPARE(outcome(ReturnLine({water, Money::fromInt(1), QStringLiteral("多拿了")}, "1001", Operator)), QString());
        QCOMPARE(outcome(ReturnLine({cola, Money::fromInt(1), QStringLiteral("不要了")}, "1001", Operator)), QString());
        QCOMPARE(outcome(GiftLine(gift)), QString());

        const QList<CountedCardLine> lines = VALUE(CountedCardLines("M03", "A03"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].line.numberLeft(), Money::fromInt(2));
        QCOMPARE(lines[0].line.amountLeft(), Money::fromInt(10));
        QCOMPARE(VALUE(LinesToPay("A03")), 1);
        const CheckoutMember member = VALUE(ReadCheckoutMember("M03"));
        const CountedChoice choice = VALUE(ChooseCountedLines(lines, {true}, 1, member.factor));
        QCOMPARE(choice.items, QString("1001=2"));
        QCOMPARE(choice.amount, Money::fromInt(8));
        QVERIFY(!choice.jointNeeded);

        const Settlement s = priced("A03", member);
        QCOMPARE(s.totals.receivable, Money::fromInt(8));
        CashDesk d = deskFor(s, member, Money());
        d.counted = choice;
        d.countedCoversAll = true;
        QCOMPARE(settle(s, PlanSettlement(d)), QString());
        QCOMPARE(ledger(), QString("4|M03|8.00"));
        QCOMPARE(RowsText("tt", "select brandcode,times from csm_cardrecord where membercode='M03' order by brandcode"),
                 QString("1001|3; 1002|5; 2001|2"));
        QCOMPARE(card("M03"), QString("0.00|8"));
        QCOMPARE(received(), QString("8.00"));
        checkLedgerAddsUp();
    }

    // A group of 228.80 paid by the stored-value card and cash: the cash row is the cash the
    // desk keeps, and no card pays more than is left; points follow what the card paid.
    void jointSettlementBooksWhatEachMeansPaid_data()
    {
        QTest::addColumn<QString>("storedValue");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("expectedOutcome");
        QTest::addColumn<QString>("expectedLedger");
        QTest::addColumn<QString>("expectedCard");
        QTest::newRow("card 200, cash 50, change 21.20")
            << "200" << "50" << "" << "0|M02|28.80; 3|M02|200.00" << "800.00|200";
        QTest::newRow("card for the whole bill") << "228.80" << "0" << "" << "3|M02|228.80" << "771.20|228";
        QTest::newRow("card above the bill") << "1000" << "0" << PaysTooMuchMessage(QStringLiteral("储值卡")) << ""
                                             << "1000.00|0";
    }
    void jointSettlementBooksWhatEachMeansPaid()
    {
        QFETCH(QString, storedValue);
        QFETCH(QString, cash);
        QFETCH(QString, expectedOutcome);
        QFETCH(QString, expectedLedger);
        QFETCH(QString, expectedCard);
        // a grade without a factor: full price
        EXEC("update csm_memberinfo set cardbalace=1000,memtypecode='02' where membercode='M02'");
        WriteOpenBill("A03", "A03");
        WriteOpenBill("A04", "A03");
        WriteBillLine("A03", "2001", Money::fromInt(2), Money::fromInt(98));
        WriteBillLine("A04", "1002", Money::fromInt(1), Money::fromText("32.80"));
        const CheckoutMember member = VALUE(ReadCheckoutMember("M02"));
        const Settlement s = priced("A03", member);
        JointPayment joint;
        joint.due = s.totals.due;
        joint.deposit = s.totals.deposit;
        joint.storedValue = Money::fromText(storedValue);
        joint.cash = Money::fromText(cash);
        joint.collectsPoints = member.collectsPoints;
        QCOMPARE(joint.due.toString(), QString("228.80"));
        QCOMPARE(settle(s, PlanJointSettlement(joint, member, std::nullopt)), expectedOutcome);
        QCOMPARE(ledger(), expectedLedger);
        QCOMPARE(card("M02"), expectedCard);
        checkLedgerAddsUp();
    }

    // A discount card carries no money: nothing paid is refused, and the ledger row keeps the
    // means the guest paid by.
    void aDiscountCardMemberPaysLikeAnyGuest()
    {
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "2001", Money::fromInt(1), Money::fromInt(100));
        const CheckoutMember member = VALUE(ReadCheckoutMember("M01"));
        const Settlement s = priced("A03", member);
        QCOMPARE(settle(s, PlanSettlement(deskFor(s, member, Money()))), PaidTooLittleMessage);
        QCOMPARE(RowsText("t", "select count(*) from csm_billmaster"), QString("0"));
        QCOMPARE(settle(s, PlanSettlement(deskFor(s, member, Money::fromInt(100)))), QString());
        QCOMPARE(ledger(), QString("0|M01|80.00"));
        QCOMPARE(received(), QString("80.00"));
        checkLedgerAddsUp();
    }
};

QTEST_GUILESS_MAIN(CardPaymentsTest)
#include "dbtest_card_payments.moc"
