// Claiming a bill for checkout against a second desk on its own connection: the whole paying
// group goes into checkout at once or not at all, a second desk is refused, a cancelled
// checkout gives back only what is still its own, and a desk claiming while another gives the
// bill back gets the places with the claim; on both engines.
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/waiting_desk.h"
#include "core/sql_values.h"
#include "places/place_states.h"
#include "bills/checkout_claim.h"

#include <QtTest>

namespace {
void place(const QString &code, const QString &zone, int status)
{
    EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,?,?)", {code, code, zone, status});
}

void openTag(const QString &tag, const QString &payer)
{
    EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values(?,?,?,0,?,0)",
         {"{MPK-" + tag + "}", tag, payer, SqlDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 0)))});
}

QString states(const QStringList &codes)
{
    QStringList out;
    for (const QString &c : codes)
        out << c + '=' + QString::number(StatusOf(c));
    return out.join(' ');
}

QString RowsOf(const QString &sql)
{
    QStringList out;
    Result<Rows> rows = QueryOpen(sql);
    while (rows && rows->next())
        out << TextValue(rows->value(0)).trimmed();
    return out.join(' ');
}

QString claimed(const CheckoutClaim &claim)
{
    QStringList out;
    for (const ClaimedPlace &p : claim.places)
        out << p.code + ':' + QString::number(p.previousStatus);
    return claim.payingTag + " [" + out.join(' ') + ']';
}
} // namespace

class CheckoutClaimTest : public DatabaseTestCase {
    Q_OBJECT
    const QStringList all{"T1", "T2", "T3", "R1"};

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // T1 and T2 pay together with T1; the room R1 runs on T2's bill; T3 is alone
        for (const char *t : {"T1", "T2", "T3"})
            place(t, "001", 1);
        place("R1", "002", 1);
        openTag("T1", "T1");
        openTag("T2", "T1");
        openTag("T3", "T3");
        EXEC("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,starttime,overflag,tallymen) "
             "values('{MPK-T2}','R1',0,0,1,0,?,0,'收银员')",
             {SqlDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 30)))});
    }

    void aSecondDeskCannotClaimTheSameBill()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        const Result<CheckoutClaim> mine = ClaimCheckout("T2", PlaceKind::Tag);
        QVERIFY(mine);
        QCOMPARE(claimed(*mine), QString("T1 [T1:1 T2:1]"));
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=1"));

        // the other desk, from any tag of the group or from the room, is refused; nothing of its
        // attempt stays (the room it put into checkout first is back)
        for (const auto &[code, kind] : {std::pair{QString("T1"), PlaceKind::Tag}, std::pair{QString("R1"), PlaceKind::Room}}) {
            const Result<CheckoutClaim> theirs = other.run([&] { return ClaimCheckout(code, kind); });
            QVERIFY2(!theirs, qPrintable(code));
            QVERIFY(theirs.error().is(ErrorKind::Conflict));
            QCOMPARE(theirs.error().text, InCheckoutMessage);
        }
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=1"));

        // cancelled: the bill is free for the other desk, which claims it from the room
        QVERIFY(ReleaseCheckout(*mine));
        QCOMPARE(states(all), QString("T1=1 T2=1 T3=1 R1=1"));
        const Result<CheckoutClaim> theirs = other.run([] { return ClaimCheckout("R1", PlaceKind::Room); });
        QVERIFY(theirs);
        QCOMPARE(claimed(*theirs), QString("T1 [R1:1 T1:1 T2:1]"));
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=2"));
        const Result<CheckoutClaim> again = ClaimCheckout("T2", PlaceKind::Tag);
        QVERIFY(!again && again.error().is(ErrorKind::Conflict));
        QVERIFY(other.run([&] { return ReleaseCheckout(*theirs); }));
        QCOMPARE(states(all), QString("T1=1 T2=1 T3=1 R1=1"));
    }

    void releaseGivesBackOnlyWhatIsStillClaimed()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        const Result<CheckoutClaim> mine = ClaimCheckout("T1", PlaceKind::Tag);
        QVERIFY(mine);
        // meanwhile T2 was settled and freed elsewhere
        QVERIFY(other.run([] { return QueryExec("update csm_romhandinfo set status=0 where romhandcode='T2'"); }));
        QVERIFY(ReleaseCheckout(*mine));
        QCOMPARE(states(all), QString("T1=1 T2=0 T3=1 R1=1"));
    }

    void aPlaceChangedSinceTheDeskLookedIsRefused()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        // this desk saw T3 occupied; another desk freed it since
        QVERIFY(other.run([] { return QueryExec("update csm_romhandinfo set status=0 where romhandcode='T3'"); }));
        const Result<CheckoutClaim> mine = ClaimCheckout("T3", PlaceKind::Tag);
        QVERIFY(!mine && mine.error().is(ErrorKind::Conflict));
        QCOMPARE(mine.error().text, PlaceChangedMessage);
        QCOMPARE(states(all), QString("T1=1 T2=1 T3=0 R1=1"));

        // one tag of the group out of service: the whole claim is refused, nothing is kept
        EXEC("update csm_romhandinfo set status=4 where romhandcode='T2'");
        const Result<CheckoutClaim> group = ClaimCheckout("T1", PlaceKind::Tag);
        QVERIFY(!group && group.error().is(ErrorKind::Conflict));
        QCOMPARE(states(all), QString("T1=1 T2=4 T3=0 R1=1"));
    }

    void aStoppedRoomHasNothingToCheckOut()
    {
        EXEC("update csm_tmpdetail set overflag=1 where brandcode='R1'");
        const Result<CheckoutClaim> mine = ClaimCheckout("R1", PlaceKind::Room);
        QVERIFY(mine);
        QVERIFY(mine->empty());
        QCOMPARE(states(all), QString("T1=1 T2=1 T3=1 R1=1"));
        QVERIFY(ReleaseCheckout(*mine));
        // a tag without an open bill row is claimed alone, under its own code
        EXEC("delete from csm_tmpmaster where romhandcode='T3'");
        const Result<CheckoutClaim> alone = ClaimCheckout("T3", PlaceKind::Tag);
        QVERIFY(alone);
        QCOMPARE(claimed(*alone), QString("T3 [T3:1]"));
    }

    // A desk that crashed at the cash desk: once its hold has lapsed another desk takes the
    // bill over, and the stale desk can neither renew, settle nor release it.
    void aLapsedHoldIsTakenOver()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        const Result<CheckoutClaim> stale = other.run([] { return ClaimCheckout("R1", PlaceKind::Room, "前台二"); });
        QVERIFY(stale);
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=2"));
        QCOMPARE(outcome(ClaimCheckout("T1", PlaceKind::Tag)), "conflict: " + InCheckoutMessage);
        QCOMPARE(outcome(other.run([&] { return RenewCheckout(*stale); })), QString());

        EXEC("update csm_checkoutlease set leaseuntil=?", {SqlDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)))});
        const Result<CheckoutClaim> mine = ClaimCheckout("T1", PlaceKind::Tag, "前台一");
        QVERIFY(mine);
        QVERIFY(mine->takenOver);
        // the room the stale desk claimed comes back with the bill
        QCOMPARE(claimed(*mine), QString("T1 [T1:1 T2:1 R1:1]"));
        QCOMPARE(VALUE(QueryValue("select desk from csm_checkoutlease where mromhandcode='T1'")).toString(), QString("前台一"));

        // told apart by its reason: the cash desk closes on it
        const Result<> renewed = other.run([&] { return RenewCheckout(*stale); });
        QCOMPARE(outcome(renewed), "conflict: " + CheckoutTakenOverMessage);
        QVERIFY(renewed.error().is(ErrorReason::CheckoutTakenOver));
        QCOMPARE(outcome(other.run([&] {
                     TransactionGuard settling;
                     return EndCheckoutHold(*stale);
                 })),
                 "conflict: " + CheckoutTakenOverMessage);
        QVERIFY(other.run([&] { return ReleaseCheckout(*stale); }));
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=2"));
        // this desk's own cancel gives everything back
        QVERIFY(ReleaseCheckout(*mine));
        QCOMPARE(states(all), QString("T1=1 T2=1 T3=1 R1=1"));
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
    }

    // On PostgreSQL a hold whose connection is gone lapses at once.
    void aHoldOfALostConnectionLapses()
    {
        if (db->engine() != Engine::PostgreSQL)
            QSKIP("SQLite has no server connections");
        {
            OtherDesk other(*db);
            QVERIFY(other.ok());
            QVERIFY(other.run([] { return ClaimCheckout("T3", PlaceKind::Tag); }));
        }
        QCOMPARE(StatusOf("T3"), 2);
        // the server notices the closed connection a moment later
        Result<CheckoutClaim> mine = ClaimCheckout("T3", PlaceKind::Tag);
        for (int attempt = 0; attempt < 50 && !mine; ++attempt) {
            QTest::qWait(20);
            mine = ClaimCheckout("T3", PlaceKind::Tag);
        }
        QVERIFY(mine);
        QVERIFY(mine->takenOver);
    }

    // Desk A cancels its checkout while desk B opens one on the same tag (B reads the tag in
    // checkout, then finds A's hold gone once A commits): B's claim comes with the places, so
    // nothing can be added to the bill B settles.
    void aClaimDuringACancelTakesThePlaces()
    {
        const Result<CheckoutClaim> mine = ClaimCheckout("T1", PlaceKind::Tag);
        QVERIFY(mine);
        QString theirs;
        {
            TransactionGuard cancelling;
            QVERIFY(cancelling.begun());
            QVERIFY(ReleaseCheckout(*mine));
            WaitingDesk other(db->target(), [] { return outcome(ClaimCheckout("T1", PlaceKind::Tag, "前台二")); });
            QVERIFY2(other.waitUntilWaiting(), "the second desk did not wait for the cancel");
            QVERIFY(cancelling.commit());
            theirs = other.outcome();
        }
        QCOMPARE(theirs, QString());
        QCOMPARE(states(all), QString("T1=2 T2=2 T3=1 R1=1"));
        QCOMPARE(RowsOf("select desk from csm_checkoutlease"), QString("前台二"));
        // another desk adding to the bill is refused
        TransactionGuard adding;
        QCOMPARE(outcome(HoldBillForChange("T2")), "conflict: " + BillAtCashDeskMessage);
    }

    // A live hold is another desk's, even where the places do not show it (an older desk left
    // them): no second holder.
    void aLiveHoldIsExclusive()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QVERIFY(other.run([] { return ClaimCheckout("T3", PlaceKind::Tag); }));
        EXEC("update csm_romhandinfo set status=1 where romhandcode='T3'");
        QCOMPARE(outcome(ClaimCheckout("T3", PlaceKind::Tag)), "conflict: " + InCheckoutMessage);
        QCOMPARE(StatusOf("T3"), 1);
    }

    // The check every change to a bill makes: only inside its write sequence, only on a tag in use.
    void aChangeHoldsAnOpenBill()
    {
        QTest::ignoreMessage(QtWarningMsg, "failure: a bill is held for a change only inside the change's write sequence");
        QCOMPARE(outcome(HoldBillForChange("T3")), QString("failure: a bill is held for a change only inside the change's write sequence"));
        TransactionGuard change;
        QCOMPARE(outcome(HoldBillForChange("T3")), QString());
        EXEC("update csm_romhandinfo set status=0 where romhandcode='T2'");
        QCOMPARE(outcome(HoldBillForChange("T2")), "conflict: " + PlaceChangedMessage);
    }

    // Two desks settling: only the holder of the hold may end it.
    void onlyTheHolderEndsTheHold()
    {
        const Result<CheckoutClaim> mine = ClaimCheckout("T3", PlaceKind::Tag);
        QVERIFY(mine);
        QTest::ignoreMessage(QtWarningMsg, "failure: a checkout hold is ended only inside the settling write sequence");
        QCOMPARE(outcome(EndCheckoutHold(*mine)), QString("failure: a checkout hold is ended only inside the settling write sequence"));
        {
            TransactionGuard settling;
            QCOMPARE(outcome(EndCheckoutHold(*mine)), QString());
            QVERIFY(settling.commit());
        }
        TransactionGuard again;
        QCOMPARE(outcome(EndCheckoutHold(*mine)), "conflict: " + CheckoutTakenOverMessage);
    }
};

QTEST_GUILESS_MAIN(CheckoutClaimTest)
#include "dbtest_checkout_claim.moc"
