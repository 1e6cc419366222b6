// A technician's state, on both engines: taken only while idle (or kept by the tag he serves),
// let go only by the tag he serves, his service ended by a settled bill only while he is busy
// with one of its tags or with none; and two desks taking the same idle technician.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "technicians/technician_moves.h"

#include <QtTest>

namespace {
QString stateOf(const QString &code)
{
    return RowsText("tt", "select status,serverobj from csm_serverinfo where servercode=?", {code});
}
} // namespace

class TechnicianMovesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        // A01 and A02 were settled under bill B1; A03 is still open.
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A01");
        WriteOpenBill("A03", "A03");
        EXEC("update csm_tmpmaster set status=1,billcode='B1' where romhandcode in ('A01','A02')");
    }

    void moves_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("serving");  // serverobj; empty for none
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        const QString Taken = "conflict: " + TechnicianTakenMessage("T01");
        const int Idle = TechnicianIdle, Busy = TechnicianBusy, Off = TechnicianOff;
        QTest::newRow("take an idle one") << Idle << "" << "take" << "" << "1|A01";
        QTest::newRow("take one busy with another tag") << Busy << "A03" << "take" << Taken << "1|A03";
        QTest::newRow("take one busy with the same tag") << Busy << "A01" << "take" << Taken << "1|A01";
        QTest::newRow("take one off work") << Off << "" << "take" << Taken << "2|-";
        QTest::newRow("take or keep an idle one") << Idle << "" << "take or keep" << "" << "1|A01";
        QTest::newRow("keep one serving the tag") << Busy << "A01" << "take or keep" << "" << "1|A01";
        QTest::newRow("keep one serving another tag") << Busy << "A03" << "take or keep" << Taken << "1|A03";
        QTest::newRow("keep one off work") << Off << "" << "take or keep" << Taken << "2|-";
        QTest::newRow("release one serving the tag") << Busy << "A01" << "release" << "" << "0|-";
        QTest::newRow("release one serving another tag") << Busy << "A03" << "release" << "" << "1|A03";
        QTest::newRow("release one off work") << Off << "" << "release" << "" << "2|-";
        QTest::newRow("end the service of the bill's tag") << Busy << "A02" << "end service" << "" << "0|-";
        QTest::newRow("end the service of no tag") << Busy << "" << "end service" << "" << "0|-";
        QTest::newRow("end the service of an open tag") << Busy << "A03" << "end service" << "" << "1|A03";
        // Set off work by another desk while his line was on the bill: he stays off work.
        QTest::newRow("end the service of one off work") << Off << "" << "end service" << "" << "2|-";
    }
    void moves()
    {
        QFETCH(int, status);
        QFETCH(QString, serving);
        QFETCH(QString, move);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        EXEC("update csm_serverinfo set status=?,serverobj=? where servercode='T01'",
             {status, serving.isEmpty() ? QVariant() : QVariant(serving)});
        const auto step = [&]() -> Result<> {
            if (move == "take")
                return TakeTechnicians({"T01"}, "A01");
            if (move == "take or keep")
                return TakeOrKeepTechnician("T01", "A01");
            if (move == "release")
                return ReleaseTechnician("T01", "A01");
            return EndTechnicianService("T01", "B1");
        };
        QCOMPARE(::outcome(InTransaction(step)), outcome);
        QCOMPARE(stateOf("T01"), after);
    }

    // Several are taken in code order, all or none: the first that is not idle is named.
    void takeSeveral()
    {
        QCOMPARE(outcome(InTransaction([] { return TakeTechnicians({"T02", "T01"}, "A03"); })), QString());
        QCOMPARE(stateOf("T01") + "; " + stateOf("T02"), QString("1|A03; 1|A03"));
        EXEC("update csm_serverinfo set status=0,serverobj=null where servercode in ('T01','T02')");
        QCOMPARE(outcome(InTransaction([] { return TakeTechnicians({"T03", "T02", "T01"}, "A03"); })),
                 "conflict: " + TechnicianTakenMessage("T03"));
        QCOMPARE(stateOf("T01") + "; " + stateOf("T02"), QString("0|-; 0|-"));
    }

    void twoDesksTakingTheSameTechnician_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("the first desk takes him") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    // Both desks saw T01 idle; the first takes him for A01, the second waits for it and is
    // refused once the first has him; had the first given up, the second takes him for A03.
    void twoDesksTakingTheSameTechnician()
    {
        QFETCH(bool, firstCommits);
        const DeskRace race = RaceTwoDesks(
            *db, [] { return TakeTechnicians({"T01"}, "A01"); }, [] { return TakeTechnicians({"T01"}, "A03"); },
            firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, firstCommits ? "conflict: " + TechnicianTakenMessage("T01") : QString());
        QCOMPARE(stateOf("T01"), firstCommits ? QString("1|A01") : QString("1|A03"));
    }
};

QTEST_GUILESS_MAIN(TechnicianMovesTest)
#include "dbtest_technician_moves.moc"
