// Collecting a member's credit bill on both engines: the bill goes from credit to settled and
// keeps its amounts and its settlement time, the money goes to the ledger by means, dated at
// the collection under the collection's own type; a refused or lost collection writes nothing,
// also when two desks collect the same bill on two connections.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "support/sql_helpers.h"
#include "bills/credit_collection.h"
#include "members/card_moves.h"

#include <QtTest>

Q_DECLARE_METATYPE(PaymentPart)

namespace {
const QDateTime Collected(QDate(2026, 3, 5), QTime(20, 15, 30));

PaymentPart part(const char *paycode, int amount) { return {QString::fromLatin1(paycode), Money::fromInt(amount)}; }

QString bill(const QString &code)
{
    return RowsText("tmmmmtd", "select billstatus,feemny,primny,deposit,actmny,acctbody,acctdate from csm_billmaster "
                               "where billcode=?",
                    {code});
}

// A desk collecting C1 by one means.
Result<> collect(const PaymentPart &paid, const QString &memo, const QString &operatorName)
{
    const Result<QDateTime> done = CollectCredit({"C1", {paid}, memo}, operatorName, Collected);
    return done ? Result<>() : Forward(done.error());
}

QString ledger()
{
    return RowsText("tttttmtd", "select bancode,type,paycode,cardcode,banbody,banmny,bmemo,bandate "
                                 "from csm_collect order by id");
}
} // namespace

class CreditCollectionTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        EXEC("insert into csm_paytype(paycode,payname,sysflag) values('5','微信',0)");
        const QString credit = "insert into csm_billmaster(billcode,membercode,billstatus,feebodys,deposit,feemny,primny,"
                               "actmny,acctbody,acctdate,bmemo) values(?,?,?,1,?,?,?,?,'日班',?,'')";
        // C1 owes 200 - 20 - 50 kept as deposit; D1's deposit covered it; S1 is settled.
        EXEC(credit, {"C1", "M01", 4, 50, 200, 20, 0, "2026-03-01 15:00:00"});
        EXEC(credit, {"D1", "M01", 4, 100, 90, 0, 90, "2026-03-01 17:00:00"});
        EXEC(credit, {"S1", "M01", 1, 0, 70, 0, 70, "2026-03-01 16:00:00"});
    }

    void readsWhatIsOwed()
    {
        const Result<CreditBill> c1 = ReadCreditBill("C1");
        QVERIFY(c1);
        QCOMPARE(c1->owed.toString() + "|" + c1->membercode, QString("130.00|M01"));
        QCOMPARE(outcome(ReadCreditBill("S1")), "conflict: " + CreditAlreadyCollectedMessage);
        QCOMPARE(outcome(ReadCreditBill("XX")), "conflict: " + CreditAlreadyCollectedMessage);
    }

    void collects()
    {
        QCOMPARE(outcome(CollectCredit({"C1", {part("0", 100), part("2", 0), part("5", 30)}, "月结"}, "夜班", Collected)),
                 QString());
        // Settled, with the figures and the time it was settled with.
        QCOMPARE(bill("C1"), QString("1|200.00|20.00|50.00|0.00|日班|2026-03-01 15:00:00"));
        QCOMPARE(ledger(), QString("C1|3|0|M01|夜班|100.00|月结|2026-03-05 20:15:30; "
                                   "C1|3|5|M01|夜班|30.00|月结|2026-03-05 20:15:30"));
        // Once only.
        QCOMPARE(outcome(CollectCredit({"C1", {part("0", 130)}, ""}, "夜班", Collected)),
                 "conflict: " + CreditAlreadyCollectedMessage);
        // A bill the deposit covered owes nothing: settled without money.
        QCOMPARE(outcome(CollectCredit({"D1", {}, ""}, "夜班", Collected)), QString());
        QCOMPARE(bill("D1"), QString("1|90.00|0.00|100.00|90.00|日班|2026-03-01 17:00:00"));
        QCOMPARE(SqlValue("select count(*) from csm_collect").toInt(), 2);
    }

    void refusedWritesNothing_data()
    {
        QTest::addColumn<QString>("billcode");
        QTest::addColumn<QList<PaymentPart>>("payments");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("too little") << "C1" << QList<PaymentPart>{part("0", 100)} << CreditPaidMismatchMessage;
        QTest::newRow("too much") << "C1" << QList<PaymentPart>{part("0", 100), part("1", 40)} << CreditPaidMismatchMessage;
        QTest::newRow("negative part") << "C1" << QList<PaymentPart>{part("0", 140), part("1", -10)}
                                       << CreditPaidMismatchMessage;
        QTest::newRow("not a stored-value card") << "C1" << QList<PaymentPart>{part("3", 130)}
                                                 << "conflict: " + NotStoredValueCardMessage;
        QTest::newRow("counted card") << "C1" << QList<PaymentPart>{part("4", 130)} << CreditCardMeansMessage;
        QTest::newRow("discount card") << "C1" << QList<PaymentPart>{part("", 130)} << CreditCardMeansMessage;
        QTest::newRow("type removed") << "C1" << QList<PaymentPart>{part("0", 100), part("9", 30)}
                                      << "conflict: " + PaymentTypeGoneMessage("9");
        QTest::newRow("settled bill") << "S1" << QList<PaymentPart>{} << "conflict: " + CreditAlreadyCollectedMessage;
        QTest::newRow("no such bill") << "XX" << QList<PaymentPart>{} << "conflict: " + CreditAlreadyCollectedMessage;
    }
    void refusedWritesNothing()
    {
        QFETCH(QString, billcode);
        QFETCH(QList<PaymentPart>, payments);
        QFETCH(QString, refusal);
        QCOMPARE(outcome(CollectCredit({billcode, payments, ""}, "夜班", Collected)), refusal);
        QCOMPARE(bill("C1"), QString("4|200.00|20.00|50.00|0.00|日班|2026-03-01 15:00:00"));
        QCOMPARE(ledger(), QString());
    }

    // The member's own stored value pays its part while it covers it; a card short of it
    // leaves bill, card and ledger as they were.
    void storedValue()
    {
        EXEC("insert into csm_billmaster(billcode,membercode,billstatus,feebodys,deposit,feemny,primny,actmny,acctbody,"
             "acctdate) values('C3','M02',4,1,0,80,0,0,'日班','2026-03-02 12:00:00')");
        const auto balance = [] { return RowsText("m", "select cardbalace from csm_memberinfo where membercode='M02'"); };
        EXEC("update csm_memberinfo set cardbalace=50 where membercode='M02'");
        QCOMPARE(outcome(CollectCredit({"C3", {part("3", 80)}, ""}, "夜班", Collected)), "conflict: " + StoredValueShortMessage);
        QCOMPARE(balance(), QString("50.00"));
        QCOMPARE(ledger(), QString());
        QCOMPARE(RowsText("t", "select billstatus from csm_billmaster where billcode='C3'"), QString("4"));
        QCOMPARE(outcome(CollectCredit({"C3", {part("0", 30), part("3", 50)}, ""}, "夜班", Collected)), QString());
        QCOMPARE(balance(), QString("0.00"));
        QCOMPARE(ledger(), QString("C3|3|0|M02|夜班|30.00||2026-03-05 20:15:30; C3|3|3|M02|夜班|50.00||2026-03-05 20:15:30"));
    }

    // Two desks collect the same bill: the one whose write comes second changes nothing and is
    // told; whichever way the first ends, the bill is collected once.
    void twoDesks_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("first commits") << true;
        QTest::newRow("first rolls back") << false;
    }
    void twoDesks()
    {
        QFETCH(bool, firstCommits);
        const DeskRace race = RaceTwoDesks(
            *db, [] { return collect(part("0", 130), "一号台", "甲"); }, [] { return collect(part("1", 130), "二号台", "乙"); },
            firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, firstCommits ? "conflict: " + CreditAlreadyCollectedMessage : QString());
        QCOMPARE(bill("C1"), QString("1|200.00|20.00|50.00|0.00|日班|2026-03-01 15:00:00"));
        QCOMPARE(ledger(), firstCommits ? QString("C1|3|0|M01|甲|130.00|一号台|2026-03-05 20:15:30")
                                        : QString("C1|3|1|M01|乙|130.00|二号台|2026-03-05 20:15:30"));
    }
};

QTEST_GUILESS_MAIN(CreditCollectionTest)
#include "dbtest_credit_collection.moc"
