/*
 * Checks four basic rules through Qt's data-driven tests: rounding Money half up to a number of
 * places, showing the span between two date-times as hours and minutes, the first and last day of
 * a date's month, and whether a rights string grants a right code. Each _data slot declares typed
 * columns and adds named rows. QTest then calls the matching slot once per row, and QFETCH reads
 * that row's values by column name and type.
 */
#include "core/basic_rules.h"

#include <QTest>

class TestBasicRules : public QObject {
    Q_OBJECT
private slots:
    void roundHalfUp_data();
    void roundHalfUp();
    void formatMinutes_data();
    void formatMinutes();
    void monthBounds_data();
    void monthBounds();
    void rightGranted_data();
    void rightGranted();
};

void TestBasicRules::roundHalfUp_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("12.344 to 2") << 2 << "12.344" << "12.34";
    QTest::newRow("12.345 to 2") << 2 << "12.345" << "12.35";
    // 12.055 must give 12.06, half up on the decimal digits, although a double near 12.055 sits
    // just below it.
    QTest::newRow("12.055 to 2") << 2 << "12.055" << "12.06";
    QTest::newRow("19.5 to 0") << 0 << "19.5" << "20";
    QTest::newRow("whole 125 to 1") << 1 << "125" << "125";
    // 9.96 carries into the units and comes out as "10", just as "12.5" stays unpadded below: the
    // text has no trailing zeros.
    QTest::newRow("9.96 to 1 carries") << 1 << "9.96" << "10";
    QTest::newRow("12.5 to 2 unchanged") << 2 << "12.5" << "12.5";
    // Halves round away from zero on either side, and -0.4 to whole gives 0 with no minus sign.
    QTest::newRow("negative keeps sign") << 1 << "-2.25" << "-2.3";
    QTest::newRow("negative below half") << 0 << "-0.4" << "0";
    QTest::newRow("zero") << 2 << "0" << "0";
    // Negative places give 0 here, while more places than the amount has leave it unchanged.
    QTest::newRow("negative places") << -1 << "12.34" << "0";
    QTest::newRow("more places than money has") << 6 << "1.2345" << "1.2345";
}

void TestBasicRules::roundHalfUp()
{
    QFETCH(int, places);
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QCOMPARE(RoundHalfUp(places, Money::fromText(amount)).toDecimalText(), expected);
}

void TestBasicRules::formatMinutes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("125 minutes") << qint64(125 * 60) << "2小时5分";
    QTest::newRow("59 minutes") << qint64(59 * 60) << "0小时59分";
    // Leftover seconds are dropped, not rounded: 3659 seconds show 1 hour and 0 minutes.
    QTest::newRow("seconds dropped") << qint64(60 * 60 + 59) << "1小时0分";
    QTest::newRow("under a minute") << qint64(59) << "0小时0分";
    // The order of the two times does not matter, and hours do not wrap at 24.
    QTest::newRow("reversed order") << qint64(-(125 * 60 + 30)) << "2小时5分";
    QTest::newRow("over a day") << qint64(26 * 3600 + 7 * 60) << "26小时7分";
}

void TestBasicRules::formatMinutes()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    // The start at 23:30:15 in UTC makes most spans cross midnight, with no daylight-saving shift
    // in the way.
    const QDateTime a(QDate(2024, 3, 9), QTime(23, 30, 15), Qt::UTC);
    QCOMPARE(FormatMinutes(a, a.addSecs(seconds)), expected);
}

void TestBasicRules::monthBounds_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");

    QTest::newRow("leap February") << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("common February") << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // 2100 divides by 100 but not by 400, so its February ends on the 28th.
    QTest::newRow("century not leap") << QDate(2100, 2, 1) << QDate(2100, 2, 1) << QDate(2100, 2, 28);
    QTest::newRow("December rolls over") << QDate(2023, 12, 31) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("30-day month") << QDate(2024, 4, 30) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    QTest::newRow("invalid") << QDate() << QDate() << QDate();
}

void TestBasicRules::monthBounds()
{
    QFETCH(QDate, day);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QCOMPARE(MonthStartOf(day), start);
    QCOMPARE(MonthEndOf(day), end);
}

void TestBasicRules::rightGranted_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("granted");

    // Rights are codes between '&' signs, and a code is granted only by an exact match, never by a
    // prefix in either direction.
    QTest::newRow("listed") << "&0101&0301&0302&" << "0301" << true;
    QTest::newRow("last listed") << "&0101&0301&0302&" << "0302" << true;
    QTest::newRow("not listed") << "&0101&0301&" << "0201" << false;
    QTest::newRow("group not granted by member") << "&0401&" << "04" << false;
    QTest::newRow("member not granted by group") << "&04&" << "0401" << false;
    QTest::newRow("no prefix match across codes") << "&0101&0301&" << "01" << false;
    // The whole string QMWR grants any code, but the same text as one entry of a list adds
    // nothing, and an empty string grants nothing.
    QTest::newRow("all rights") << "QMWR" << "9999" << true;
    QTest::newRow("all-rights marker only whole") << "&QMWR&0101&" << "0201" << false;
    QTest::newRow("no rights") << "" << "0101" << false;
}

void TestBasicRules::rightGranted()
{
    QFETCH(QString, rights);
    QFETCH(QString, code);
    QFETCH(bool, granted);
    QCOMPARE(RightGranted(rights, code), granted);
}

QTEST_APPLESS_MAIN(TestBasicRules)
#include "test_basic_rules.moc"
