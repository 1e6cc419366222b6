// The look-back queries of the front desk on both engines, over a few bills and lines on
// 2026-03-01/02 with known totals: returned and free bills and returned or gifted lines by
// business day (10:00 to 02:00 the next morning, so the night belongs to the day before),
// consumption lines and credit bills by calendar day, each filter as a table of rows and
// totals; a return written by the consumption window's command shows with its reason; a
// query the database refuses says so.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "bills/line_commands.h"
#include "core/basic_services.h"
#include "frontdesk/settled_bill_queries.h"

#include <QtTest>

namespace {
// The two days of the fixture. Bills and lines fall on the 1st, in the night after it, or on the
// 2nd.
const QDate Mar1(2026, 3, 1);
const QDate Mar2(2026, 3, 2);

// Turns a bill query into one string for comparison. Each row is code|status text|fee|owed, with
// rows joined by "; ". Then come the totals: bodies, deposit, fee, primny, actmny and owed. A
// failed Result becomes its outcome text, so a failure shows up in the comparison.
QString billsText(const Result<QueriedBills> &bills)
{
    if (!bills)
        return outcome(bills);
    QStringList rows;
    for (const QueriedBill &b : bills->rows)
        rows << b.billcode + "|" + b.statusvalue + "|" + b.feemny.toString() + "|" + b.owed.toString();
    return rows.join("; ") + QString(" = %1|%2|%3|%4|%5|%6")
                                 .arg(bills->feebodys)
                                 .arg(bills->deposit.toString(), bills->feemny.toString(), bills->primny.toString(),
                                      bills->actmny.toString(), bills->owed.toString());
}

// Turns a line query into one string. Each row is id|bill|name|status|xfmny|reason, followed by
// the totals of zkmny and xfmny.
QString linesText(const Result<QueriedLines> &lines)
{
    if (!lines)
        return outcome(lines);
    QStringList rows;
    for (const QueriedLine &l : lines->rows)
        rows << QString::number(l.id) + "|" + l.billcode + "|" + l.brandname + "|" + l.statusvalue + "|" +
                    l.xfmny.toString() + "|" + l.tdreason;
    return rows.join("; ") + " = " + lines->zkmny.toString() + "|" + lines->xfmny.toString();
}
} // namespace

class SettledQueriesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // The centre and the members are written before the bills. The bills refer to members M01,
        // M02 and M05.
        WriteBillCentre();
        WriteMembers();
        // Parameters in order: billcode, membercode, billstatus, feebodys, deposit, feemny,
        // primny, actmny, acctdate, bmemo. The cashier is fixed. The expected rows show status 2
        // as returned, 3 as free and 4 as credit.
        const QString bill = "insert into csm_billmaster(billcode,membercode,billstatus,feebodys,deposit,feemny,primny,"
                             "actmny,acctbody,acctdate,bmemo) values(?,?,?,?,?,?,?,?,'收银员',?,?)";
        // R1 at 11:00 on the 1st is inside the business day that opens at 10:00.
        EXEC(bill, {"R1", "", 2, 2, 50, 100, 10, 0, "2026-03-01 11:00:00", "客诉"});
        // F1 at 23:30 is late on the 1st, but still inside its business day.
        EXEC(bill, {"F1", "", 3, 1, 0, 60, 60, 0, "2026-03-01 23:30:00", "老板朋友"});
        // F2 at 01:30 on the 2nd falls in the night of the 1st's business day. It is not part of
        // the 1st's calendar day.
        EXEC(bill, {"F2", "", 3, 1, 20, 40, 0, 0, "2026-03-02 01:30:00", "店庆"});
        // R2 at 09:00 on the 2nd falls between the 02:00 close and the 10:00 open, so no
        // 10:00–02:00 business day holds it.
        EXEC(bill, {"R2", "", 2, 1, 0, 30, 0, 0, "2026-03-02 09:00:00", "重复开单"});
        EXEC(bill, {"S1", "", 1, 1, 0, 10, 0, 10, "2026-03-01 12:00:00", ""});
        // Credit: C1 owes 200-20-50, C2 80, the bill numbered like member M02 30; C0 already
        // collected; D1's deposit covered it.
        EXEC(bill, {"C1", "M01", 4, 1, 50, 200, 20, 0, "2026-03-01 15:00:00", ""});
        // The bill code M02 equals member C2's code, so a search by member or by bill finds this
        // bill of member M05 as well as C2.
        EXEC(bill, {"M02", "M05", 4, 1, 0, 30, 0, 0, "2026-03-01 18:00:00", ""});
        // C2 at 00:30 on the 2nd: credit bills are grouped by calendar day, so C2 belongs to the
        // 2nd, not to the 1st's night.
        EXEC(bill, {"C2", "M02", 4, 2, 0, 80, 0, 0, "2026-03-02 00:30:00", ""});
        // C0 has status 1, not credit, so the credit query leaves it out even when searched by its
        // code.
        EXEC(bill, {"C0", "M01", 1, 1, 0, 70, 0, 0, "2026-03-01 16:00:00", ""});
        // D1's deposit of 100 and payment of 90 exceed its fee of 90, and its expected owed is 0.
        EXEC(bill, {"D1", "M01", 4, 1, 100, 90, 0, 90, "2026-03-01 17:00:00", ""});

        // Tag A01 is settled into bill S1. Tag A02 is still open, with no bill number. Lines join
        // these rows through DPK = MPK.
        EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status,billcode) values"
             "('{S1-A01}','A01','A01',1,'S1'),('{OPEN-A02}','A02','A02',0,null)");
        // Parameters: DPK, brandcode, number, price, xfmny, zkmny, xfstatus, tdid, tdreason,
        // servercode, tallytime. The expected rows show xfstatus 1 as a return and 2 as a gift.
        const QString line = "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkmny,xfstatus,tdid,tdreason,"
                             "servercode,tallymen,tallytime) values(?,?,?,?,?,?,?,?,?,?,'收银员',?)";
        // Written in this order, the lines are numbered 1 to 5.
        EXEC(line, {"{S1-A01}", "1001", 2, 5, 10, 0, 0, 0, QVariant(), QVariant(), "2026-03-01 12:00:00"});
        EXEC(line, {"{S1-A01}", "1001", -1, 5, -5, 0, 1, 1, "过期", QVariant(), "2026-03-01 13:00:00"});
        EXEC(line, {"{S1-A01}", "2001", 1, 98, 0, 98, 2, 0, QVariant(), "T01", "2026-03-02 01:00:00"});
        EXEC(line, {"{OPEN-A02}", "1002", 1, 6, 6, 0, 0, 0, QVariant(), QVariant(), "2026-03-02 11:00:00"});
        EXEC(line, {"{OPEN-A02}", "1002", 1, 6, 6, 0, 0, 0, QVariant(), QVariant(), "2026-03-03 00:00:00"});
    }

    void freeAndReturned_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QTime>("dayStart");
        QTest::addColumn<QTime>("dayEnd");
        QTest::addColumn<QString>("billcode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rows");
        const QTime ten(10, 0), two(2, 0);
        const QString all = AllStatuses;
        // The night after the 1st belongs to the 1st: F2 at 01:30 on the 2nd is in, R2 at 09:00
        // before the 2nd opens is in neither day.
        QTest::newRow("night on the next day") << Mar1 << Mar1 << ten << two << "" << all
                                                << "R1|退单|100.00|0.00; F1|免单|60.00|0.00; F2|免单|40.00|0.00 "
                                                   "= 4|70.00|200.00|70.00|0.00|0.00";
        // The 2nd's business day opens at 10:00 on the 2nd, after R2, and nothing later qualifies.
        // The result is empty and every total is zero.
        QTest::newRow("the 2nd opens at 10") << Mar2 << Mar2 << ten << two << "" << all << " = 0|0.00|0.00|0.00|0.00|0.00";
        QTest::newRow("free only") << Mar1 << Mar1 << ten << two << "" << "3"
                                   << "F1|免单|60.00|0.00; F2|免单|40.00|0.00 = 2|20.00|100.00|60.00|0.00|0.00";
        // Calendar days from the 1st to the 2nd take in R2. The bodies are 2 + 1 = 3.
        QTest::newRow("returned only") << Mar1 << Mar2 << QTime(0, 0) << QTime(23, 59, 59) << "" << "2"
                                       << "R1|退单|100.00|0.00; R2|退单|30.00|0.00 = 3|50.00|130.00|10.00|0.00|0.00";
        // The bill code is trimmed, so " R1 " finds R1.
        QTest::newRow("one bill") << Mar1 << Mar1 << ten << two << " R1 " << all
                                  << "R1|退单|100.00|0.00 = 2|50.00|100.00|10.00|0.00|0.00";
        // An empty status does not leave out bill F1.
        QTest::newRow("no status chosen") << Mar1 << Mar1 << ten << two << "F1" << ""
                                          << "F1|免单|60.00|0.00 = 1|0.00|60.00|60.00|0.00|0.00";
        // The 1st from 00:00 to 23:59:59 drops F2 at 01:30 on the 2nd. The bodies are 3 and the
        // fee is 100 + 60 = 160.
        QTest::newRow("calendar day") << Mar1 << Mar1 << QTime(0, 0) << QTime(23, 59, 59) << "" << all
                                      << "R1|退单|100.00|0.00; F1|免单|60.00|0.00 = 3|50.00|160.00|70.00|0.00|0.00";
        // A day of 24 hours from 08:00: R2 at 09:00 on the 2nd opens the next one.
        QTest::newRow("24 hours") << Mar1 << Mar1 << QTime(8, 0) << QTime(8, 0) << "" << all
                                  << "R1|退单|100.00|0.00; F1|免单|60.00|0.00; F2|免单|40.00|0.00 "
                                     "= 4|70.00|200.00|70.00|0.00|0.00";
    }
    void freeAndReturned()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QTime, dayStart);
        QFETCH(QTime, dayEnd);
        QFETCH(QString, billcode);
        QFETCH(QString, status);
        QFETCH(QString, rows);
        // The filter holds from, to, code and status; the two times set the business day.
        QCOMPARE(billsText(FreeAndReturnedBills({from, to, billcode, status}, dayStart, dayEnd)), rows);
    }

    void businessDays()
    {
        // An end time earlier than the start moves the end to the day after "to", which makes the
        // 1st run from 10:00 to 02:00 on the 2nd, end included.
        const TimeRange night = BusinessDays(Mar1, Mar1, QTime(10, 0), QTime(2, 0));
        QCOMPARE(night.from, QDateTime(Mar1, QTime(10, 0)));
        QCOMPARE(night.to, QDateTime(Mar2, QTime(2, 0)));
        QVERIFY(night.toIncluded);
        const TimeRange day = BusinessDays(Mar1, Mar2, QTime(9, 0), QTime(22, 0));
        // An end time later than the start stays on the last day itself.
        QCOMPARE(day.to, QDateTime(Mar2, QTime(22, 0)));
        // No times set: whole calendar days.
        const TimeRange unset = BusinessDays(Mar1, Mar1, QTime(), QTime());
        // With no times set, the range is half-open: from 00:00 on the 1st up to, but not
        // including, 00:00 on the 2nd.
        QCOMPARE(unset.from, QDateTime(Mar1, QTime(0, 0)));
        QCOMPARE(unset.to, QDateTime(Mar2, QTime(0, 0)));
        QVERIFY(!unset.toIncluded);
    }

    void returnedAndGifted_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("brandcode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("rows");
        QTest::newRow("all of the 1st with its night")
            << Mar1 << Mar1 << "" << AllStatuses << "2|S1|矿泉水(退)|退单|-5.00|过期; 3|S1|足疗(赠)|赠单|0.00| = 98.00|-5.00";
        QTest::newRow("returns") << Mar1 << Mar2 << "" << "1" << "2|S1|矿泉水(退)|退单|-5.00|过期 = 0.00|-5.00";
        QTest::newRow("gifts") << Mar1 << Mar1 << "" << "2" << "3|S1|足疗(赠)|赠单|0.00| = 98.00|0.00";
        QTest::newRow("one goods") << Mar1 << Mar1 << "2001" << AllStatuses << "3|S1|足疗(赠)|赠单|0.00| = 98.00|0.00";
        QTest::newRow("the 2nd") << Mar2 << Mar2 << "" << AllStatuses << " = 0.00|0.00";
    }
    void returnedAndGifted()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, brandcode);
        QFETCH(QString, status);
        QFETCH(QString, rows);
        // Every row uses the same 10:00–02:00 business day.
        QCOMPARE(linesText(ReturnedAndGiftedLines({from, to, brandcode, status}, QTime(10, 0), QTime(2, 0))), rows);
    }

    void consumption_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("rows");
        // The column is carried through the data table as an int and cast back in the test.
        const int none = int(ConsumptionColumn::None), tag = int(ConsumptionColumn::Tag),
                  goods = int(ConsumptionColumn::GoodsName);
        QTest::newRow("the 1st") << Mar1 << Mar1 << none << ""
                                 << "1|S1|矿泉水||10.00|; 2|S1|矿泉水(退)|退单|-5.00|过期 = 0.00|5.00";
        // Midnight at the end belongs to the next day.
        QTest::newRow("the 2nd") << Mar2 << Mar2 << none << "" << "3|S1|足疗(赠)|赠单|0.00|; 4||可乐||6.00| = 98.00|6.00";
        QTest::newRow("open tag") << Mar1 << Mar2 << tag << " A02 " << "4||可乐||6.00| = 0.00|6.00";
        QTest::newRow("goods name") << Mar1 << Mar2 << goods << "矿泉水"
                                    << "1|S1|矿泉水||10.00|; 2|S1|矿泉水(退)|退单|-5.00|过期 = 0.00|5.00";
        // A chosen column with an empty keyword matches nothing.
        QTest::newRow("no keyword") << Mar1 << Mar2 << tag << "" << " = 0.00|0.00";
        // A keyword without a column is ignored, so the result is the same as the unfiltered 2nd.
        QTest::newRow("keyword without column") << Mar2 << Mar2 << none << "A01"
                                                << "3|S1|足疗(赠)|赠单|0.00|; 4||可乐||6.00| = 98.00|6.00";
    }
    void consumption()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, column);
        QFETCH(QString, keyword);
        QFETCH(QString, rows);
        QCOMPARE(linesText(ConsumptionLines({from, to, ConsumptionColumn(column), keyword})), rows);
    }

    void credit_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rows");
        // Rows come in account-time order. Owed is fee less discount, deposit and payment (C1: 200
        // - 20 - 50 = 130), and the totals add up each column.
        QTest::newRow("the 1st") << Mar1 << Mar1 << ""
                                 << "C1|挂账|200.00|130.00; D1|挂账|90.00|0.00; M02|挂账|30.00|30.00 "
                                    "= 3|150.00|320.00|20.00|90.00|160.00";
        // The code matches a bill number or a member code. M02, from 18:00 on the 1st, comes
        // before C2.
        QTest::newRow("member or bill") << Mar1 << Mar2 << "M02"
                                        << "M02|挂账|30.00|30.00; C2|挂账|80.00|80.00 = 3|0.00|110.00|0.00|0.00|110.00";
        QTest::newRow("bill") << Mar1 << Mar2 << "C1" << "C1|挂账|200.00|130.00 = 1|50.00|200.00|20.00|0.00|130.00";
        // Collected bills are left out even when searched by their own code.
        QTest::newRow("collected bills are gone") << Mar1 << Mar2 << "C0" << " = 0|0.00|0.00|0.00|0.00|0.00";
    }
    void credit()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, code);
        QFETCH(QString, rows);
        QCOMPARE(billsText(CreditBills({from, to, code})), rows);
    }

    // A return made at the desk on an open bill is a returned line of that day, with its reason
    // and no bill number yet.
    void deskReturnShows()
    {
        WriteOpenBill("A03", "A03");
        // Two of 1002 are sold at 6 on open tag A03. The call returns the line's id.
        const int sold = WriteBillLine("A03", "1002", Money::fromInt(2), Money::fromInt(6));
        // One of the sold line is returned, with a reason.
        QCOMPARE(outcome(ReturnLine({sold, Money::fromInt(1), "太冰了"}, "1001", "收银员")), QString());
        // The return is stamped with the server's time, so the range uses the server's date.
        const QDate today = ReadServerNow().value_or(QDateTime()).date();
        // Equal start and end times give a 24-hour day from 00:00.
        const Result<QueriedLines> lines = ReturnedAndGiftedLines({today, today, "1002", "1"}, QTime(0, 0), QTime(0, 0));
        QVERIFY(lines);
        QCOMPARE(lines->rows.size(), 1);
        const QueriedLine &l = lines->rows.first();
        // The returned line shows number -1 and amount -6, carries the reason, and has the tag but
        // no bill number.
        QCOMPARE(l.brandname + "|" + l.statusvalue + "|" + l.number.toString() + "|" + l.xfmny.toString() + "|" +
                     l.tdreason + "|" + l.billcode + "|" + l.romhandcode,
                 QString("可乐(退)|退单|-1.00|-6.00|太冰了||A03"));
    }

    // A database that refuses the statement is a failure, never an empty list.
    void failureSaysSo()
    {
        // Dropping both tables makes every query's statement fail.
        EXEC("drop table csm_billmaster");
        EXEC("drop table csm_tmpdetail");
        // Each query must report a failure, with an outcome beginning "failure: ", not an empty
        // result.
        QVERIFY(outcome(FreeAndReturnedBills({Mar1, Mar1, "", AllStatuses}, QTime(), QTime())).startsWith("failure: "));
        QVERIFY(outcome(CreditBills({Mar1, Mar1, ""})).startsWith("failure: "));
        QVERIFY(outcome(ReturnedAndGiftedLines({Mar1, Mar1, "", AllStatuses}, QTime(), QTime())).startsWith("failure: "));
        QVERIFY(outcome(ConsumptionLines({Mar1, Mar1, ConsumptionColumn::None, ""})).startsWith("failure: "));
    }
};

// Builds a main with no GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(SettledQueriesTest)
#include "dbtest_settled_queries.moc"
