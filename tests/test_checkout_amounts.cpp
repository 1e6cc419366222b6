// The amounts of a bill at the cash desk: discount factors, dropping small change, rounding
// and the deposit, as a table of the desk's cases.
#include "bills/checkout_bill.h"

#include <QtTest>

namespace {
// Parses Latin-1 decimal text into Money, so the cases read as amounts are written at the desk.
Money m(const char *text) { return Money::fromText(QString::fromLatin1(text)); }

// A bill line whose amount xfmny is price times number, e.g. 7.8 × 3 = 23.4.
BillLine line(const char *price, const char *number)
{
    BillLine l;
    l.price = m(price);
    l.number = m(number);
    l.xfmny = l.price * l.number;
    return l;
}

QString shown(const CheckoutTotals &t)
{
    // Joins the five totals in the order consumption, discount, receivable, deposit, due, so one
    // string compare checks them all; each shows two places, as the expected rows do.
    return QStringList{t.consumption.toString(), t.discount.toString(), t.receivable.toString(), t.deposit.toString(),
                       t.due.toString()}
        .join(' ');
}
} // namespace

class CheckoutAmountsTest : public QObject {
    Q_OBJECT
private slots:
    void factors_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("memberFactor");
        QTest::addColumn<bool>("usealldiscount");
        QTest::addColumn<bool>("usediscount");
        QTest::addColumn<QString>("factor");
        // A factor of 0 means no discount. A member's own factor replaces the general 0.9, and
        // usediscount multiplies the two (0.8 × 0.9 = 0.72). A member factor of 0 stays 0 even
        // then.
        QTest::newRow("no discount") << false << "0" << false << false << "0.00";
        QTest::newRow("general 0.9") << false << "0" << true << false << "0.90";
        QTest::newRow("member 0.8") << true << "0.8" << true << false << "0.80";
        QTest::newRow("member 0.8 with the general factor") << true << "0.8" << true << true << "0.72";
        QTest::newRow("member without a factor") << true << "0" << true << true << "0.00";
    }
    void factors()
    {
        QFETCH(bool, member);
        QFETCH(QString, memberFactor);
        QFETCH(bool, usealldiscount);
        QFETCH(bool, usediscount);
        QFETCH(QString, factor);
        SysConInfomationRecord settings;
        settings.usealldiscount = usealldiscount;
        settings.usediscount = usediscount;
        // The general ratio is 0.9 in every row, so only the flags and the member's factor vary.
        settings.discountratio = m("0.9");
        QCOMPARE(CheckoutFactor(member, Money::fromText(memberFactor), settings).toString(), factor);
    }

    // Lines of 100 and 3 × 7.80 (123.40 in all) under the factor 0.9, or full price.
    void linesAtTheFactor()
    {
        // A zero factor prices at full: 7.8 × 3 stays 23.4 with zkrate 1.
        const QList<CheckoutLine> full = PriceCheckoutLines({line("100", "1"), line("7.8", "3")}, Money());
        QCOMPARE(full[1].xfmny, m("23.4"));
        QCOMPARE(full[1].zkrate, m("1"));
        const QList<CheckoutLine> lines = PriceCheckoutLines({line("100", "1"), line("7.8", "3")}, m("0.9"));
        // Under 0.9: 7.80 × 0.9 = 7.02 a piece and 7.02 × 3 = 21.06. The discount is 23.40 − 21.06
        // = 2.34, while zdmny keeps the undiscounted 23.4, and reco numbers the lines from 1.
        QCOMPARE(lines[0].reco, 1);
        QCOMPARE(lines[1].reco, 2);
        QCOMPARE(lines[1].price, m("7.02"));
        QCOMPARE(lines[1].xfmny, m("21.06"));
        QCOMPARE(lines[1].zkmny, m("2.34"));
        QCOMPARE(lines[1].zdmny, m("23.4"));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<int>("purezeroprice");  // -1: small change kept
        QTest::addColumn<int>("roundmny");       // -1: no rounding
        QTest::addColumn<QString>("expected");   // consumption discount receivable deposit due
        QTest::newRow("plain") << "123.40" << "0" << "0" << -1 << -1 << "123.40 0.00 123.40 0.00 123.40";
        QTest::newRow("discount 0.9") << "100" << "0.9" << "0" << -1 << -1 << "100.00 10.00 90.00 0.00 90.00";
        QTest::newRow("member 0.72") << "100" << "0.72" << "0" << -1 << -1 << "100.00 28.00 72.00 0.00 72.00";
        // Small change 0 cuts only the fraction, and the discount grows by what is dropped: 123.50
        // − 123.00 = 0.50.
        QTest::newRow("small change 0: fraction only") << "123.50" << "0" << "0" << 0 << -1 << "123.50 0.50 123.00 0.00 123.00";
        // With 5, 123.50 loses 3.50 down to 120, while 128.30 keeps its units and loses only 0.30.
        QTest::newRow("small change 5 dropped") << "123.50" << "0" << "0" << 5 << -1 << "123.50 3.50 120.00 0.00 120.00";
        QTest::newRow("small change 5 kept") << "128.30" << "0" << "0" << 5 << -1 << "128.30 0.30 128.00 0.00 128.00";
        QTest::newRow("small change 10 dropped") << "108" << "0" << "0" << 10 << -1 << "108.00 8.00 100.00 0.00 100.00";
        QTest::newRow("small change 10 kept") << "123" << "0" << "0" << 10 << -1 << "123.00 0.00 123.00 0.00 123.00";
        QTest::newRow("small change 10 of 7.40") << "7.40" << "0" << "0" << 10 << -1 << "7.40 7.40 0.00 0.00 0.00";
        // Small change is dropped before rounding: 123.45 becomes 123.00, not the 123.50 that
        // rounding to one place alone gives.
        QTest::newRow("small change before rounding") << "123.45" << "0" << "0" << 0 << 1 << "123.45 0.45 123.00 0.00 123.00";
        // Rounding up makes the discount negative: 123.45 − 123.50 = −0.05.
        QTest::newRow("rounded to one place") << "123.45" << "0" << "0" << -1 << 1 << "123.45 -0.05 123.50 0.00 123.50";
        QTest::newRow("rounded to whole") << "123.45" << "0" << "0" << -1 << 0 << "123.45 0.45 123.00 0.00 123.00";
        QTest::newRow("deposit equal") << "100" << "0" << "100" << -1 << -1 << "100.00 0.00 100.00 100.00 0.00";
        // The deposit comes off what is due, and above the bill due goes negative: 100 − 150 =
        // −50.
        QTest::newRow("deposit above") << "100" << "0" << "150" << -1 << -1 << "100.00 0.00 100.00 150.00 -50.00";
    }
    void totals()
    {
        QFETCH(QString, sum);
        QFETCH(QString, factor);
        QFETCH(QString, deposit);
        QFETCH(int, purezeroprice);
        QFETCH(int, roundmny);
        QFETCH(QString, expected);
        SysConInfomationRecord settings;
        // A −1 in a column turns that setting off, and std::max then keeps its value at 0.
        settings.Purezero = purezeroprice >= 0;
        settings.Purezeroprice = Money::fromInt(std::max(purezeroprice, 0));
        settings.roundflag = roundmny >= 0;
        settings.roundmny = std::max(roundmny, 0);
        BillLine one;
        // One line of number 1 whose price and amount both equal the sum, so the bill totals that
        // sum before the factor.
        one.price = one.xfmny = Money::fromText(sum);
        one.number = Money::fromInt(1);
        const QList<CheckoutLine> lines = PriceCheckoutLines({one}, Money::fromText(factor));
        QCOMPARE(shown(ComputeCheckoutTotals(lines, Money::fromText(deposit), settings)), expected);
    }

    // Nothing on the bill: nothing due, the deposit is not handed back through the total.
    void aBillWithoutLines()
    {
        QCOMPARE(shown(ComputeCheckoutTotals({}, Money::fromInt(50), SysConInfomationRecord())),
                 QString("0.00 0.00 0.00 50.00 0.00"));
    }
};

QTEST_APPLESS_MAIN(CheckoutAmountsTest)
#include "test_checkout_amounts.moc"
