// Zones, rooms and hand tags: duplicate and delete refusals, a room written and deleted with
// its goods row, and the batch creation of tags and rooms.
#include "catalogue/zones_rooms.h"
#include "core/dmmain.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "support/result_outcome.h"
#include "support/test_database.h"

#include <QThread>
#include <QtTest>

// Each test starts from the rows that init writes. The zones here are 010, a tag zone (type 001),
// 020, a room zone (type 002), and 030, which is empty. There are two places: tag T01 and room
// R01, and R01 has its own goods row.
class ZonesRoomsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTestCase::init();
        // When the base reports no usable database, init writes nothing and returns.
        if (!databaseReady())
            return;
        // A tag zone with one tag, a room zone with one room and its goods row, an empty zone.
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('010','男宾二区','001')");
        // Zone 020 has type 002, so R01 in it counts as a room and needs a goods row; zones 010
        // and 030 have type 001 and hold tags.
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('020','豪华包间','002')");
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('030','空区','001')");
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('T01','手牌','010',0)");
        // R01 has status 4, not 0, so that deletingRoomsAndTags shows a room is deleted whatever
        // its state.
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('R01','一号房','020',4)");
        // R01's goods row uses goods type 003 with sysflag 0, the same values WriteRoomGoodsRow is
        // expected to write for a new room.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,sysflag) values('R01','一号房','003',0)");
    }

    // init does not write zones 001 and 002. The row check in zoneRefusals expects them to exist
    // already and to be refused as built-in items.
    void zoneRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("built-in tags") << "001" << "系统内置项目不允许删除！";
        QTest::newRow("built-in rooms") << "002" << "系统内置项目不允许删除！";
        QTest::newRow("holds a tag") << "010" << "此项目已被引用，不允许删除！";
        QTest::newRow("holds a room") << "020" << "此项目已被引用，不允许删除！";
        QTest::newRow("empty") << "030" << "";
    }
    void zoneRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        // An empty refusal text means the delete is allowed.
        QCOMPARE(outcome(ZoneDeleteRefusal(code)), refusal);
        // The delete refuses the same rows by itself.
        QCOMPARE(outcome(DeleteZone(code)), refusal);
        // The zone row must remain exactly when the delete was refused. So of these rows, only
        // zone 030 disappears.
        QCOMPARE(QueryExists("select 1 from csm_iteminfo where itemcode=?", {code}).value(), !refusal.isEmpty());
    }

    void duplicateCodes()
    {
        QCOMPARE(outcome(NewZoneCodeRefusal("010")), QString("项目编码[010]重复！"));
        QCOMPARE(outcome(NewZoneCodeRefusal(" 010 ")), QString("项目编码[ 010 ]重复！")); // compared trimmed, shown as typed
        // A free code gives an empty text, not a failure.
        QCOMPARE(outcome(NewZoneCodeRefusal("011")), QString());
        QCOMPARE(outcome(NewRoomCodeRefusal("R01")), QString("房间/手牌编号[R01]重复！"));
        // A lowercase r01 is not counted as a duplicate of R01, so the room code check is
        // case-sensitive as tested.
        QCOMPARE(outcome(NewRoomCodeRefusal("r01")), QString());
    }

    void roomGoodsRowFollowsTheZoneNature()
    {
        // ZoneNature reads the zone's type code. An unknown zone gives an empty string rather than
        // a failure.
        QCOMPARE(ZoneNature("020").value(), QString("002"));
        QCOMPARE(ZoneNature("999").value(), QString());
        {
            // Both writes happen inside one transaction. The goods row is read back only after the
            // commit, outside the guard's scope.
            TransactionGuard transaction;
            QVERIFY(transaction.begun());
            // The test writes the place row itself; WriteRoomGoodsRow only adds the goods row that
            // goes with it.
            exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('R02','二号房','020',0)");
            QCOMPARE(outcome(WriteRoomGoodsRow("R02", "二号房", "020")), QString());
            exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('T02','手牌','010',0)");
            QCOMPARE(outcome(WriteRoomGoodsRow("T02", "手牌", "010")), QString());
            QCOMPARE(outcome(transaction.commit()), QString());
        }
        auto q = QueryOpen("select brandname,brandtypecode,sysflag,pycode,bdprice from csm_brandinfo "
                           "where brandcode='R02'");
        QCOMPARE(outcome(q), QString());
        QVERIFY(q->next());
        QCOMPARE(TextValue(q->value(0)), QString("二号房"));
        QCOMPARE(TextValue(q->value(1)), QString("003"));
        // FlagValue must read sysflag as 0, the value R01's seeded goods row also carries.
        QCOMPARE(FlagValue(q->value(2)), 0);
        // The pycode column holds the pinyin code of the room name.
        QCOMPARE(TextValue(q->value(3)), GetPinyinCode("二号房"));
        QVERIFY(q->value(4).isNull()); // the goods window maintains the rest
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='T02'").value());

        // A code that a goods item holds cannot become a room; a tag may share it.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('G01','啤酒','001')");
        // Only a room zone (020) refuses a code that a goods item already holds. A tag zone (010)
        // or an unused code (R09) gets an empty text.
        QCOMPARE(outcome(RoomGoodsRefusal("G01", "020")), QString("商品编码[G01]已被使用，不能作为房间编号！"));
        QCOMPARE(outcome(RoomGoodsRefusal("G01", "010")), QString());
        QCOMPARE(outcome(RoomGoodsRefusal("R09", "020")), QString());
    }

    void deletingRoomsAndTags()
    {
        // A tag sharing its code with a goods item leaves the goods item alone.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('T01','商品','001')");
        QCOMPARE(outcome(DeleteRoomOrTag("T01")), QString());
        QVERIFY(!QueryExists("select 1 from csm_romhandinfo where romhandcode='T01'").value());
        // The goods row T01 survives because it belongs to a goods item, not to the tag.
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='T01'").value());

        // A room goes with its goods row, whatever its state.
        QCOMPARE(outcome(RoomDeleteRefusal("R01")), QString());
        QCOMPARE(outcome(DeleteRoomOrTag("R01")), QString());
        QVERIFY(!QueryExists("select 1 from csm_romhandinfo where romhandcode='R01'").value());
        // Deleting R01 removes both its place row and its goods row.
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='R01'").value());
    }

    // There are two ways R01 can be on a bill. It can hold a bill itself, open (status 0) or
    // settled (status 1). Or it can be a line (brandcode R01) on the bill of tag T1.
    void aRoomThatWasOnABillStays_data()
    {
        QTest::addColumn<int>("billStatus");
        QTest::addColumn<bool>("asLine");
        QTest::newRow("its own open bill") << 0 << false;
        QTest::newRow("its own settled bill") << 1 << false;
        QTest::newRow("a line on a tag's bill") << 0 << true;
    }
    void aRoomThatWasOnABillStays()
    {
        QFETCH(int, billStatus);
        QFETCH(bool, asLine);
        if (asLine) {
            // The detail's DPK equals the master's MPK ('K1'), which puts line R01 on T1's bill.
            exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('K1','T1','T1',?)", {billStatus});
            exec("insert into csm_tmpdetail(DPK,brandcode,overflag) values('K1','R01',0)");
        } else {
            exec("insert into csm_tmpmaster(MPK,romhandcode,status) values('K1','R01',?)", {billStatus});
        }
        // Both an open and a settled bill keep R01 referenced.
        QCOMPARE(outcome(RoomDeleteRefusal("R01")), QString("当前数据已被引用，不允许删除！"));
        // Even when the window's own check was passed (a bill opened on another desk).
        QCOMPARE(outcome(DeleteRoomOrTag("R01")), QString("当前数据已被引用，不允许删除！"));
        // The refused delete must leave no transaction open on the module.
        QVERIFY(!DMMain().inTransaction());
        QVERIFY(QueryExists("select 1 from csm_romhandinfo where romhandcode='R01'").value());
        // After the refusal, both the place row and the goods row of R01 are still there.
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='R01'").value());
    }

    // A code is the marker, with spaces trimmed, placed before or after the number, and the number
    // is zero-padded to the width. For example, 99..100 with width 3, marker SP after gives 099SP,
    // 100SP. A number wider than the width keeps all its digits: width 2 gives SP100. A start of
    // "08" is read as 8 and padded to 0008.
    void batchCodes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("marker before") << "1" << "3" << 3 << "SP" << true << QStringList{"SP001", "SP002", "SP003"};
        QTest::newRow("marker after") << "99" << "100" << 3 << "SP" << false << QStringList{"099SP", "100SP"};
        QTest::newRow("wider number kept") << "99" << "100" << 2 << "SP" << true << QStringList{"SP99", "SP100"};
        QTest::newRow("marker trimmed") << "7" << "7" << 1 << " A " << true << QStringList{"A7"};
        QTest::newRow("no marker") << "08" << "9" << 4 << "" << true << QStringList{"0008", "0009"};
        QTest::newRow("Chinese marker") << "1" << "2" << 2 << "贵宾" << true << QStringList{"贵宾01", "贵宾02"};
    }
    void batchCodes()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, width);
        QFETCH(QString, marker);
        QFETCH(bool, first);
        QFETCH(QStringList, codes);
        // The fields are, in order: zone, start, end, width as text, marker, and whether the
        // marker comes first. The width travels as text so that the refusal tests can pass
        // non-numbers.
        const BatchAddRequest request{"010", start, end, QString::number(width), marker, first};
        // BatchExample shows the first and last codes joined by "--". For the first row that is
        // "SP001--SP003".
        QCOMPARE(BatchExample(request), codes.first() + "--" + codes.last());
        const Result<BatchAddCounts> result = BatchAddRoomsOrTags(request);
        QVERIFY2(result, qPrintable(outcome(result)));
        QCOMPARE(BatchAddMessage(*result), QString("批量添加成功！"));
        QCOMPARE(result->created, codes.size());
        // T01 from init is already in zone 010. It is added to the expected list and the list is
        // sorted, matching the sorted result of codesIn.
        QStringList expected = codes + QStringList{"T01"};
        expected.sort();
        QCOMPARE(codesIn("010"), expected);
        // Tags are named after their zone, start free and have no goods rows.
        QCOMPARE(TextValue(QueryValue("select romhandname from csm_romhandinfo where romhandcode=?", {codes.last()}).value()),
                 QString("男宾二区"));
        // IntValue falls back to -1 here, so a NULL status could not pass as 0.
        QCOMPARE(IntValue(QueryValue("select status from csm_romhandinfo where romhandcode=?", {codes.last()}).value(), -1), 0);
        // Only R01's seeded goods row exists, which proves tags get no goods rows.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_brandinfo").value()), 1);
    }

    // R03 is written with status 1 before the batch. The range 1..4, width 2, marker R before
    // gives R01..R04. R01 and R03 already exist, so two are created (R02, R04) and two are
    // skipped, and the message reports both counts.
    void batchOfRoomsWritesTheirGoodsRows()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('R03','三号房','020',1)");
        const Result<BatchAddCounts> result = BatchAddRoomsOrTags({"020", "1", "4", "2", "R", true});
        QVERIFY2(result, qPrintable(outcome(result)));
        QCOMPARE(result->created, 2);
        QCOMPARE(result->skipped, 2);
        QCOMPARE(BatchAddMessage(*result), QString("批量添加成功！新增2个，已存在的2个编号未改动。"));
        // The existing rows are untouched; only the new rooms got goods rows.
        QCOMPARE(IntValue(QueryValue("select status from csm_romhandinfo where romhandcode='R03'").value()), 1);
        QCOMPARE(TextValue(QueryValue("select romhandname from csm_romhandinfo where romhandcode='R01'").value()), QString("一号房"));
        // R03 had no goods row before the batch, and a skipped code does not get one.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_brandinfo where brandcode='R03'").value()), 0);
        auto q = QueryOpen("select brandcode,brandname,brandtypecode,pycode from csm_brandinfo "
                           "where brandcode in ('R02','R04') order by brandcode");
        QCOMPARE(outcome(q), QString());
        for (const char *code : {"R02", "R04"}) {
            QVERIFY(q->next());
            QCOMPARE(TextValue(q->value(0)), QString(code));
            // A batch room's goods row takes the zone's name, 豪华包间, for every code, unlike a
            // single room, which is named by the caller.
            QCOMPARE(TextValue(q->value(1)), QString("豪华包间"));
            QCOMPARE(TextValue(q->value(2)), QString("003"));
            QCOMPARE(TextValue(q->value(3)), GetPinyinCode("豪华包间"));
        }
    }

    // Each row breaks one rule and expects its message. A zone or an end of only a space counts as
    // missing. 2147483648 is one more than the largest 32-bit int. 1..10001 is 10001 codes, above
    // the limit of 10000. Nine Chinese characters take 18 bytes, and with "005" that makes 21,
    // over 20. The message names the code built from the end value.
    void batchRefusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("message");
        QTest::newRow("no zone") << " " << "1" << "5" << "3" << "SP" << "请设置所属项目！";
        QTest::newRow("no start") << "010" << "" << "5" << "3" << "SP" << "请设置编号的起始范围！";
        QTest::newRow("no end") << "010" << "1" << " " << "3" << "SP" << "请设置编号的起始范围！";
        QTest::newRow("end below start") << "010" << "9" << "5" << "3" << "SP" << "结束编码不能小于开始编码！";
        QTest::newRow("beyond 32 bits") << "010" << "1" << "2147483648" << "3" << "SP"
                                        << "编号范围必须是0到2147483647之间的整数！";
        QTest::newRow("many digits") << "010" << "1" << "99999999999999999999" << "3" << "SP"
                                     << "编号范围必须是0到2147483647之间的整数！";
        QTest::newRow("negative") << "010" << "-3" << "5" << "3" << "SP" << "编号范围必须是0到2147483647之间的整数！";
        QTest::newRow("width zero") << "010" << "1" << "5" << "0" << "SP" << "长度必须是1到20之间的整数！";
        QTest::newRow("width too large") << "010" << "1" << "5" << "21" << "SP" << "长度必须是1到20之间的整数！";
        QTest::newRow("width not a number") << "010" << "1" << "5" << "x" << "SP" << "长度必须是1到20之间的整数！";
        QTest::newRow("too many") << "010" << "1" << "10001" << "5" << "SP" << "一次最多生成10000个编号！";
        QTest::newRow("code too long") << "010" << "1" << "5" << "3" << "贵宾贵宾贵宾贵宾贵"
                                       << "编号[贵宾贵宾贵宾贵宾贵005]超出长度，最多20个字节（一个汉字占两个字节）！";
        QTest::newRow("unknown zone") << "999" << "1" << "5" << "3" << "SP" << "所属项目不存在！";
    }
    void batchRefusalsWriteNothing()
    {
        QFETCH(QString, zone);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, width);
        QFETCH(QString, marker);
        QFETCH(QString, message);
        const Result<BatchAddCounts> result = BatchAddRoomsOrTags({zone, start, end, width, marker, true});
        QCOMPARE(outcome(result), message);
        // Only T01 and R01 from init remain, so a refused batch writes no place row at all.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_romhandinfo").value()), 2);
    }

    // The range 1..5, width 2, marker V gives V01..V05. V03 is already a goods code, so the whole
    // room batch is refused, not just that one code.
    void batchStopsWholeWhenARoomCodeIsAGoodsCode()
    {
        // The third room's code belongs to a goods item: no room of the batch is created.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('V03','啤酒','001')");
        const Result<BatchAddCounts> result = BatchAddRoomsOrTags({"020", "1", "5", "2", "V", true});
        QCOMPARE(outcome(result), QString("商品编码[V03]已被使用，不能作为房间编号！"));
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_romhandinfo").value()), 2);
        // There are still two goods rows: R01's and V03's. No goods row of the refused batch was
        // kept.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_brandinfo").value()), 2);
        // Into a tag zone the same codes are fine: tags have no goods rows.
        QVERIFY(BatchAddRoomsOrTags({"010", "1", "5", "2", "V", true}));
        // V01..V05 plus T01 make six tags in zone 010.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_romhandinfo where itemcode='010'").value()), 6);
    }

    void twoDesksBatchTheSameCodes()
    {
        // This desk adds SP01..SP04 and has not committed yet when the other desk adds
        // SP01..SP06: the other desk waits, then counts the four as existing instead of
        // failing on the key.
        QVERIFY(TransBegin());
        const Result<BatchAddCounts> mine = BatchAddRoomsOrTags({"010", "1", "4", "2", "SP", true});
        QVERIFY2(mine, qPrintable(outcome(mine)));
        QString theirs;
        // The other desk runs on its own thread with its own TDMMain, so it uses its own
        // connection.
        QThread *other = QThread::create([this, &theirs] {
            TDMMain desk;
            // A failed open is put into theirs as text, so the comparison at the end reports it.
            if (const Result<> opened = desk.open(db->target()); !opened) {
                theirs = outcome(opened);
                return;
            }
            const Result<BatchAddCounts> added = BatchAddRoomsOrTags({"010", "1", "6", "2", "SP", true});
            theirs = added ? BatchAddMessage(*added) : outcome(added);
        });
        other->start();
        // The pause gives the other desk time to block on this desk's uncommitted rows before the
        // commit.
        QThread::msleep(700);  // the other desk reaches the rows this desk holds
        QVERIFY(TransCommit());
        // The thread has up to 30 seconds to finish. The pointer is deleted only after the thread
        // has ended.
        QVERIFY(other->wait(30000));
        delete other;
        // The other desk counts SP01..SP04 as existing and creates only SP05 and SP06.
        QCOMPARE(theirs, QString("批量添加成功！新增2个，已存在的4个编号未改动。"));
        QCOMPARE(codesIn("010"), (QStringList{"SP01", "SP02", "SP03", "SP04", "SP05", "SP06", "T01"}));
    }

private:
    // Runs a statement that must succeed. On an error, QVERIFY2 marks the test failed and returns
    // from exec only, so the calling test keeps running.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Returns the sorted place codes of a zone. A failed query gives an empty list.
    QStringList codesIn(const QString &zone)
    {
        QStringList codes;
        auto q = QueryOpen("select romhandcode from csm_romhandinfo where itemcode=?", {zone});
        if (!q)
            return codes;
        while (q->next())
            codes << TextValue(q->value(0));
        codes.sort(); // the same order on both engines, whatever their collation
        return codes;
    }
};

// Runs the tests without a GUI application. Including the moc file is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(ZonesRoomsTest)
#include "dbtest_zones_rooms.moc"
