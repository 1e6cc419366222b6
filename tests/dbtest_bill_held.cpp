// A bill at the cash desk does not change under it: another desk's return, gift or stopped
// charge is refused while the desk prices and settles it, and whichever of a change and a
// claim reaches the bill first, the other sees it; the settlement frees only the rooms still
// running on its bill. Both engines, two real connections.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/waiting_desk.h"
#include "core/sql_values.h"
#include "bills/line_commands.h"
#include "bills/room_stop.h"
#include "bills/settlement.h"

#include <QtTest>
#include <functional>

namespace {
const QString Operator = QStringLiteral("收银员");
const QDateTime Opened(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// The bill of the tag or room as the cash desk claims and prices it, paid in cash.
Settlement priced(const QString &code, PlaceKind kind)
{
    Settlement s;
    s.claim = VALUE(ClaimCheckout(code, kind));
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), Money());
    s.personCount = VALUE(ReadOpenBillGroup(s.claim.payingTag, code)).persons;
    s.totals = ComputeCheckoutTotals(s.lines, Money(), SysConInfomationRecord());
    s.received = s.totals.due;
    s.payments = {{CashPay, s.received}};
    return s;
}

QString lines()
{
    return RowsText("tmmmtt", "select brandcode,number,xfmny,zkmny,xfstatus,overflag from csm_tmpdetail order by id");
}
} // namespace

class BillHeldTest : public DatabaseTestCase {
    Q_OBJECT
    int water = 0, game = 0, roomLine = 0;

    // What the other desk tries on the bill.
    std::function<Result<>()> change(const QString &name)
    {
        if (name == "return")
            return [this] { return ReturnLine({water, Money::fromInt(1), "不要了"}, "1001", "前台二"); };
        if (name == "gift")
            return [this] { return GiftLine(water); };
        if (name == "stop a timed line")
            return [this] { return StopLineCharge(game, Now); };
        if (name == "stop the room's line")
            return [this] { return StopLineCharge(roomLine, Now); };
        return [] {
            const std::optional<RunningRoomLine> line = VALUE(FindRunningRoomLine("V01"));
            return line ? StopRoomCharge("V01", *line, Now) : Refusal("no running line");
        };
    }

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        // A01 pays for A02: 2 waters (10.00), a game room and the room V01, both running
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A01");
        water = WriteBillLine("A01", "1001", Money::fromInt(2), Money::fromInt(5));
        game = WriteBillLine("A02", "3001", Money::fromInt(1), Money::fromInt(30), true, Opened);
        roomLine = WriteBillLine("A01", "V01", Money::fromInt(1), Money(), true, Opened);
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
    }

    void nothingChangesABillAtTheCashDesk_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("fromRoom");
        for (const char *step : {"return", "gift", "stop a timed line", "stop the room's line", "stop the room"})
            QTest::newRow(step) << QString(step) << false;
        QTest::newRow("stop the room, checked out from the room") << QString("stop the room") << true;
    }
    // Desk A prices the bill, desk B changes it from a window opened earlier, A settles.
    void nothingChangesABillAtTheCashDesk()
    {
        QFETCH(QString, step);
        QFETCH(bool, fromRoom);
        const Settlement s = fromRoom ? priced("V01", PlaceKind::Room) : priced("A02", PlaceKind::Tag);
        QCOMPARE(s.totals.receivable, Money::fromInt(10 + 60 + 160));
        const QString before = lines();
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(change(step)()); }), "conflict: " + BillAtCashDeskMessage);
        QCOMPARE(lines(), before);
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
        QCOMPARE(PlaceStatus("V01"), fromRoom ? 2 : 1);

        // what is paid is what the lines say, and the room is free for the next guest
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(RowsText("mm", "select m.actmny,(select sum(xfmny) from csm_tmpdetail) from csm_billmaster m"),
                 QString("230.00|230.00"));
        QCOMPARE(RowsText("m", "select banmny from csm_collect"), QString("230.00"));
        QCOMPARE(PlaceStatus("V01"), 0);
    }

    void aChangeAndAClaimAtOnce_data()
    {
        QTest::addColumn<bool>("changeFirst");
        QTest::newRow("the change first") << true;
        QTest::newRow("the claim first") << false;
    }
    // Whichever reaches the bill first, the other waits for it and then sees it: a return that
    // is under way is in the bill the cash desk prices; a claim under way refuses the return.
    void aChangeAndAClaimAtOnce()
    {
        QFETCH(bool, changeFirst);
        const auto returning = [this] {
            return outcome(ReturnLine({water, Money::fromInt(1), {}}, "1001", "前台二"));
        };
        const auto claiming = [] { return outcome(ClaimCheckout("A02", PlaceKind::Tag)); };
        QString first, second;
        {
            TransactionGuard held;
            QVERIFY(held.begun());
            first = changeFirst ? returning() : claiming();
            WaitingDesk other(db->target(), changeFirst ? std::function<QString()>(claiming) : returning);
            QVERIFY2(other.waitUntilWaiting(), "the second desk did not wait for the first");
            QVERIFY(held.commit());
            second = other.outcome();
        }
        QCOMPARE(first, QString());
        QCOMPARE(PlaceStatus("A01"), int(StatusCheckout));
        if (changeFirst) {
            QCOMPARE(second, QString());
            QCOMPARE(StockOf("1001"), Money::fromInt(11));
            QCOMPARE(VALUE(ReadBillGroupLines("A01", Now)).size(), 4);
        } else {
            QCOMPARE(second, "conflict: " + BillAtCashDeskMessage);
            QCOMPARE(StockOf("1001"), Money::fromInt(10));
            QCOMPARE(VALUE(ReadBillGroupLines("A01", Now)).size(), 3);
        }
    }

    // A room whose charge no longer runs on the bill (stopped and let to a new guest by a desk
    // that did not ask) is not freed by the bill's settlement: it is the new guest's.
    void theSettlementFreesOnlyRoomsStillOnItsBill()
    {
        const Settlement s = priced("A02", PlaceKind::Tag);
        OtherDesk older(*db);
        QVERIFY(older.ok());
        QVERIFY(older.run([&] {
            EXEC("update csm_tmpdetail set overflag=1 where id=?", {roomLine});
            WriteOpenBill("A03", "A03");
            WriteBillLine("A03", "V01", Money::fromInt(1), Money(), true, Now);
            return true;
        }));
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(PlaceStatus("V01"), int(StatusOccupied));
        QCOMPARE(RowsText("tt", "select b.romhandcode,a.overflag from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                                "where a.brandcode='V01' and coalesce(b.status,0)=0"),
                 QString("A03|0"));
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(PlaceStatus("A02"), 0);
    }
};

QTEST_GUILESS_MAIN(BillHeldTest)
#include "dbtest_bill_held.moc"
