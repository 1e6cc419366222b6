/*
 * Tests the fixed-point money type, whose raw value counts ten-thousandths: raw 120000 is 12, and
 * raw 1 is 0.0001. It covers parsing text, formatting, rounding in multiplication and division,
 * reading from a QVariant, and checked arithmetic that reports results beyond ±MoneyLimit. Each
 * `_data` slot builds a table of named rows, and the slot of the same name then runs once per row,
 * fetching its columns. Throughout, a tie rounds half away from zero, on the positive and the
 * negative side alike.
 */
#include "core/money.h"

#include <QTest>

// Registers Money with the meta-type system so that the arithmetic table can use it as a column
// type and QFETCH can read it back.
Q_DECLARE_METATYPE(Money)

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void formats_data();
    void formats();
    void arithmeticRoundsHalfAwayFromZero_data();
    void arithmeticRoundsHalfAwayFromZero();
    void divisionByZeroGivesZero();
    void fromVariant_data();
    void fromVariant();
    void roundedAndFractionDigits_data();
    void roundedAndFractionDigits();
    void checkedArithmeticStaysWithinTheLimit_data();
    void checkedArithmeticStaysWithinTheLimit();
    void largestFactorWithinTheLimit_data();
    void largestFactorWithinTheLimit();
};

// Builds an amount straight from ten-thousandths so that rows stay short; raw(5) is 0.0005 and
// raw(5000) is 0.5.
static Money raw(int64_t r) { return Money::fromRaw(r); }

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");

    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("negative fraction") << "-0.5" << true << qint64(-5000);
    QTest::newRow("plus sign") << "+3.25" << true << qint64(32500);
    QTest::newRow("grouped, spaces around") << "  1,234.5678 " << true << qint64(12345678);
    // The fifth decimal is the first one dropped: 3.14155 keeps 3.1415 plus the tie, which rounds
    // to 3.1416, raw 31416.
    QTest::newRow("fifth digit 5 rounds up") << "3.14155" << true << qint64(31416);
    QTest::newRow("fifth digit 4 rounds down") << "3.141549" << true << qint64(31415);
    // Minus 0.00005 is a tie on the negative side, so it goes to minus 0.0001 (raw -1) rather than
    // to zero.
    QTest::newRow("negative rounds away from zero") << "-0.00005" << true << qint64(-1);
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    QTest::newRow("trailing point") << "7." << true << qint64(70000);
    QTest::newRow("many leading zeros") << "000000000000000000000001" << true << qint64(10000);
    // The largest int64 raw, 9223372036854775807, is exactly this text, and one ten-thousandth
    // more is rejected instead of wrapping.
    QTest::newRow("largest") << "922337203685477.5807" << true << qint64(9223372036854775807);
    QTest::newRow("just above largest") << "922337203685477.5808" << false << qint64(0);
    QTest::newRow("far too large") << "99999999999999999999" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("point only") << "." << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    QTest::newRow("trailing junk") << "12x" << false << qint64(0);
    QTest::newRow("inner space") << "1 234" << false << qint64(0);
    QTest::newRow("two signs") << "--1" << false << qint64(0);
    // A comma must be followed by exactly three digits, so "12,34" fails while "1,234.5678"
    // parses.
    QTest::newRow("misplaced grouping") << "12,34" << false << qint64(0);
    QTest::newRow("grouping in fraction") << "1.234,5" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    const std::optional<Money> parsed = Money::parse(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(parsed->raw(), raw);
    // fromText agrees with parse on every valid row and gives zero for every rejected one, which
    // is why each failing row carries raw 0.
    QCOMPARE(Money::fromText(text).raw(), raw); // junk reads as zero
}

void TestMoney::formats_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("decimal");

    // The plain and grouped forms round to two decimals; the decimal form is the exact value with
    // trailing zeros trimmed.
    QTest::newRow("zero") << qint64(0) << "0.00" << "0.00" << "0";
    QTest::newRow("one decimal") << qint64(12345000) << "1234.50" << "1,234.50" << "1234.5";
    QTest::newRow("whole") << qint64(30000) << "3.00" << "3.00" << "3";
    QTest::newRow("half cent rounds up") << qint64(50) << "0.01" << "0.01" << "0.005";
    QTest::newRow("negative half cent") << qint64(-50) << "-0.01" << "-0.01" << "-0.005";
    // Raw -49 is minus 0.0049 and rounds to zero cents, printed as "0.00" with no minus sign; the
    // decimal form keeps the sign.
    QTest::newRow("tiny negative shows no minus") << qint64(-49) << "0.00" << "0.00" << "-0.0049";
    QTest::newRow("smallest unit") << qint64(-1) << "0.00" << "0.00" << "-0.0001";
    // 9999.995 rounds up to 10000.00, so the carry crosses into the whole digits and adds a group
    // separator.
    QTest::newRow("carry into whole") << qint64(99999950) << "10000.00" << "10,000.00" << "9999.995";
    QTest::newRow("millions negative") << qint64(-12345678912345) << "-1234567891.23" << "-1,234,567,891.23"
                                       << "-1234567891.2345";
    QTest::newRow("three whole digits") << qint64(9990000) << "999.00" << "999.00" << "999";
    // The most negative raw still formats; its magnitude is one more than the largest positive
    // raw.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-922337203685477.58"
                                   << "-922,337,203,685,477.58" << "-922337203685477.5808";
}

void TestMoney::formats()
{
    QFETCH(qint64, raw);
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    QFETCH(QString, decimal);
    const Money m = Money::fromRaw(raw);
    QCOMPARE(m.toString(), plain);
    QCOMPARE(m.toGroupedString(), grouped);
    QCOMPARE(m.toDecimalText(), decimal);
    // The SQL value is the exact decimal text as a string, the same text toDecimalText gives.
    QCOMPARE(m.toSql(), QVariant(decimal));
    // Skips the most negative raw, whose magnitude 922337203685477.5808 parse is shown to reject
    // when positive.
    if (raw != std::numeric_limits<qint64>::min())
        QCOMPARE(Money::parse(decimal)->raw(), raw); // stored text reads back exactly
}

void TestMoney::arithmeticRoundsHalfAwayFromZero_data()
{
    QTest::addColumn<Money>("a");
    QTest::addColumn<Money>("b");
    QTest::addColumn<Money>("product");
    QTest::addColumn<Money>("quotient");

    // 0.0005 * 0.5 = 0.00025 -> 0.0003 (ties leave zero behind on either side)
    QTest::newRow("tie up") << raw(5) << raw(5000) << raw(3) << raw(10);
    QTest::newRow("tie negative") << raw(-5) << raw(5000) << raw(-3) << raw(-10);
    // 1 divided by minus 3 is minus 0.33333…, which keeps four decimals as minus 0.3333, raw
    // -3333.
    QTest::newRow("negative divisor") << raw(10000) << raw(-30000) << raw(-30000) << raw(-3333);
    // 2 divided by 3 is 0.66666…, which rounds up to 0.6667.
    QTest::newRow("two thirds") << raw(20000) << raw(30000) << raw(60000) << raw(6667);
    QTest::newRow("large product exact") << Money::fromInt(123456789) << Money::fromInt(1000)
                                         << Money::fromInt(123456789000LL) << raw(1234567890);
    // 12.3456 × 3.3333 = 41.15158848, which rounds to 41.1516; 12.3456 / 3.3333 = 3.70371…, which
    // rounds to 3.7037.
    QTest::newRow("price times quantity") << raw(123456) << raw(33333) << raw(411516) << raw(37037);
}

void TestMoney::arithmeticRoundsHalfAwayFromZero()
{
    QFETCH(Money, a);
    QFETCH(Money, b);
    QFETCH(Money, product);
    QFETCH(Money, quotient);
    QCOMPARE((a * b).raw(), product.raw());
    QCOMPARE((a / b).raw(), quotient.raw());
}

void TestMoney::divisionByZeroGivesZero()
{
    // Dividing by a zero amount or by a zero integer gives zero, and so does wholeQuotient with a
    // zero divisor.
    QCOMPARE((Money::fromInt(5) / Money()).raw(), 0);
    QCOMPARE((Money::fromInt(5) / int64_t(0)).raw(), 0);
    QCOMPARE(Money::fromInt(5).wholeQuotient(Money()), 0);
    // Raw 5 over 2 is 2.5 raw units, which rounds to 3; the negative case goes to minus 3.
    QCOMPARE((raw(5) / int64_t(2)).raw(), 3);
    QCOMPARE((raw(-5) / int64_t(2)).raw(), -3);
    QCOMPARE(Money::fromInt(100).wholeQuotient(Money::fromInt(30)), 3);
    QCOMPARE(Money::fromInt(-100).wholeQuotient(Money::fromInt(30)), -3);
    // 7 over minus 2 is minus 3.5, which rounds away from zero to minus 4; the two negatives give
    // 4, and a zero divisor gives 0.
    QCOMPARE(roundedQuotient(7, -2), -4);
    QCOMPARE(roundedQuotient(-7, -2), 4);
    QCOMPARE(roundedQuotient(1, 0), 0);
}

void TestMoney::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("raw");

    QTest::newRow("null") << QVariant() << qint64(0);
    // A null QVariant typed as double reads as zero, the same as an untyped null.
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<double>()) << qint64(0);
    QTest::newRow("text") << QVariant(QStringLiteral("12.3456")) << qint64(123456);
    QTest::newRow("junk text") << QVariant(QStringLiteral("n/a")) << qint64(0);
    QTest::newRow("bytes") << QVariant(QByteArray("-7.25")) << qint64(-72500);
    QTest::newRow("int") << QVariant(42) << qint64(420000);
    QTest::newRow("longlong") << QVariant(qlonglong(-5000000000LL)) << qint64(-50000000000000LL);
    // 2^63 does not fit a signed 64-bit raw value, so it reads as zero.
    QTest::newRow("ulonglong too large") << QVariant(qulonglong(1) << 63) << qint64(0);
    // The double nearest 12.345 is not exact, yet it reads as exactly 12.3450.
    QTest::newRow("real with binary error") << QVariant(12.345) << qint64(123450);
    // 0.1 + 0.2 is a double slightly above 0.3, and it reads as 0.3000.
    QTest::newRow("real 0.1+0.2") << QVariant(0.1 + 0.2) << qint64(3000);
    QTest::newRow("real negative") << QVariant(-2.5) << qint64(-25000);
    // A double with a fifth decimal is rounded: 1.23456 becomes 1.2346.
    QTest::newRow("real beyond four decimals") << QVariant(1.23456) << qint64(12346);
    QTest::newRow("real not finite") << QVariant(std::numeric_limits<double>::infinity()) << qint64(0);
    // A double that cannot be held as money, whether infinite or as large as 1e300, reads as zero.
    QTest::newRow("real out of range") << QVariant(1e300) << qint64(0);
}

void TestMoney::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, raw);
    QCOMPARE(Money::fromVariant(value).raw(), raw);
}

void TestMoney::roundedAndFractionDigits_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("places");
    QTest::addColumn<qint64>("rounded");
    QTest::addColumn<int>("digits");

    // 12.3450 rounded to two places is 12.35; fractionDigits ignores the trailing zero and counts
    // 3.
    QTest::newRow("2 places up") << qint64(123450) << 2 << qint64(123500) << 3;
    QTest::newRow("2 places down") << qint64(123449) << 2 << qint64(123400) << 4;
    // Minus 2.5 rounded to whole units is a tie, so it goes to minus 3.
    QTest::newRow("0 places negative tie") << qint64(-25000) << 0 << qint64(-30000) << 1;
    QTest::newRow("4 places unchanged") << qint64(12345) << 4 << qint64(12345) << 4;
    // 125 has no fraction, so any number of places leaves it unchanged and it reports 0 digits.
    QTest::newRow("whole") << qint64(1250000) << 1 << qint64(1250000) << 0;
}

void TestMoney::roundedAndFractionDigits()
{
    QFETCH(qint64, raw);
    QFETCH(int, places);
    QFETCH(qint64, rounded);
    QFETCH(int, digits);
    QCOMPARE(Money::fromRaw(raw).rounded(places).raw(), rounded);
    QCOMPARE(Money::fromRaw(raw).fractionDigits(), digits);
}

// A product or sum beyond ±MoneyLimit is reported as such, whatever its size: never wrapped
// into a plausible amount, never stored rounded.
void TestMoney::checkedArithmeticStaysWithinTheLimit_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");  // empty: beyond the limit

    const QString limit = MoneyLimitText();
    // 10,000 × 99,999,999,999 is 999,999,999,990,000; its raw value of about 9.99e18 would not
    // even fit a signed 64-bit integer.
    QTest::newRow("a price of 10,000 times 99,999,999,999") << "10000" << '*' << "99999999999" << "";
    QTest::newRow("the largest amount once") << limit << '*' << "1" << limit;
    // 3 × 33333333333.3333 lands exactly on 99999999999.9999.
    QTest::newRow("a product just at the limit") << "3" << '*' << "33333333333.3333" << "99999999999.9999";
    // The exact product 99999999999.99985 rounds to 99999999999.9999 and still fits.
    QTest::newRow("a product rounding onto the limit") << "0.5" << '*' << "199999999999.9997" << "99999999999.9999";
    // The exact product 99999999999.99995 rounds up to 100000000000.0000, one step past the limit.
    QTest::newRow("a product rounding past it") << "0.5" << '*' << "199999999999.9999" << "";
    QTest::newRow("negative beyond") << "-10000" << '*' << "99999999999" << "";
    QTest::newRow("far beyond 64 bits") << "922337203685477.5807" << '*' << "922337203685477.5807" << "";
    QTest::newRow("the limit and a ten-thousandth") << limit << '+' << "0.0001" << "";
    QTest::newRow("below the negative limit") << "-" + limit << '+' << "-0.0001" << "";
    QTest::newRow("the limit less itself") << limit << '+' << "-" + limit << "0";
    // 200000000000 is itself past the limit, yet the sum of 50000000000 is accepted, so only the
    // result is checked.
    QTest::newRow("an operand beyond, the sum within") << "200000000000" << '+' << "-150000000000" << "50000000000";
    // 'c': the product rounded once to the cent
    QTest::newRow("at the cent, rounded once") << "0.99" << 'c' << "1.005" << "0.99";  // not 0.9950, then 1.00
    // 100 × 1.125 is 112.5 exactly, so rounding to the cent leaves it as it is.
    QTest::newRow("at the cent, a ratio kept whole") << "100" << 'c' << "1.125" << "112.5";
    QTest::newRow("at the cent, half a cent up") << "0.01" << 'c' << "0.5" << "0.01";
    QTest::newRow("at the cent, half a cent away from zero") << "-0.01" << 'c' << "0.5" << "-0.01";
    // The limit times 1 is 99999999999.9999, which rounds to the cent as 100000000000.00 and so
    // goes past the limit.
    QTest::newRow("at the cent, the limit rounds past it") << limit << 'c' << "1" << "";
    QTest::newRow("at the cent, far beyond 64 bits") << "922337203685477.5807" << 'c' << "922337203685477.5807" << "";
}

void TestMoney::checkedArithmeticStaysWithinTheLimit()
{
    QFETCH(QString, a);
    QFETCH(char, op);
    QFETCH(QString, b);
    QFETCH(QString, result);
    const Money x = *Money::parse(a), y = *Money::parse(b);
    // The op column picks the call: '*' multiplies to four decimals, 'c' passes 2 to round the
    // product to the cent, and anything else adds.
    const std::optional<Money> checked = op == '*' ? x.checkedTimes(y) : op == 'c' ? x.checkedTimes(y, 2) : x.checkedPlus(y);
    // The empty string in the table stands for no result, meaning the operation went beyond the
    // limit.
    QCOMPARE(checked ? checked->toDecimalText() : QString(), result);
    if (checked)
        QVERIFY(checked->withinLimit());
    // The limit and its negation both count as within it, while one raw step beyond does not.
    QVERIFY(MoneyLimit.withinLimit() && (-MoneyLimit).withinLimit());
    QVERIFY(!Money::fromRaw(MoneyLimit.raw() + 1).withinLimit());
}

// The largest quantity at a price is exactly where the checked product stops fitting.
void TestMoney::largestFactorWithinTheLimit_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("largest");

    // 10,000 × 9999999.9999 = 99999999999.9990 fits; one more ten-thousandth makes the product
    // 100000000000.0000.
    QTest::newRow("10,000.00") << "10000" << "9999999.9999";
    QTest::newRow("3") << "3" << "33333333333.3333";
    // The sign of the price does not matter: 7 × 14285714285.7142 = 99999999999.9994, while 7 ×
    // 14285714285.7143 = 100000000000.0001.
    QTest::newRow("a negative price") << "-7" << "14285714285.7142";
    QTest::newRow("a price whose product rounds down onto the limit") << "1.0002" << "99980003999.2001";
    // With a zero price every quantity fits, so the answer is the quantity's own limit.
    QTest::newRow("no price") << "0" << MoneyLimitText();
    // At 0.0001 even the limit times the price is far below the limit, so the quantity's own limit
    // again binds.
    QTest::newRow("below one: the quantity's own limit") << "0.0001" << MoneyLimitText();
}

void TestMoney::largestFactorWithinTheLimit()
{
    QFETCH(QString, price);
    QFETCH(QString, largest);
    const Money p = *Money::parse(price);
    const Money q = p.largestFactorWithinLimit();
    QCOMPARE(q.toDecimalText(), largest);
    // The factor must fit, and unless it already equals the limit, one raw step more must not fit.
    QVERIFY(p.checkedTimes(q).has_value());
    if (q < MoneyLimit)
        QVERIFY(!p.checkedTimes(q + Money::fromRaw(1)).has_value());
}

// Runs the tests without creating an application object; the tests need none.
QTEST_APPLESS_MAIN(TestMoney)
#include "test_money.moc"
