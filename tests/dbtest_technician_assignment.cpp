// Assigning technicians to written service lines, on both engines: the order they are
// offered in, taking and re-assigning, two desks taking the same technician, and a technician
// noted for a line not written yet, who stays idle until the line is written.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "technicians/technician_assignment.h"

#include <QtTest>

namespace {
QString busy() { return RowsText("tt", "select servercode,serverobj from csm_serverinfo where status=1 order by servercode"); }
} // namespace

class TechnicianAssignmentTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A02");
    }

    void idleFirstInRotationOrder()
    {
        EXEC("insert into csm_serverinfo(servercode,servername,sex,typecode,status,sortid) values('T04','技师T04','1','01',0,0)");
        // One without a place comes after those with one, on both engines.
        EXEC("insert into csm_serverinfo(servercode,servername,sex,typecode,status) values('T00','技师T00','0','01',0)");
        QStringList shown;
        const QList<TechnicianChoice> technicians = VALUE(TechniciansToChoose());
        for (const TechnicianChoice &t : technicians)
            shown << t.servercode + ':' + t.statuvalue + ':' + t.sexvalue;
        QCOMPARE(shown.join(' '), QString("T04:空闲:女 T01:空闲:男 T02:空闲:男 T00:空闲:男 T03:停工:男"));
        QCOMPARE(technicians.first().columnname, QString("足疗技师"));
        QCOMPARE(FindTechnician(technicians, " T02 "), 2);
    }

    // The written line takes T01, then moves from T01 to T02, which frees T01.
    void assignAndReassign()
    {
        const int id = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        QCOMPARE(outcome(AssignTechnician({"A01", "T01", {}, id})), QString());
        QCOMPARE(busy(), QString("T01|A01"));
        QCOMPARE(outcome(AssignTechnician({"A01", "T02", "T01", id})), QString());
        QCOMPARE(busy(), QString("T02|A01"));
        QCOMPARE(RowsText("t", "select servercode from csm_tmpdetail where id=?", {id}), QString("T02"));
        // the line's own technician chosen again: nobody is let go
        QCOMPARE(outcome(AssignTechnician({"A01", "T02", "T02", id})), QString());
        QCOMPARE(busy(), QString("T02|A01"));
    }

    void onlyAnIdleTechnicianIsTaken()
    {
        const int id = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        QCOMPARE(outcome(AssignTechnician({"A01", "T03", {}, id})), "conflict: " + TechnicianTakenMessage("T03"));
        QCOMPARE(TechnicianStatusOf("T03"), 2);
        QCOMPARE(RowsText("t", "select servercode from csm_tmpdetail where id=?", {id}), QString(""));
        QCOMPARE(outcome(TechnicianStillIdle("T03")), "conflict: " + TechnicianTakenMessage("T03"));
        QCOMPARE(outcome(TechnicianStillIdle("T99")), "conflict: " + TechnicianTakenMessage("T99"));
    }

    // Both desks saw T01 idle; the second is told and writes nothing, its line keeps T02.
    void twoDesksTakingTheSameTechnician()
    {
        const int id = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        const int theirs = WriteBillLine("A02", "2001", Money::fromInt(1), Money::fromInt(98));
        QCOMPARE(outcome(AssignTechnician({"A01", "T02", {}, id})), QString());
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(AssignTechnician({"A02", "T01", {}, theirs})); }), QString());
        QCOMPARE(outcome(AssignTechnician({"A01", "T01", "T02", id})), "conflict: " + TechnicianTakenMessage("T01"));
        QCOMPARE(busy(), QString("T01|A02; T02|A01"));
        QCOMPARE(RowsText("t", "select servercode from csm_tmpdetail where id=?", {id}), QString("T02"));
    }

    // Noting a technician for a line not written yet writes nothing: a desk that dies before
    // writing the line leaves him idle.
    void aNotedTechnicianStaysIdle()
    {
        QCOMPARE(outcome(TechnicianStillIdle("T01")), QString());
        QCOMPARE(busy(), QString());
        QCOMPARE(RowsText("t", "select serverobj from csm_serverinfo where servercode='T01'"), QString("-"));
    }
};

QTEST_GUILESS_MAIN(TechnicianAssignmentTest)
#include "dbtest_technician_assignment.moc"
