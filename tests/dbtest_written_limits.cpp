// What no column keeps is refused before anything is written, alike on both engines: a bill
// whose amounts lie beyond the money range, and typed texts wider than their columns (which
// PostgreSQL would refuse with its own words and SQLite would keep whole).
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "core/sql_values.h"
#include "bills/bill_opening.h"
#include "bills/checkout_claim.h"
#include "bills/line_commands.h"
#include "bills/settlement.h"
#include "schema/tables.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// The bill paying with A01 as the cash desk prices it, paid in cash.
Settlement pricedInCash()
{
    Settlement s;
    s.claim = VALUE(ClaimCheckout("A01", PlaceKind::Tag));
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), Money());
    s.personCount = 1;
    s.totals = ComputeCheckoutTotals(s.lines, Money(), SysConInfomationRecord());
    s.received = s.totals.due;
    s.payments = {{CashPay, s.received}};
    return s;
}

int count(const char *sql) { return VALUE(QueryValue(QString::fromUtf8(sql))).toInt(); }

QString tooLong(const char *label)
{
    return QLatin1Char('[') + QString::fromUtf8(label) + QLatin1Char(']') + TextTooLongMessage(50);
}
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
        const Settlement s = pricedInCash();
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

    // Widths count GBK bytes: 25 Chinese characters fill a remark of 50, a 26th is refused
    // although PostgreSQL's varchar(50) would take 26 characters.
    void typedTextsWithinTheirColumns_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString full = QString(25, QChar(0x6C34));  // 水
        const struct { const char *writer, *label; } writers[] = {
            {"opening", "备注"}, {"return", "退单原因"}, {"settlement", "结账备注"}};
        for (const auto &w : writers) {
            QTest::addRow("%s: 102 letters", w.writer) << w.writer << QString(102, QLatin1Char('x')) << tooLong(w.label);
            QTest::addRow("%s: 26 Chinese characters", w.writer) << w.writer << full + QChar(0x6C34) << tooLong(w.label);
            QTest::addRow("%s: 25 Chinese characters", w.writer) << w.writer << full << "";
            QTest::addRow("%s: 50 letters", w.writer) << w.writer << QString(50, QLatin1Char('x')) << "";
        }
    }
    void typedTextsWithinTheirColumns()
    {
        QFETCH(QString, writer);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QString stored;
        if (writer == "opening") {
            const TagOpening opening{{{"A01", "A01", "001", 0}}, "A01", Money(), text};
            QCOMPARE(outcome(OpenTags(opening, Operator)), refusal);
            stored = TextValue(VALUE(QueryValue("select bmemo from csm_tmpmaster where romhandcode='A01'")));
            QCOMPARE(PlaceStatus("A01"), refusal.isEmpty() ? 1 : 0);
        } else if (writer == "return") {
            WriteOpenBill("A01", "A01");
            const int line = WriteBillLine("A01", "1001", Money::fromInt(2), Money::fromInt(5));
            QCOMPARE(outcome(ReturnLine({line, Money::fromInt(1), text}, "1001", Operator)), refusal);
            stored = TextValue(VALUE(QueryValue("select tdreason from csm_tmpdetail where tdid=?", {line})));
            QCOMPARE(StockOf("1001"), Money::fromInt(refusal.isEmpty() ? 11 : 10));
        } else {
            WriteOpenBill("A01", "A01");
            WriteBillLine("A01", "1001", Money::fromInt(2), Money::fromInt(5));
            Settlement s = pricedInCash();
            s.memo = text;
            QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), refusal);
            stored = TextValue(VALUE(QueryValue("select bmemo from csm_billmaster")));
            QCOMPARE(count("select count(*) from csm_collect"), refusal.isEmpty() ? 1 : 0);
        }
        // kept whole when it fits, nothing at all otherwise
        QCOMPARE(stored, refusal.isEmpty() ? text : QString());
    }
};

QTEST_GUILESS_MAIN(WrittenLimitsTest)
#include "dbtest_written_limits.moc"
