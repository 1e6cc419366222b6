// The technician rotation board on both engines: one row per technician in state and rotation
// order (places without a number last), reordering by exchanging two technicians' places as
// the board shows them, the board's filters and search, the state changes and ending a running
// service with its valuation, a settlement freeing only technicians still serving, and two
// desks reordering at once.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "core/basic_services.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "bills/checkout_claim.h"
#include "bills/settlement.h"
#include "bills/technician_service_end.h"
#include "technicians/rotation_board.h"
#include "technicians/technician_register.h"

#include <QtTest>

namespace {
// The codes as the board shows them.
QString shown(const RotationBoard &board)
{
    QStringList codes;
    for (int i = 0; i < board.count(); ++i)
        codes << board.row(i).servercode;
    return codes.join(',');
}

// The stored places, by code.
QString places()
{
    return RowsText("tt", "select servercode,sortid from csm_serverinfo order by servercode");
}

Reorder buttonNamed(const QString &name)
{
    if (name == "置顶")
        return Reorder::ToTop;
    if (name == "上移")
        return Reorder::Up;
    if (name == "下移")
        return Reorder::Down;
    return Reorder::ToBottom;
}

QString technicianState(const QString &code)
{
    return RowsText("tt", "select status,serverobj from csm_serverinfo where servercode=?", {code});
}
} // namespace

class RotationTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        // T01–T04 free at places 1–4, in two shifts
        EXEC("insert into csm_classinfo(classcode,classname) values('01','早班'),('02','晚班')");
        EXEC("insert into csm_serverinfo(servercode,servername,sex,typecode,status,sortid) values('T04','技师T04','1','01',0,4)");
        EXEC("update csm_serverinfo set status=0,classcode=case when servercode in ('T01','T03') then '01' else '02' end");
        // a service charged by time, at 80 an hour
        EXEC("insert into csm_brandtype(brandtypecode,brandtypename,clflag,serverflag) values('008','计时按摩',1,1)");
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice,prjcode) values('2002','计时按摩','008',80,'01')");
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A03", "A03");
    }

    void examples_data()
    {
        QTest::addColumn<QString>("busy");       // technicians busy before the board is read
        QTest::addColumn<QStringList>("steps");  // "button:technician"
        QTest::addColumn<QString>("order");      // as shown afterwards
        QTest::addColumn<QString>("selected");   // the technician selected afterwards
        QTest::addColumn<QString>("stored");     // places stored afterwards
        QTest::addColumn<QString>("reread");     // as shown after reading again
        QTest::newRow("置顶 T03") << "" << QStringList{"置顶:T03"} << "T03,T02,T01,T04" << "T03"
                                << "T01|3; T02|2; T03|1; T04|4" << "T03,T02,T01,T04";
        QTest::newRow("上移 twice") << "" << QStringList{"上移:T03", "上移:T03"} << "T03,T01,T02,T04" << "T03"
                                  << "T01|2; T02|3; T03|1; T04|4" << "T03,T01,T02,T04";
        QTest::newRow("下移 T02") << "" << QStringList{"下移:T02"} << "T01,T03,T02,T04" << "T02"
                                << "T01|1; T02|3; T03|2; T04|4" << "T01,T03,T02,T04";
        QTest::newRow("置底 T01") << "" << QStringList{"置底:T01"} << "T04,T02,T03,T01" << "T01"
                                << "T01|4; T02|2; T03|3; T04|1" << "T04,T02,T03,T01";
        QTest::newRow("置顶 on the first, 下移 on the last") << "" << QStringList{"置顶:T01", "下移:T04"}
                                                     << "T01,T02,T03,T04" << "T04" << "T01|1; T02|2; T03|3; T04|4"
                                                     << "T01,T02,T03,T04";
        // T02 is busy, so the free T04 shows above him; exchanging them exchanges their places,
        // and read again each is back in his own state group.
        QTest::newRow("free with busy") << "T02" << QStringList{"下移:T04"} << "T01,T03,T02,T04" << "T04"
                                        << "T01|1; T02|4; T03|3; T04|2" << "T01,T04,T03,T02";
    }
    void examples()
    {
        QFETCH(QString, busy);
        QFETCH(QStringList, steps);
        QFETCH(QString, order);
        QFETCH(QString, selected);
        QFETCH(QString, stored);
        QFETCH(QString, reread);
        if (!busy.isEmpty())
            EXEC("update csm_serverinfo set status=1 where servercode=?", {busy});
        RotationBoard board;
        QCOMPARE(outcome(board.reload()), QString());
        int selection = -1;
        for (const QString &step : steps) {
            const QString technician = step.section(':', 1);
            selection = VALUE(board.reorder(buttonNamed(step.section(':', 0, 0)), board.find(technician)));
        }
        QCOMPARE(shown(board), order);
        QCOMPARE(board.row(selection).servercode, selected);
        QCOMPARE(places(), stored);
        // the board holds the places as stored
        for (int i = 0; i < board.count(); ++i)
            QCOMPARE(board.row(i).place.toString(),
                     TextValue(VALUE(QueryValue("select sortid from csm_serverinfo where servercode=?", {board.row(i).servercode}))));
        QCOMPARE(outcome(board.reload()), QString());
        QCOMPARE(shown(board), reread);
    }

    // One row per technician whatever his running lines, with his services together and the
    // earliest start; places without a number after the numbered ones; the filters replace one
    // another; the search finds a code or a name exactly.
    void boardRowsFiltersAndSearch()
    {
        const QDateTime early(QDate(2026, 12, 12), QTime(9, 0));
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T02'");
        for (const char *goods : {"2001", "2002"}) {
            const int line = WriteBillLine("A01", goods, Money::fromInt(1), Money::fromInt(98), true,
                                           QString(goods) == "2002" ? early : QDateTime());
            EXEC("update csm_tmpdetail set servercode='T02' where id=?", {line});
        }
        // a line of a settled bill runs no more
        WriteOpenBill("A02", "A02");
        const int settled = WriteBillLine("A02", "2001", Money::fromInt(1), Money::fromInt(98), true);
        EXEC("update csm_tmpdetail set servercode='T01' where id=?", {settled});
        EXEC("update csm_tmpmaster set status=1 where romhandcode='A02'");
        EXEC("insert into csm_serverinfo(servercode,servername,status,sortid) values('T00','无号',0,null)");
        EXEC("insert into csm_serverinfo(servercode,servername,status,sortid) values('T09','末位',0,9)");

        RotationBoard board;
        QCOMPARE(outcome(board.reload()), QString());
        QCOMPARE(shown(board), QString("T01,T03,T04,T09,T00,T02"));
        const RotationRow &t02 = board.row(5);
        QCOMPARE(t02.serverinfo, QString("正在为：A01做计时按摩、足疗服务"));
        QCOMPARE(DateTimeText(t02.starttime), QString("2026-12-12 09:00:00"));
        QCOMPARE(t02.statusvalue + t02.sexvalue + t02.classname + t02.typename_, QString("繁忙男晚班足疗技师"));
        QVERIFY(board.row(0).serverinfo.isEmpty());
        QVERIFY(board.row(4).place.isNull());

        board.setFilter(RotationFilter::ByStatus(TechnicianBusy));
        QCOMPARE(shown(board), QString("T02"));
        board.setFilter(RotationFilter::ByShift("01"));  // all states of the shift
        QCOMPARE(shown(board), QString("T01,T03"));
        board.setFilter(RotationFilter::ByShift("ALL"));
        QCOMPARE(board.count(), 6);
        QCOMPARE(board.find(" T04 "), 2);
        QCOMPARE(board.find("技师T03"), 1);
        QCOMPARE(board.find("T0"), -1);

        // a technician without a place exchanges with one that has one
        QCOMPARE(outcome(board.exchange(3, 4)), QString());
        QCOMPARE(shown(board), QString("T01,T03,T04,T00,T09,T02"));
        QCOMPARE(RowsText("tt", "select servercode,sortid from csm_serverinfo where servercode in ('T00','T09') order by servercode"),
                 QString("T00|9; T09|-"));
    }

    // The board exchanges only what it shows: a place another desk changed since is a
    // conflict, nothing written; read again, the exchange goes through.
    void staleBoardIsTold()
    {
        RotationBoard board;
        QCOMPARE(outcome(board.reload()), QString());
        QCOMPARE(outcome(SwapTechnicianPlaces("T01", "T02")), QString());
        QCOMPARE(outcome(board.reorder(Reorder::Up, board.find("T03"))), "conflict: " + RotationChangedMessage);
        QCOMPARE(places(), QString("T01|2; T02|1; T03|3; T04|4"));
        QCOMPARE(outcome(board.reload()), QString());
        QCOMPARE(shown(board), QString("T02,T01,T03,T04"));
        QCOMPARE(VALUE(board.reorder(Reorder::Up, board.find("T03"))), 1);
        QCOMPARE(places(), QString("T01|3; T02|1; T03|2; T04|4"));
    }

    void twoDesksReordering_data()
    {
        QTest::addColumn<QString>("second");  // the other desk's exchange, on the same board
        QTest::addColumn<bool>("firstCommits");
        QTest::addColumn<bool>("waits");  // whether the other desk waits for the first
        QTest::addColumn<QString>("secondOutcome");
        QTest::addColumn<QString>("stored");
        const QString changed = "conflict: " + RotationChangedMessage;
        QTest::newRow("the same two, the other way round") << "T02,T01" << true << true << changed << "T01|2; T02|1; T03|3; T04|4";
        QTest::newRow("one of them with a third") << "T02,T03" << true << true << changed << "T01|2; T02|1; T03|3; T04|4";
        QTest::newRow("the first desk gives up") << "T02,T03" << false << true << "" << "T01|1; T02|3; T03|2; T04|4";
        QTest::newRow("two others") << "T03,T04" << true << false << "" << "T01|2; T02|1; T03|4; T04|3";
    }
    // Both desks read the board at places 1–4; the first exchanges T01 with T02, the second
    // waits for it. Places stay unique, and a desk whose board is no longer what is stored is
    // told and writes nothing.
    void twoDesksReordering()
    {
        QFETCH(QString, second);
        QFETCH(bool, firstCommits);
        QFETCH(bool, waits);
        QFETCH(QString, secondOutcome);
        QFETCH(QString, stored);
        const QString a = second.section(',', 0, 0), b = second.section(',', 1);
        const auto placeOf = [](const QString &code) { return QVariant(code.right(1).toInt()); };
        const DeskRace race = RaceTwoDesks(
            *db, [] { return ExchangeRotationPlaces({"T01", 1}, {"T02", 2}); },
            [=] { return ExchangeRotationPlaces({a, placeOf(a)}, {b, placeOf(b)}); }, firstCommits);
        if (waits)
            QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, secondOutcome);
        QCOMPARE(places(), stored);
    }

    // Ending T01's service: each line charged by time valued by its own start and its goods'
    // scheme at the server's clock, any other line ended at its amount; lines of another
    // technician and the bill's other lines run on.
    void endingAServiceValuesItsLines()
    {
        const QDateTime now = VALUE(ReadServerNow());
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T01'");
        EXEC("update csm_serverinfo set status=1,serverobj='A03' where servercode='T02'");
        struct Line { const char *tag, *goods, *technician; int price, minutesAgo; };
        // 2002: 80 an hour, 90 minutes → 2 hours; 3001: 30 an hour, 30 minutes → 1 hour; 2003 is
        // charged by time without a scheme, which values nothing
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('2003','无方案计时','008',50)");
        for (const Line &l : {Line{"A01", "2001", "T01", 98, 100}, Line{"A01", "2002", "T01", 80, 90},
                              Line{"A03", "3001", "T01", 30, 30}, Line{"A03", "2001", "T02", 98, 20},
                              Line{"A03", "2003", "T01", 50, 10}}) {
            const int id = WriteBillLine(l.tag, l.goods, Money::fromInt(1), Money::fromInt(l.price), true,
                                         now.addSecs(-60 * l.minutesAgo));
            EXEC("update csm_tmpdetail set servercode=? where id=?", {l.technician, id});
        }
        const QList<RunningService> running = VALUE(ReadRunningServices("T01"));
        QCOMPARE(RunningServiceText(running), QString("正在为：A01、A03做足疗、计时按摩、棋牌室、无方案计时服务"));
        QList<int> ids;
        for (const RunningService &r : running)
            ids << r.lineId;
        QCOMPARE(outcome(StopTechnicianService({"T01", TechnicianBusy, TechnicianOff, ids})), QString());
        QCOMPARE(technicianState("T01"), QString("2|-"));
        QCOMPARE(technicianState("T02"), QString("1|A03"));
        QCOMPARE(RowsText("ttmmmt", "select servercode,brandcode,number,price,xfmny,overflag from csm_tmpdetail order by id"),
                 QString("T01|2001|1.00|98.00|98.00|1; T01|2002|2.00|80.00|160.00|1; T01|3001|1.00|30.00|30.00|1; "
                         "T02|2001|1.00|98.00|98.00|0; T01|2003|0.00|0.00|0.00|1"));
        // all three ended at the same moment, not before the service was asked to end
        QCOMPARE(VALUE(QueryValue("select count(distinct overtime) from csm_tmpdetail where servercode='T01'")).toInt(), 1);
        QVERIFY(DateTimeValue(VALUE(QueryValue("select max(overtime) from csm_tmpdetail"))) >= now);
        QVERIFY(VALUE(ReadRunningServices("T01")).isEmpty());
    }

    // Two desks end the same service at once: the lines are valued and ended once, and the
    // desk that comes second is told, whatever it had read before.
    void twoDesksEndingTheSameService()
    {
        const QDateTime now = VALUE(ReadServerNow());
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T01'");
        QList<int> ids;
        for (const char *goods : {"2001", "2002"}) {
            ids << WriteBillLine("A01", goods, Money::fromInt(1), Money::fromInt(80), true, now.addSecs(-90 * 60));
            EXEC("update csm_tmpdetail set servercode='T01' where id=?", {ids.last()});
        }
        const DeskRace race = RaceTwoDesks(
            *db, [=] { return StopTechnicianService({"T01", TechnicianBusy, TechnicianIdle, ids}); },
            [=] { return StopTechnicianService({"T01", TechnicianBusy, TechnicianOff, ids}); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, "conflict: " + ServiceChangedMessage);
        QCOMPARE(technicianState("T01"), QString("0|-"));
        QCOMPARE(RowsText("tmmt", "select brandcode,number,xfmny,overflag from csm_tmpdetail order by id"),
                 QString("2001|1.00|80.00|1; 2002|2.00|160.00|1"));
    }

    void stateChanges_data()
    {
        QTest::addColumn<int>("stored");      // his state in the database
        QTest::addColumn<int>("shownState");  // as the board showed it
        QTest::addColumn<bool>("running");    // a running 2001 line on A01
        QTest::addColumn<QString>("confirm"); // the lines the user agreed to end: "line" or none
        QTest::addColumn<QString>("change");  // 空闲, 繁忙, 停工
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");   // status|serverobj|the line's overflag
        const int Idle = TechnicianIdle, Busy = TechnicianBusy, Off = TechnicianOff;
        const QString stateChanged = "conflict: " + TechnicianStateChangedMessage("T01");
        const QString serviceChanged = "conflict: " + ServiceChangedMessage;
        QTest::newRow("繁忙 from free") << Idle << Idle << false << "" << "繁忙" << "" << "1|-|-";
        QTest::newRow("繁忙 from off work") << Off << Off << false << "" << "繁忙" << "" << "1|-|-";
        QTest::newRow("繁忙 while serving") << Busy << Busy << true << "" << "繁忙" << TechnicianServingMessage << "1|A01|0";
        QTest::newRow("繁忙 on a stale free row") << Busy << Idle << true << "" << "繁忙" << stateChanged << "1|A01|0";
        QTest::newRow("空闲 without a service") << Off << Off << false << "" << "空闲" << "" << "0|-|-";
        QTest::newRow("停工 without a service") << Idle << Idle << false << "" << "停工" << "" << "2|-|-";
        QTest::newRow("空闲 ends the service") << Busy << Busy << true << "line" << "空闲" << "" << "0|-|1";
        QTest::newRow("停工 ends the service") << Busy << Busy << true << "line" << "停工" << "" << "2|-|1";
        // the board showed no service: another desk has given him one since
        QTest::newRow("a service not shown") << Busy << Busy << true << "" << "空闲" << serviceChanged << "1|A01|0";
        QTest::newRow("a service ended meanwhile") << Busy << Busy << false << "line" << "空闲" << serviceChanged << "1|A01|-";
        QTest::newRow("a state changed meanwhile") << Off << Busy << false << "" << "空闲" << stateChanged << "2|A01|-";
        QTest::newRow("a bill at a cash desk") << Busy << Busy << true << "line" << "停工"
                                               << "conflict: " + BillAtCashDeskMessage << "1|A01|0";
    }
    void stateChanges()
    {
        QFETCH(int, stored);
        QFETCH(int, shownState);
        QFETCH(bool, running);
        QFETCH(QString, confirm);
        QFETCH(QString, change);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        EXEC("update csm_serverinfo set status=?,serverobj=? where servercode='T01'",
             {stored, stored == TechnicianIdle ? QVariant() : QVariant("A01")});
        const int line = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98), true);
        EXEC("update csm_tmpdetail set servercode='T01' where id=?", {line});
        QList<int> confirmed;
        if (confirm == "line")
            confirmed << line;
        if (!running)
            EXEC("delete from csm_tmpdetail where id=?", {line});
        if (QTest::currentDataTag() == QLatin1String("a bill at a cash desk"))
            EXEC("update csm_romhandinfo set status=2 where romhandcode='A01'");
        const Result<> result = change == "繁忙" ? SetTechnicianBusy("T01", shownState)
                                                 : StopTechnicianService({"T01", shownState,
                                                                          change == "空闲" ? int(TechnicianIdle) : int(TechnicianOff),
                                                                          confirmed});
        QCOMPARE(::outcome(result), outcome);
        const QString overflag = RowsText("t", "select overflag from csm_tmpdetail where id=?", {line});
        QCOMPARE(technicianState("T01") + "|" + (overflag.isEmpty() ? QString("-") : overflag), after);
    }

    // A settled bill frees a technician only while he serves it: one set off work or given to
    // another guest stays so, even with a running line on the bill.
    void settlementFreesOnlyThoseServing()
    {
        EXEC("update csm_serverinfo set status=2,serverobj=null where servercode='T01'");
        EXEC("update csm_serverinfo set status=1,serverobj='A03' where servercode='T02'");
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T03'");
        for (const char *technician : {"T01", "T02", "T03"}) {
            const int id = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98), true);
            EXEC("update csm_tmpdetail set servercode=? where id=?", {technician, id});
        }
        const QDateTime now(QDate(2026, 12, 12), QTime(12, 0));
        Settlement s;
        s.claim = VALUE(ClaimCheckout("A01", PlaceKind::Tag));
        s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, now)), Money());
        s.personCount = 1;
        s.totals = ComputeCheckoutTotals(s.lines, Money(), SysConInfomationRecord());
        s.received = s.totals.due;
        s.payments = {{CashPay, s.received}};
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), "收银员", now)), QString());
        QCOMPARE(technicianState("T01") + "; " + technicianState("T02") + "; " + technicianState("T03"),
                 QString("2|-; 1|A03; 0|-"));
    }
};

QTEST_GUILESS_MAIN(RotationTest)
#include "dbtest_rotation.moc"
