// Amounts beyond what both engines keep exactly are refused where they arise, never wrapped:
// a new consumption line and the lines listed with it, the lines and totals of a bill at the
// cash desk, the lines a counted card pays.
#include "bills/checkout_bill.h"
#include "bills/consumption.h"
#include "bills/counted_card_lines.h"
#include "support/result_outcome.h"

#include <QtTest>

namespace {
// Dereferenced unchecked, so every text passed here must parse.
Money m(const QString &text) { return *Money::parse(text); }

BillLine line(const Money &price, const Money &number)
{
    BillLine l;
    l.price = price;
    l.number = number;
    // Also dereferenced unchecked: callers give only products that stay in range.
    l.xfmny = *price.checkedTimes(number);
    return l;
}
} // namespace

class AmountRangeTest : public QObject {
    Q_OBJECT
private slots:
    void newConsumptionLine_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("amount");
        // The refusal names the largest quantity at the goods' price.
        QTest::newRow("10,000.00 times 99,999,999,999") << "10000" << "99999999999" << "消费数量不能超过9999999.9999！" << "";
        QTest::newRow("10,000.00 times the largest quantity") << "10000" << "9999999.9999" << "" << "99999999999.00";
        QTest::newRow("10,000.00 times one more") << "10000" << "10000000" << "消费数量不能超过9999999.9999！" << "";
        // At price 0 the amount stays 0, so only the quantity's own bound applies.
        QTest::newRow("free goods, the largest quantity") << "0" << "99999999999.9999" << "" << "0.00";
        QTest::newRow("free goods, beyond it") << "0" << "100000000000" << "消费数量不能超过99999999999.9999！" << "";
        // The expected amount shows the limit at two decimals, rounded up to 100000000000.00.
        QTest::newRow("the largest price once") << MoneyLimitText() << "1" << "" << "100000000000.00";
        QTest::newRow("the largest price twice") << MoneyLimitText() << "2" << "消费数量不能超过1！" << "";
    }
    void newConsumptionLine()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        SaleGoods goods;
        goods.brandcode = "1001";
        goods.bdprice = m(price);
        const Result<BillLine> l = NewConsumptionLine(goods, m(quantity), {}, "收银员", QDateTime::currentDateTime());
        QCOMPARE(outcome(l), refusal);
        if (l) {
            QCOMPARE(l->xfmny.toString(), amount);
            QVERIFY(l->xfmny.withinLimit());
        }
    }

    // The lines already listed in the window count: with the new line they must stay within
    // the range too (9,300 lines at the largest price wrapped the window's sum).
    void newLineWithListedLines_data()
    {
        QTest::addColumn<QStringList>("listed");  // amounts of the lines listed
        QTest::addColumn<QString>("price");       // of the new line, once
        QTest::addColumn<QString>("refusal");
        // 49999999999.9999 + 50000000000 is exactly the limit and passes; 50000000000 +
        // 50000000000 is one ten-thousandth beyond it.
        QTest::newRow("just within") << QStringList{"49999999999.9999"} << "50000000000" << "";
        QTest::newRow("just beyond") << QStringList{"50000000000"} << "50000000000" << BillTotalOutOfRangeMessage();
        // Listed amounts count with their sign: 60e9 − 20e9 + 50e9 = 90e9, within.
        QTest::newRow("a return brings it back") << QStringList{"60000000000", "-20000000000"} << "50000000000" << "";
        // Even a free new line is refused once the listed sum is already beyond.
        QTest::newRow("a listed line beyond already") << QStringList{"100000000000"} << "0" << BillTotalOutOfRangeMessage();
    }
    void newLineWithListedLines()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        QList<BillLine> lines;
        for (const QString &amount : listed) {
            BillLine l;
            l.xfmny = m(amount);
            lines << l;
        }
        SaleGoods goods;
        goods.brandcode = "2001";
        goods.bdprice = m(price);
        QCOMPARE(outcome(NewConsumptionLine(goods, Money::fromInt(1), lines, "收银员", QDateTime::currentDateTime())),
                 refusal);
        QCOMPARE(BillTotalOutOfRangeMessage(), QString("消费合计超出范围（不能超过99999999999.9999）！"));
    }
    void linesTotal()
    {
        // The sum of many lines fails instead of wrapping; a single line sums to itself and no
        // lines sum to zero.
        QList<BillLine> lines(9300);
        for (BillLine &l : lines)
            l.xfmny = MoneyLimit;
        QVERIFY(!LinesTotal(lines));
        QCOMPARE(*LinesTotal(lines.mid(0, 1)), MoneyLimit);
        QCOMPARE(*LinesTotal({}), Money());
    }

    // The lines a counted card pays, at the checkout's factor: their amount is refused beyond
    // the range, never wrapped into a small or negative payment.
    void countedCardAmount_data()
    {
        QTest::addColumn<QStringList>("amounts");  // one line each, one use
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("result");       // the amount, or the refusal
        // Factor 0 leaves the amounts as they are: 49999999999.99 twice gives 99999999999.98.
        QTest::newRow("two lines just within") << QStringList{"49999999999.99", "49999999999.99"} << "0"
                                               << "99999999999.98";
        QTest::newRow("two lines just beyond") << QStringList{"50000000000", "50000000000"} << "0"
                                               << CountedAmountOutOfRangeMessage();
        QTest::newRow("a factor takes a line beyond") << QStringList{"60000000000"} << "2" << CountedAmountOutOfRangeMessage();
        // 120e9 halved gives 60e9, within, so the counted amount is accepted.
        QTest::newRow("halved within") << QStringList{"60000000000", "60000000000"} << "0.5" << "60000000000.00";
        // At cents the limit rounds to 100000000000.00, which lies beyond it.
        QTest::newRow("cents rounded past the limit") << QStringList{MoneyLimitText()} << "0" << CountedAmountOutOfRangeMessage();
        QTest::newRow("9,300 lines at the largest amount") << QStringList(9300, "99999999999.99") << "0"
                                                           << CountedAmountOutOfRangeMessage();
    }
    void countedCardAmount()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, factor);
        QFETCH(QString, result);
        QList<CountedCardLine> lines;
        for (const QString &amount : amounts) {
            BillLine l;
            l.id = int(lines.size()) + 1;
            l.romhandcode = "A01";
            l.brandcode = "2001";
            l.brandname = "足疗";
            l.price = l.xfmny = m(amount);
            l.number = Money::fromInt(1);
            lines << CountedCardLine{l, 100000};
        }
        // Every line is chosen, the uses equal the line count, and the factor comes from the row.
        const Result<CountedChoice> choice =
            ChooseCountedLines(lines, QList<bool>(lines.size(), true), int(lines.size()), m(factor));
        QCOMPARE(choice ? choice->amount.toString() : outcome(choice), result);
        QCOMPARE(CountedAmountOutOfRangeMessage(), QString("计次卡支付金额超出范围（不能超过99999999999.9999）！"));
    }

    // 9,300 lines at the largest price: a plain sum wraps into a negative bill. Here the bill is
    // out of range, and none of its figures is negative.
    void aBillBeyondTheRangeCannotBeSettled()
    {
        // Each line is built through line(), so its amount is price times 1, the limit itself.
        const QList<BillLine> lines(9300, line(MoneyLimit, Money::fromInt(1)));
        // Zero factor, zero deposit and a default system record leave only the lines to decide.
        const CheckoutTotals t = ComputeCheckoutTotals(PriceCheckoutLines(lines, Money()), Money(), SysConInfomationRecord());
        QVERIFY(t.outOfRange);
        for (const Money &amount : {t.consumption, t.discount, t.receivable, t.due})
            QVERIFY(!amount.isNegative());
        QCOMPARE(BillOutOfRangeMessage(), QString("账单金额超出范围（不能超过99999999999.9999），不能结账！"));
    }

    void whereABillLeavesTheRange_data()
    {
        QTest::addColumn<QStringList>("amounts");  // one line each
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<QString>("receivable");
        QTest::addColumn<QString>("deposit");  // of the whole paying group
        QTest::newRow("two lines just within") << QStringList{"49999999999.99", "49999999999.99"} << "0" << false
                                               << "99999999999.98" << "0";
        QTest::newRow("two lines just beyond") << QStringList{"50000000000", "50000000000"} << "0" << true << "" << "0";
        QTest::newRow("a factor above one takes a line beyond")
            << QStringList{"60000000000"} << "2" << true << "" << "0";
        // The lines reach 120e9 before the halving, and that alone puts the bill out of range.
        QTest::newRow("halved within, but not before the discount")
            << QStringList{"60000000000", "60000000000"} << "0.5" << true << "" << "0";
        // (60e9 + 30e9) × 0.5 = 45e9, within.
        QTest::newRow("halved within") << QStringList{"60000000000", "30000000000"} << "0.5" << false
                                       << "45000000000.00" << "0";
        QTest::newRow("cents rounded past the limit") << QStringList{MoneyLimitText()} << "0" << true << "" << "0";
        // The lines stay within, but the group's deposit of 150e9 is beyond, and the bill is out
        // of range.
        QTest::newRow("a group's deposits beyond, what is due within")
            << QStringList{"99999999999"} << "0" << true << "" << "150000000000";
        // The deposit is twice the limit and there are no lines; the bill is still out of range.
        QTest::newRow("the same deposits, no lines") << QStringList() << "0" << true << "" << "199999999999.9998";
        QTest::newRow("a large deposit within") << QStringList{"10"} << "0" << false << "10.00"
                                                << "99999999999.99";
    }
    void whereABillLeavesTheRange()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, factor);
        QFETCH(bool, outOfRange);
        QFETCH(QString, receivable);
        QFETCH(QString, deposit);
        QList<BillLine> lines;
        for (const QString &amount : amounts)
            lines << line(m(amount), Money::fromInt(1));
        const CheckoutTotals t = ComputeCheckoutTotals(PriceCheckoutLines(lines, m(factor)), m(deposit), SysConInfomationRecord());
        QCOMPARE(t.outOfRange, outOfRange);
        // Receivable is compared only for bills in range; out-of-range rows leave it empty.
        if (!outOfRange)
            QCOMPARE(t.receivable.toString(), receivable);
    }
};

QTEST_APPLESS_MAIN(AmountRangeTest)
#include "test_amount_range.moc"
