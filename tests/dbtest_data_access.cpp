// The data module's routines on a real database: error texts instead of exceptions where the
// callers expect them, transactions that leave nothing half-written, bounded waits for
// another desk, the server clock.
#include "core/basic_services.h"
#include "core/result.h"
#include "core/dmmain.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/sql_helpers.h"
#include "support/test_database.h"

#include <QtTest>

class DataAccessTest : public DatabaseTestCase {
    Q_OBJECT

private slots:

    void errorsComeBackAsResults()
    {
        auto missing = QueryOpen("select nosuchcolumn from csm_iteminfo");
        QVERIFY(!missing);
        QVERIFY(!missing.error().text.isEmpty());
        QVERIFY(!QueryExec("insert into nosuchtable values(1)"));
        auto rows = QueryOpen("select itemcode from csm_iteminfo where itemcode=?", {"001"});
        QVERIFY(rows);
        QVERIFY(rows->next());
        QVERIFY(!QueryExists("select nosuch from csm_iteminfo"));
        QVERIFY(!QueryValue("select nosuch from csm_iteminfo"));
    }

    void valuesAreBoundNeverSpliced()
    {
        const QString hostile = "x'); delete from csm_iteminfo; --";
        QCOMPARE(SqlExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)",
                           {"900", hostile, "001"}), QString());
        QCOMPARE(TextValue(SqlValue("select itemname from csm_iteminfo where itemcode=?", {"900"})), hostile);
        QVERIFY(SqlExists("select 1 from csm_iteminfo where itemcode=?", {"001"}));
    }

    void existsIsTrueForARowOfNulls()
    {
        QVERIFY(SqlExists("select null"));
        QVERIFY(!SqlExists("select 1 from csm_iteminfo where itemcode=?", {"nope"}));
    }

    void failedSequenceLeavesNothing()
    {
        {
            TransactionGuard guard;
            QVERIFY(guard.begun());
            QCOMPARE(SqlExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)",
                               {"901", "a", "001"}), QString());
            QVERIFY(!SqlExec("insert into nosuchtable values(1)").isEmpty());
            // leaving the scope without commit rolls back
        }
        QVERIFY(!DMMain().inTransaction());
        QVERIFY(!SqlExists("select 1 from csm_iteminfo where itemcode=?", {"901"}));

        TransactionGuard guard;
        QCOMPARE(SqlExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)",
                           {"902", "b", "001"}), QString());
        QVERIFY(guard.commit());
        QVERIFY(SqlExists("select 1 from csm_iteminfo where itemcode=?", {"902"}));
        // commit and rollback without an open transaction do nothing
        TransRollback();
        QVERIFY(TransCommit());
    }

    void sequencesInsideSequences()
    {
        const QString insert = "insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)";
        {
            TransactionGuard outer;
            QCOMPARE(SqlExec(insert, {"910", "outer", "001"}), QString());
            {
                // an inner sequence that fails goes back alone
                TransactionGuard inner;
                QVERIFY(inner.begun());
                QCOMPARE(SqlExec(insert, {"911", "inner", "001"}), QString());
                QVERIFY(!SqlExec(insert, {"910", "duplicate", "001"}).isEmpty());
            }
            QCOMPARE(SqlExec(insert, {"912", "after", "001"}), QString());
            QVERIFY(outer.commit());
        }
        QVERIFY(SqlExists("select 1 from csm_iteminfo where itemcode='910'"));
        QVERIFY(!SqlExists("select 1 from csm_iteminfo where itemcode='911'"));
        QVERIFY(SqlExists("select 1 from csm_iteminfo where itemcode='912'"));
        {
            // an inner commit is not permanent while the outer sequence can still fail
            TransactionGuard outer;
            {
                TransactionGuard inner;
                QCOMPARE(SqlExec(insert, {"913", "inner", "001"}), QString());
                QVERIFY(inner.commit());
            }
        }
        QVERIFY(!SqlExists("select 1 from csm_iteminfo where itemcode='913'"));
        QVERIFY(!DMMain().inTransaction());
    }

    void aFailedStatementFailsTheCommit()
    {
        // carrying on after an error must not report a half sequence as saved
        TransactionGuard guard;
        QCOMPARE(SqlExec("update csm_iteminfo set itemname='changed' where itemcode='001'"), QString());
        QVERIFY(!SqlExec("insert into csm_iteminfo(itemcode,itemname,typecode) values('001','dup','001')").isEmpty());
        auto done = guard.commit();
        QVERIFY(!done);
        QVERIFY(!done.error().text.isEmpty());
        QVERIFY(!SqlExists("select 1 from csm_iteminfo where itemname='changed'"));
    }

    void aStatementOutsideASequenceStandsAlone()
    {
        QVERIFY(QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {"903", "c", "001"}));
        QVERIFY(!QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {"903", "dup", "001"}));
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(TextValue(SqlValue("select itemname from csm_iteminfo where itemcode=?", {"903"})), QString("c"));
    }

    void rowsAffectedReportsConditionalWrites()
    {
        QCOMPARE(QueryExec("update csm_iteminfo set itemname=? where itemcode=?", {"x", "001"}).value_or(-1), 1);
        QCOMPARE(QueryExec("update csm_iteminfo set itemname=? where itemcode=?", {"x", "nope"}).value_or(-1), 0);
    }

    void moneyAndTimesRoundTrip()
    {
        const QDateTime t(QDate(2026, 2, 28), QTime(23, 59, 58));
        QCOMPARE(SqlExec("insert into csm_collect(type,paycode,banmny,bandate,bancode) values(?,?,?,?,?)",
                           {"0", "0", Money::fromRaw(123456789).toSql(), SqlDateTime(t), "B1"}), QString());
        QSqlQuery q = NewQuery();
        QCOMPARE(SqlOpen(q, "select banmny,bandate,banmny*3 from csm_collect where bancode=?", {"B1"}), QString());
        QVERIFY(q.next());
        QCOMPARE(MoneyValue(q.value(0)), Money::fromRaw(123456789));
        QCOMPARE(DateTimeValue(q.value(1)), t);
        QCOMPARE(MoneyValue(q.value(2)), Money::fromRaw(370370367));
        QVERIFY(SqlExists("select 1 from csm_collect where bandate between ? and ?",
                            {SqlDateTime(t.addSecs(-1)), SqlDateTime(t.addSecs(1))}));
    }

    void serverClockAndKeys()
    {
        const QDateTime now = ReadServerNow().value_or(QDateTime());
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(now.time().msec(), 0);
        QCOMPARE(TodayCode().value_or(QString()), now.date().toString("yyyyMMdd"));
        QVERIFY(MonthStart().value_or(QDate()) <= now.date() && now.date() <= MonthEnd().value_or(QDate()));
        const QString a = NewGuid(), b = NewGuid();
        QCOMPARE(a.size(), 38);
        QVERIFY(a.startsWith('{') && a.endsWith('}') && a != b);

        // A clock that cannot be read is a failure, never a made-up date to compute with.
        DMMain().close();
        const Result<QDateTime> gone = ReadServerNow();
        QVERIFY(!gone);
        QCOMPARE(gone.error().kind, ErrorKind::ConnectionLost);
        QVERIFY(!TodayCode() && !MonthStart() && !MonthEnd());
        QCOMPARE(QueryExists("select 1").error().kind, ErrorKind::ConnectionLost);
    }

    void calcTurnMoneyReadsTheScheme()
    {
        QCOMPARE(SqlExec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice,minminute,notype,lateminute) "
                           "values(?,?,?,?,?,?,?)", {"T1", "t", 60, Money::fromInt(30).toSql(), 30, 0, 10}), QString());
        const QDateTime start(QDate(2026, 1, 1), QTime(10, 0));
        // 100 minutes, 10 free: one unit and 30 of 60 minutes
        QCOMPARE(CalcTurnMoney("T1", 'J', start, start.addSecs(100 * 60)).value_or(Money()), Money::fromInt(45));
        QCOMPARE(CalcTurnMoney("T1", 'S', start, start.addSecs(100 * 60)).value_or(Money()), Money::fromRaw(15000));
        QCOMPARE(CalcTurnMoney("missing", 'J', start, start.addSecs(100 * 60)).value_or(Money::fromInt(1)), Money());
    }

    void operationLogAndRights()
    {
        SystemInfomation.OperatorName = "测试员";
        QVERIFY(WriteOperationLog("登录", "登录成功"));
        QSqlQuery q = NewQuery();
        QCOMPARE(SqlOpen(q, "select Operator,Ltype,LContents,Operatdatetime from syslogin"), QString());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("测试员"));
        QCOMPARE(q.value(1).toString(), QString("登录"));
        QCOMPARE(q.value(2).toString(), QString("登录成功"));
        QVERIFY(DateTimeValue(q.value(3)).isValid());

        SystemInfomation.OperatorRights = "&0401&0301&";
        QVERIFY(HoldsRight("0401"));
        QVERIFY(!HoldsRight("04"));
        SystemInfomation.OperatorRights = "QMWR";
        QVERIFY(HoldsRight("9999"));
    }

    void loadSetCollectCopiesTheRow()
    {
        QCOMPARE(SqlExec("update csm_setcollect set discountratio=?,roundflag=1,roundmny=1,Purezero=null,"
                           "yystarttime=?", {Money::fromRaw(8500).toSql(), SqlDateTime(QDateTime(QDate(1900, 1, 1), QTime(9, 30)))}),
                 QString());
        SysConInfomation.warehouseid = "1000";
        QVERIFY(LoadSetCollect());
        QCOMPARE(SysConInfomation.discountratio, Money::fromRaw(8500));
        QVERIFY(SysConInfomation.roundflag);
        QCOMPARE(SysConInfomation.roundmny, 1);
        QVERIFY(!SysConInfomation.Purezero);
        QCOMPARE(SysConInfomation.yystarttime.time(), QTime(9, 30));
        QCOMPARE(SysConInfomation.warehouseid, QString("1000"));
    }

    // The kinds a window tells apart: a rule's refusal is the logic's own; the data module
    // tells a failed statement from another desk's conflicting write and from a lost
    // connection.
    void failuresComeWithTheirKind()
    {
        auto missing = QueryOpen("select nosuchcolumn from csm_iteminfo");
        QVERIFY(!missing);
        QCOMPARE(missing.error().kind, ErrorKind::DatabaseFailure);
        QVERIFY(!missing.error().text.isEmpty());

        auto duplicate = QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {"001", "dup", "001"});
        QVERIFY(!duplicate);
        QCOMPARE(duplicate.error().kind, ErrorKind::Conflict);
        QVERIFY(!IsOtherDeskBusy(duplicate.error()));

        DMMain().close();
        auto gone = QueryValue("select 1");
        QVERIFY(!gone);
        QCOMPARE(gone.error().kind, ErrorKind::ConnectionLost);
        QCOMPARE(ErrorMessage(gone.error()), ConnectionLostMessage);
        QVERIFY(!TransBegin());
    }

    // Two desks: the second writer of the same key is told it lost to the other desk, and
    // neither desk's sequence is left half-done.
    void secondDeskWritingTheSameKeyGetsAConflict()
    {
        TDMMain other;
        QVERIFY(other.open(db->target()));
        TransactionGuard mine;
        QVERIFY(mine.begun());
        QVERIFY(QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {"950", "mine", "001"}));
        QVERIFY(mine.commit());

        other.makeCurrent();
        auto theirs = QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {"950", "theirs", "001"});
        db->module().makeCurrent();
        QVERIFY(!theirs);
        QCOMPARE(theirs.error().kind, ErrorKind::Conflict);
        QCOMPARE(TextValue(QueryValue("select itemname from csm_iteminfo where itemcode=?", {"950"}).value_or(QVariant())),
                 QString("mine"));
    }

    // A desk stalled inside a write holds the others up only to the bound: their write, in a
    // sequence or alone, ends as a conflict that says another desk is busy, and writes
    // nothing; once the stalled desk is done they write again.
    void aWriteWaitsForAnotherDeskOnlyToTheBound()
    {
        // every connection opens with the delivered bound
        const bool server = db->engine() == Engine::PostgreSQL;
        QCOMPARE(TextValue(SqlValue(server ? "show lock_timeout" : "pragma busy_timeout")), QString(server ? "5s" : "5000"));
        if (server)
            QCOMPARE(TextValue(SqlValue("show idle_in_transaction_session_timeout")), QString("30s"));

        QVERIFY(db->module().setWaitLimits({200, 30000}));
        const QString write = "update csm_iteminfo set itemname=? where itemcode=?";
        const QVariant before = SqlValue("select itemname from csm_iteminfo where itemcode='001'");
        TDMMain stalled;
        QVERIFY(stalled.open(db->target()));
        stalled.makeCurrent();
        QVERIFY(stalled.beginTransaction());
        QVERIFY(QueryExec(write, {"stalled", "001"}));
        db->module().makeCurrent();

        const Result<> sequence = [&]() -> Result<> {
            TransactionGuard guard;
            if (!guard.begun())
                return guard.begun();
            if (const Result<int> done = QueryExec(write, {"mine", "001"}); !done)
                return Forward(done.error());
            return guard.commit();
        }();
        QCOMPARE(outcome(sequence), "conflict: " + OtherDeskBusyMessage);
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(outcome(QueryExec(write, {"mine", "001"})), "conflict: " + OtherDeskBusyMessage);
        QCOMPARE(ErrorMessage(sequence.error()), OtherDeskBusyMessage);
        QVERIFY(IsOtherDeskBusy(sequence.error()));

        stalled.makeCurrent();
        stalled.rollbackTransaction();
        db->module().makeCurrent();
        QCOMPARE(SqlValue("select itemname from csm_iteminfo where itemcode='001'"), before);
        QCOMPARE(outcome(QueryExec(write, {"mine", "001"})), QString());
    }

    // A desk gone quiet inside a write (its machine stopped, its connection left open) holds
    // its locks only until the server ends it; its write is undone and it is told the
    // connection is lost. SQLite's lock goes with the process that held it.
    void aDeskIdleInsideAWriteIsEnded()
    {
        if (db->engine() != Engine::PostgreSQL)
            QSKIP("only a database server keeps a connection open for a desk that stopped");
        const QString write = "update csm_iteminfo set itemname=? where itemcode=?";
        TDMMain stalled;
        QVERIFY(stalled.open(db->target()));
        QVERIFY(stalled.setWaitLimits({5000, 300}));
        stalled.makeCurrent();
        QVERIFY(stalled.beginTransaction());
        QVERIFY(QueryExec(write, {"stalled", "001"}));
        db->module().makeCurrent();

        QVERIFY(db->module().setWaitLimits({200, 30000}));
        // tried until the server has ended the stalled desk; the bound only ends a failing run
        QTRY_VERIFY_WITH_TIMEOUT(QueryExec(write, {"mine", "001"}).has_value(), 30000);
        QCOMPARE(TextValue(SqlValue("select itemname from csm_iteminfo where itemcode='001'")), QString("mine"));
        stalled.makeCurrent();
        const Result<int> afterwards = QueryExec(write, {"late", "001"});
        db->module().makeCurrent();
        QVERIFY(!afterwards);
        QCOMPARE(afterwards.error().kind, ErrorKind::ConnectionLost);
    }

    // A statement is prepared once and reused; the same text read twice at once (a nested
    // loop) gets a second copy instead of disturbing the first.
    void reusedStatementsDoNotDisturbEachOther()
    {
        // several rows, read while other statements run on the same connection
        for (const char *zone : {"Z1", "Z2", "Z3"})
            QVERIFY(QueryExec("insert into csm_iteminfo(itemcode,itemname) values(?,?)", {zone, zone}));
        const QString sql = "select itemcode from csm_iteminfo where itemcode<>? order by itemcode";
        auto outer = QueryOpen(sql, {"001"});
        QVERIFY(outer);
        QStringList outerCodes, innerCodes;
        while (outer->next()) {
            outerCodes << TextValue(outer->value(0));
            auto inner = QueryOpen(sql, {"001"});
            QVERIFY(inner);
            innerCodes.clear();
            while (inner->next())
                innerCodes << TextValue(inner->value(0));
        }
        QVERIFY(outerCodes.size() > 1);
        QCOMPARE(innerCodes, outerCodes);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QueryValue("select count(*) from csm_iteminfo where itemcode=?", {"001"}).value_or(QVariant()).toInt(), 1);

        // Many different texts (a long-running desk) let idle statements go, never one in use.
        auto open = QueryOpen(sql, {"001"});
        QVERIFY(open);
        QVERIFY(open->next());
        for (int n = 0; n < 700; ++n)
            QCOMPARE(QueryValue(QString("select %1 from csm_iteminfo where itemcode=?").arg(n), {"001"})
                         .value_or(QVariant()).toInt(), n);
        QStringList rest{TextValue(open->value(0))};
        while (open->next())
            rest << TextValue(open->value(0));
        QCOMPARE(rest, outerCodes);
    }

    // numeric comes back exactly: no double on the way from PostgreSQL, and SQLite's REAL
    // is rounded to the ten-thousandth where it is read.
    void moneyIsReadExactly_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::newRow("smallest step") << qint64(1);
        QTest::newRow("negative step") << qint64(-1);
        QTest::newRow("largest accepted") << qint64(999999999999999);
        QTest::newRow("smallest accepted") << qint64(-999999999999999);
        QTest::newRow("awkward") << qint64(123456789012345);
    }
    void moneyIsReadExactly()
    {
        QFETCH(qint64, raw);
        QVERIFY(QueryExec("insert into csm_collect(type,paycode,banmny,bancode) values(?,?,?,?)",
                          {"0", "0", Money::fromRaw(raw).toSql(), "M1"}));
        auto read = QueryValue("select banmny from csm_collect where bancode=?", {"M1"});
        QVERIFY(read);
        QCOMPARE(MoneyValue(*read), Money::fromRaw(raw));
    }

    void writeSequencesReportTheirEnd()
    {
        {
            TransactionGuard sequence;
            QVERIFY(sequence.begun());
            QVERIFY(QueryExec("update csm_iteminfo set itemname='kept' where itemcode='001'"));
            QVERIFY(!QueryExec("insert into nosuchtable values(1)"));
            auto done = sequence.commit();
            QVERIFY(!done);
        }
        QVERIFY(!DMMain().inTransaction());
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemname='kept'").value_or(true));
    }
};

QTEST_GUILESS_MAIN(DataAccessTest)
#include "dbtest_data_access.moc"
