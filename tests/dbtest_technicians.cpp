// The technician register: refusals of duplicate codes and of referenced rows, shift times,
// places in the rotation, and commissions per goods and technician type.
#include "maintenance/record_list.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "core/messages.h"
#include "technicians/technician_register.h"

#include <QThread>
#include <QtTest>

// Checks the technician register against the database. Most tests seed rows with exec, then call a
// refusal function (an empty outcome means accepted, otherwise the message), a delete, move or
// insert function, and read the tables back. Edits through a RecordList are saved with post, which
// wraps the list's post in a TransactionGuard and commits only if posting worked. places prints
// every servercode=sortid pair in code order, so rotation places compare as one string. The
// concurrent test opens a second desk on its own thread to show that place allocation waits for an
// uncommitted insert.
class TechnicianRegisterTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void technicianTypes()
    {
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        QCOMPARE(outcome(TechnicianTypeCodeRefusal("01")), QString("编号[01]重复！"));
        QCOMPARE(outcome(TechnicianTypeCodeRefusal("02")), QString());
        // If this text were pasted into the statement it would read typecode='' or ''='', which
        // matches every row and would report a duplicate; the empty outcome shows the code is
        // matched as a value.
        QCOMPARE(outcome(TechnicianTypeCodeRefusal("' or ''='")), QString());

        // A type without code or name is saved once, as an empty code.
        RecordList list;
        list.setStatement(TechnicianTypeListSql());
        QCOMPARE(outcome(list.refresh()), QString());
        const RecordTable table{"csm_servertype", {"typecode"}, {"typecode", "typename"}};
        // Before the post the empty code is free; after it, the same call reports a duplicate. So
        // the refusal compares empty text like any other code instead of skipping it.
        QCOMPARE(outcome(TechnicianTypeCodeRefusal("")), QString());
        list.append();
        list.setValue("typecode", QStringLiteral(""));
        // Field names are mapped to themselves, so the list's column names are the table's.
        QCOMPARE(post(list, table), QString());
        QCOMPARE(QueryValue("select count(*) from csm_servertype where typecode=''").value().toInt(), 1);
        QCOMPARE(outcome(TechnicianTypeCodeRefusal("")), QString("编号[]重复！"));

        // A type that a technician has stays.
        exec("insert into csm_serverinfo(servercode,servername,typecode) values('T1','甲','01')");
        // Delete repeats the reference check itself, so calling TechnicianTypeDelete without
        // asking the refusal first still leaves a referenced type in place.
        QCOMPARE(outcome(TechnicianTypeDeleteRefusal("01")), ReferencedRowRefusal);
        QCOMPARE(outcome(TechnicianTypeDeleteRefusal("")), QString());
        QCOMPARE(outcome(TechnicianTypeDelete("01")), ReferencedRowRefusal);
        QVERIFY(QueryExists("select 1 from csm_servertype where typecode='01'").value());
        // No technician has the empty type code, so this delete goes through.
        QCOMPARE(outcome(TechnicianTypeDelete("")), QString());
        QVERIFY(!QueryExists("select 1 from csm_servertype where typecode=''").value());
    }

    void shiftTimes_data()
    {
        QTest::addColumn<QTime>("begin");
        QTest::addColumn<QTime>("end");
        // A new shift starts out covering the whole day, 00:00:00 to 23:59:59.
        QTest::newRow("new shift") << ShiftDefaultBegin() << ShiftDefaultEnd();
        QTest::newRow("day") << QTime(9, 0, 0) << QTime(17, 30, 15);
        // An end earlier than the begin is kept as entered, not swapped or moved to the next day.
        QTest::newRow("night, ends before it starts") << QTime(22, 0, 0) << QTime(6, 0, 0);
    }
    void shiftTimes()
    {
        QFETCH(QTime, begin);
        QFETCH(QTime, end);
        QCOMPARE(ShiftDefaultBegin(), QTime(0, 0, 0));
        QCOMPARE(ShiftDefaultEnd(), QTime(23, 59, 59));
        RecordList list;
        list.setStatement(ShiftListSql());
        QCOMPARE(outcome(list.refresh()), QString());
        const RecordTable table{"csm_classinfo", {"classcode"}, {"classcode", "classname", "begintime", "overttime"}};
        list.append();
        list.setValue("classcode", "09");
        list.setValue("classname", "测试班");
        // ShiftTimeValue and ShiftTimeOfDay must round-trip exactly, seconds included, e.g.
        // 17:30:15.
        list.setValue("begintime", ShiftTimeValue(begin));
        list.setValue("overttime", ShiftTimeValue(end));
        QCOMPARE(post(list, table), QString());
        auto q = QueryOpen("select begintime,overttime from csm_classinfo where classcode='09'");
        QCOMPARE(outcome(q), QString());
        QVERIFY(q->next());
        // Stored as entered, on the zero date.
        QCOMPARE(ShiftTimeOfDay(q->value(0)), begin);
        QCOMPARE(ShiftTimeOfDay(q->value(1)), end);
        // The date part of the stored value is 1899-12-30, whatever time was entered.
        QCOMPARE(DateTimeValue(q->value(0)).date(), QDate(1899, 12, 30));
    }

    void shifts()
    {
        exec("insert into csm_classinfo(classcode,classname) values('01','早班')");
        exec("insert into csm_classinfo(classcode,classname) values('02','晚班')");
        // The shift refusal is worded differently from the type and technician refusals, so each
        // check has its own expected text.
        QCOMPARE(outcome(ShiftCodeRefusal("01")), QString("编号: 01 重复，请检查！！"));
        QCOMPARE(outcome(ShiftCodeRefusal("03")), QString());

        exec("insert into csm_serverinfo(servercode,servername,classcode) values('T1','甲','01')");
        exec("insert into csm_serverinfo(servercode,servername,classcode) values('T2','乙','02')");
        QCOMPARE(outcome(ShiftDeleteRefusal("01")), ReferencedRowRefusal);
        QCOMPARE(outcome(ShiftDelete("01")), ReferencedRowRefusal);
        QVERIFY(QueryExists("select 1 from csm_classinfo where classcode='01'").value());

        // A renamed shift takes its technicians along, and only those.
        QCOMPARE(outcome(MoveShiftTechnicians("01", "11")), QString());
        QCOMPARE(QueryValue("select classcode from csm_serverinfo where servercode='T1'").value().toString(), QString("11"));
        QCOMPARE(QueryValue("select classcode from csm_serverinfo where servercode='T2'").value().toString(), QString("02"));
        QCOMPARE(outcome(ShiftDeleteRefusal("01")), QString());
        QCOMPARE(outcome(ShiftDelete("01")), QString());
        QVERIFY(!QueryExists("select 1 from csm_classinfo where classcode='01'").value());
    }

    void newTechnicianGoesLast_data()
    {
        QTest::addColumn<QStringList>("existing"); // "code:place", place empty for none
        QTest::addColumn<int>("place");
        // A new technician gets the highest sortid plus one, or 0 when nobody has a place. For
        // example, A:3 and B:7 give 8, and places 0 to 2 and 4 to 6 stay unused.
        QTest::newRow("first ever") << QStringList{} << 0;
        QTest::newRow("others without a place") << QStringList{"A:", "B:"} << 0;
        QTest::newRow("after the highest") << QStringList{"A:0", "B:1"} << 2;
        QTest::newRow("gaps stay free") << QStringList{"A:3", "B:7"} << 8;
    }
    void newTechnicianGoesLast()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, place);
        for (const QString &row : existing) {
            const QString code = row.section(':', 0, 0), sortid = row.section(':', 1);
            exec("insert into csm_serverinfo(servercode,servername,sortid) values(?,?,?)",
                 {code, code, sortid.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(sortid.toInt())});
        }
        QCOMPARE(outcome(InsertTechnician({"servercode", "servername"}, {"NEW", "新人"})), QString());
        QCOMPARE(QueryValue("select sortid from csm_serverinfo where servercode='NEW'").value().toInt(), place);
        // TextValue must give empty text for a null sortid to match entries such as "A:".
        for (const QString &row : existing) // the others keep their places
            QCOMPARE(TextValue(QueryValue("select sortid from csm_serverinfo where servercode=?", {row.section(':', 0, 0)}).value()),
                     row.section(':', 1));
    }

    void swappingPlaces()
    {
        exec("insert into csm_serverinfo(servercode,servername,sortid) values('A','甲',0)");
        exec("insert into csm_serverinfo(servercode,servername,sortid) values('B','乙',5)");
        exec("insert into csm_serverinfo(servercode,servername,sortid) values('C','丙',null)");
        // Swapping exchanges the sortid values: A 0 and B 5 become A 5 and B 0. Swapping B with C,
        // whose place is null, moves the null to B and gives C the 0.
        QCOMPARE(outcome(SwapTechnicianPlaces("A", "B")), QString());
        QCOMPARE(places(), QString("A=5 B=0 C="));
        QCOMPARE(outcome(SwapTechnicianPlaces("B", "C")), QString());
        QCOMPARE(places(), QString("A=5 B= C=0"));
        // A technician that is gone changes nothing.
        QCOMPARE(outcome(SwapTechnicianPlaces("A", "X")), QString("技师不存在：X"));
        QCOMPARE(places(), QString("A=5 B= C=0"));
        QVERIFY(!DMMain().inTransaction());
        // Never two technicians on one place, not even in the middle of a swap.
        QCOMPARE(outcome(SwapTechnicianPlaces("A", "C")), QString());
        QCOMPARE(places(), QString("A=0 B= C=5"));
    }

    void twoDesksAddTechniciansAtOnce()
    {
        exec("insert into csm_serverinfo(servercode,servername,sortid) values('A','甲',4)");
        // This desk adds its technician and has not committed when the other desk adds one:
        // the other desk waits, finds the place taken and takes the next one.
        QVERIFY(TransBegin());
        QCOMPARE(outcome(InsertTechnician({"servercode", "servername"}, {"MINE", "本台"})), QString());
        QString theirs = "not run";
        QThread *other = QThread::create([this, &theirs] {
            // The other desk opens its own TDMMain on the same target, so it is a separate
            // connection. Its insert has to wait for this desk's uncommitted place.
            TDMMain desk;
            if (const Result<> opened = desk.open(db->target()); !opened) {
                theirs = outcome(opened);
                return;
            }
            // Commit is reached only if the transaction began and the insert succeeded. theirs
            // records the first failure or stays empty.
            TransactionGuard transaction;
            Result<> added = transaction.begun();
            if (added)
                added = InsertTechnician({"servercode", "servername"}, {"THEIRS", "他台"});
            if (added)
                added = transaction.commit();
            theirs = outcome(added);
        });
        other->start();
        QThread::msleep(700);  // the other desk reaches the place this desk holds
        QVERIFY(TransCommit());
        // The wait is bounded at 30 seconds, so a desk that never finishes fails the test instead
        // of hanging it.
        QVERIFY(other->wait(30000));
        delete other;
        QCOMPARE(theirs, QString());
        // A holds 4 and MINE takes 5. THEIRS, having waited, finds 5 taken and gets 6.
        QCOMPARE(places(), QString("A=4 MINE=5 THEIRS=6"));
        // A code another desk saved meanwhile is not retried as a place.
        QCOMPARE(outcome(InsertTechnician({"servercode", "servername"}, {"MINE", "再来"})).startsWith("conflict: "), true);
        QCOMPARE(places(), QString("A=4 MINE=5 THEIRS=6"));
    }

    void technicians()
    {
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        exec("insert into csm_classinfo(classcode,classname) values('01','早班')");
        // T1 is stored with sex '1' and T2 with '0'. The list below maps '1' to 女 and '0' to 男.
        exec("insert into csm_serverinfo(servercode,servername,sex,typecode,classcode,serveritem) "
             "values('T1','甲','1','01','01','001')");
        exec("insert into csm_serverinfo(servercode,servername,sex) values('T2','乙','0')");
        QCOMPARE(outcome(TechnicianCodeRefusal("T1")), QString("编号[T1]重复！"));
        QCOMPARE(outcome(TechnicianCodeRefusal("T3")), QString());

        // The list reads the names of the codes, the sex compared as text.
        const QString zone = TextValue(QueryValue("select itemname from csm_iteminfo where itemcode='001'").value());
        {
            auto q = QueryOpen(TechnicianListSql());
            QCOMPARE(outcome(q), QString());
            QVERIFY(q->next());
            QCOMPARE(q->value("servercode").toString() + q->value("sexname").toString() + q->value("servertype").toString()
                         + q->value("classname").toString() + q->value("itemname").toString(),
                     "T1女足疗师早班" + zone);
            QVERIFY(q->next());
            QCOMPARE(q->value("sexname").toString(), QString("男"));
        }

        // Once on a consumption line, settled or not, a technician stays.
        exec("insert into csm_tmpmaster(MPK,romhandcode,status) values('{M1}','A001',1)");
        exec("insert into csm_tmpdetail(DPK,brandcode,servercode,overflag) values('{M1}','2001','T1',1)");
        QCOMPARE(outcome(TechnicianDeleteRefusal("T1")), ReferencedRowRefusal);
        QCOMPARE(outcome(TechnicianDelete("T1")), ReferencedRowRefusal);
        QVERIFY(QueryExists("select 1 from csm_serverinfo where servercode='T1'").value());
        QCOMPARE(outcome(TechnicianDeleteRefusal("T2")), QString());
        QCOMPARE(outcome(TechnicianDelete("T2")), QString());
        QVERIFY(!QueryExists("select 1 from csm_serverinfo where servercode='T2'").value());
    }

    void commissions()
    {
        exec("insert into csm_brandinfo(brandcode,brandname,tcflag) values('S1','足浴',null)");
        exec("insert into csm_brandinfo(brandcode,brandname,tcflag) values('S2','按摩',1)");
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        exec("insert into csm_servertype(typecode,typename) values('02','按摩师')");
        exec("insert into csm_servertc(brandcode,typecode,dotmny,roundmny) values('S1','01',?,?)",
             {Money::fromText("40").toSql(), Money::fromText("35.5").toSql()});
        exec("insert into csm_servertc(brandcode,typecode,dotmny,roundmny) values('S2','01',?,?)",
             {Money::fromText("0.3").toSql(), Money::fromText("0.25").toSql()});

        // ReadCommissionGoods returns the goods' name and its commission mode taken from tcflag.
        const CommissionGoods s1 = ReadCommissionGoods("S1").value();
        QVERIFY(s1.found);
        QCOMPARE(s1.name, QString("足浴"));
        QCOMPARE(s1.mode, int(CommissionFixedAmount)); // NULL reads as a fixed amount
        // A tcflag of 1 reads as a price ratio.
        QCOMPARE(ReadCommissionGoods("S2").value().mode, int(CommissionPriceRatio));
        // Unknown goods still succeed, with found false, rather than failing.
        QVERIFY(!ReadCommissionGoods("nothing").value().found);

        // Only the goods' own rows are listed.
        {
            // The goods code is a bound parameter. S2 also has a row for type 01, but only S1's
            // row comes back.
            auto q = QueryOpen(CommissionListSql(), {"S1"});
            QCOMPARE(outcome(q), QString());
            QVERIFY(q->next());
            QCOMPARE(q->value("typename").toString(), QString("足疗师"));
            QCOMPARE(MoneyValue(q->value("roundmny")), Money::fromText("35.5"));
            QVERIFY(!q->next());
        }

        // Refused only when the goods and type pair already has a row. The message is built from
        // the names passed in, not read from the tables.
        QCOMPARE(outcome(CommissionRefusal("S1", "足浴", "01", "足疗师")), QString("“足疗师”的“足浴”提成已设置！"));
        QCOMPARE(outcome(CommissionRefusal("S1", "足浴", "02", "按摩师")), QString());
        QCOMPARE(outcome(CommissionRefusal("S2", "按摩", "02", "按摩师")), QString());

        // The mode is the goods', for every type at once; other goods keep theirs.
        QCOMPARE(outcome(SetCommissionMode("S1", CommissionPriceRatio)), QString());
        QCOMPARE(ReadCommissionGoods("S1").value().mode, int(CommissionPriceRatio));
        QCOMPARE(outcome(SetCommissionMode("S2", CommissionFixedAmount)), QString());
        QCOMPARE(FlagValue(QueryValue("select tcflag from csm_brandinfo where brandcode='S2'").value()), 0);
        QCOMPARE(FlagValue(QueryValue("select tcflag from csm_brandinfo where brandcode='S1'").value()), 1);

        // Only the S1 and 01 row goes; S2's row for the same type stays.
        QCOMPARE(outcome(DeleteCommission("S1", "01")), QString());
        QVERIFY(!QueryExists("select 1 from csm_servertc where brandcode='S1'").value());
        QVERIFY(QueryExists("select 1 from csm_servertc where brandcode='S2' and typecode='01'").value());
    }

private:
    // On a failed statement QVERIFY2 marks the test failed and returns from exec only, so the
    // calling test goes on to its next line.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Returns the first failure among beginning, posting and committing, or empty text when all
    // three worked.
    static QString post(RecordList &list, const RecordTable &table)
    {
        TransactionGuard transaction;
        Result<> posted = transaction.begun();
        if (posted)
            posted = list.post(table, [](const QString &field) { return field; });
        if (posted)
            posted = transaction.commit();
        return outcome(posted);
    }
    // A null sortid prints as nothing after '=', e.g. "C=". If the query fails to open, the loop
    // does not run and the result is empty.
    static QString places()
    {
        QStringList out;
        auto q = QueryOpen("select servercode,sortid from csm_serverinfo order by servercode");
        while (q && q->next())
            out << q->value(0).toString() + "=" + TextValue(q->value(1));
        return out.join(' ');
    }
};

QTEST_MAIN(TechnicianRegisterTest)
#include "dbtest_technicians.moc"
