// What the member window reads, on both engines: the member list, the counted items of a
// member (every item of the type, 0 for those never bought), finding a member by code, name
// or phone, and the record queries over a few days with rows on either side of midnight.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "members/member_queries.h"

#include <QtTest>

namespace {
// Expected strings join columns with | and rows with a semicolon and a space; each letter of kinds
// reads one column (t text, m money with two decimals, d date and time, i integer), and a missing
// value shows as -.
QString rows(const char *kinds, const BoundStatement &s) { return RowsText(kinds, s.sql, s.args); }

// The columns each query is checked by.
QString recordsText(MemberRecords records, const MemberRecordFilter &filter)
{
    // Wrapping the statement in an outer select picks a fixed set of columns in a fixed order, so
    // the checks keep working if the statement returns more columns.
    BoundStatement s = MemberRecordsStatement(records, filter);
    switch (records) {
    case MemberRecords::Consumption:
        s.sql = "select billcode,membercode,membername,actmny,storedvalue,counted,billstatusname,acctdate from (" + s.sql +
                ") q";
        return rows("tttmmmtd", s);
    case MemberRecords::StoredValueTopUps:
        s.sql = "select bancode,membername,banmny,zdmny,bandate from (" + s.sql + ") q";
        return rows("ttmmd", s);
    case MemberRecords::CountedTopUps:
        s.sql = "select bancode,membername,banmny,zdmny,bandate from (" + s.sql + ") q";
        // zdmny is read as text here because for counted top-ups it holds a number of uses, shown
        // as 3 rather than 3.00.
        return rows("ttmtd", s);
    case MemberRecords::Transfers:
        s.sql = "select membercode,membername,type,acctmny,acctdate from (" + s.sql + ") q";
        // acctdate is read as text, so the expected value is what the statement returns: the day
        // only, 2026-03-01.
        return rows("tttmt", s);
    }
    // Reached only for a value outside the four cases; the empty text then fails any comparison
    // with a non-empty expectation.
    return {};
}
} // namespace

class MemberQueriesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // M02 (李四) and M05 (钱七) have phones; M03 (王五) carries the counted-card type J1 with
    // items 1001, 1002 and 2001, with uses of 1001 and 2001 (and of 010, not in the type).
    // Records lie on 2026-02-28 .. 2026-03-03, the edges at midnight.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        EXEC("update csm_memberinfo set lxdf='13800001111' where membercode='M02'");
        EXEC("update csm_memberinfo set lxdf='13900001111' where membercode='M05'");
        EXEC("insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('J1','足浴卡',30,0)");
        EXEC("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('J1','2001',98),('J1','1001',5),"
             "('J1','1002',6)");
        EXEC("update csm_memberinfo set jccardtypecode='J1' where membercode='M03'");
        // Four uses of item 010, which J1 does not list, so countedItems can show they are left
        // out.
        EXEC("insert into csm_cardrecord(membercode,brandcode,times) values('M03','010',4)");

        // primny is always 0, so these bills carry no discount.
        const QString bill = "insert into csm_billmaster(billcode,membercode,billstatus,feemny,primny,actmny,acctdate) "
                             "values(?,?,?,?,0,?,?)";
        // B0 falls one second before midnight of the 28th and B3 exactly on midnight of the 3rd,
        // so the date filters are tested at both edges.
        EXEC(bill, {"B0", "M02", 1, 10, 10, "2026-02-28 23:59:59"});
        EXEC(bill, {"B1", "M02", 1, 50, 50, "2026-03-01 00:00:00"});
        EXEC(bill, {"B2", "M01", 4, 20, 20, "2026-03-02 23:59:59"});
        EXEC(bill, {"B3", "M02", 2, 30, 30, "2026-03-03 00:00:00"});
        // B9 has no member code, so no member query may return it.
        EXEC("insert into csm_billmaster(billcode,membercode,billstatus,actmny,acctdate) "
             "values('B9','',1,5,'2026-03-01 12:00:00')");
        // B1 paid by the card in two rows and by a counted use; the top-ups are type '1'.
        const QString ledger = "insert into csm_collect(bancode,type,paycode,cardcode,banmny,zdmny,bandate) "
                               "values(?,?,?,?,?,?,?)";
        // Two card rows of 30 and 20 sum to the 50.00 shown as B1's stored value, and the paycode
        // 4 row of 5 is its 5.00 counted use.
        EXEC(ledger, {"B1", "0", "3", "M02", 30, QVariant(), "2026-03-01 00:00:00"});
        EXEC(ledger, {"B1", "0", "3", "M02", 20, QVariant(), "2026-03-01 00:00:00"});
        EXEC(ledger, {"B1", "0", "4", "M02", 5, QVariant(), "2026-03-01 00:00:00"});
        // Top-ups use type 1 with the member code as bancode; paycode 3 rows are stored-value
        // top-ups and paycode 4 rows counted ones, zdmny holding the credit or the uses.
        EXEC(ledger, {"M02", "1", "3", QVariant(), 100, 120, "2026-02-28 23:59:59"});
        EXEC(ledger, {"M02", "1", "3", QVariant(), 50, 60, "2026-03-01 00:00:00"});
        EXEC(ledger, {"M05", "1", "3", QVariant(), 10, 12, "2026-03-02 23:59:59"});
        EXEC(ledger, {"M03", "1", "4", QVariant(), 90, 3, "2026-03-02 10:00:00"});
        EXEC(ledger, {"M03", "1", "4", QVariant(), 60, 2, "2026-03-03 00:00:00"});
        const QString transfer = "insert into csm_accountout(membercode,type,acctmny,acctdate,acctbody) values(?,?,?,?,?)";
        // A transfer is a pair at the same moment, negative for the member giving and positive for
        // the one receiving.
        EXEC(transfer, {"M02", "转出", -40, "2026-03-01 00:00:00", "收银员"});
        EXEC(transfer, {"M05", "转入", 40, "2026-03-01 00:00:00", "收银员"});
        EXEC(transfer, {"M05", "转出", -5, "2026-03-03 00:00:00", "收银员"});
    }

    // In code order, with the names of kind, grade and type; the password is never read.
    void memberList()
    {
        const BoundStatement list = MemberListStatement();
        // A plain text search over the statement shows the password column is never selected.
        QVERIFY(!list.sql.contains("password"));
        // M02's balance of 100.00 comes from WriteMembers; the other members show 0.00.
        QCOMPARE(rows("ttttttm", {"select membercode,membername,memtypename,sexvalue,statuvalue,jccardtypename,cardbalace "
                                  "from (" + list.sql + ") q", list.args}),
                 QString("M01|张三|金卡|-|可用|-|0.00; M02|李四|金卡|-|可用|-|100.00; M03|王五|金卡|-|可用|足浴卡|0.00; "
                         "M04|赵六|金卡|-|停用|-|0.00; M05|钱七|普通卡|-|可用|-|0.00"));
    }

    // Every item of the type, 0 uses where the member has none; uses of an item outside the
    // type stay out; a member whose card is not a counted one lists nothing.
    void countedItems()
    {
        // J1 lists 1001, 1002 and 2001: 1001 has 5 uses, 1002 none so 0, 2001 has 2, and the 4
        // uses of 010 are left out.
        QCOMPARE(rows("ttti", CountedItemsStatement("M03")),
                 QString("1001|矿泉水|M03|5; 1002|可乐|M03|0; 2001|足疗|M03|2"));
        // Giving M02 the type J1 is not enough, because its card is not a counted one.
        EXEC("update csm_memberinfo set jccardtypecode='J1' where membercode='M02'");
        QCOMPARE(rows("ttti", CountedItemsStatement("M02")), QString());
        // An unknown member gives no rows rather than an error.
        QCOMPARE(rows("ttti", CountedItemsStatement("M99")), QString());
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("found");
        QTest::newRow("code, exactly") << "M03" << "" << "M03";
        // A code matches only when it is whole, while names and phones match on any part.
        QTest::newRow("a code's part is no code") << "M0" << "" << "";
        QTest::newRow("part of a name") << "四" << "" << "M02";
        QTest::newRow("part of a phone") << "0000111" << "" << "M02";
        // With after set to M02, the search returns the next match in code order, M05.
        QTest::newRow("the next match") << "0000111" << "M02" << "M05";
        // Past the last match the search wraps around to the first.
        QTest::newRow("past the last: the first again") << "0000111" << "M05" << "M02";
        // % and _ are taken as plain characters, so they match no name or phone.
        QTest::newRow("a wildcard is a character") << "%" << "" << "";
        QTest::newRow("an underscore too") << "1380000111_" << "" << "";
        QTest::newRow("spaces around") << " 王五 " << "" << "M03";
        // Blank text is trimmed to nothing and finds nobody.
        QTest::newRow("nothing typed") << " " << "" << "";
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, found);
        const Result<QString> member = FindMember(text, after);
        // A search that finds nobody still succeeds; its value is an empty code.
        QCOMPARE(outcome(member), QString());
        QCOMPARE(*member, found);
    }

    // What the member dialog shows of a stored member; a member gone is a conflict.
    void readForm()
    {
        const Result<MemberForm> m = ReadMemberForm("M03");
        QCOMPARE(outcome(m), QString());
        // The stored password is not read back into the form, so it stays empty.
        QCOMPARE(QStringList({m->name, m->cardtypecode, m->memtypecode, m->jccardtypecode, m->password}),
                 QStringList({"王五", "2", "01", "J1", ""}));
        QVERIFY(m->allowjf);
        // An unknown member code makes the read fail.
        QVERIFY(!ReadMemberForm("M99"));
    }

    void records_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("expected");
        const QDate d28(2026, 2, 28), d1(2026, 3, 1), d2(2026, 3, 2), d3(2026, 3, 3);
        const int consumption = int(MemberRecords::Consumption), stored = int(MemberRecords::StoredValueTopUps),
                  transfers = int(MemberRecords::Transfers), counted = int(MemberRecords::CountedTopUps);
        // The range 1 to 2 March takes B1 at midnight of the first day and B2 at 23:59:59 of the
        // last, so the last day counts whole; B0 and B9 stay out.
        QTest::newRow("bills: both edges in, a bill without member out")
            << consumption << d1 << d2 << ""
            << "B1|M02|李四|50.00|50.00|5.00|已结账|2026-03-01 00:00:00; "
               "B2|M01|张三|20.00|-|-|挂账|2026-03-02 23:59:59";
        // A range of one day still takes a bill at midnight of that day.
        QTest::newRow("bills: one day") << consumption << d3 << d3 << "" << "B3|M02|李四|30.00|-|-|退单|2026-03-03 00:00:00";
        QTest::newRow("bills: by code") << consumption << d28 << d3 << "M02"
                                        << "B0|M02|李四|10.00|-|-|已结账|2026-02-28 23:59:59; "
                                           "B1|M02|李四|50.00|50.00|5.00|已结账|2026-03-01 00:00:00; "
                                           "B3|M02|李四|30.00|-|-|退单|2026-03-03 00:00:00";
        QTest::newRow("bills: by name") << consumption << d1 << d2 << "张三"
                                        << "B2|M01|张三|20.00|-|-|挂账|2026-03-02 23:59:59";
        // A name matches only when whole, unlike FindMember, which matches on a part.
        QTest::newRow("bills: a part of a name matches nothing") << consumption << d28 << d3 << "张" << "";
        // The row of M02 at 23:59:59 on the 28th falls before the range, and M03's rows stay out
        // because they are counted top-ups.
        QTest::newRow("top-ups: edges") << stored << d1 << d2 << ""
                                        << "M02|李四|50.00|60.00|2026-03-01 00:00:00; "
                                           "M05|钱七|10.00|12.00|2026-03-02 23:59:59";
        // The name is trimmed before it is compared.
        QTest::newRow("top-ups: by name") << stored << d28 << d3 << " 李四 "
                                          << "M02|李四|100.00|120.00|2026-02-28 23:59:59; "
                                             "M02|李四|50.00|60.00|2026-03-01 00:00:00";
        // The top-up at midnight on the 3rd is inside a range ending on the 3rd.
        QTest::newRow("counted top-ups: last day's midnight in")
            << counted << d2 << d3 << "M03"
            << "M03|王五|90.00|3|2026-03-02 10:00:00; M03|王五|60.00|2|2026-03-03 00:00:00";
        // 1 March has no counted top-up, so the result is empty.
        QTest::newRow("counted top-ups: the day before") << counted << d1 << d1 << "" << "";
        // Both rows share one moment; the expected order puts the giving member first.
        QTest::newRow("transfers: the pair, out before in")
            << transfers << d1 << d1 << "" << "M02|李四|转出|-40.00|2026-03-01; M05|钱七|转入|40.00|2026-03-01";
        QTest::newRow("transfers: one member, all days")
            << transfers << d28 << d3 << "钱七" << "M05|钱七|转入|40.00|2026-03-01; M05|钱七|转出|-5.00|2026-03-03";
    }
    void records()
    {
        QFETCH(int, records);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, member);
        QFETCH(QString, expected);
        // The filter is built from the range and the member text in that order.
        QCOMPARE(recordsText(MemberRecords(records), {from, to, member}), expected);
    }
};

QTEST_GUILESS_MAIN(MemberQueriesTest)
#include "dbtest_member_queries.moc"
