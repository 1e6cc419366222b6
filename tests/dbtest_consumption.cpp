// Booking consumption onto an open bill and the commands on its lines, on both engines: the
// goods on sale, new lines and packages, the confirmation with its technician, room and stock
// tests, two desks selling the last units, the same room or the same technician, gifts, stored
// returns and stopping a charge.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "core/basic_services.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "bills/checkout_claim.h"
#include "bills/consumption.h"
#include "bills/line_commands.h"
#include "bills/room_opening.h"
#include "technicians/technician_assignment.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QString Warehouse = QStringLiteral("1001");
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

SaleGoods goodsItem(const QString &code)
{
    for (const SaleGoods &g : VALUE(GoodsForSale(Warehouse)))
        if (g.brandcode == code)
            return g;
    QTest::qFail(qPrintable("not on sale: " + code), __FILE__, __LINE__);
    return {};
}

// New lines as the window builds them: the goods' line, then a package's contents.
QList<BillLine> add(QList<BillLine> lines, const QString &code, const char *quantity)
{
    const SaleGoods goods = goodsItem(code);
    lines << VALUE(NewConsumptionLine(goods, Money::fromText(quantity), lines, Operator, Now));
    if (goods.isPackage())
        lines << VALUE(PackageContentLines(code, Operator, Now));
    return lines;
}

QString writtenLines()
{
    return RowsText("tmmmtt", "select brandcode,number,price,xfmny,overflag,xfstatus from csm_tmpdetail "
                    "where DPK='{MPK-A01}' order by id");
}

QString busyTechnicians()
{
    return RowsText("tt", "select servercode,serverobj from csm_serverinfo where status=1 order by servercode");
}

// A service line with the technician the technician window noted on it.
QList<BillLine> addService(QList<BillLine> lines, const QString &technician)
{
    lines = add(lines, "2001", "1");
    lines.last().servercode = technician;
    return lines;
}

Money billTotal()
{
    return MoneyValue(VALUE(QueryValue("select coalesce(sum(xfmny),0) from csm_tmpdetail where DPK='{MPK-A01}'")));
}
} // namespace

class ConsumptionTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteOpenBill("A01", "A01");
    }

    void goodsOnSale()
    {
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V02'");
        EXEC("update csm_ck set brandnum=0 where brandcode='1002'");
        QStringList codes;
        for (const SaleGoods &g : VALUE(GoodsForSale(Warehouse)))
            codes << g.brandcode + (g.kcflag ? ":" + g.stock.toString() : QString());
        // a room in use and goods out of stock are not on sale
        QCOMPARE(codes.join(' '), QString("001 002 010 1001:10.00 2001 3001 8001 V01"));
        // without a warehouse no stock-managed goods at all
        QStringList without;
        for (const SaleGoods &g : VALUE(GoodsForSale(QString())))
            without << g.brandcode;
        QVERIFY(!without.contains("1001"));

        // Every goods item carries its own type's name, also among goods of a type without a row.
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('9001','无类','999',1)");
        const QList<SaleGoods> goods = VALUE(GoodsForSale(Warehouse));
        for (const SaleGoods &g : goods)
            QCOMPARE(g.brandtypename,
                     TextValue(VALUE(QueryValue("select b.brandtypename from csm_brandinfo a left join csm_brandtype b "
                                                "on a.brandtypecode=b.brandtypecode where a.brandcode=?",
                                                {g.brandcode}))));
        QCOMPARE(goods.at(FindSaleGoods(goods, "9001")).brandtypecode, QString("999"));
        QCOMPARE(goods.at(FindSaleGoods(goods, "KQS")).brandcode, QString("1001"));  // pinyin first
        QCOMPARE(goods.at(FindSaleGoods(goods, "2001")).brandname, QString("足疗"));
        QCOMPARE(FindSaleGoods(goods, "nothing"), -1);
        QCOMPARE(FindSaleGoods(goods, ""), -1);
    }

    void newLines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("amount");
        QTest::newRow("half a unit") << "2001" << "0.5" << "" << "49.00";
        QTest::newRow("zero") << "2001" << "0" << QuantityZeroMessage << "";
        QTest::newRow("negative") << "2001" << "-1" << QuantityNegativeMessage << "";
        QTest::newRow("beyond the range") << "2001" << "100000000000" << QuantityOutOfRangeMessage(Money::fromInt(98)) << "";
        QTest::newRow("all the stock") << "1002" << "3" << "" << "18.00";
        QTest::newRow("more than the stock") << "1002" << "4" << StockShortMessage << "";
    }
    void newLines()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        const Result<BillLine> line = NewConsumptionLine(goodsItem(code), Money::fromText(quantity), {}, Operator, Now);
        QCOMPARE(outcome(line), refusal);
        if (line)
            QCOMPARE(line->xfmny.toString(), amount);
    }

    // Two lines of the same goods within the stock shown each, but above it together.
    void stockCountsWhatTheDeskAddedAlready()
    {
        const QList<BillLine> lines = add({}, "1002", "2");
        QCOMPARE(outcome(NewConsumptionLine(goodsItem("1002"), Money::fromInt(2), lines, Operator, Now)),
                 StockShortMessage);
    }

    void roomsAddedOnce()
    {
        const QList<BillLine> lines = add({}, "V01", "1");
        QCOMPARE(outcome(RoomAddable("V01", lines)), RoomAlreadyAddedMessage);
        EXEC("update csm_romhandinfo set status=3 where romhandcode='V02'");
        QCOMPARE(outcome(RoomAddable("V02", {})), RoomNotFreeMessage("V02"));
    }

    // A package with its two contents, drinks twice (added up against the stock), a room.
    void confirmWritesLinesRoomsAndStock()
    {
        QList<BillLine> lines = add({}, "8001", "1");
        lines = add(lines, "1001", "2");
        lines = add(lines, "1001", "3");
        lines = add(lines, "V01", "1");
        QCOMPARE(outcome(ConfirmConsumption("A01", lines, Warehouse, Operator)), QString());
        QCOMPARE(writtenLines(), QString("8001|1.00|120.00|120.00|0|0; 1001|1.00|0.00|0.00|1|0; 2001|1.00|0.00|0.00|1|0; "
                                         "1001|2.00|5.00|10.00|0|0; 1001|3.00|5.00|15.00|0|0; V01|1.00|80.00|80.00|0|0"));
        QCOMPARE(StockOf("1001"), Money::fromInt(10 - 1 - 2 - 3));
        QCOMPARE(PlaceStatus("V01"), 1);
        QCOMPARE(RowsText("tm", "select distinct tallymen,zkrate from csm_tmpdetail"), QString("收银员|1.00"));
    }

    // The stock of the second goods is gone at the confirmation: nothing at all is written,
    // and the service's technician stays idle.
    void confirmWritesAllOrNothing()
    {
        QList<BillLine> lines = addService({}, "T01");
        lines = add(lines, "V01", "1");
        lines = add(lines, "1001", "1");
        lines = add(lines, "1002", "3");
        EXEC("update csm_ck set brandnum=2 where brandcode='1002'");
        QCOMPARE(outcome(ConfirmConsumption("A01", lines, Warehouse, Operator)),
                 "conflict: " + StockShortAtConfirmMessage("可乐"));
        QCOMPARE(writtenLines(), QString());
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(busyTechnicians(), QString());
    }

    // The technician noted on a new line is idle until the confirmation, which makes him busy
    // serving the tag together with writing his line; one technician serves one new line.
    void aTechnicianIsTakenWithHisLine()
    {
        const QList<BillLine> lines = addService({}, "T01");
        QCOMPARE(busyTechnicians(), QString());
        QCOMPARE(outcome(ConfirmConsumption("A01", lines, Warehouse, Operator)), QString());
        QCOMPARE(busyTechnicians(), QString("T01|A01"));
        QCOMPARE(RowsText("tm", "select servercode,xfmny from csm_tmpdetail where DPK='{MPK-A01}'"), QString("T01|98.00"));

        WriteOpenBill("A02", "A02");
        QCOMPARE(outcome(ConfirmConsumption("A02", addService(addService({}, "T02"), "T02"), Warehouse, Operator)),
                 "conflict: " + TechnicianTakenMessage("T02"));
        QCOMPARE(busyTechnicians(), QString("T01|A01"));
    }

    // Both desks noted T01 while he was idle; the second to confirm is refused and writes
    // nothing at all, not even its drink.
    void twoDesksChoosingTheSameTechnician()
    {
        WriteOpenBill("A02", "A02");
        const QList<BillLine> mine = addService(add({}, "1001", "1"), "T01");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(ConfirmConsumption("A02", addService({}, "T01"), Warehouse, "前台二")); }),
                 QString());
        QCOMPARE(outcome(ConfirmConsumption("A01", mine, Warehouse, Operator)), "conflict: " + TechnicianTakenMessage("T01"));
        QCOMPARE(writtenLines(), QString());
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
        QCOMPARE(busyTechnicians(), QString("T01|A02"));
    }

    // Two desks sell the last three cans; the desk that writes second is refused.
    void twoDesksSellingTheLastUnits()
    {
        WriteOpenBill("A02", "A02");
        const QList<BillLine> mine = add({}, "1002", "1");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(ConfirmConsumption("A02", add({}, "1002", "3"), Warehouse, "前台二")); }),
                 QString());
        QCOMPARE(outcome(ConfirmConsumption("A01", mine, Warehouse, Operator)),
                 "conflict: " + StockShortAtConfirmMessage("可乐"));
        QCOMPARE(StockOf("1002"), Money());
        QCOMPARE(writtenLines(), QString());
    }

    void twoDesksAddingTheSameRoom()
    {
        WriteOpenBill("A02", "A02");
        const QList<BillLine> mine = add({}, "V01", "1");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(ConfirmConsumption("A02", add({}, "V01", "1"), Warehouse, "前台二")); }),
                 QString());
        QCOMPARE(outcome(ConfirmConsumption("A01", mine, Warehouse, Operator)), "conflict: " + RoomTakenMessage("V01"));
        QCOMPARE(writtenLines(), QString());
    }

    // Each desk's lines stay within the money range, but another desk has meanwhile put a
    // large line on a tag of the same paying group: the bill would leave the range, so the
    // confirmation is refused and writes nothing (no line, no stock). A tag paying alone is
    // another bill.
    void aBillLeavingTheMoneyRangeTakesNoLines_data()
    {
        QTest::addColumn<QString>("otherPayingTag");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a tag of the same group") << "A01" << BillTotalOutOfRangeMessage();
        QTest::newRow("a tag paying alone") << "A02" << "";
    }
    void aBillLeavingTheMoneyRangeTakesNoLines()
    {
        QFETCH(QString, otherPayingTag);
        QFETCH(QString, refusal);
        WriteOpenBill("A02", otherPayingTag);
        EXEC("update csm_brandinfo set bdprice=60000000000 where brandcode='2001'");
        const QList<BillLine> mine = add(add({}, "1002", "1"), "2001", "1");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(ConfirmConsumption("A02", add({}, "2001", "1"), Warehouse, "前台二")); }),
                 QString());
        QCOMPARE(outcome(ConfirmConsumption("A01", mine, Warehouse, Operator)), refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(billTotal(), Money::fromInt(60'000'000'006));
            QCOMPARE(StockOf("1002"), Money::fromInt(2));
        } else {
            QCOMPARE(writtenLines(), QString());
            QCOMPARE(StockOf("1002"), Money::fromInt(3));
        }
    }

    // A bill another desk has put into checkout takes no more lines.
    void aBillInCheckoutTakesNoLines()
    {
        QVERIFY(ClaimCheckout("A01", PlaceKind::Tag));
        QCOMPARE(outcome(ConfirmConsumption("A01", add({}, "2001", "1"), Warehouse, Operator)),
                 "conflict: " + BillAtCashDeskMessage);
        QCOMPARE(writtenLines(), QString());
    }

    void linesOfTheTagOnly()
    {
        WriteOpenBill("A02", "A01");
        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        WriteBillLine("A02", "1001", Money::fromInt(1), Money::fromInt(5));
        const QList<BillLine> lines = VALUE(TagBillLines("A01"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].brandname, QString("足疗"));
        QVERIFY(lines[0].serverflag);
        QVERIFY(!lines[0].added);
    }

    void giftMovesTheAmountToTheDiscount()
    {
        const int id = WriteBillLine("A01", "2001", Money::fromInt(2), Money::fromInt(98));
        QCOMPARE(outcome(GiftLine(id)), QString());
        QCOMPARE(RowsText("mmt", "select xfmny,zkmny,xfstatus from csm_tmpdetail where id=?", {id}),
                 QString("0.00|196.00|2"));
        const BillLine gifted = VALUE(TagBillLines("A01")).first();
        QCOMPARE(gifted.shownName(), QString("足疗(赠)"));
        QCOMPARE(gifted.price, Money());
        // once only, and never a return of a gifted line
        QCOMPARE(outcome(GiftLine(id)), AlreadyGiftedMessage);
        QCOMPARE(outcome(ReturnLine({id, Money::fromInt(1), {}}, Warehouse, Operator)), AlreadyGiftedMessage);
    }

    // A return is a line of its own: the bill's total counts it, stock comes back, and no more
    // than what was sold goes back.
    void returnsAreStored()
    {
        const int id = WriteBillLine("A01", "1001", Money::fromInt(3), Money::fromInt(5));
        QCOMPARE(outcome(ReturnLine({id, Money::fromInt(2), "不要了"}, Warehouse, Operator)), QString());
        QCOMPARE(RowsText("tmmttttt", "select brandcode,number,xfmny,xfstatus,tdid,tdreason,tallymen,overflag "
                                      "from csm_tmpdetail where tdid=?", {id}),
                 QString("1001|-2.00|-10.00|1|%1|不要了|收银员|1").arg(id));
        QCOMPARE(billTotal(), Money::fromInt(5));
        QCOMPARE(StockOf("1001"), Money::fromInt(12));

        QCOMPARE(outcome(ReturnLine({id, Money::fromInt(2), {}}, Warehouse, Operator)), ReturnQuantityTooLargeMessage);
        QCOMPARE(outcome(ReturnLine({id, Money(), {}}, Warehouse, Operator)), ReturnQuantityMissingMessage);
        QCOMPARE(outcome(ReturnLine({id, Money::fromInt(1), {}}, Warehouse, Operator)), QString());
        QCOMPARE(billTotal(), Money());
        // the window sees the line returned whole, the returns marked, nothing to gift
        const QList<BillLine> lines = VALUE(TagBillLines("A01"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].returned, Money::fromInt(3));
        QCOMPARE(outcome(ReturnAllowed(lines[0])), AlreadyReturnedMessage);
        QCOMPARE(outcome(GiftAllowed(lines[0])), AlreadyReturnedMessage);
        QCOMPARE(lines[1].shownName(), QString("矿泉水(退)"));
        QCOMPARE(outcome(ReturnLine({lines[1].id, Money::fromInt(1), {}}, Warehouse, Operator)),
                 "conflict: " + LineChangedMessage);
    }

    // Both desks saw three units left; the second return finds only one.
    void twoDesksReturningFromOneLine()
    {
        const int id = WriteBillLine("A01", "1001", Money::fromInt(3), Money::fromInt(5));
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(ReturnLine({id, Money::fromInt(2), {}}, Warehouse, "前台二")); }),
                 QString());
        QCOMPARE(outcome(ReturnLine({id, Money::fromInt(2), {}}, Warehouse, Operator)), ReturnQuantityTooLargeMessage);
        QCOMPARE(billTotal(), Money::fromInt(5));
    }

    // A running charge is stopped once, at its value then; gift and return wait for it.
    void stoppingATimeCharge()
    {
        const int id = WriteBillLine("A01", "3001", Money::fromInt(1), Money::fromInt(30), true,
                                     QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        const BillLine running = VALUE(TagBillLines("A01")).first();
        QVERIFY(running.chargeRunning());
        QCOMPARE(outcome(GiftAllowed(running)), GiftRunningChargeMessage);
        QCOMPARE(outcome(ReturnAllowed(running)), ReturnRunningChargeMessage);
        QCOMPARE(outcome(GiftLine(id)), GiftRunningChargeMessage);

        QCOMPARE(outcome(StopLineCharge(id, Now)), QString());
        const QString stopped = RowsText("mmmtd", "select number,price,xfmny,overflag,overtime from csm_tmpdetail where id=?", {id});
        QCOMPARE(stopped, QString("2.00|30.00|60.00|1|2026-12-12 12:00:00"));
        QCOMPARE(outcome(StopLineCharge(id, Now.addSecs(3600))), "conflict: " + ChargeAlreadyStoppedMessage);
        QCOMPARE(RowsText("mmmtd", "select number,price,xfmny,overflag,overtime from csm_tmpdetail where id=?", {id}), stopped);
        // gifted now, it keeps its value as the discount
        QCOMPARE(outcome(GiftLine(id)), QString());
        QCOMPARE(RowsText("mm", "select xfmny,zkmny from csm_tmpdetail where id=?", {id}), QString("0.00|60.00"));
    }

    void stoppingARoomLineFreesTheRoom()
    {
        QCOMPARE(outcome(ConfirmConsumption("A01", add({}, "V01", "1"), Warehouse, Operator)), QString());
        const BillLine room = VALUE(TagBillLines("A01")).first();
        QCOMPARE(outcome(StopLineCharge(room.id, VALUE(ReadServerNow()).addSecs(1800))), QString());
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(RowsText("mm", "select number,xfmny from csm_tmpdetail where id=?", {room.id}), QString("1.00|80.00"));
    }
};

QTEST_GUILESS_MAIN(ConsumptionTest)
#include "dbtest_consumption.moc"
