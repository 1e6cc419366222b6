// Bookings kept from the board and the booking list: what is refused before anything is
// written, the place's state beside the booking rows through adding, changing and deleting,
// bookings another desk changed meanwhile, and two desks booking the same free place at once,
// of which exactly one gets it. Both engines.
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/desk_race.h"
#include "support/waiting_desk.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "places/place_bookings.h"
#include "places/place_moves.h"

#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(BookingEntry)

namespace {
const QDateTime Now(QDate(2026, 5, 4), QTime(10, 0));

BookingEntry entry(const QString &code, const QDateTime &cometime = Now.addSecs(3600))
{
    return BookingEntry{QStringLiteral("张三"), QStringLiteral("13800000000"), QStringLiteral("001"), code, cometime,
                        QStringLiteral("靠窗")};
}

int pendingOf(const QString &code)
{
    return VALUE(QueryValue(QStringLiteral("select count(*) from csm_bookinfo where handcode=? and coalesce(status,0)=0"),
                            {code}))
        .toInt();
}
int rowsOf(const QString &code)
{
    return VALUE(QueryValue(QStringLiteral("select count(*) from csm_bookinfo where handcode=?"), {code})).toInt();
}
} // namespace

class BookingsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // Places P0 to P4, each in the state of its number.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        for (int state = 0; state < AllStates; ++state)
            EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,'001',?)",
                 {"P" + QString::number(state), "P" + QString::number(state), state});
    }

    void refusedEntries_data()
    {
        QTest::addColumn<BookingEntry>("booking");
        QTest::addColumn<QString>("message");
        BookingEntry blankName = entry("P0");
        blankName.name = "  ";
        BookingEntry blankPhone = entry("P0");
        blankPhone.phone = QString();
        QTest::newRow("no name") << blankName << "客人姓名不能为空！";
        QTest::newRow("no phone") << blankPhone << "联系电话不能为空！";
        QTest::newRow("no code") << entry(" ") << "预订项目编码不能为空！";
        QTest::newRow("arrival now") << entry("P0", Now) << ArrivalNotFutureMessage;
        QTest::newRow("arrival past") << entry("P0", Now.addSecs(-60)) << ArrivalNotFutureMessage;
        for (int state = 1; state < AllStates; ++state) {
            const QString code = "P" + QString::number(state);
            QTest::addRow("place in state %d", state) << entry(code) << PlaceNotFreeMessage(code);
        }
        QTest::newRow("no such place") << entry("PX") << PlaceNotFreeMessage("PX");
    }
    // Nothing is written for a refused booking: neither a row nor a state.
    void refusedEntries()
    {
        QFETCH(BookingEntry, booking);
        QFETCH(QString, message);
        const QString code = booking.handcode.trimmed();
        const bool known = code.startsWith('P') && code != "PX";
        const int before = known ? StatusOf(code) : -1;
        QCOMPARE(outcome(AddBooking(booking, Now, "op")), message);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_bookinfo")).toInt(), 0);
        if (known)
            QCOMPARE(StatusOf(code), before);
    }

    void addChangeDelete()
    {
        const int id = VALUE(AddBooking(entry("P0"), Now, "op"));
        QVERIFY(id > 0);
        QCOMPARE(StatusOf("P0"), int(StatusBooked));
        QCOMPARE(VALUE(QueryValue("select bookmen from csm_bookinfo where ID=?", {id})).toString(), QString("op"));
        QCOMPARE(DateTimeValue(VALUE(QueryValue("select cometime from csm_bookinfo where ID=?", {id}))),
                 Now.addSecs(3600));
        // A second booking of a booked place is refused.
        QCOMPARE(outcome(AddBooking(entry("P0"), Now, "op")), PlaceNotFreeMessage("P0"));

        // Same code: the place stays booked; the rest is changed.
        BookingEntry later = entry("P0", Now.addSecs(7200));
        QCOMPARE(outcome(ChangeBooking(id, "P0", later, Now)), QString());
        QCOMPARE(StatusOf("P0"), int(StatusBooked));
        QCOMPARE(DateTimeValue(VALUE(QueryValue("select cometime from csm_bookinfo where ID=?", {id}))), later.cometime);

        // To an occupied place: refused, nothing moves.
        QCOMPARE(outcome(ChangeBooking(id, "P0", entry("P1"), Now)), PlaceNotFreeMessage("P1"));
        QCOMPARE(StatusOf("P0"), int(StatusBooked));
        QCOMPARE(StatusOf("P1"), int(StatusOccupied));

        // To a free place: it is booked and the old one freed.
        EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Q0','Q0','001',0)");
        QCOMPARE(outcome(ChangeBooking(id, "P0", entry("Q0"), Now)), QString());
        QCOMPARE(StatusOf("Q0"), int(StatusBooked));
        QCOMPARE(StatusOf("P0"), int(StatusFree));
        // A desk that still saw it on P0 is told it is gone.
        QCOMPARE(outcome(ChangeBooking(id, "P0", entry("P0"), Now)), "conflict: " + BookingGoneMessage);
        QCOMPARE(StatusOf("P0"), int(StatusFree));

        QCOMPARE(outcome(DeleteBooking(id, true)), QString());
        QCOMPARE(StatusOf("Q0"), int(StatusFree));
        QCOMPARE(rowsOf("Q0"), 0);
        QCOMPARE(outcome(DeleteBooking(id, true)), "conflict: " + BookingGoneMessage);
    }

    // A booking the board cancelled or used meanwhile is neither changed nor deleted as
    // pending; a cancelled one is deleted as such and leaves the place alone.
    void bookingsNoLongerPending()
    {
        const int id = VALUE(AddBooking(entry("P0"), Now, "op"));
        const std::optional<PendingBooking> pending = VALUE(EarliestPendingBooking("P0"));
        QVERIFY(pending);
        QCOMPARE(outcome(CancelBooking("P0", *pending)), QString());
        QCOMPARE(StatusOf("P0"), int(StatusFree));
        QCOMPARE(outcome(ChangeBooking(id, "P0", entry("P0"), Now)), "conflict: " + BookingGoneMessage);
        QCOMPARE(outcome(DeleteBooking(id, true)), "conflict: " + BookingGoneMessage);
        // The place was opened for a walk-in meanwhile: deleting the old row leaves it in use.
        EXEC("update csm_romhandinfo set status=1 where romhandcode='P0'");
        QCOMPARE(outcome(DeleteBooking(id, false)), QString());
        QCOMPARE(rowsOf("P0"), 0);
        QCOMPARE(StatusOf("P0"), int(StatusOccupied));
    }

    // A place with two pending bookings (kept from older data) stays booked until the last goes.
    void anotherPendingBookingKeepsThePlace()
    {
        const int first = VALUE(AddBooking(entry("P0"), Now, "op"));
        EXEC("insert into csm_bookinfo (name,phone,itemcode,handcode,booktime,cometime,status,bookmen) "
             "values ('李四','1','001','P0',?,?,0,'op')",
             {SqlDateTime(Now), SqlDateTime(Now.addDays(1))});
        QCOMPARE(outcome(DeleteBooking(first, true)), QString());
        QCOMPARE(StatusOf("P0"), int(StatusBooked));
        const std::optional<PendingBooking> second = VALUE(EarliestPendingBooking("P0"));
        QVERIFY(second);
        QCOMPARE(outcome(CancelBooking("P0", *second)), QString());
        QCOMPARE(StatusOf("P0"), int(StatusFree));
        QCOMPARE(pendingOf("P0"), 0);
    }

    void twoDesksBookTheSameFreePlace_data()
    {
        QTest::addColumn<bool>("firstKeepsIt");
        QTest::newRow("the first desk keeps it") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    // Both desks saw P0 free. The first books it and holds its sequence open; the second waits
    // for it, and then books it only if the first gave up.
    void twoDesksBookTheSameFreePlace()
    {
        QFETCH(bool, firstKeepsIt);
        std::optional<TransactionGuard> first(std::in_place);
        QVERIFY(first->begun());
        QVERIFY(AddBooking(entry("P0"), Now, "desk 1"));
        WaitingDesk second(db->target(), [] { return outcome(AddBooking(entry("P0"), Now, "desk 2")); });
        QVERIFY2(second.waitUntilWaiting(), "the second desk did not wait for the first");
        if (firstKeepsIt)
            QVERIFY(first->commit());
        first.reset();
        QCOMPARE(second.outcome(), firstKeepsIt ? PlaceNotFreeMessage("P0") : QString());
        QCOMPARE(StatusOf("P0"), int(StatusBooked));
        QCOMPARE(pendingOf("P0"), 1);
        QCOMPARE(VALUE(QueryValue("select bookmen from csm_bookinfo where handcode='P0'")).toString(),
                 firstKeepsIt ? QString("desk 1") : QString("desk 2"));
    }

    void twoDesksMoveBookingsThroughOnePlace_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("the first desk keeps its move") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    // The first desk moves its booking from Q1 up to Q2, the second its booking from Q3 down
    // to Q1: both sequences hold Q1, taken in code order, so the second waits for the first
    // and then books Q1 only if the first really freed it.
    void twoDesksMoveBookingsThroughOnePlace()
    {
        QFETCH(bool, firstCommits);
        for (const char *code : {"Q1", "Q2", "Q3"})
            EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,'001',0)", {code, code});
        const int first = VALUE(AddBooking(entry("Q1"), Now, "desk 1"));
        const int second = VALUE(AddBooking(entry("Q3"), Now, "desk 2"));
        const DeskRace race = RaceTwoDesks(
            *db, [first] { return ChangeBooking(first, "Q1", entry("Q2"), Now); },
            [second] { return ChangeBooking(second, "Q3", entry("Q1"), Now); }, firstCommits);
        QCOMPARE(race.first, QString());
        if (db->target().engine == Engine::PostgreSQL)
            QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.second, firstCommits ? QString() : PlaceNotFreeMessage("Q1"));
        QCOMPARE(QString("%1 %2 %3").arg(StatusOf("Q1")).arg(StatusOf("Q2")).arg(StatusOf("Q3")),
                 firstCommits ? QString("3 3 0") : QString("3 0 3"));
        QCOMPARE(pendingOf("Q1") + pendingOf("Q2") + pendingOf("Q3"), 2);
    }
};

QTEST_GUILESS_MAIN(BookingsTest)
#include "dbtest_bookings.moc"
