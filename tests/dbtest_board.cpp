// The board's reads and writes: states and totals, a selected place's bill valued at this
// moment, bookings, stopping a room, expiring bookings; on both engines.
#include "support/board_fixture.h"
#include "core/sql_values.h"
#include "frontdesk/board.h"
#include "bills/bill_lines.h"
#include "bills/checkout_claim.h"
#include "places/place_bookings.h"
#include "bills/room_stop.h"
#include "support/test_database.h"

#include <QtTest>

namespace {
const QDateTime T0(QDate(2026, 12, 12), QTime(10, 0));

void exec(const QString &sql, const QVariantList &args = {})
{
    EXEC(sql, args);
}

void place(const QString &code, const QString &zone, int status)
{
    exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,?,?)", {code, code, zone, status});
}

// An open bill row of `tag` paying with `payer`.
QString openTag(const QString &tag, const QString &payer, const QDateTime &when)
{
    const QString mpk = "{MPK-" + tag + "}";
    exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values(?,?,?,0,?,0)",
         {mpk, tag, payer, SqlDateTime(when)});
    exec("update csm_romhandinfo set status=1 where romhandcode=?", {tag});
    return mpk;
}

void line(const QString &mpk, const QString &goods, const QString &number, const QString &price, const QString &amount,
          const QDateTime &start, int overflag = 1)
{
    exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,starttime,overflag,stopflag,xfstatus,tallymen) "
         "values(?,?,?,?,1,?,?,?,0,0,'收银员')",
         {mpk, goods, Money::fromText(number).toSql(), Money::fromText(price).toSql(), Money::fromText(amount).toSql(),
          SqlDateTime(start), overflag});
}

void booking(const QString &code, const QString &name, const QDateTime &come, int status = 0)
{
    exec("insert into csm_bookinfo(name,itemcode,handcode,booktime,cometime,status) values(?,'001',?,?,?,?)",
         {name, code, SqlDateTime(T0.addDays(-1)), SqlDateTime(come), status});
}

int statusOf(const QString &code) { return StatusOf(code); }
} // namespace

class BoardTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // tags T1..T5 in zone 001, room R1 in zone 002 (60-minute units at 30.00, 10 free minutes),
        // tag X1 in a zone of no known nature or name
        for (int s = 0; s < 5; ++s)
            place(QString("T%1").arg(s + 1), "001", s);
        place("R1", "002", 0);
        exec("insert into csm_iteminfo(itemcode) values('999')", {});
        place("X1", "999", 0);
        exec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice,minminute,notype,lateminute) "
             "values('P1','包间计时',60,30,30,0,10)");
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,prjcode,bdprice) values('R1','一号包间','003','P1',0)");
        exec("insert into csm_brandtype(brandtypecode,brandtypename,clflag) values('T9','计时项目',1)");
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,prjcode,bdprice) values('G9','台球','T9','P1',0)");
        exec("insert into csm_brandtype(brandtypecode,brandtypename) values('D1','饮料')");
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('B1','可乐','D1',5)");
    }

    void statesAndTotals()
    {
        const QList<BoardPlace> all = VALUE(ReadBoardPlaces());
        QCOMPARE(all.size(), 7);
        const BoardTotals t = CountBoardTotals(all);
        // X1's zone is unknown: it counts as a hand tag
        QCOMPARE(t.tagTotal, 6);
        QCOMPARE(t.tags[0], 2);
        QCOMPARE(t.tags[1] + t.tags[2] + t.tags[3] + t.tags[4], 4);
        QCOMPARE(t.roomTotal, 1);
        QCOMPARE(t.rooms[0], 1);
        const QList<BoardPlace> booked = VALUE(ReadBoardPlaces(StatusBooked));
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked[0].code, QString("T4"));
        QCOMPARE(CountBoardTotals({{"Z", 7, "001", "001", true}}).tagTotal, 0); // an unknown state counts nowhere
        // whether the place's zone exists: the board makes a tab only for zones it knows.
        // X1's zone is a row of no nature (a tag cannot point at no zone on a shared server).
        for (const BoardPlace &p : all)
            QVERIFY(p.zoneExists);
        if (db->engine() == Engine::SQLite) {
            // an older embedded database may still hold a tag whose zone was deleted
            exec("insert into csm_romhandinfo(romhandcode,itemcode,status) values('X2','998',0)", {});
            const QList<BoardPlace> again = VALUE(ReadBoardPlaces());
            for (const BoardPlace &p : again)
                QCOMPARE(p.zoneExists, p.code != "X2");
        }
    }

    void tagBillValuedNow()
    {
        const QString a = openTag("T1", "T1", T0);
        const QString b = openTag("T2", "T1", T0.addSecs(60));
        line(a, "B1", "2", "5", "10", T0);
        line(a, "G9", "0", "0", "0", T0, 0);                       // running: 100 min → 1.5 units, 45.00
        line(a, "G9", "1", "99", "30", T0, 1);                      // stopped: stored, at the scheme price
        line(b, "B1", "1", "5", "5", T0);                           // another tag of the group
        const PlaceBill bill = VALUE(ReadPlaceBill("T1", false, T0.addSecs(100 * 60)));
        QVERIFY(bill.found);
        QCOMPARE(bill.started, T0);
        QCOMPARE(bill.persons, 2);
        QCOMPARE(bill.lines.size(), 3);
        QCOMPARE(bill.lines[0].brandname, QString("可乐"));
        QCOMPARE(bill.lines[1].valuedNumber(), Money::fromRaw(15000));
        QCOMPARE(bill.lines[1].valuedAmount(), Money::fromInt(45));
        QCOMPARE(bill.lines[1].valuedPrice(), Money::fromInt(30));
        QCOMPARE(bill.lines[2].valuedNumber(), Money::fromInt(1));
        QCOMPARE(bill.lines[2].valuedAmount(), Money::fromInt(30));
        QCOMPARE(bill.lines[2].valuedPrice(), Money::fromInt(30));
        // the columns themselves as stored
        QCOMPARE(bill.lines[1].number, Money());
        QCOMPARE(bill.lines[2].price, Money::fromInt(99));
        QCOMPARE(bill.receivable, Money::fromInt(85));

        QVERIFY(!VALUE(ReadPlaceBill("T3", false, T0)).found);
        // an open bill without lines yet still has its head
        openTag("T5", "T5", T0.addSecs(120));
        const PlaceBill empty = VALUE(ReadPlaceBill("T5", false, T0.addSecs(600)));
        QVERIFY(empty.found);
        QCOMPARE(empty.started, T0.addSecs(120));
        QCOMPARE(empty.persons, 1);
        QVERIFY(empty.lines.isEmpty());
        QCOMPARE(empty.receivable, Money());
    }

    // A tag that pays with others lists its own lines and, beside them, what the whole group
    // owes (running charges valued): the amount the cash desk will ask. A room's lines are its
    // group's already.
    void tagShowsItsPayingGroupsTotal_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("room");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("receivable");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("persons");
        QTest::newRow("paying tag") << "T1" << false << 1 << "10" << "105" << 3;
        QTest::newRow("tag paid for") << "T2" << false << 3 << "95" << "105" << 3;
        QTest::newRow("tag without lines") << "T4" << false << 0 << "0" << "105" << 3;
        QTest::newRow("tag alone") << "T5" << false << 1 << "15" << "15" << 1;
        QTest::newRow("room") << "R1" << true << 4 << "105" << "105" << 3;
    }
    void tagShowsItsPayingGroupsTotal()
    {
        QFETCH(QString, code);
        QFETCH(bool, room);
        QFETCH(int, lines);
        QFETCH(QString, receivable);
        QFETCH(QString, group);
        QFETCH(int, persons);
        const QString a = openTag("T1", "T1", T0);
        const QString b = openTag("T2", "T1", T0.addSecs(60));
        openTag("T4", "T1", T0.addSecs(120));
        const QString c = openTag("T5", "T5", T0);
        line(a, "B1", "2", "5", "10", T0);
        line(b, "B1", "1", "5", "5", T0);
        line(b, "G9", "0", "0", "0", T0, 0);              // running 100 min: 45.00
        line(b, "R1", "0", "0", "0", T0, 0);              // the group's room, the same: 45.00
        line(c, "B1", "3", "5", "15", T0);
        exec("update csm_romhandinfo set status=1 where romhandcode='R1'");
        const PlaceBill bill = VALUE(ReadPlaceBill(code, room, T0.addSecs(100 * 60)));
        QVERIFY(bill.found);
        QCOMPARE(bill.lines.size(), lines);
        QCOMPARE(bill.receivable, Money::fromText(receivable));
        QCOMPARE(bill.groupReceivable, Money::fromText(group));
        QVERIFY(!bill.groupOutOfRange);
        QCOMPARE(bill.persons, persons);
        for (const BillLine &l : bill.lines)
            QVERIFY(room || l.romhandcode == code);
    }

    // The board's tool tips read every open bill at once: a tag's own amount with its running
    // charges valued, as its panel shows it; a room's paying group's from the start of its
    // charge; closed bill rows and stopped rooms not at all.
    void glancesOfEveryOpenBill()
    {
        const QString a = openTag("T1", "T1", T0);
        const QString b = openTag("T2", "T1", T0.addSecs(60));
        const QString c = openTag("T5", "T5", T0.addSecs(120));
        openTag("T4", "T4", T0);                            // nothing spent yet
        line(a, "B1", "2", "5", "10", T0);
        line(a, "G9", "1", "99", "30", T0, 1);             // stopped: its stored amount
        line(b, "G9", "0", "0", "0", T0, 0);               // running
        line(b, "R1", "0", "0", "0", T0.addSecs(600), 0);  // the group's room, running
        line(c, "R1", "1", "30", "30", T0, 1);             // an earlier, stopped use of the room
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) "
             "values('{OLD}','T3','T3',0,?,1)", {SqlDateTime(T0)});
        line("{OLD}", "B1", "1", "5", "5", T0);
        const QDateTime at = T0.addSecs(100 * 60);
        const BillGlances glances = VALUE(ReadBillGlances(at));
        QCOMPARE(glances.tags.size(), 4); // T1, T2, T4, T5: not the closed row of T3
        QVERIFY(!glances.tags.contains("T3"));
        QCOMPARE(glances.tags.value("T1").started, T0);
        QCOMPARE(glances.tags.value("T1").amount, Money::fromInt(40));
        QCOMPARE(glances.tags.value("T5").amount, Money::fromInt(30));
        QVERIFY(glances.tags.contains("T4"));
        QCOMPARE(glances.tags.value("T4").amount, Money());
        // by the goods whose charge runs: the room, and the billiards table the board has no tile for
        QCOMPARE(glances.rooms.size(), 2);
        QCOMPARE(glances.rooms.value("R1").started, T0.addSecs(600));
        // as the selected place shows it
        for (const QString &tag : {"T1", "T2", "T4", "T5"})
            QCOMPARE(glances.tags.value(tag).amount, VALUE(ReadPlaceBill(tag, false, at)).receivable);
        QCOMPARE(glances.rooms.value("R1").amount, VALUE(ReadPlaceBill("R1", true, at)).receivable);
        QCOMPARE(glances.rooms.value("R1").amount, VALUE(ReadPlaceBill("T1", false, at)).groupReceivable);
    }

    void roomShowsItsPayingGroup()
    {
        const QString a = openTag("T1", "T1", T0);
        const QString b = openTag("T2", "T1", T0);
        line(a, "B1", "1", "5", "5", T0);
        line(b, "R1", "0", "0", "0", T0.addSecs(600), 0);
        exec("update csm_romhandinfo set status=1 where romhandcode='R1'");
        const PlaceBill bill = VALUE(ReadPlaceBill("R1", true, T0.addSecs(600 + 70 * 60)));
        QVERIFY(bill.found);
        QCOMPARE(bill.payingTag, QString("T1"));
        QCOMPARE(bill.started, T0.addSecs(600));
        QCOMPARE(bill.persons, 2);
        QCOMPARE(bill.lines.size(), 2);
        QCOMPARE(bill.receivable, Money::fromInt(5 + 30)); // 60 chargeable minutes: one unit
        QCOMPARE(bill.groupReceivable, bill.receivable);
        QCOMPARE(VALUE(PayingTagOfRoom("R1")), QString("T1"));
        QVERIFY(!VALUE(PlaceInCheckout("T1")));
        exec("update csm_romhandinfo set status=2 where romhandcode='T1'");
        QVERIFY(VALUE(PlaceInCheckout("T1")));

        // a room another desk is checking out is not freed
        const std::optional<RunningRoomLine> running = VALUE(FindRunningRoomLine("R1"));
        QVERIFY(running.has_value());
        exec("update csm_romhandinfo set status=2 where romhandcode='R1'");
        auto stop = [&](int minutes) { return StopRoomCharge("R1", *running, T0.addSecs(600 + minutes * 60)); };
        Result<> stopped = stop(100);
        QVERIFY(!stopped && stopped.error().is(ErrorKind::Conflict));
        QCOMPARE(stopped.error().text, BillAtCashDeskMessage);
        QCOMPARE(statusOf("R1"), 2);
        QVERIFY(VALUE(FindRunningRoomLine("R1")).has_value());
        exec("update csm_romhandinfo set status=1 where romhandcode='R1'");
        // without the server's clock nothing is written
        QTest::ignoreMessage(QtWarningMsg, "failure: the server's clock cannot be read");
        stopped = StopRoomCharge("R1", *running, QDateTime());
        QVERIFY(!stopped && stopped.error().is(ErrorKind::DatabaseFailure));
        QCOMPARE(statusOf("R1"), 1);
        // stopped by us: values fixed at that moment, the room free again
        QVERIFY(stop(100));
        QCOMPARE(statusOf("R1"), 0);
        {
            Result<Rows> q = QueryOpen("select overflag,number,xfmny,price,overtime from csm_tmpdetail where brandcode='R1'");
            QVERIFY(q);
            QVERIFY(q->next());
            QCOMPARE(FlagValue(q->value(0)), 1);
            QCOMPARE(MoneyValue(q->value(1)), Money::fromRaw(15000));
            QCOMPARE(MoneyValue(q->value(2)), Money::fromInt(45));
            QCOMPARE(MoneyValue(q->value(3)), Money::fromInt(30));
            QCOMPARE(DateTimeValue(q->value(4)), T0.addSecs(600 + 100 * 60));
        }
        QVERIFY(!VALUE(FindRunningRoomLine("R1")).has_value());
        QVERIFY(VALUE(PayingTagOfRoom("R1")).isEmpty());
        QVERIFY(!VALUE(ReadPlaceBill("R1", true, T0)).found);
        // a second desk holding the same stale look gets "already stopped" and changes nothing
        exec("update csm_romhandinfo set status=1 where romhandcode='R1'");
        stopped = stop(200);
        QVERIFY(!stopped && stopped.error().is(ErrorKind::Conflict));
        QCOMPARE(statusOf("R1"), 1);
        QCOMPARE(MoneyValue(VALUE(QueryValue("select xfmny from csm_tmpdetail where brandcode='R1'"))), Money::fromInt(45));
    }

    // The selected place's total never wraps: beyond the money range it shows the limit and
    // says so. A huge price running for ten years wrapped into a plausible amount.
    void billBeyondTheMoneyRange_data()
    {
        QTest::addColumn<QStringList>("amounts");  // stored lines of T1
        QTest::addColumn<bool>("hugeRunning");     // a running charge at 10,000,000,000.00 an hour
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<QString>("receivable");
        QTest::newRow("two lines just within") << QStringList{"49999999999.99", "49999999999.99"} << false << false
                                               << "99999999999.98";
        QTest::newRow("two lines just beyond") << QStringList{"50000000000", "50000000000"} << false << true
                                               << MoneyLimitText();
        QTest::newRow("a return keeps it within") << QStringList{"60000000000", "-30000000000", "60000000000"} << false
                                                 << false << "90000000000";
        QTest::newRow("a huge price for ten years") << QStringList{"5"} << true << true << MoneyLimitText();
    }
    void billBeyondTheMoneyRange()
    {
        QFETCH(QStringList, amounts);
        QFETCH(bool, hugeRunning);
        QFETCH(bool, outOfRange);
        QFETCH(QString, receivable);
        const QString a = openTag("T1", "T1", T0);
        for (const QString &amount : amounts)
            line(a, "B1", "1", amount, amount, T0);
        if (hugeRunning) {
            exec("update csm_feeproject set prjprice=10000000000 where prjcode='P1'");
            line(a, "G9", "0", "0", "0", T0, 0);
        }
        const PlaceBill bill = VALUE(ReadPlaceBill("T1", false, T0.addYears(10)));
        QCOMPARE(bill.outOfRange, outOfRange);
        QCOMPARE(bill.receivable.toDecimalText(), receivable);
    }

    // Stopping a huge price that ran for ten years would store an amount beyond the money
    // range: refused, the room still in use and its charge still running.
    void stoppingAChargeBeyondTheMoneyRange()
    {
        const QString a = openTag("T1", "T1", T0);
        line(a, "R1", "0", "0", "0", T0, 0);
        exec("update csm_romhandinfo set status=1 where romhandcode='R1'");
        exec("update csm_feeproject set prjprice=10000000000 where prjcode='P1'");
        const std::optional<RunningRoomLine> running = VALUE(FindRunningRoomLine("R1"));
        QVERIFY(running.has_value());
        const Result<> stopped = StopRoomCharge("R1", *running, T0.addYears(10));
        QVERIFY(!stopped && stopped.error().is(ErrorKind::Refused));
        QCOMPARE(stopped.error().text, TimeChargeOutOfRangeMessage());
        QCOMPARE(TimeChargeOutOfRangeMessage(), QString("计时消费金额超出范围（不能超过99999999999.9999），不能停止计费！"));
        QCOMPARE(statusOf("R1"), 1);
        QVERIFY(VALUE(FindRunningRoomLine("R1")).has_value());
        // five hours at the same price fit, and are stopped
        QVERIFY(StopRoomCharge("R1", *running, T0.addSecs(600 + 5 * 3600)));
        QCOMPARE(statusOf("R1"), 0);
    }

    void bookings()
    {
        booking("T4", "王先生", T0.addSecs(7200));
        booking("T4", "李女士", T0.addSecs(3600));
        const std::optional<PendingBooking> first = VALUE(EarliestPendingBooking("T4"));
        QVERIFY(first.has_value());
        QCOMPARE(first->name, QString("王先生")); // earliest booked, not earliest arriving
        QCOMPARE(OpenBookedPlaceQuestion("T4", false, *first),
                 QString("此手牌“T4”已被“王先生”预订\n预计在2026-12-12 12:00:00到达。\n确认要开单吗？"));
        QCOMPARE(CancelBookingQuestion("R1", true, *first),
                 QString("此房间“R1”已被“王先生”预订\n预计在2026-12-12 12:00:00到达。\n确认要取消预订吗？"));
        QVERIFY(CancelBooking("T4", *first));
        // the other booking of the place is still to come: the place stays booked for it
        QCOMPARE(statusOf("T4"), 3);
        QCOMPARE(VALUE(QueryValue("select status from csm_bookinfo where ID=?", {first->id})).toInt(), 1);
        // cancelling it again (another desk was faster) fails and changes nothing
        exec("update csm_romhandinfo set status=3 where romhandcode='T4'");
        const Result<> again = CancelBooking("T4", *first);
        QVERIFY(!again && again.error().is(ErrorKind::Conflict));
        QCOMPARE(statusOf("T4"), 3);
        // a place opened meanwhile keeps its state
        const std::optional<PendingBooking> second = VALUE(EarliestPendingBooking("T4"));
        QCOMPARE(second->name, QString("李女士"));
        exec("update csm_romhandinfo set status=1 where romhandcode='T4'");
        QVERIFY(CancelBooking("T4", *second));
        QCOMPARE(statusOf("T4"), 1);
        QVERIFY(!VALUE(EarliestPendingBooking("T4")).has_value());

        booking("T3", "赵", T0);
        const std::optional<PendingBooking> arrived = VALUE(EarliestPendingBooking("T3"));
        const auto take = [&] {
            TransactionGuard opening;
            if (Result<> taken = TakeBooking(*arrived); !taken)
                return taken;
            return opening.commit();
        };
        QVERIFY(take());
        QVERIFY(!VALUE(EarliestPendingBooking("T3")).has_value());
        // a booking already used is a conflict, not a success
        const Result<> twice = take();
        QVERIFY(!twice && twice.error().is(ErrorKind::Conflict));
        // and it is never taken outside an opening's write sequence
        QVERIFY(!TakeBooking(*arrived));
    }

    // The opening of a booked place uses the booking up in its own write sequence: when another
    // desk cancelled the booking meanwhile, the opening is not kept either.
    void bookingTakenWithTheOpening()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        booking("T4", "王先生", T0.addSecs(3600));
        booking("T1", "李女士", T0.addSecs(3600));
        exec("update csm_romhandinfo set status=3 where romhandcode='T1'");
        auto open = [](const QString &code, const PendingBooking &b) -> Result<> {
            TransactionGuard opening;
            if (!opening.begun())
                return opening.begun();
            const Result<int> opened =
                QueryExec("update csm_romhandinfo set status=1 where romhandcode=? and status in (0,3)", {code});
            if (!opened)
                return Forward(opened.error());
            if (Result<> taken = TakeBooking(b); !taken)
                return taken;
            return opening.commit();
        };
        const std::optional<PendingBooking> t4 = VALUE(EarliestPendingBooking("T4"));
        QVERIFY(t4);
        QVERIFY(open("T4", *t4));
        QCOMPARE(statusOf("T4"), 1);
        QVERIFY(!VALUE(EarliestPendingBooking("T4")).has_value());

        // this desk asked its question; the other desk cancelled the booking before the opening
        const std::optional<PendingBooking> t1 = VALUE(EarliestPendingBooking("T1"));
        QVERIFY(t1);
        QVERIFY(other.run([&] { return CancelBooking("T1", *t1); }));
        const Result<> late = open("T1", *t1);
        QVERIFY(!late && late.error().is(ErrorKind::Conflict));
        QCOMPARE(late.error().text, BookingGoneMessage);
        QCOMPARE(statusOf("T1"), 0); // as the other desk left it, not opened
        // outside a write sequence the booking is not taken at all
        booking("T2", "赵", T0.addSecs(3600));
        const std::optional<PendingBooking> t2 = VALUE(EarliestPendingBooking("T2"));
        QVERIFY(t2);
        const Result<> alone = TakeBooking(*t2);
        QVERIFY(!alone && alone.error().is(ErrorKind::DatabaseFailure));
        QVERIFY(VALUE(EarliestPendingBooking("T2")).has_value());
    }

    void expiredBookingsReleasePlaces()
    {
        exec("update csm_romhandinfo set status=3 where romhandcode in ('T1','T2','T3')");
        exec("update csm_romhandinfo set status=1 where romhandcode='T5'");
        booking("T1", "过期", T0.addSecs(-60));
        booking("T2", "过期", T0.addSecs(-60));
        booking("T2", "未到", T0.addSecs(3600)); // still to come: T2 stays booked
        booking("T3", "未到", T0.addSecs(60));
        booking("T5", "过期", T0.addSecs(-60)); // opened meanwhile: keeps its bill
        exec("insert into csm_bookinfo(name,status,cometime) values('无牌号',0,?)", {SqlDateTime(T0.addSecs(600))});
        QVERIFY(ExpireBookings(T0));
        QCOMPARE(statusOf("T1"), 0);
        QCOMPARE(statusOf("T2"), 3);
        QCOMPARE(statusOf("T3"), 3);
        QCOMPARE(statusOf("T5"), 1);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_bookinfo where status=0")).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(BoardTest)
#include "dbtest_board.moc"
