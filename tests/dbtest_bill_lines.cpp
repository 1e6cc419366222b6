// The one reader of a bill's lines on both engines, in each of its variants: a tag's own
// lines, a paying group's, one line with its returns; lines by tag and line key, returns added
// up onto their lines, the marks of returns and gifts, running charges valued only when asked.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "bills/bill_lines.h"
#include "bills/line_commands.h"

#include <QtTest>

namespace {
const QDateTime Opened(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// tag, code, shown name, quantity and amount as listed, what was returned of it
QString shown(const QList<BillLine> &lines)
{
    QStringList rows;
    for (const BillLine &l : lines)
        rows << QStringList{l.romhandcode, l.brandcode, l.shownName(), l.valuedNumber().toString(),
                            l.valuedAmount().toString(), l.returned.toString()}
                    .join('|');
    return rows.join("; ");
}
} // namespace

class BillLinesTest : public DatabaseTestCase {
    Q_OBJECT
    int water = 0, massage = 0, game = 0;

private slots:
    // A01 pays for A02, whose cola is written first. On A01: three waters with one of them
    // returned, a gifted massage and a game room charge running since 10:00 (30.00 an hour).
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A01");
        WriteBillLine("A02", "1002", Money::fromInt(1), Money::fromInt(6));
        water = WriteBillLine("A01", "1001", Money::fromInt(3), Money::fromInt(5));
        massage = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        game = WriteBillLine("A01", "3001", Money::fromInt(1), Money::fromInt(30), true, Opened);
        QCOMPARE(outcome(GiftLine(massage)), QString());
        QCOMPARE(outcome(ReturnLine({water, Money::fromInt(1), QStringLiteral("多拿了")}, "1001", "收银员")), QString());
    }

    void aTagsOwnLines()
    {
        const QList<BillLine> lines = VALUE(ReadBillLines(LinesOf::Tag, "A01"));
        QCOMPARE(shown(lines), QString("A01|1001|矿泉水|3.00|15.00|1.00; A01|2001|足疗(赠)|1.00|0.00|0.00; "
                                       "A01|3001|棋牌室|1.00|30.00|0.00; A01|1001|矿泉水(退)|-1.00|-5.00|0.00"));
        QCOMPARE(lines[0].numberLeft(), Money::fromInt(2));
        QCOMPARE(lines[0].amountLeft(), Money::fromInt(10));
        QVERIFY(lines[0].kcflag);
        QCOMPARE(lines[0].dpk, QString("{MPK-A01}"));
        // the gift as stored: its price kept, its amount in the discount
        QCOMPARE(lines[1].price, Money::fromInt(98));
        QCOMPARE(lines[1].zkmny, Money::fromInt(98));
        QVERIFY(lines[1].serverflag);
        // not valued: the running charge as stored
        QVERIFY(lines[2].chargeRunning());
        QVERIFY(!lines[2].valued);
        QCOMPARE(lines[3].tdid, water);
        QCOMPARE(lines[3].xfstatus, int(LineReturned));
    }

    // The whole group by tag and line key, the running charge valued at the moment given: two
    // hours at the scheme's price.
    void aPayingGroupsLines()
    {
        const QList<BillLine> lines = VALUE(ReadBillGroupLines("A01", Now));
        QCOMPARE(shown(lines), QString("A01|1001|矿泉水|3.00|15.00|1.00; A01|2001|足疗(赠)|1.00|0.00|0.00; "
                                       "A01|3001|棋牌室|2.00|60.00|0.00; A01|1001|矿泉水(退)|-1.00|-5.00|0.00; "
                                       "A02|1002|可乐|1.00|6.00|0.00"));
        QCOMPARE(lines[2].valuedPrice(), Money::fromInt(30));
        QCOMPARE(lines[2].number, Money::fromInt(1));

        // a closed bill row is no longer the group's
        EXEC("update csm_tmpmaster set status=1 where romhandcode='A02'");
        QCOMPARE(VALUE(ReadBillLines(LinesOf::PayingGroup, "A01")).size(), 4);
        QVERIFY(VALUE(ReadBillLines(LinesOf::Tag, "A02")).isEmpty());
    }

    // One line comes with its returns, so what is left of it is known.
    void oneLine()
    {
        const QList<BillLine> withReturn = VALUE(ReadBillLines(LinesOf::Line, water));
        QCOMPARE(shown(withReturn), QString("A01|1001|矿泉水|3.00|15.00|1.00; A01|1001|矿泉水(退)|-1.00|-5.00|0.00"));
        QCOMPARE(withReturn[0].id, water);
        QCOMPARE(VALUE(ReadBillLines(LinesOf::Line, game)).size(), 1);
        QVERIFY(VALUE(ReadBillLines(LinesOf::Line, 999999)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(BillLinesTest)
#include "dbtest_bill_lines.moc"
