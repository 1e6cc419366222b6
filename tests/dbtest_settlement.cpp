// Settling bills on both engines: the rows written per means of payment, cards and their
// balances, the places, rooms and technicians freed, the frozen lines, the bill numbers drawn
// only by bills that settle, and two desks settling the same bill or paying from the same card
// at once.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/waiting_desk.h"
#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/numbering.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "bills/counted_card_lines.h"
#include "bills/settlement.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Opened(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// The settlement of the bill paying with `tag` as the cash desk prices it at `factor`.
Settlement priced(const QString &tag, const Money &factor = Money())
{
    Settlement s;
    s.claim = VALUE(ClaimCheckout(tag, PlaceKind::Tag));
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), factor);
    const Money deposit = MoneyValue(VALUE(QueryValue(
        "select coalesce(sum(deposit),0) from csm_tmpmaster where coalesce(status,0)=0 and mromhandcode=?", {s.claim.payingTag})));
    s.personCount = VALUE(QueryValue("select count(*) from csm_tmpmaster where coalesce(status,0)=0 and mromhandcode=?",
                                     {s.claim.payingTag})).toInt();
    s.totals = ComputeCheckoutTotals(s.lines, deposit, SysConInfomationRecord());
    s.received = s.totals.due;
    return s;
}

Settlement paidBy(Settlement s, const char *paycode, const QString &member = QString())
{
    s.membercode = member;
    s.payments = {{QString::fromLatin1(paycode), s.received}};
    return s;
}

QString bills() { return RowsText("ttmttmmmt", "select billcode,feebodys,primny,billstatus,membercode,feemny,deposit,actmny,acctbody "
                                  "from csm_billmaster order by billcode"); }
QString ledger() { return RowsText("tttm", "select bancode,paycode,cardcode,banmny from csm_collect order by id"); }

// The day's n-th bill number.
QString billNo(int n)
{
    return TextValue(VALUE(QueryValue("select prefix from csm_billregister where classname=?", {BillNumberKind}))).trimmed()
        + VALUE(TodayCode()) + CounterText(n);
}
} // namespace

class SettlementTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        // A01 pays for A02; a service with T01, drinks, a running room and a running game
        // room charge, and a gift
        WriteOpenBill("A01", "A01", Money::fromInt(50));
        WriteOpenBill("A02", "A01");
        // a service line is written as still running until its technician is done
        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98), true);
        EXEC("update csm_tmpdetail set servercode='T01'");
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T01'");
        WriteBillLine("A01", "1001", Money::fromInt(2), Money::fromInt(5));
        WriteBillLine("A01", "V01", Money::fromInt(1), Money(), true, Opened);
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
        WriteBillLine("A02", "3001", Money::fromInt(1), Money::fromInt(30), true, Opened);
        const int gift = WriteBillLine("A02", "1002", Money::fromInt(1), Money::fromInt(6));
        EXEC("update csm_tmpdetail set zkmny=xfmny,xfmny=0,xfstatus=2 where id=?", {gift});
    }

    void cashSettlesTheWholeGroup()
    {
        Settlement s = paidBy(priced("A02"), CashPay);
        QCOMPARE(s.totals.receivable, Money::fromInt(98 + 10 + 160 + 60));
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        const QString b = billNo(1);
        QCOMPARE(bills(), b + "|2|0.00|1|-|328.00|50.00|278.00|收银员");
        QCOMPARE(ledger(), b + "|0|-|278.00");
        QCOMPARE(RowsText("ttt", "select romhandcode,status,billcode from csm_tmpmaster order by romhandcode"),
                 QString("A01|1|%1; A02|1|%1").arg(b));
        for (const char *place : {"A01", "A02", "V01"})
            QCOMPARE(PlaceStatus(place), 0);
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("0|-"));
        // the running charges end at the values priced, the gift keeps its amount
        QCOMPARE(RowsText("tmmmmtd", "select brandcode,number,price,xfmny,zkmny,overflag,overtime from csm_tmpdetail "
                                     "order by id"),
                 QString("2001|1.00|98.00|98.00|0.00|1|-; 1001|2.00|5.00|10.00|0.00|1|-; "
                         "V01|2.00|80.00|160.00|0.00|1|2026-12-12 12:00:00; 3001|2.00|30.00|60.00|0.00|1|2026-12-12 12:00:00; "
                         "1002|1.00|6.00|0.00|6.00|1|-"));
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
    }

    // Checked out from the room: the room the claim held is free afterwards like the tags.
    void settledFromTheRoom()
    {
        Settlement s;
        s.claim = VALUE(ClaimCheckout("V01", PlaceKind::Room));
        QCOMPARE(s.claim.payingTag, QString("A01"));
        QCOMPARE(PlaceStatus("V01"), 2);
        s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines("A01", Now)), Money());
        s.personCount = 2;
        s.totals = ComputeCheckoutTotals(s.lines, Money::fromInt(50), SysConInfomationRecord());
        s.received = s.totals.due;
        s.payments = {{CashPay, s.received}};
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        for (const char *place : {"A01", "A02", "V01"})
            QCOMPARE(PlaceStatus(place), 0);
    }

    void atAMemberFactor()
    {
        Settlement s = paidBy(priced("A01", Money::fromText("0.8")), "", "M01");
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(bills(), billNo(1) + "|2|65.60|1|M01|328.00|50.00|212.40|收银员");
        QCOMPARE(ledger(), billNo(1) + "||M01|212.40");
        QCOMPARE(RowsText("mmm", "select price,zkrate,zkmny from csm_tmpdetail where brandcode='2001'"),
                 QString("78.40|0.80|19.60"));
    }

    void creditFreeAndReturnedBillsWriteNoLedger_data()
    {
        QTest::addColumn<int>("billOutcome");
        QTest::newRow("returned") << int(BillReturned);
        QTest::newRow("free") << int(BillFree);
        QTest::newRow("credit") << int(BillCredit);
    }
    void creditFreeAndReturnedBillsWriteNoLedger()
    {
        QFETCH(int, billOutcome);
        Settlement s = priced("A01");
        s.outcome = billOutcome;
        s.received = Money();
        s.memo = "老板朋友";
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(VALUE(QueryValue("select billstatus from csm_billmaster")).toInt(), billOutcome);
        QCOMPARE(ledger(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
    }

    // The ledger is the shift's takings: a settlement whose payments are not what the bill
    // received, or a bill that takes no money with a payment, writes nothing.
    void paymentsNotAddingUpToWhatWasReceivedAreRefused_data()
    {
        QTest::addColumn<int>("billOutcome");
        QTest::addColumn<int>("paymentCents");
        QTest::newRow("cash handed over, not kept") << int(BillSettled) << 1;
        QTest::newRow("a payment short") << int(BillSettled) << -1;
        QTest::newRow("a free bill with a payment") << int(BillFree) << 0;
    }
    void paymentsNotAddingUpToWhatWasReceivedAreRefused()
    {
        QFETCH(int, billOutcome);
        QFETCH(int, paymentCents);
        Settlement s = paidBy(priced("A01"), CashPay);
        s.outcome = billOutcome;
        s.memo = "老板朋友";
        s.payments.first().amount += Money::fromRaw(paymentCents * 100);
        QVERIFY(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)).startsWith("failure: "));
        QCOMPARE(bills(), QString());
        QCOMPARE(ledger(), QString());
        QCOMPARE(PlaceStatus("A01"), 2);
    }

    // The stored value pays, points are earned on it; two desks paying from the card at once
    // can never take it below zero.
    void storedValueIsTakenOnce()
    {
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "1001", Money::fromInt(6), Money::fromInt(5));
        WriteOpenBill("A04", "A04");
        WriteBillLine("A04", "1001", Money::fromInt(16), Money::fromInt(5));
        Settlement mine = paidBy(priced("A03"), StoredValuePay, "M02");
        mine.storedValue = mine.pointsEarnedOn = mine.received;
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([] {
                     Settlement theirs = paidBy(priced("A04"), StoredValuePay, "M02");
                     theirs.storedValue = theirs.pointsEarnedOn = theirs.received;
                     return outcome(SettleBill(theirs, Money::fromInt(1), "前台二", Now));
                 }),
                 QString());
        QCOMPARE(RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode='M02'"), QString("20.00|80"));
        QCOMPARE(outcome(SettleBill(mine, Money::fromInt(1), Operator, Now)), "conflict: " + StoredValueShortMessage);
        QCOMPARE(RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode='M02'"), QString("20.00|80"));
        QCOMPARE(PlaceStatus("A03"), 2);  // still at this desk's cash desk, nothing settled
        QCOMPARE(RowsText("t", "select billcode from csm_billmaster"), billNo(1));
    }

    void countedUsesAreTakenOnce()
    {
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "2001", Money::fromInt(2), Money::fromInt(98));
        WriteOpenBill("A04", "A04");
        WriteBillLine("A04", "2001", Money::fromInt(1), Money::fromInt(98));
        const auto countedSettlement = [](const QString &tag) {
            Settlement s = priced(tag);
            const QList<CountedCardLine> lines = VALUE(CountedCardLines("M03", s.claim.payingTag));
            const CountedChoice choice = VALUE(ChooseCountedLines(lines, QList<bool>(lines.size(), true), int(s.lines.size())));
            s = paidBy(s, CountedCardPay, "M03");
            s.countedUses = choice.uses;
            s.pointsEarnedOn = choice.amount;
            return s;
        };
        Settlement mine = countedSettlement("A04");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(SettleBill(countedSettlement("A03"), Money::fromInt(1), "前台二", Now)); }),
                 QString());
        QCOMPARE(RowsText("tt", "select brandcode,times from csm_cardrecord order by brandcode"), QString("1001|5; 2001|0"));
        QCOMPARE(outcome(SettleBill(mine, Money::fromInt(1), Operator, Now)), "conflict: " + CountedUsesGoneMessage("2001"));
        QCOMPARE(RowsText("tt", "select membercode,dqjf from csm_memberinfo where membercode='M03'"), QString("M03|196"));
    }

    void countedChoicesWithinTheUsesLeft()
    {
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "2001", Money::fromInt(1), Money::fromInt(98));
        WriteBillLine("A03", "2001", Money::fromInt(2), Money::fromInt(98));
        WriteBillLine("A03", "1001", Money::fromInt(1), Money::fromInt(5));
        const QList<CountedCardLine> lines = VALUE(CountedCardLines("M03", "A03"));
        QCOMPARE(lines.size(), 3);
        // 3 uses of 2001 wanted, 2 left
        QCOMPARE(outcome(ChooseCountedLines(lines, {true, true, false}, 3)), CountedUsesShortMessage("足疗"));
        const CountedChoice some = VALUE(ChooseCountedLines(lines, {false, true, true}, 3));
        QCOMPARE(some.items, QString("2001=2,1001=1"));
        QCOMPARE(some.amount, Money::fromInt(196 + 5));
        QVERIFY(some.jointNeeded);
        const CountedChoice none = VALUE(ChooseCountedLines(lines, {false, false, false}, 3));
        QCOMPARE(none.chosen, 0);
        QVERIFY(!none.jointNeeded);
    }

    // Desk B took over the lapsed checkout of desk A: A's settle is refused and writes nothing.
    void aBillIsSettledOnce()
    {
        Settlement stale = paidBy(priced("A01"), CashPay);
        EXEC("update csm_checkoutlease set leaseuntil=?", {SqlDateTime(Opened)});
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([] { return outcome(SettleBill(paidBy(priced("A01"), CashPay), Money::fromInt(1), "前台二", Now)); }),
                 QString());
        QCOMPARE(outcome(SettleBill(stale, Money::fromInt(1), Operator, Now)), "conflict: " + CheckoutTakenOverMessage);
        QCOMPARE(RowsText("t", "select billcode from csm_billmaster"), billNo(1));
        QCOMPARE(ledger(), billNo(1) + "|0|-|278.00");
    }

    // A tag joined the bill after the desk priced it: nothing is settled.
    void aBillChangedSincePricedIsRefused()
    {
        Settlement s = paidBy(priced("A01"), CashPay);
        WriteOpenBill("A03", "A01");
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), "conflict: " + BillChangedMessage);
        QCOMPARE(bills(), QString());
        QCOMPARE(RowsText("t", "select count(*) from csm_tmpmaster where status=1"), QString("0"));
    }

    // A lapsed hold is taken over at the moment its desk settles (forced: the settlement is
    // under way when the other desk claims): the other desk finds the bill settled, never an
    // empty bill to settle a second time.
    void aLapsedHoldIsNotTakenOverWhileItsDeskSettles()
    {
        const Settlement stale = paidBy(priced("A01"), CashPay);
        EXEC("update csm_checkoutlease set leaseuntil=?", {SqlDateTime(Opened)});
        QString taker;
        {
            TransactionGuard settling;
            QVERIFY(settling.begun());
            QCOMPARE(outcome(SettleBill(stale, Money::fromInt(1), Operator, Now)), QString());
            WaitingDesk other(db->target(), [] { return outcome(ClaimCheckout("A01", PlaceKind::Tag, "前台二")); });
            QVERIFY2(other.waitUntilWaiting(), "the second desk did not wait for the settlement");
            QVERIFY(settling.commit());
            taker = other.outcome();
        }
        QCOMPARE(taker, "conflict: " + PlaceChangedMessage);
        QCOMPARE(bills(), billNo(1) + "|2|0.00|1|-|328.00|50.00|278.00|收银员");
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
    }

    // A settlement whose bill another desk closed first writes nothing: no empty bill, no number.
    void aSettlementThatClosesNothingIsRefused()
    {
        const Settlement first = paidBy(priced("A01"), CashPay);
        QCOMPARE(outcome(SettleBill(first, Money::fromInt(1), Operator, Now)), QString());
        // a second holder (as an older desk could leave one) with the bill as it reads now
        Settlement second;
        second.claim = first.claim;
        second.claim.token = "{OTHER}";
        EXEC("insert into csm_checkoutlease(mromhandcode,token,desk,leaseuntil) values('A01','{OTHER}','前台二',?)",
             {SqlDateTime(Now)});
        QCOMPARE(outcome(SettleBill(second, Money::fromInt(1), "前台二", Now)), "conflict: " + BillAlreadySettledMessage);
        QCOMPARE(RowsText("t", "select billcode from csm_billmaster"), billNo(1));
        QCOMPARE(VALUE(ExpectedBillNo(BillNumberKind)), billNo(2));
    }

    // The number is drawn by the settlement: a checkout given up or refused uses none, the
    // number expected is the one given, and the bill's rows carry it.
    void billNumbersAreDrawnOnlyBySettledBills()
    {
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "1001", Money::fromInt(1), Money::fromInt(5));
        QCOMPARE(VALUE(ExpectedBillNo(BillNumberKind)), billNo(1));
        QVERIFY(ReleaseCheckout(VALUE(ClaimCheckout("A03", PlaceKind::Tag))));
        const Settlement changed = paidBy(priced("A01"), CashPay);
        WriteOpenBill("A04", "A01");
        QCOMPARE(outcome(SettleBill(changed, Money::fromInt(1), Operator, Now)), "conflict: " + BillChangedMessage);
        QCOMPARE(VALUE(ExpectedBillNo(BillNumberKind)), billNo(1));

        QCOMPARE(outcome(SettleBill(paidBy(priced("A03"), CashPay), Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(RowsText("t", "select billcode from csm_billmaster"), billNo(1));
        QCOMPARE(VALUE(SettledBillNumber("{MPK-A03}")), billNo(1));
        QCOMPARE(VALUE(SettledBillNumber("{MPK-A01}")), QString());
        QCOMPARE(VALUE(ExpectedBillNo(BillNumberKind)), billNo(2));
    }

    // The cash desk opened for one tag of a group names its opening after that tag's own row.
    void theOpeningTagNamesTheOpening()
    {
        EXEC("update csm_tmpmaster set billdate=? where romhandcode='A02'", {SqlDateTime(Opened.addSecs(1800))});
        struct Case {
            const char *opening, *key;
            QDateTime opened;
        };
        for (const Case &c : {Case{"A02", "{MPK-A02}", Opened.addSecs(1800)}, Case{"A01", "{MPK-A01}", Opened},
                              Case{"V01", "{MPK-A01}", Opened}}) {
            const OpenBillGroup group = VALUE(ReadOpenBillGroup("A01", c.opening));
            QCOMPARE(group.openingKey, QString(c.key));
            QCOMPARE(group.opened, c.opened);
            QCOMPARE(group.persons, 2);
            QCOMPARE(group.deposit, Money::fromInt(50));
        }
    }

    void membersAsTheCashDeskReadsThem()
    {
        const CheckoutMember stored = VALUE(ReadCheckoutMember(" M02 "));
        QVERIFY(stored.isStoredValue());
        QCOMPARE(stored.factor, Money::fromText("0.8"));
        QCOMPARE(stored.balance, Money::fromInt(100));
        QVERIFY(stored.hasPassword);
        QCOMPARE(outcome(CheckMemberPassword(stored, "123", "124")), PasswordsDifferMessage);
        QCOMPARE(outcome(CheckMemberPassword(stored, "124", "124")), PasswordWrongMessage);
        QCOMPARE(outcome(CheckMemberPassword(stored, "123", "123")), QString());
        // a grade without a factor: full price
        QCOMPARE(VALUE(ReadCheckoutMember("M05")).factor, Money());
        QCOMPARE(outcome(ReadCheckoutMember("M04")), MemberStoppedMessage);
        QCOMPARE(outcome(ReadCheckoutMember("M99")), MemberUnknownMessage);
    }

    // A plain password from older data, typed right at the cash desk, is stored hashed from
    // then on; typed wrong it stays as it was; another desk's change meanwhile is not overwritten.
    void aLegacyCardPasswordIsUpgradedWhenTypedRight()
    {
        QVERIFY(QueryExec("update csm_memberinfo set password='abc' where membercode='M02'").has_value());
        const auto stored = [] { return TextValue(QueryValue("select password from csm_memberinfo where membercode='M02'").value()); };
        const CheckoutMember legacy = VALUE(ReadCheckoutMember("M02"));
        QCOMPARE(outcome(CheckMemberPassword(legacy, "abd", "abd")), PasswordWrongMessage);
        QCOMPARE(stored(), QString("abc"));
        QCOMPARE(outcome(CheckMemberPassword(legacy, "abc", "abc")), QString());
        QVERIFY(!IsLegacyPlainPassword(stored()));
        QVERIFY(CardPasswordMatches(stored(), "abc"));
        // The card read before the upgrade: the hash there now is not replaced by a new one.
        const QString hashed = stored();
        QCOMPARE(outcome(CheckMemberPassword(legacy, "abc", "abc")), "conflict: " + PasswordWrongMessage);
        QCOMPARE(stored(), hashed);
        QCOMPARE(outcome(CheckMemberPassword(VALUE(ReadCheckoutMember("M02")), "abc", "abc")), QString());
        QCOMPARE(stored(), hashed);
    }

    // A card is good through its last valid day; a date that does not read as one asks nothing.
    void theCardsLastValidDay_data()
    {
        QTest::addColumn<QString>("effedate");
        QTest::addColumn<QString>("question");
        const QString today = "2026-02-01";
        QTest::newRow("a day before") << "2026-01-31" << "此会员卡已过有效期（有效日期：2026-01-31），是否继续使用？";
        QTest::newRow("the day itself") << today << QString();
        QTest::newRow("later") << "2027-01-01" << QString();
        QTest::newRow("none") << "" << QString();
        QTest::newRow("not a date") << "长期" << QString();
    }
    void theCardsLastValidDay()
    {
        QFETCH(QString, effedate);
        QFETCH(QString, question);
        QVERIFY(QueryExec("update csm_memberinfo set effedate=? where membercode='M02'", {effedate}).has_value());
        QCOMPARE(ExpiredCardQuestion(VALUE(ReadCheckoutMember("M02")), QDate(2026, 2, 1)), question);
    }

    // The centre's own payment types (not the built-in means) are offered by code, and a joint
    // split pays by them with one ledger row each, under their codes, after the built-in means;
    // a type removed meanwhile writes nothing.
    void theCentresOwnPaymentTypes()
    {
        EXEC("insert into csm_paytype(paycode,payname,sysflag) values('6',?,0),('5',?,0)",
             {QStringLiteral("支付宝"), QStringLiteral("微信支付")});
        const QList<CodeItem> own = VALUE(CentrePaymentTypes());
        QStringList shown;
        for (const CodeItem &t : own)
            shown << t.code + QLatin1Char('=') + t.name;
        QCOMPARE(shown, (QStringList{"5=微信支付", "6=支付宝"}));
        QCOMPARE(VALUE(OfferedPaymentTypes()).size(), 5);

        Settlement s = priced("A01");  // 278 due
        s.payments = {{CashPay, Money::fromInt(78)}, {"5", Money::fromInt(150)}, {"6", Money::fromInt(50)}};
        Settlement gone = s;
        EXEC("delete from csm_paytype where paycode='6'");
        QCOMPARE(outcome(SettleBill(gone, Money::fromInt(1), Operator, Now)), "conflict: " + PaymentTypeGoneMessage("6"));
        QCOMPARE(ledger(), QString());
        QCOMPARE(bills(), QString());
        QCOMPARE(PlaceStatus("A01"), 2);  // still at the cash desk
        EXEC("insert into csm_paytype(paycode,payname,sysflag) values('6',?,0)", {QStringLiteral("支付宝")});
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        const QString b = billNo(1);
        QCOMPARE(ledger(), QString("%1|0|-|78.00; %1|5|-|150.00; %1|6|-|50.00").arg(b));
    }

    void leftoverBillRowsAreRemoved()
    {
        EXEC("insert into csm_billmaster(billcode) values('OLD1')");
        EXEC("insert into csm_billmaster(billcode,billstatus) values('DONE',1)");
        QCOMPARE(outcome(RemoveAbandonedBillRows()), QString());
        QCOMPARE(RowsText("t", "select billcode from csm_billmaster"), QString("DONE"));
    }
};

QTEST_GUILESS_MAIN(SettlementTest)
#include "dbtest_settlement.moc"
