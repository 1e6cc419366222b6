// What no column keeps is refused before anything is written, alike on both engines: a bill
// whose amounts lie beyond the money range.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "frontdesk/checkout_claim.h"
#include "frontdesk/settlement.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// The bill paying with A01 as the cash desk prices it, paid in cash.
Settlement pricedInCash(const QString &billcode)
{
    Settlement s;
    s.claim = VALUE(ClaimCheckout("A01", PlaceKind::Tag));
    s.billcode = billcode;
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), Money());
    s.personCount = 1;
    s.totals = ComputeCheckoutTotals(s.lines, Money(), SysConInfomationRecord());
    s.received = s.totals.due;
    s.payments = {{CashPay, s.received}};
    return s;
}

int count(const char *sql) { return VALUE(QueryValue(QString::fromUtf8(sql))).toInt(); }
} // namespace

class WrittenLimitsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
    }

    // Two lines at the largest price (written before such lines were refused): the cash desk
    // cannot settle the bill, and the bill stays open as it was.
    void aBillBeyondTheRangeIsNotSettled()
    {
        WriteOpenBill("A01", "A01");
        WriteBillLine("A01", "1001", Money::fromInt(1), MoneyLimit);
        WriteBillLine("A01", "1002", Money::fromInt(1), MoneyLimit);
        const Settlement s = pricedInCash("B001");
        QVERIFY(s.totals.outOfRange);
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), BillOutOfRangeMessage());
        QCOMPARE(count("select count(*) from csm_billmaster"), 0);
        QCOMPARE(count("select count(*) from csm_collect"), 0);
        QCOMPARE(RowsText("tt", "select status,billcode from csm_tmpmaster"), QString("0|-"));
        // still held by the desk, which can give it back
        QCOMPARE(PlaceStatus("A01"), 2);
        QCOMPARE(outcome(ReleaseCheckout(s.claim)), QString());
        QCOMPARE(PlaceStatus("A01"), 1);
    }
};

QTEST_GUILESS_MAIN(WrittenLimitsTest)
#include "dbtest_written_limits.moc"
