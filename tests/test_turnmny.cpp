/*
 * Table-driven checks of TURNMNY, which values a stay between two times under an optional
 * time-charge scheme. Mode 'S' or 's' returns the units charged and 'J' or 'j' returns the amount,
 * both compared as decimal text. valuation_data builds each row from hourly() with a few fields
 * changed through hourlyWith. valuation offsets the fixed Start by the row's seconds and asks for
 * both modes on the same end time. modes tries each mode letter on a 70-minute stay, and
 * invalidTimesChargeNothing checks that an invalid start or end gives zero.
 */
#include "core/turnmny.h"

#include <QTest>

using Scheme = std::optional<TimeChargeScheme>;
// Registered so an optional scheme can be a QTest data column; the "missing scheme" row passes an
// empty Scheme().
Q_DECLARE_METATYPE(Scheme)

namespace {

// An hourly scheme at 30.00, part hours charged by quarter hours, no free time.
TimeChargeScheme hourly()
{
    // With these values a 70-minute stay is one hour plus 10 minutes raised to a 15-minute step:
    // 1.25 units, and 1.25 × 30 = 37.5.
    TimeChargeScheme s;
    s.prjunit = 60;
    s.prjprice = Money::fromInt(30);
    s.minminute = 15;
    return s;
}

// Copies the hourly scheme and lets the lambda change fields on that copy, so each row differs
// from the base only in the fields it tests.
template <typename Change>
Scheme hourlyWith(Change change)
{
    TimeChargeScheme s = hourly();
    change(s);
    return s;
}

// A stay longer than 140 minutes from this start runs past midnight.
const QDateTime Start(QDate(2024, 5, 1), QTime(21, 40, 0), Qt::UTC);

} // namespace

class TestTurnMny : public QObject {
    Q_OBJECT
private slots:
    void valuation_data();
    void valuation();
    void modes_data();
    void modes();
    void invalidTimesChargeNothing();
};

void TestTurnMny::valuation_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("amount");

    QTest::newRow("end before start") << qint64(-600) << Scheme(hourly()) << "0" << "0";
    QTest::newRow("end equals start") << qint64(0) << Scheme(hourly()) << "0" << "0";
    // 659 seconds counts as 10 whole minutes, still inside the 10 free minutes. At 660 seconds one
    // minute is charged, raised to a quarter step: 0.25 × 30 = 7.5.
    QTest::newRow("within free minutes")
        << qint64(10 * 60 + 59) << hourlyWith([](auto &s) { s.lateminute = 10; }) << "0" << "0";
    QTest::newRow("one minute past free time, one step")
        << qint64(11 * 60) << hourlyWith([](auto &s) { s.lateminute = 10; }) << "0.25" << "7.5";
    QTest::newRow("part unit up to a quarter") << qint64(70 * 60) << Scheme(hourly()) << "1.25" << "37.5";
    QTest::newRow("part unit exactly steps") << qint64(90 * 60) << Scheme(hourly()) << "1.5" << "45";
    // A 50-minute step on the 55 leftover minutes would pass the unit, so the part is charged as
    // one unit: 2 units, 60.
    QTest::newRow("step never exceeds a unit")
        << qint64(115 * 60) << hourlyWith([](auto &s) { s.minminute = 50; }) << "2" << "60";
    // 20/60 units is shown as 0.3333, while the amount is 20 × 30 / 60 = 10 rather than 0.3333 ×
    // 30.
    QTest::newRow("by the minute when no step")
        << qint64(20 * 60) << hourlyWith([](auto &s) { s.minminute = 0; }) << "0.3333" << "10";
    // The 59 seconds are dropped, leaving 59 minutes: 59/60 = 0.9833 units and 29.5 charged.
    QTest::newRow("seconds dropped")
        << qint64(59 * 60 + 59) << hourlyWith([](auto &s) { s.minminute = 1; }) << "0.9833" << "29.5";
    QTest::newRow("part unit as whole unit")
        << qint64(61 * 60) << hourlyWith([](auto &s) { s.notype = 1; }) << "2" << "60";
    QTest::newRow("whole units only")
        << qint64(120 * 60) << hourlyWith([](auto &s) { s.notype = 1; }) << "2" << "60";
    // One minute of a 7-minute unit at 1.00 is 1/7 = 0.142857…, shown as 0.1429 in both modes.
    QTest::newRow("amount rounded once")
        << qint64(60) << hourlyWith([](auto &s) { s.prjunit = 7; s.prjprice = Money::fromInt(1); s.minminute = 0; })
        << "0.1429" << "0.1429";
    QTest::newRow("least units raise short stays")
        << qint64(30 * 60) << hourlyWith([](auto &s) { s.minunit = 2; }) << "2" << "60";
    QTest::newRow("least units leave longer stays")
        << qint64(150 * 60) << hourlyWith([](auto &s) { s.minunit = 2; }) << "2.5" << "75";
    QTest::newRow("least units not while free")
        << qint64(20 * 60) << hourlyWith([](auto &s) { s.minunit = 2; s.lateminute = 30; }) << "0" << "0";
    // 20 minutes is 0.5 units, or 15.00, which the least amount raises to 20; the units stay 0.5.
    QTest::newRow("least amount")
        << qint64(20 * 60) << hourlyWith([](auto &s) { s.minmny = Money::fromInt(20); }) << "0.5" << "20";
    QTest::newRow("least amount below charge")
        << qint64(120 * 60) << hourlyWith([](auto &s) { s.minmny = Money::fromInt(20); }) << "2" << "60";
    QTest::newRow("cap")
        << qint64(300 * 60) << hourlyWith([](auto &s) { s.maxconsume = Money::fromInt(100); }) << "5" << "100";
    // 10 minutes charges 7.5, which is raised to 50 and then capped at 40; the units stay 0.25.
    QTest::newRow("cap applies after least amount")
        << qint64(10 * 60) << hourlyWith([](auto &s) { s.minmny = Money::fromInt(50); s.maxconsume = Money::fromInt(40); })
        << "0.25" << "40";
    QTest::newRow("negative free time ignored")
        << qint64(30 * 60) << hourlyWith([](auto &s) { s.lateminute = -30; }) << "0.5" << "15";
    QTest::newRow("unit zero") << qint64(120 * 60) << hourlyWith([](auto &s) { s.prjunit = 0; }) << "0" << "0";
    QTest::newRow("unit negative") << qint64(120 * 60) << hourlyWith([](auto &s) { s.prjunit = -60; }) << "0" << "0";
    QTest::newRow("missing scheme") << qint64(120 * 60) << Scheme() << "0" << "0";

    // At the money range: an amount beyond it is the first value past the limit, never a
    // wrapped one (ten years at 10,000,000,000.00 an hour wrapped into a plausible amount).
    const auto perMinute = [](Money price) {
        // A one-minute unit with no step, so each minute is one unit at the given price.
        return hourlyWith([price](auto &s) { s.prjunit = 1; s.prjprice = price; s.minminute = 0; });
    };
    // At 60-minute units this is 10 × 365 × 24 = 87600 units.
    const qint64 tenYears = qint64(10) * 365 * 24 * 3600;
    QTest::newRow("the largest price, one unit") << qint64(60) << perMinute(MoneyLimit) << "1" << MoneyLimitText();
    // Two units at the limit already pass it, so the amount is the same text that rows 100 and 107
    // expect for far larger products, with the sign kept for a negative price.
    QTest::newRow("the largest price, two units") << qint64(120) << perMinute(MoneyLimit) << "2" << "100000000000";
    QTest::newRow("a huge price for ten years")
        << tenYears << hourlyWith([](auto &s) { s.prjprice = Money::fromInt(10'000'000'000); }) << "87600"
        << "100000000000";
    // The cap still applies to an amount that has passed the range.
    QTest::newRow("a huge price for ten years, capped")
        << tenYears
        << hourlyWith([](auto &s) { s.prjprice = Money::fromInt(10'000'000'000); s.maxconsume = Money::fromInt(100); })
        << "87600" << "100";
    QTest::newRow("a huge negative price for ten years")
        << tenYears << hourlyWith([](auto &s) { s.prjprice = Money::fromInt(-10'000'000'000); }) << "87600"
        << "-100000000000";
}

void TestTurnMny::valuation()
{
    QFETCH(qint64, seconds);
    QFETCH(Scheme, scheme);
    QFETCH(QString, units);
    QFETCH(QString, amount);
    const QDateTime end = Start.addSecs(seconds);
    // Mode 'S' gives the units and 'J' gives the amount for the same start and end.
    QCOMPARE(TURNMNY(Start, end, scheme, u'S').toDecimalText(), units);
    QCOMPARE(TURNMNY(Start, end, scheme, u'J').toDecimalText(), amount);
}

void TestTurnMny::modes_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("S") << QChar(u'S') << "1.25";
    QTest::newRow("s") << QChar(u's') << "1.25";
    QTest::newRow("J") << QChar(u'J') << "37.5";
    QTest::newRow("j") << QChar(u'j') << "37.5";
    // An unknown letter and a null QChar both give zero.
    QTest::newRow("other letter") << QChar(u'X') << "0";
    QTest::newRow("no mode") << QChar() << "0";
}

void TestTurnMny::modes()
{
    QFETCH(QChar, mode);
    QFETCH(QString, expected);
    QCOMPARE(TURNMNY(Start, Start.addSecs(70 * 60), hourly(), mode).toDecimalText(), expected);
}

void TestTurnMny::invalidTimesChargeNothing()
{
    // A default QDateTime is invalid, and an invalid start or end gives a zero amount.
    QVERIFY(TURNMNY(QDateTime(), Start, hourly(), u'J').isZero());
    QVERIFY(TURNMNY(Start, QDateTime(), hourly(), u'J').isZero());
}

// Runs without a QApplication, since only values are computed.
QTEST_APPLESS_MAIN(TestTurnMny)
#include "test_turnmny.moc"
